// The tank, heater and filter processes and the heater and filter care operations.
#include "simulation/equipment.h"

#include <algorithm>
#include <cmath>

#include "model/process_list.h"
#include "model/world.h"
#include "simulation/catching_up.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/sim_host.h"
#include "simulation/water_adders.h"

using toolbox::Report_Error;

namespace sim {

using model::Add_Process;
using model::Clear_Process_Entry;
using model::Filter_Record;
using model::Find_Process;
using model::Heater_Record;
using model::kProcessFilter;
using model::kProcessTank;
using model::Process_Entry;
using model::Remove_Process_At;
using model::Set_Filter_Dirtiness;
using model::Set_Process;
using model::Set_Water_Ammonia;
using model::Set_Water_Chlorine;
using model::Set_Water_Nitric_Acid;
using model::Store_Heater_Setting;
using model::Water_Record;
using model::World;
using model::world;

namespace {

// Fresh tap water holds 1.1 mg of chlorine per litre; it escapes within these minutes.
constexpr double kTapChlorinePerLitre = 1.1;
constexpr double kChlorineGoneLitMinutes = 5760.0;    // 4 days
constexpr double kChlorineGoneDarkMinutes = 10080.0;  // 7 days
constexpr double kMinutesPerDay = 1440.0;
// The filter waits for 10 minutes of work outside a catch-up.
constexpr u32 kFilterMinMinutes = 10;

// The filter's capacity is an unsigned 16-bit word.
double filter_strength(const Filter_Record& filter) {
    // The cast through u16 reads a stored -1 as 65535, not as a negative capacity.
    return static_cast<double>(static_cast<u16>(filter.strength));
}

// Puts a fresh entry (kind, sub-kind, index 0) stamped with the simulation clock in place of the
// existing one, or adds it. A full list leaves things as they are.
void restart_process(i16 kind, i16 sub_kind) {
    Process_Entry entry;
    Clear_Process_Entry(entry);
    entry.kind = kind;
    entry.sub_kind = sub_kind;
    entry.index = 0;
    // Stamping with the clock keeps the time before the restart from being simulated under the new
    // setting.
    entry.last_run = world().aquarium.clock;
    // Looking for an existing entry first keeps a repeated restart from adding a second one, which
    // would do the same work twice.
    const i16 at = Find_Process(kind, sub_kind, 0);
    if (at >= 0) {
        Set_Process(entry, at);
        return;
    }
    i16 added = -1;
    Add_Process(entry, added);
}

void remove_heater_process() {
    const i16 at = Find_Process(kProcessTank, kTankHeater, 0);
    if (at >= 0) Remove_Process_At(at);
}

}  // namespace

i16 Tank_Process(u32 minutes, i16 entry_index, Process_Entry& entry) {
    switch (entry.sub_kind) {
        case kTankChlorine:
            return Dissipate_Chlorine(minutes, entry_index, entry);
        case kTankHeater:
            return Heater_Step(minutes, entry_index, entry);
        default:
            Report_Error(1070, 28, 3000);
            // A fatal step makes Run_All_Processes stop with kCodeStopped, which also ends a
            // running catch-up.
            return kStepFatal;
    }
}

double Chlorine_Loss(u32 minutes) {
    const World& w = world();
    const double gone_after = w.light.lamp_on ? kChlorineGoneLitMinutes : kChlorineGoneDarkMinutes;
    // The loss is linear in time and does not depend on the chlorine still present. A volume of
    // 100 loses 1440 * 100 * 1.1 / 5760 = 27.5 in a day with the lamp on, and about 15.7 in a day
    // with it off.
    return static_cast<double>(minutes) * w.water.volume * kTapChlorinePerLitre / gone_after;
}

i16 Dissipate_Chlorine(u32 minutes, i16, Process_Entry&) {
    const double loss = Chlorine_Loss(minutes);
    // Not due leaves the entry's last run as it was, so these minutes count again in the next
    // pass.
    if (loss <= 0.0) return kStepNotDue;
    Set_Water_Chlorine(world().water.chlorine - loss);
    return kStepRan;
}

double Heater_Change(u32 minutes, double temperature, const Heater_Record& heater) {
    // Power acts per hour and is spread over the volume: 30 minutes at power 100 in a volume of 50
    // give a step of 0.5 * 100 / 50 = 1 degree.
    const double step = sim::ratio_or(static_cast<double>(minutes) / 60.0 * heater.power,
                                      world().water.volume, 0.0);
    const double gap = heater.setting - temperature;
    // The step is cut to the gap in both directions: with a step of 1, a gap of 0.4 gives 0.4 and
    // a gap of -3 gives -1, so water that is too warm is brought down as well.
    if (gap > 0.0) return std::min(step, gap);
    return std::max(-step, gap);
}

i16 Heater_Step(u32 minutes, i16 entry_index, Process_Entry&) {
    const World& w = world();
    if (w.water.temperature == w.heater.setting) {
        Remove_Process_At(entry_index);
        // The entry reference must not be used after the removal; this result and the changed
        // count make the pass start again from the first entry.
        return kStepRemoved;
    }
    const double temperature = w.water.temperature;
    const double stored =
        Set_Water_Temperature(temperature + Heater_Change(minutes, temperature, w.heater));
    // The value the setter returned is compared, not the computed sum, since the stored
    // temperature decides whether work remains.
    if (stored == w.heater.setting) {
        Remove_Process_At(entry_index);
        return kStepRemoved;
    }
    return kStepRan;
}

i16 Set_Heater_Temperature(double setting) {
    Store_Heater_Setting(setting);
    // The water is compared with the setting really stored, so a request outside the heater's
    // range still leaves a heater that works toward the end of its range.
    if (world().water.temperature != world().heater.setting) {
        restart_process(kProcessTank, kTankHeater);
    } else {
        remove_heater_process();
    }
    return 0;
}

double Filter_Ammonia_Removal(u32 minutes, const Filter_Record& filter) {
    const double d = filter.dirtiness;
    const double k = d < 10.0 ? d * 0.0005 : d < 50.0 ? d * 0.00075 : (100.0 - d) * 0.0005;
    // Strength 1000 over 720 minutes at dirtiness 40 gives 1000 * 0.5 * 0.03 = 15, then held to
    // the ammonia present.
    const double removal =
        filter_strength(filter) * static_cast<double>(minutes) / kMinutesPerDay * k;
    return std::min(removal, world().water.ammonia);
}

double Filter_Water(const Filter_Record& filter, double ammonia_removed, u32 minutes) {
    const Water_Record& water = world().water;
    // This is the share of each nutrient to take out, falling to 0 as dirtiness nears 100.
    // Strength 100 at dirtiness 50 over a full day gives 100 * 0.00008 * 50 = 0.4.
    const double u = filter_strength(filter) * 0.00008 * (100.0 - filter.dirtiness) *
                     static_cast<double>(minutes) / kMinutesPerDay;
    double removed = 0.0;
    // The adders are given negative amounts and their results are subtracted, so removed grows as
    // nutrients leave the water.
    removed -= Add_To_Protein(-(u * water.protein));
    removed -= Add_To_Carbohydrate(-(u * water.carbohydrate));
    removed -= Add_To_Fat(-(u * water.fat));
    removed -= Add_To_Vitamin(-(u * water.vitamin));
    // With 20 of nutrients removed and 5 of ammonia converted, the dirt added is 3 + 0.5 = 3.5.
    return 0.15 * removed + 0.1 * ammonia_removed;
}

double Filter_Nitric_Output(const Filter_Record&, double ammonia_removed) {
    return 2.0 * ammonia_removed;
}

double Filter_Oxygen_Input(u32 minutes, const Filter_Record& filter) {
    return 2.0 * filter_strength(filter) * static_cast<double>(minutes);
}

i16 Filter_Process(u32 minutes, i16, Process_Entry&) {
    World& w = world();
    // A span that is too short is not lost: the last run stays unstamped, so the minutes add up
    // until 10 are reached.
    if (minutes < kFilterMinMinutes && !catching_up()) return kStepNotDue;
    // The copy holds the state from before the step, so the new dirtiness stored below does not
    // enter this step's own amounts.
    const Filter_Record filter = w.filter;
    // The ammonia comes first because the dirt and the nitric acid are both worked out from it;
    // converting 5 adds 10 of nitric acid.
    const double ammonia = Filter_Ammonia_Removal(minutes, filter);
    const double dirt = Filter_Water(filter, ammonia, minutes);
    Set_Filter_Dirtiness(filter.dirtiness + dirt);
    Set_Water_Ammonia(w.water.ammonia - ammonia);
    Set_Water_Nitric_Acid(w.water.nitric_acid + Filter_Nitric_Output(filter, ammonia));
    Set_Water_O2(w.water.oxygen + Filter_Oxygen_Input(minutes, filter));
    return kStepRan;
}

i16 Apply_Filter_Cleaning(double dirtiness) {
    Set_Filter_Dirtiness(dirtiness);
    // The fresh stamp keeps the minutes before the cleaning from being run with the new dirtiness.
    restart_process(kProcessFilter, kFilterWork);
    return 0;
}

}  // namespace sim
