// Changing the tank water and diluting what is in it.
#include "simulation/water_change.h"

#include <algorithm>

#include "model/food_lists.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "simulation/equipment.h"
#include "simulation/numerics.h"
#include "simulation/water_adders.h"
#include "simulation/water_shocks.h"
namespace sim {

using model::Drug_Record;
using model::Find_Fish_Sprite_Handle;
using model::Food_Record;
using model::kProcessDrug;
using model::kProcessFood;
using model::kProcessWaste;
using model::Process_Entry;
using model::Remove_Drug_Tablet_Redraw;
using model::Remove_Food_Piece_Redraw;
using model::Remove_Process_At;
using model::Scene_Object;
using model::Set_Drug_Record;
using model::Set_Food_Record;
using model::Set_Water_Record;
using model::Water_Record;
using model::World;
using model::world;

namespace {

// Moves the tank water to a prepared target value by value, shocking the fish on the way, and then
// thins out what is in the tank. The values with their own shocks go through adders that can
// report a stop, while oxygen, minerals and nutrients go through plain adders. A copy of the water
// taken at the start lets a stopped change be undone. Dilution comes last, after every shock has
// passed, and first clears the falling items and the fish's chases after them.
constexpr i16 kShockStopped = -3;
// The scene-object flags a fish keeps when it stops heading for food.
constexpr i16 kMoverWithoutFood = 62;

using ShockingAdder = i16 (*)(double& change);

// Applies the difference of one value when there is one; false when a shock was stopped.
bool add_difference(ShockingAdder adder, double now, double target) {
    // The adder overwrites this local with the change really applied; only its stop code matters
    // here, so -1 and 0 both let the water change go on.
    double change = target - now;
    if (change == 0.0) return true;
    return adder(change) != kShockStopped;
}

// Puts the whole saved record back, so hardness and pH return together with the amounts they were
// derived from.
i16 stop_restoring(const Water_Record& old) {
    Set_Water_Record(old);
    return kCodeWaterChangeFailed;
}

// Rounds, then clamps before narrowing to 16 bits: 7 units at a keep of 0.75 are 5.25 and become
// 5.
i16 diluted(double amount, double keep) {
    return static_cast<i16>(std::clamp(sim::round_i32(amount * keep), -32768, 32767));
}

}  // namespace

i16 Change_Water(const Water_Record& result, double exchanged) {
    World& w = world();
    const Water_Record old = w.water;
    // Exchanging 25 litres in a tank of 100 gives 0.25.
    const double fraction = sim::ratio_or(exchanged, old.volume, 1.0);

    // Temperature goes first because the oxygen limit follows from it, and warming may already
    // lower the oxygen.
    if (result.temperature != old.temperature) {
        if (!add_difference(Add_To_Temperature, old.temperature, result.temperature))
            return stop_restoring(old);
        // The heater starts afresh from the new temperature (or ends when the water is at its
        // setting), so that it goes on pulling the water to its setting.
        Set_Heater_Temperature(w.heater.setting);
    }
    // The difference is taken from the current water, not from the old copy, since the temperature
    // step may have capped the oxygen.
    Add_To_Oxygen(result.oxygen - w.water.oxygen);
    if (!add_difference(Add_To_Carbon_Dioxide, w.water.carbon_dioxide, result.carbon_dioxide) ||
        !add_difference(Add_To_Nitric_Acid, w.water.nitric_acid, result.nitric_acid) ||
        !add_difference(Add_To_Chlorine, w.water.chlorine, result.chlorine)) {
        return stop_restoring(old);
    }
    // Sums the signed changes really applied: magnesium down 50 and calcium up 80 leave 30 for the
    // mineral shock.
    double minerals = Add_To_Magnesium(result.magnesium - w.water.magnesium);
    minerals += Add_To_Calcium(result.calcium - w.water.calcium);
    Add_To_Fat(result.fat - w.water.fat);
    Add_To_Vitamin(result.vitamin - w.water.vitamin);
    Add_To_Carbohydrate(result.carbohydrate - w.water.carbohydrate);
    Add_To_Protein(result.protein - w.water.protein);
    if (!add_difference(Add_To_Ammonia, w.water.ammonia, result.ammonia))
        return stop_restoring(old);

    const double minerals_per_litre = sim::ratio_or(minerals, result.volume, 0.0);
    // Runs once the minerals are stored, so each fish feels the whole move in pH and hardness at
    // once. A stop also skips the remaining shocks of that fish and all later fish.
    for (i16 fish = 0; fish < w.fish.count(); ++fish) {
        if (Mineral_Shock(fish, minerals_per_litre) == kShockStopped ||
            PH_Shock(fish, result.ph - old.ph) == kShockStopped ||
            Hardness_Shock(fish, result.gh - old.gh) == kShockStopped) {
            return kCodeWaterChangeFailed;
        }
    }
    Dilute_Tank_Items(fraction);
    return 0;
}

void Dilute_Tank_Items(double fraction) {
    Clear_Falling_Items();
    World& w = world();
    // An exchange larger than the tank would make this negative, so it is floored at 0 and
    // everything is diluted away.
    const double keep = std::max(0.0, 1.0 - fraction);
    i16 i = 0;
    // The index moves on only when the entry stays; after a removal the next entry takes this
    // position and must be looked at too.
    while (i < w.processes.count()) {
        Process_Entry& entry = w.processes[i];
        bool ended = false;
        if (entry.kind == kProcessFood && w.foods.get(entry.index)) {
            Food_Record food = w.foods[entry.index];
            food.amount_lying = std::max<i16>(0, diluted(food.amount_lying, keep));
            Set_Food_Record(entry.index, food);
            // The rounded amount decides: one unit at a keep of 0.6 stays 1, at 0.4 it becomes 0
            // and its process ends.
            ended = food.amount_lying < 1;
        } else if (entry.kind == kProcessDrug && w.drugs.get(entry.index)) {
            Drug_Record drug = w.drugs[entry.index];
            drug.dose = std::max<i16>(0, diluted(drug.dose, keep));
            Set_Drug_Record(entry.index, drug);
            ended = drug.dose < 1;
        } else if (entry.kind == kProcessWaste) {
            // Waste has no record of its own; its amount lives in the process entry and is changed
            // in place.
            entry.value = diluted(entry.value, keep);
            ended = entry.value <= 0;
        }
        if (ended) {
            Remove_Process_At(i);
        } else {
            ++i;
        }
    }
}

void Clear_Falling_Items() {
    World& w = world();
    while (w.tablets.count() > 0) Remove_Drug_Tablet_Redraw(0);
    while (w.food_pieces.count() > 0) Remove_Food_Piece_Redraw(0);
    // Comes with the removal of the pieces so that no fish sprite keeps a pointer to a piece that
    // is gone.
    Stop_All_Food_Chases();
}

void Stop_All_Food_Chases() {
    for (i16 fish = 0; fish < world().fish.count(); ++fish) Stop_Food_Chase(fish);
}

void Stop_Food_Chase(i16 fish) {
    Scene_Object* object = Find_Fish_Sprite_Handle(fish);
    if (!object) return;
    object->held_piece = nullptr;
    // The mask clears flags and never sets one, so calling this for a fish that chases nothing
    // does no harm to its other kept flags.
    object->mover &= kMoverWithoutFood;
}

}  // namespace sim
