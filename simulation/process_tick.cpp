// The simulation tick and the dispatch of process entries to their bodies.
#include "simulation/process_tick.h"

#include "model/process_list.h"
#include "model/world.h"
#include "simulation/breeding/hatching.h"
#include "simulation/breeding/mating.h"
#include "simulation/equipment.h"
#include "simulation/fish_health.h"
#include "simulation/fish_life.h"
#include "simulation/food_decay.h"
#include "simulation/food_pieces.h"
#include "simulation/groups/group_process.h"
#include "simulation/light_plants.h"
#include "simulation/medicine.h"
#include "simulation/numerics.h"
#include "simulation/sim_host.h"
#include "simulation/special/letters.h"
#include "simulation/special/visit_steps.h"
#include "simulation/staged/predation.h"
#include "toolbox/clock.h"
#include "toolbox/result_codes.h"

using toolbox::Get_Current_Seconds;
using toolbox::kCodeStopped;
using toolbox::Report_Error;

namespace sim {

using model::kProcessAccessory;
using model::kProcessBroodGroup;
using model::kProcessDrug;
using model::kProcessEgg;
using model::kProcessFilter;
using model::kProcessFish;
using model::kProcessFood;
using model::kProcessLetter;
using model::kProcessPlant;
using model::kProcessTank;
using model::kProcessWaste;
using model::kProcessZoneGroup;
using model::Process_Entry;
using model::World;
using model::world;

namespace {
ProcessRunner g_bodies;
ProcessRunner* g_runner = &g_bodies;
}  // namespace

// The runner is kept as a bare pointer and not owned. Null puts g_bodies back, so g_runner can be
// called without a test.
void set_process_runner(ProcessRunner* runner) {
    g_runner = runner != nullptr ? runner : &g_bodies;
}

i16 run_process(u32 minutes, i16 entry_index) {
    return g_runner->run(minutes, entry_index);
}

i16 Simulation_Tick() {
    // Both removals come before the list is looked at, so the count and cursor below are read
    // after whatever they change.
    Remove_Eaten_Fish();
    Remove_Eaten_Egg();
    World& w = world();
    if (w.processes.count() == 0) return 0;
    if (w.Process_Cursor < 0 || w.Process_Cursor >= w.processes.count()) w.Process_Cursor = 0;

    // The clock follows the wall clock forward only; when the wall clock went back it waits, and
    // nothing is due until the wall clock passes it again.
    const u32 now = Get_Current_Seconds();
    // The index is copied because a body may remove entries and so shift Process_Cursor while the
    // step is still running.
    const i16 cursor = w.Process_Cursor;
    Process_Entry* entry = &w.processes[cursor];
    // The gap stays 0 while the wall clock is behind the simulation clock, which keeps the timed
    // branches below from falling due.
    u32 gap = 0;
    if (w.aquarium.clock <= now) {
        w.aquarium.clock = now;
        gap = sim::seconds_between(entry->last_run, w.aquarium.clock);
    }
    const u32 clock = w.aquarium.clock;

    // Starting as not due lets the cursor move on past an entry whose turn has not come.
    i16 r = kStepNotDue;
    if (entry->kind == kProcessLetter) {
        // A letter's last_run is its time of posting and is not restamped here, so the minutes
        // keep growing until delivery. They are wall-clock minutes, with the speed left out.
        if (entry->last_run < now) Timed_Letter_Step(gap / 60, cursor, *entry);
    } else if (entry->kind == kProcessFish && entry->sub_kind == kFishSpecialVisit) {
        // Visits are stepped at each turn of the entry with the raw gap in seconds, which may be
        // 0. There is no due test here and no scaling by speed.
        r = Special_Fish_Step(gap, *entry, cursor);
        if (r == kStepRan) entry->last_run = clock;
    } else if (entry->kind == kProcessZoneGroup || entry->kind == kProcessBroodGroup) {
        // Groups run on real seconds whatever the speed: a gap of 15 waits, 16 runs.
        if (gap > 15) {
            r = Group_Process_Step(entry->kind, entry->index);
            if (r == kStepRan) entry->last_run = clock;
        }
    } else {
        const double speed = w.aquarium.speed;
        // More than one simulated minute must have passed. At speed 2 a gap of 30 gives exactly 60
        // and waits, while 31 gives 62 and runs for 1 minute; the stamp then drops the odd 2
        // seconds. At speed 0 nothing on this path falls due.
        if (speed * gap > 60.0) {
            r = sim::run_process(sim::trunc_u32(speed * gap / 60.0), cursor);
            // The entry keeps its address while others are removed around it; it is stamped
            // only while it is still in the list (the cursor follows it through removals).
            if (r == kStepRan && w.processes.get(w.Process_Cursor) == entry)
                entry->last_run = clock;
            // A fatal body ends the tick before the light timer, the feeder and the cursor's
            // advance.
            if (r == kStepFatal) return kCodeStopped;
        }
    }

    if (w.light.timer_on) Light_Timer_Tick(clock);
    Auto_Feeder_Step(clock);

    // The count is read again because the steps above may have added or removed entries, and a
    // count of 0 must not reach the modulo.
    const i16 count = w.processes.count();
    if (count != 0 && (r == kStepRan || r == kStepNotDue)) {
        w.Process_Cursor = static_cast<i16>((w.Process_Cursor + 1) % count);
    }
    // When the last entry goes, the cursor can be left one past the end: a cursor of 4 with 4
    // entries remaining starts over at 0.
    if (w.Process_Cursor >= count) w.Process_Cursor = 0;
    return 0;
}

i16 Run_Process(u32 minutes, i16 entry_index) {
    Process_Entry* entry = world().processes.get(entry_index);
    if (!entry) return kStepNotDue;
    switch (entry->kind) {
        case kProcessTank:
            return Tank_Process(minutes, entry_index, *entry);
        case kProcessFilter:
            return Filter_Process(minutes, entry_index, *entry);
        case kProcessFish:
            return Run_Fish_Process(minutes, entry_index, *entry);
        case kProcessFood:
            return Food_Process(minutes, entry_index, *entry);
        case kProcessPlant:
            return Plant_Process(minutes, entry_index, *entry);
        case kProcessDrug:
            return Drug_Process(minutes, entry_index, *entry);
        case kProcessAccessory:
            return Accessory_Process(minutes, entry_index, *entry);
        case kProcessEgg:
            return Egg_Process(minutes, entry_index, *entry);
        case kProcessWaste:
            return Waste_Process(minutes, entry_index, *entry);
        default:
            // This 0 equals kStepRan, so the tick stamps an entry of an unknown kind and passes
            // on. Letters and groups have no case here because the tick handles them before it
            // calls the runner.
            return 0;
    }
}

// kFishSpecialVisit has no case here, as Simulation_Tick sends it to Special_Fish_Step first.
// Routed through this switch it would end as fatal, so another caller must filter it out too.
i16 Run_Fish_Process(u32 minutes, i16 entry_index, Process_Entry& entry) {
    switch (entry.sub_kind) {
        case kFishHunger:
            return Hunger_Step(minutes, entry);
        case kFishAgeing:
            return Ageing_Step(minutes, entry);
        case kFishMetabolism:
            return Metabolism_Step(minutes, entry);
        case kFishHealthCheck:
            return Health_Check_Step(minutes, entry);
        case kFishIllness:
            return Illness_Step(minutes, entry, entry_index);
        case kFishCarriedBrood:
            return Carried_Brood_Step(minutes, entry, entry_index);
        case kFishPregnancy:
            return Pregnancy_Step(minutes, entry, entry_index);
        case kFishMating:
            return Mating_Step(minutes, entry, entry_index);
        case kFishSpecialObject:
            return Special_Object_Step(minutes, entry, entry_index);
        default:
            Report_Error(1070, 30, 3000);
            return kStepFatal;
    }
}

}  // namespace sim
