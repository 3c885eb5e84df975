// The standard adders of the process list.
#include "simulation/process_registry.h"

#include "model/process_list.h"
#include "model/world.h"

namespace sim {

using model::Add_Process;
using model::Clear_Process_Entry;
using model::Fish_Record;
using model::kNoIndex;
using model::kProcessAccessory;
using model::kProcessBroodGroup;
using model::kProcessDrug;
using model::kProcessEgg;
using model::kProcessFilter;
using model::kProcessFish;
using model::kProcessFood;
using model::kProcessPlant;
using model::kProcessTank;
using model::kProcessZoneGroup;
using model::Process_Entry;
using model::World;
using model::world;

namespace {

// Appends a cleared entry of that kind for `index`, stamped with `last_run`.
i16 add_entry(i16 kind, i16 sub_kind, i16 index, u32 last_run) {
    Process_Entry entry;
    Clear_Process_Entry(entry);
    entry.kind = kind;
    entry.sub_kind = sub_kind;
    entry.index = index;
    entry.last_run = last_run;
    i16 out = 0;
    return Add_Process(entry, out);
}

i16 add_entry(i16 kind, i16 sub_kind, i16 index) {
    // The clock as the stamp makes the first interval count from now, so a new entry owes no time
    // from before it was added.
    return add_entry(kind, sub_kind, index, world().aquarium.clock);
}

}  // namespace

i16 Add_Tank_Process() {
    return add_entry(kProcessTank, kTankChlorine, 0);
}

i16 Add_Heater_Process() {
    const World& w = world();
    // An exact match returns 0 just as a successful add does, so the result does not tell the
    // caller whether an entry now exists.
    if (w.heater.setting == w.water.temperature) return 0;
    return add_entry(kProcessTank, kTankHeater, 0);
}

i16 Add_Filter_Process() {
    return add_entry(kProcessFilter, kFilterWork, 0);
}

i16 Add_Fish_Processes(i16 fish) {
    const Fish_Record& f = world().fish[fish];
    // This comes before the death test because a dead fish keeps this one entry. A nonzero result
    // is passed up at once, and entries already added stay in the list.
    if (i16 r = add_entry(kProcessFish, kFishMetabolism, fish)) return r;
    if (f.death_time != 0) return 0;
    for (i16 sub_kind : {kFishHunger, kFishAgeing, kFishHealthCheck}) {
        if (i16 r = add_entry(kProcessFish, sub_kind, fish)) return r;
    }
    if (f.pregnancy.pregnant && f.pregnancy.carried_egg != kNoIndex) {
        if (i16 r = add_entry(kProcessFish, kFishCarriedBrood, fish)) return r;
    }
    // Sickness is tested as an index, so 0 counts as ill and only a negative value means healthy.
    if (f.condition.sickness >= 0) {
        if (i16 r = add_entry(kProcessFish, kFishIllness, fish)) return r;
    }
    if (f.sex == 'F') {
        // An older stamp makes the first run cover the time since mating. With mating_time 1000, a
        // tick at 4600 and speed 1, the gap of 3600 seconds hands the body 60 minutes.
        const u32 last_run = f.mating_state ? f.mating_time : world().aquarium.clock;
        if (i16 r = add_entry(kProcessFish, kFishMating, fish, last_run)) return r;
    }
    return 0;
}

i16 Add_Plant_Process(i16 plant) {
    return add_entry(kProcessPlant, 5, plant);
}

i16 Add_Food_Process(i16 food) {
    return add_entry(kProcessFood, 8, food);
}

i16 Add_Accessory_Process(i16 accessory) {
    // An unmarked accessory is no error: 0 comes back and the list stays as it was.
    if (!world().accessories[accessory].has_process) return 0;
    return add_entry(kProcessAccessory, 10, accessory);
}

i16 Add_Drug_Process(i16 drug) {
    return add_entry(kProcessDrug, 8, drug);
}

i16 Add_Egg_Processes(i16 egg) {
    if (world().eggs[egg].laid_time == 0) return 0;
    // Each of the two entries carries its own stamp, so they fall due independently. If the first
    // cannot be added, the second is not tried.
    if (i16 r = add_entry(kProcessEgg, 6, egg)) return r;
    return add_entry(kProcessEgg, 4, egg);
}

i16 Add_Zone_Process(i16 species) {
    return add_entry(kProcessZoneGroup, 16, species);
}

i16 Add_Brood_Process(i16 brood) {
    return add_entry(kProcessBroodGroup, 16, brood);
}

}  // namespace sim
