// RemoveItem: taking a food or a medicine out of the open aquarium, after the user agreed.
#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "model/world.h"

using namespace lumarind_api;

int32_t RemoveItem(int32_t, int32_t source, int32_t list_kind, int32_t item_index) {
    if (source != 0) return 0;
    // The lock is given back on every path, so a refused removal never holds up the worker.
    const host::WriteLockGuard lock;
    if (!lock.held()) return 0;
    if (list_kind != kListFood && list_kind != kListDrug) return 0;
    const World& w = world();
    const i32 count = list_kind == kListFood ? w.foods.count() : w.drugs.count();
    if (count == 0 || item_index < 0 || item_index >= count) return 0;
    // The data model cannot take a food or a medicine out of the aquarium yet: refused before the
    // user is asked, nothing removed.
    return 0;
}
