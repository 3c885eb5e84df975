// Food decay and waste.
#include "simulation/food_decay.h"

#include <algorithm>

#include "model/process_list.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/water_setters.h"

namespace sim {

using model::Add_Process;
using model::Clear_Process_Entry;
using model::Food_Record;
using model::kNoIndex;
using model::kProcessWaste;
using model::Process_Entry;
using model::ProcessList;
using model::Remove_Process_At;
using model::Set_Food_Record;
using model::Set_Water_Ammonia;
using model::Set_Water_Carbohydrate;
using model::Set_Water_Fat;
using model::Set_Water_Protein;
using model::Set_Water_Vitamins;
using model::World;
using model::world;

namespace {

// Rots lying food into the water and turns eaten food's waste into ammonia, in units that grow
// with the minutes passed. Food_Process takes the due amount from a food's record and has
// Food_Decay_To_Water spread it over the water values, using this enum's order as the index into
// the composition. Queue_Waste gathers units in one shared list entry, which Waste_Process later
// drains. Both processes take their own entry off the list once nothing is left, so callers must
// heed the returned status.
enum Share { kProtein, kCalcium, kMagnesium, kCarbohydrate, kFat, kVitamin };

// Adds percentage x amount / 100 to a water value through its setter; nothing for a share not
// above 0. The amount added.
double add_share(double amount, i16 percentage, double current, double (*setter)(double)) {
    const double added = percentage > 0 ? percentage * amount / 100.0 : 0.0;
    if (added > 0) setter(current + added);
    return added;
}

// The tank's one waste entry, looked for from the end of the list: it is added after the fish's
// own entries, and every fish that eats looks for it.
i16 find_waste_entry() {
    const ProcessList& processes = world().processes;
    // An empty list starts at -1, so the loop does not run and kNoIndex is returned.
    for (i16 i = static_cast<i16>(processes.count() - 1); i >= 0; --i) {
        const Process_Entry& e = processes[i];
        if (e.kind == kProcessWaste && e.sub_kind == kWasteProcessSubKind && e.index == 0) return i;
    }
    return kNoIndex;
}

}  // namespace

void Add_Food_Lying(i16 food, i16 amount) {
    const Food_Record* lying = world().foods.get(food);
    if (lying == nullptr) return;
    Food_Record record = *lying;
    // Added in 32 bits so that the cap works: 32760 + 20 is held at 32767 instead of wrapping to a
    // negative amount.
    record.amount_lying = static_cast<i16>(std::min<i32>(i32{record.amount_lying} + amount, 32767));
    Set_Food_Record(food, record);
}

// 4 minutes give 0.4 and round to 0, 5 minutes give 0.5 and round to 1, and an hour gives 6 unless
// less is left.
i16 Food_Decay_Amount(u32 minutes, i16 left) {
    return static_cast<i16>(std::min<i32>(sim::round_i32(minutes * 0.1), left));
}

double Decay_To_Protein(double amount, i16 percentage) {
    return add_share(amount, percentage, world().water.protein, Set_Water_Protein);
}

double Decay_To_Carbohydrate(double amount, i16 percentage) {
    return add_share(amount, percentage, world().water.carbohydrate, Set_Water_Carbohydrate);
}

double Decay_To_Fat(double amount, i16 percentage) {
    return add_share(amount, percentage, world().water.fat, Set_Water_Fat);
}

double Decay_To_Vitamin(double amount, i16 percentage) {
    return add_share(amount, percentage, world().water.vitamin, Set_Water_Vitamins);
}

void Decay_To_Minerals(double amount, i16 calcium_percentage, i16 magnesium_percentage) {
    add_share(amount, calcium_percentage, world().water.calcium, Set_Water_Calcium);
    add_share(amount, magnesium_percentage, world().water.magnesium, Set_Water_Magnesium);
}

// The amount is shared out by percentage: 200 units of a food with 40 percent protein raise the
// water's protein by 80.
i16 Food_Decay_To_Water(i16 amount, const std::array<i16, 6>& composition) {
    if (amount == 0) return -1;
    const double a = amount;
    Decay_To_Protein(a, composition[kProtein]);
    Decay_To_Carbohydrate(a, composition[kCarbohydrate]);
    Decay_To_Fat(a, composition[kFat]);
    Decay_To_Vitamin(a, composition[kVitamin]);
    Decay_To_Minerals(a, composition[kCalcium], composition[kMagnesium]);
    return 0;
}

// entry.index is the food kind, while entry_index is the entry's place in the process list;
// removal needs the latter.
i16 Food_Process(u32 minutes, i16 entry_index, Process_Entry& entry) {
    World& w = world();
    const Food_Record* food = w.foods.get(entry.index);
    if (food == nullptr) {
        // The food kind left the tank: nothing of it can decay any more.
        Remove_Process_At(entry_index);
        return kStepRemoved;
    }
    const i16 decayed = Food_Decay_Amount(minutes, food->amount_lying);
    // With nothing lying the entry stays in the list; it is removed only by the run that takes the
    // last units or finds the food gone.
    if (decayed <= 0) return kStepNotDue;
    Food_Record record = *food;
    Food_Decay_To_Water(decayed, record.composition);
    record.amount_lying = static_cast<i16>(std::max(0, record.amount_lying - decayed));
    // The record is stored before the entry can be removed, because entry.index is still needed
    // here.
    Set_Food_Record(entry.index, record);
    if (record.amount_lying > 0) return kStepRan;
    Remove_Process_At(entry_index);
    return kStepRemoved;
}

i16 Waste_Process(u32 minutes, i16 entry_index, Process_Entry& entry) {
    // 3 minutes give 0.5 and round to 1 unit, an hour gives 10.
    i32 units = sim::round_i32(minutes / 30.0 * 5.0);
    if (units < 1) return kStepNotDue;
    if (entry.value < units) {
        // Lowered to what is left, so the ammonia below matches the waste really taken; a negative
        // value releases none.
        units = std::max<i32>(entry.value, 0);
        entry.value = 0;
    } else {
        entry.value = static_cast<i16>(entry.value - units);
    }
    Set_Water_Ammonia(world().water.ammonia + units * kAmmoniaPerWasteUnit);
    if (entry.value > 0) return kStepRan;
    Remove_Process_At(entry_index);
    return kStepRemoved;
}

void Queue_Waste(i16 amount) {
    if (amount <= 0) return;
    World& w = world();
    const i16 existing = find_waste_entry();
    if (existing != kNoIndex) {
        Process_Entry& entry = w.processes[existing];
        // New waste joins the waiting units and last_run stays as it was, so eating does not
        // restart the wait.
        entry.value = static_cast<i16>(std::min<i32>(entry.value + amount, 32767));
        return;
    }
    Process_Entry entry;
    Clear_Process_Entry(entry);
    entry.kind = kProcessWaste;
    entry.sub_kind = kWasteProcessSubKind;
    entry.value = amount;
    entry.last_run = w.aquarium.clock;
    i16 out = kNoIndex;
    if (Add_Process(entry, out) != 0) {
        // No entry could be added, so the units skip the wait: 10 units raise the ammonia by 0.5
        // now.
        Set_Water_Ammonia(w.water.ammonia + amount * kAmmoniaPerWasteUnit);
    }
}

}  // namespace sim
