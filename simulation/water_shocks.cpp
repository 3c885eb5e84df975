// The shocks of sudden water changes and the adders that cause them.
#include "simulation/water_shocks.h"

#include <cmath>

#include "model/fish_access.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "simulation/fish_damage.h"
#include "simulation/numerics.h"
#include "simulation/water_setters.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;

namespace sim {

using model::Fish_Record;
using model::Set_Water_Ammonia;
using model::Set_Water_Chlorine;
using model::Set_Water_Nitric_Acid;
using model::Species_Record;
using model::Water_Record;
using model::World;
using model::world;

namespace {

// Rows of the species' tolerance table; a shock of row r gives death cause r + 1.
enum ShockRow : int {
    kRowTemperature,
    kRowPh,
    kRowHardness,
    kRowCarbonDioxide,
    kRowNitricAcid,
    kRowAmmonia,
    kRowChlorine,
    kRowMineral
};

constexpr double kDamagePerTolerance = 250.0;
// Out of 100: a healthy fish that a sudden temperature change upsets falls ill instead of
// taking damage.
constexpr i16 kFallIllBelow = 41;

bool paused() {
    return !(world().aquarium.speed > 0.0);
}

i16 shock(i16 fish, double change, ShockRow row) {
    if (paused()) return -1;
    World& w = world();
    const Fish_Record* f = w.fish.get(fish);
    // A dead fish feels nothing (and must not fall ill).
    if (!f || f->death_time != 0) return -1;
    const Species_Record* species = w.species.get(f->species);
    if (!species) return -1;
    const double size = std::fabs(change);
    double tolerance = species->LIVE_RATE[row].rateOfChange;
    if (tolerance >= size) return -1;
    if (tolerance < 1.0) tolerance = 1.0;
    if (row == kRowTemperature && Ranged_Random(1, 100) < kFallIllBelow &&
        f->condition.sickness < 0) {
        return Make_Fish_Sick(fish, 0);
    }
    return Damage_Fish(fish, size / tolerance * kDamagePerTolerance, static_cast<u16>(row + 1));
}

using Shock = i16 (*)(i16 fish, double change);

// Every fish in table order; a stop (-3) ends the walk.
i16 shock_every_fish(Shock first, double first_change, Shock second = nullptr,
                     double second_change = 0.0) {
    World& w = world();
    for (i16 fish = 0; fish < w.fish.count(); ++fish) {
        if (first(fish, first_change) == -3) return -3;
        if (second && second(fish, second_change) == -3) return -3;
    }
    return 0;
}

// Stores old + change through the setter, then shocks every fish with the change really applied:
// per litre of tank water when `per_litre`, else as it is (degrees).
i16 add_and_shock(double Water_Record::*field, double (*setter)(double), Shock each, double& change,
                  bool per_litre) {
    if (change == 0.0) return -1;
    const double old = world().water.*field;
    change = setter(old + change) - old;
    const double felt = per_litre ? sim::ratio_or(change, world().water.volume, 0.0) : change;
    if (felt == 0.0) return -1;
    if (paused()) return 0;
    return shock_every_fish(each, felt);
}

}  // namespace

i16 Temperature_Shock(i16 fish, double change) {
    return shock(fish, change, kRowTemperature);
}
i16 PH_Shock(i16 fish, double change) {
    return shock(fish, change, kRowPh);
}
i16 Hardness_Shock(i16 fish, double change) {
    return shock(fish, change, kRowHardness);
}
i16 Carbon_Dioxide_Shock(i16 fish, double change) {
    return shock(fish, change, kRowCarbonDioxide);
}
i16 Nitric_Acid_Shock(i16 fish, double change) {
    return shock(fish, change, kRowNitricAcid);
}
i16 Ammonia_Shock(i16 fish, double change) {
    return shock(fish, change, kRowAmmonia);
}
i16 Chlorine_Shock(i16 fish, double change) {
    return shock(fish, change, kRowChlorine);
}
i16 Mineral_Shock(i16 fish, double change) {
    return shock(fish, change, kRowMineral);
}

i16 Add_To_Temperature(double& change) {
    return add_and_shock(&Water_Record::temperature, Set_Water_Temperature, Temperature_Shock,
                         change, false);
}
i16 Add_To_Chlorine(double& change) {
    return add_and_shock(&Water_Record::chlorine, Set_Water_Chlorine, Chlorine_Shock, change, true);
}
i16 Add_To_Ammonia(double& change) {
    return add_and_shock(&Water_Record::ammonia, Set_Water_Ammonia, Ammonia_Shock, change, true);
}
i16 Add_To_Nitric_Acid(double& change) {
    return add_and_shock(&Water_Record::nitric_acid, Set_Water_Nitric_Acid, Nitric_Acid_Shock,
                         change, true);
}

i16 Add_To_Carbon_Dioxide(double& change) {
    World& w = world();
    const double ph_before = w.water.ph;
    const double old = w.water.carbon_dioxide;
    change = Set_Water_CO2(old + change) - old;
    const double per_litre = sim::ratio_or(change, w.water.volume, 0.0);
    if (per_litre == 0.0) return -1;
    if (paused()) return 0;
    return shock_every_fish(Carbon_Dioxide_Shock, per_litre, PH_Shock, w.water.ph - ph_before);
}

}  // namespace sim
