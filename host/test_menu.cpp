// TestMenu: the developer's commands that force a life event on the open aquarium at once,
// through the same simulation steps the worker runs.
#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/process_list.h"
#include "model/world.h"
#include "simulation/fish_health.h"
#include "simulation/process_tick.h"

namespace host {
namespace {

constexpr i16 kStepIllness = 7;  // the illness step of a fish's process
constexpr i16 kStepEggGrowth = 4;
constexpr u16 kCauseHardness = 3;

// The first fish (lowest index) that `wanted` accepts, or -1.
template <class Wanted>
i16 first_fish(Wanted wanted) {
    for (i16 fish = 0; fish < world().fish.count(); ++fish) {
        if (wanted(fish)) return fish;
    }
    return -1;
}

void kill_first_fish() {
    const i16 fish = first_fish([](i16 f) { return !Is_Fish_Dead(f); });
    if (fish >= 0) Kill_Fish(fish, kCauseHardness);
}

void make_first_fish_sick() {
    const i16 fish = first_fish([](i16 f) { return !Is_Fish_Dead(f) && !Is_Fish_Sick(f); });
    if (fish < 0) return;
    Fish_Condition condition;
    Get_Fish_Condition(fish, condition);
    condition.health = static_cast<i16>(condition.sick_threshold - 1);
    Set_Fish_Condition(fish, condition);
    Make_Fish_Sick(fish, Pick_Sickness(fish));
}

// The last clutch dies when it is laid and growing: its process runs once with no eggs left.
void kill_last_egg() {
    World& w = world();
    if (w.eggs.count() == 0) return;
    const i16 egg = static_cast<i16>(w.eggs.count() - 1);
    const i16 process = Find_Process(kProcessEgg, kStepEggGrowth, egg);
    if (process < 0 || !Is_Egg_Laid(egg)) return;
    Set_Egg_Count(egg, 0);
    w.Process_Cursor = process;
    Run_Process(1, process);
}

void cure_first_sick_fish() {
    const i16 fish = first_fish([](i16 f) { return !Is_Fish_Dead(f) && Is_Fish_Sick(f); });
    if (fish >= 0) Cure_Illness(fish, Find_Process(kProcessFish, kStepIllness, fish));
}

}  // namespace
}  // namespace host

using namespace host;

int32_t TestMenu(int32_t, int32_t command) {
    const WriteLockGuard lock;
    if (!lock.held()) return 0;
    switch (command) {
        case lumarind_api::kTestKillFish:
            kill_first_fish();
            return 1;
        case lumarind_api::kTestMakeFishSick:
            make_first_fish_sick();
            return 1;
        case lumarind_api::kTestEggDead:
            kill_last_egg();
            return 1;
        case lumarind_api::kTestCureSick:
            cure_first_sick_fish();
            return 1;
        default:
            // Pairing, pregnancy, laying, hatching, birth and miscarriage, and the special
            // objects' commands, wait for their simulation steps: refused, nothing done.
            return 0;
    }
}
