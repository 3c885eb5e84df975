// RemoveItem: taking a food or a medicine out of the open aquarium, after the user agreed.
#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "host/list_kinds.h"
#include "model/item_removal.h"
#include "model/world.h"
#include "toolbox/errors.h"
#include "toolbox/result_codes.h"

using toolbox::kCodeStopped;
using toolbox::Report_Error;

using model::Remove_Drug;
using model::Remove_Food;
using model::World;
using model::world;

using namespace lumarind_api;

namespace {

constexpr i16 kAskRemoveFood = 2020;
constexpr i16 kAskRemoveDrug = 2019;
constexpr i16 kCodeRemoveQuestion = 2;
constexpr u16 kRemovedSound = 24413;

}  // namespace

int32_t RemoveItem(int32_t, int32_t source, int32_t list_kind, int32_t item_index) {
    if (source != 0) return 0;
    // The lock is given back on every path, so a refused removal never holds up the worker.
    const host::WriteLockGuard lock;
    if (!lock.held()) return 0;
    if (list_kind != kListFood && list_kind != kListDrug) return 0;
    const bool food = list_kind == kListFood;
    const World& w = world();
    const i32 count = food ? w.foods.count() : w.drugs.count();
    if (count == 0 || item_index < 0 || item_index >= count) return 0;
    if (Report_Error(food ? kAskRemoveFood : kAskRemoveDrug, kCodeRemoveQuestion, 0) ==
        kCodeStopped) {
        return 0;
    }
    const i16 index = static_cast<i16>(item_index);
    // A food or medicine still in use is refused by the removal, which has told the user.
    if ((food ? Remove_Food(index) : Remove_Drug(index)) != 0) return 1;
    host::Play_List_Sound(kRemovedSound);
    return 1;
}
