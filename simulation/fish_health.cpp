// The course of an illness, the health check and the healing accessory.
#include "simulation/fish_health.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/fish_access.h"
#include "model/world.h"
#include "simulation/catching_up.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_traits.h"
#include "simulation/medicine.h"
#include "simulation/numerics.h"
#include "simulation/sim_host.h"
#include "simulation/staged/stage_table.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;

namespace sim {

using model::Accessory_Record;
using model::Find_Weakest_Fish;
using model::Fish_Condition;
using model::Fish_Record;
using model::kNoIndex;
using model::kSicknessSlots;
using model::LiveRateRow;
using model::LiveRateTable;
using model::Process_Entry;
using model::Set_Fish_Sick_Level;
using model::Species_Record;
using model::Water_Record;
using model::World;
using model::world;

namespace {

// Turns elapsed minutes into harm or recovery for a fish. Illness_Step moves the sickness level,
// may pass the sickness on, and then damages by the new level. Health_Check_Step leads to
// Check_Fish_Water, which either improves health in acceptable water or tests eight water values
// row by row, each bad one ending in Damage_Fish. Results of the damage calls are handed up, and
// -2 means the fish died and its health and illness entries are gone.
const Fish_Record& fish_at(i16 fish) {
    return world().fish[fish];
}

bool valid_sickness_slot(i16 slot) {
    return slot >= 0 && slot < kSicknessSlots;
}

// The eight water quantities compared with the tolerance rows. `whole_minerals` cuts the sum
// of calcium and magnesium to a whole number first, as the acceptability test does; the sum
// is cut in full width, never wrapped to 16 bits.
std::array<double, 8> water_quantities(bool whole_minerals) {
    const Water_Record& w = world().water;
    auto per_litre = [&](double amount) { return sim::ratio_or(amount, w.volume, 0.0); };
    const double minerals = w.calcium + w.magnesium;
    // The order must match the species' LIVE_RATE rows and the death causes 1 to 8, since all
    // three are paired by row number.
    return {w.temperature,
            w.ph,
            w.gh,
            per_litre(w.carbon_dioxide),
            per_litre(w.nitric_acid),
            per_litre(w.ammonia),
            per_litre(w.chlorine),
            per_litre(whole_minerals ? std::trunc(minerals) : minerals)};
}

}  // namespace

i16 Illness_Step(u32 minutes, Process_Entry& entry, i16 entry_index) {
    if (minutes < 360 && !catching_up()) return -1;
    const i16 fish = entry.index;
    const Fish_Condition& condition = fish_at(fish).condition;
    if (condition.sick_level <= 0 || !valid_sickness_slot(condition.sickness)) {
        Cure_Illness(fish, entry_index);
        return -2;
    }
    // Copied, because condition refers to the live record, which the calls below can change.
    const i16 sickness = condition.sickness;
    const i16 change = Illness_Worsening(fish, minutes);
    i32 rise = 0;
    if (change != 0) {
        const i16 old_level = condition.sick_level;
        // The rise is measured from the level the setter returns, not from the change asked for.
        rise = Set_Fish_Sick_Level(fish, static_cast<i16>(old_level + change)) - old_level;
    }
    const i16 spread = world().sicknesses[sickness].spread_chance;
    // The sickness spreads only in a step where the level rose. A spread_chance of 50 gives 50 in
    // 500, one in ten.
    if (rise > 0 && spread >= 1 && spread >= Ranged_Random(1, 500)) {
        Infect_Weakest_Fish(fish, sickness);
    }
    // Reads the level again so the harm follows the new value. Level 40 over 360 minutes is an
    // amount of 10, or half a point before power is applied.
    return Damage_Fish(fish, fish_at(fish).condition.sick_level * (minutes / 1440.0),
                       kCauseIllness);
}

i16 Illness_Worsening(i16 fish, u32 minutes) {
    const i16 sickness = fish_at(fish).condition.sickness;
    if (!valid_sickness_slot(sickness)) return 0;
    const double rate = world().sicknesses[sickness].rate;
    // The rate is the change per nine days: rate 18 over 1440 minutes adds 2. A negative rate
    // lowers the level, and Illness_Step cures the fish once it finds it at 0 or less.
    return static_cast<i16>(std::clamp(sim::round_i32(rate * minutes / 12960.0), -32768, 32767));
}

i16 Infect_Weakest_Fish(i16 /*fish*/, i16 sickness) {
    const i16 weakest = Find_Weakest_Fish();
    if (weakest == kNoIndex) return -1;
    // The newly infected fish starts at the slot's own percent, not at the level of the fish it
    // caught it from.
    return Make_Fish_Sick(weakest, sickness);
}

i16 Health_Check_Step(u32 minutes, Process_Entry& entry) {
    if (minutes < 61 && !catching_up()) return -1;
    return Check_Fish_Water(entry.index, minutes);
}

i16 Check_Fish_Water(i16 fish, u32 minutes) {
    bool done = false;
    if (Is_Fish_Species_3400(fish) && Unguarded_Young_Check(fish, minutes) == 0) done = true;
    const i16 species = fish_at(fish).species;
    // Comes to one unit of amount per hour, so 2400 minutes give 40, or 2 points for a healthy
    // fish.
    if (Is_Water_Acceptable(species)) return Improve_Fish_Health(fish, minutes / 600.0 * 10.0);
    const LiveRateTable& rows = world().species[species].LIVE_RATE;
    const std::array<double, 8> values = water_quantities(false);
    for (int row = 0; row < 8; ++row) {
        const LiveRateRow& rate = rows[row];
        const i16 r = Check_Water_Value(fish, static_cast<u16>(kCauseTemperature + row),
                                        values[row], rate.ideal_max, rate.ideal_min, rate.live_max,
                                        rate.live_min, rate.rateOfChange, minutes);
        if (r == 0) {
            done = true;
        } else if (r != -1) {
            return r;
        }
    }
    return done ? 0 : -1;
}

i16 Check_Water_Value(i16 fish, u16 cause, double value, double ideal_max, double ideal_min,
                      double live_max, double live_min, i16 rate, u32 minutes) {
    // The upper live bound is exclusive, while the other three bounds are inclusive.
    if (live_min <= value && value < live_max && ideal_min <= value && value <= ideal_max) return 0;
    return Water_Value_Damage(fish, cause, value, ideal_max, ideal_min, live_max, live_min, rate,
                              minutes);
}

i16 Water_Value_Damage(i16 fish, u16 cause, double value, double ideal_max, double ideal_min,
                       double live_max, double live_min, i16 /*rate*/, u32 minutes) {
    double distance = 0;
    double span = 0;
    if (ideal_max >= value) {  // too low
        distance = ideal_min - value;
        span = ideal_min - live_min;
    } else {
        distance = value - ideal_max;
        span = live_max - ideal_max;
    }
    // With ideal 22 to 26 and live 16 to 32, a value of 19 is 3 off in a span of 6, so 50 percent.
    // Over 2160 minutes that is an amount of 50, or 2.5 points. An empty span counts as no
    // distance and avoids the division.
    const double percent = span <= 0.0 ? 0.0 : distance * 100.0 / span;
    const double d = minutes / 2160.0 * percent;
    if (!(d >= 1.0)) return -1;
    return Damage_Fish(fish, std::min(d, 100.0), cause);
}

bool Is_Water_Acceptable(i16 species) {
    const Species_Record* record = world().species.get(species);
    if (!record) return false;
    const std::array<double, 8> values = water_quantities(true);
    for (int row = 0; row < 8; ++row) {
        const LiveRateRow& rate = record->LIVE_RATE[row];
        // A NaN value fails this form of the test, so it counts as unacceptable.
        if (!(rate.ideal_min <= values[row] && values[row] <= rate.ideal_max)) return false;
    }
    return true;
}

i16 Unguarded_Young_Check(i16 fish, u32 minutes) {
    const Fish_Record* f = world().fish.get(fish);
    if (f == nullptr || f->growth_stage >= kFirstGrownStage || f->carrier_fish != kNoIndex) {
        return -1;
    }
    // Beyond a day the harm is certain and grows with time: 2880 minutes cost 6 points. Up to a
    // day it is a chance of a fixed 3 points: 120 minutes give a limit of 20, so 19 draws in 240
    // hit. Both use the raw call, so the points are not divided by 20.
    if (minutes > 1440) {
        Damage_Fish_Raw(fish, minutes * 3.0 / 1440.0, kCauseOutsideMouth);
    } else if (Ranged_Random(1, 240) < static_cast<i32>(minutes * 10 / 60)) {
        Damage_Fish_Raw(fish, 3.0, kCauseOutsideMouth);
    }
    return 0;
}

i16 Accessory_Process(u32 minutes, i16 entry_index, Process_Entry& entry) {
    const World& w = world();
    const Accessory_Record* accessory = w.accessories.get(entry.index);
    if (accessory && accessory->special_kind == 2 && w.fish.count() >= 1) {
        return Heal_Disease_7(minutes, entry_index);
    }
    return 0;
}

}  // namespace sim
