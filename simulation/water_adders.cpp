// Plain adders of the tank water.
#include "simulation/water_adders.h"

#include <algorithm>
#include <cmath>

#include "model/tank_setters.h"
#include "model/world.h"
#include "simulation/water_setters.h"
#include "simulation/water_values.h"

namespace sim {

using model::Set_Water_Carbohydrate;
using model::Set_Water_Fat;
using model::Set_Water_Protein;
using model::Set_Water_Vitamins;
using model::Water_Record;
using model::world;

namespace {

// Adds a signed change to one amount of the tank water and reports what was applied. The helper
// reads the old amount from the shared world record through a member pointer, hands old plus
// change to that value's setter and returns the stored amount minus the old one. The six adders
// built on it differ only in field and setter, and the two must name the same value or the
// difference means nothing. Oxygen goes its own way because it is limited before its setter is
// called.
double add_through(double Water_Record::*field, double (*setter)(double), double change) {
    if (change == 0.0) return 0.0;
    const double old = world().water.*field;
    return setter(old + change) - old;
}

}  // namespace

double Add_To_Protein(double change) {
    return add_through(&Water_Record::protein, Set_Water_Protein, change);
}
double Add_To_Carbohydrate(double change) {
    return add_through(&Water_Record::carbohydrate, Set_Water_Carbohydrate, change);
}
double Add_To_Fat(double change) {
    return add_through(&Water_Record::fat, Set_Water_Fat, change);
}
double Add_To_Vitamin(double change) {
    return add_through(&Water_Record::vitamin, Set_Water_Vitamins, change);
}
double Add_To_Calcium(double change) {
    return add_through(&Water_Record::calcium, Set_Water_Calcium, change);
}
double Add_To_Magnesium(double change) {
    return add_through(&Water_Record::magnesium, Set_Water_Magnesium, change);
}

double Add_To_Oxygen(double change) {
    if (change == 0.0) return 0.0;
    const Water_Record& water = world().water;
    const double old = water.oxygen;
    const double held =
        std::clamp(old + change, 0.0, kMixLimitPerLitre[kWaterOxygen] * water.volume);
    // At 20 degrees 100 litres saturate at 884, so 800 plus 300 becomes 1100, then 1000, then 884,
    // and 84 is returned.
    const double wanted = std::min(held, Oxygen_Saturation(water.temperature) * water.volume);
    if (wanted == old) return 0.0;
    // Unsigned, unlike the other adders: going from 800 down to 750 gives 50, not -50.
    return std::fabs(Set_Water_O2(wanted) - old);
}

}  // namespace sim
