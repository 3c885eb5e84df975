// The care exports the program's dialogs call.
#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "model/world.h"
#include "simulation/equipment.h"
#include "tank/aquarium_state.h"
#include "toolbox/notify.h"

namespace {

// A cleaning takes this much dirtiness off the filter.
constexpr double kCleaningDirt = 5.0;
constexpr i32 kNoticeFilterCleaned = 2404;

}  // namespace

i32 CleanFilter(i32) {
    host::WriteLockGuard lock;
    if (!lock.held()) return 0;
    // Without an open aquarium there is no filter to clean.
    if (Aquarium_File() <= 0) return 0;
    const double dirtiness = world().filter.dirtiness;
    Apply_Filter_Cleaning(dirtiness < kCleaningDirt ? 0.0 : dirtiness - kCleaningDirt);
    Notify_Host(kNoticeFilterCleaned);
    return 1;
}
