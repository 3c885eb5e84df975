// Water setters that derive hardness, pH and the oxygen cap from the water chemistry.
#include "simulation/water_setters.h"

#include "model/notices.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "simulation/numerics.h"
#include "simulation/water_values.h"
#include "toolbox/numbers.h"

using toolbox::Clamp_Double;

namespace sim {

using model::Post_Water_Changed;
using model::Set_Water_PH;
using model::Water_Record;
using model::world;

namespace {

// Stores the amount held to 0..limit x volume; the caller posts its notice after whatever the
// value rederives, so that a derived setter's notice comes first.
double store_amount(double Water_Record::*field, double amount, double limit_per_litre) {
    Water_Record& water = world().water;
    // The limit scales with the volume, so a tank of volume 0 can hold none of the amount.
    water.*field = Clamp_Double(amount, 0.0, limit_per_litre * water.volume, 0.0);
    return water.*field;
}

void derive_ph() {
    const Water_Record& water = world().water;
    Set_Water_PH(Calc_PH(water.gh, water.carbon_dioxide, water.volume));
}

// Goes through the hardness setter, which rederives pH in turn, so one mineral change updates
// both.
void derive_hardness() {
    const Water_Record& water = world().water;
    Set_Water_GH(Calc_Hardness(water.calcium + water.magnesium, water.volume));
}

}  // namespace

double Set_Water_Temperature(double temperature) {
    world().water.temperature = temperature;
    // Capping before the notice below means that a 605 for lowered oxygen precedes 601|602.
    Cap_Water_O2(temperature);
    Post_Water_Changed("601|602");
    return world().water.temperature;
}

double Set_Water_O2(double amount) {
    const double saturation = Oxygen_Saturation(world().water.temperature);
    const double stored = store_amount(&Water_Record::oxygen, amount, saturation);
    Post_Water_Changed("605");
    return stored;
}

double Set_Water_CO2(double amount) {
    const double stored = store_amount(&Water_Record::carbon_dioxide, amount, 100.0);
    derive_ph();
    Post_Water_Changed("606");
    return stored;
}

// Leaves calcium and magnesium alone, so a hardness set directly lasts only until either mineral
// is stored again.
double Set_Water_GH(double gh) {
    Water_Record& water = world().water;
    water.gh = Clamp_Double(gh, kGhMin, kGhMax, 0.0);
    derive_ph();
    Post_Water_Changed("604");
    return water.gh;
}

double Set_Water_Calcium(double amount) {
    const double stored = store_amount(&Water_Record::calcium, amount, 300.0);
    // In 100 litres with 1000 of magnesium, raising calcium from 4200 to 5500 takes hardness from
    // 4 to 6500 / 13 / 100 = 5 gH.
    derive_hardness();
    Post_Water_Changed("611");
    return stored;
}

double Set_Water_Magnesium(double amount) {
    const double stored = store_amount(&Water_Record::magnesium, amount, 300.0);
    derive_hardness();
    Post_Water_Changed("610");
    return stored;
}

void Cap_Water_O2(double temperature) {
    const Water_Record& water = world().water;
    const double saturation = Oxygen_Saturation(temperature);
    // Compares per litre and strictly, so oxygen exactly at saturation is not stored again and
    // posts nothing. Warming 100 saturated litres from 20 to 25 degrees lowers 884 to 811.
    if (sim::ratio_or(water.oxygen, water.volume, 0.0) > saturation) {
        Set_Water_O2(water.volume * saturation);
    }
}

}  // namespace sim
