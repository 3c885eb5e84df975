// Fresh tap water, a portion of new water prepared and mixed into the tank, medicine doses in it.
#include "simulation/water_chemistry.h"

#include "model/world.h"
#include "simulation/medicine.h"
#include "simulation/sim_host.h"
#include "toolbox/numbers.h"

using toolbox::Clamp_Double;

namespace sim {

using model::Drug_Record;
using model::Heater_Record;
using model::Set_Drug_Record;
using model::Water_Record;
using model::world;

// Builds water records for a water change and mixes them, working on the records passed in rather
// than on the tank itself. A portion starts as tap water, gets the collected additions, medicine
// effects among them, and is then blended into a copy or record of tank water. Amounts are totals
// for the record's volume, not per litre. Hardness is derived before pH each time because pH
// depends on it; tap water has (42 + 10) / 13 = 4 gH and, with 15 of carbon dioxide per litre, pH
// 7.0.
void New_Water(double temperature, double volume, Water_Record* out) {
    const u16 trailing = out->trailing_word;
    *out = Water_Record{};
    out->trailing_word = trailing;
    out->volume = volume;
    out->temperature = temperature;
    out->oxygen = Oxygen_Saturation(temperature) * volume;
    out->carbon_dioxide = 15.0 * volume;
    out->chlorine = 1.1 * volume;
    out->calcium = 42.0 * volume;
    out->magnesium = 10.0 * volume;
    out->gh = Calc_Hardness(out->calcium + out->magnesium, volume);
    out->ph = Calc_PH(out->gh, out->carbon_dioxide, volume);
}

void Recompute_Water(const Water_Additions& additions, Water_Record* water) {
    // Temperature and volume are passed by value, so they survive the reset of the same record.
    // Restarting from tap water keeps repeated calls from piling up additions.
    New_Water(water->temperature, water->volume, water);
    const double volume = water->volume;
    for (int k = 0; k < kWaterAmountCount; ++k) {
        const double limit =
            k == kWaterOxygen ? Oxygen_Saturation(water->temperature) : kMixLimitPerLitre[k];
        double& amount = water_amount_at(*water, k);
        // In 20 litres, 300 of carbon dioxide plus an addition of 2000 is held to 100 x 20 = 2000.
        amount = Clamp_Double(amount + additions[k], 0.0, limit * volume, 0.0);
    }
    water->gh = Calc_Hardness(water->calcium + water->magnesium, volume);
    water->ph = Calc_PH(water->gh, water->carbon_dioxide, volume);
}

void Mix_Water(Water_Record* tank, const Water_Record& added) {
    // A tank without water takes whatever is added (no division by its volume).
    if (tank->volume <= 0.0) {
        if (added.volume > 0.0) *tank = added;
        return;
    }
    const double f = added.volume / tank->volume;
    if (f <= 0.0) return;
    // A full replacement copies the whole record, volume included, and skips the heater range.
    if (f >= 1.0) {
        *tank = added;
        return;
    }
    const Heater_Record& heater = world().heater;
    // With 25 litres added to 100, f is 0.25, and 24 and 16 degrees mix to 22.
    double temperature = (1.0 - f) * tank->temperature + f * added.temperature;
    if (temperature < heater.minimum) temperature = heater.minimum;
    if (temperature > heater.maximum) temperature = heater.maximum;
    tank->temperature = temperature;
    const double volume = tank->volume;
    for (int k = 0; k < kWaterAmountCount; ++k) {
        double& amount = water_amount_at(*tank, k);
        // Only the tank's share is scaled; the added amount is already the total of its own
        // portion. The tank's volume stays as it was.
        amount = Clamp_Double((1.0 - f) * amount + water_amount_at(added, k), 0.0,
                              kMixLimitPerLitre[k] * volume, 0.0);
    }
    tank->gh = Calc_Hardness(tank->calcium + tank->magnesium, volume);
    tank->ph = Calc_PH(tank->gh, tank->carbon_dioxide, volume);
}

void Add_Drug_To_Water(i16 drug, i16 amount, Water_Additions* additions) {
    const Drug_Record& record = world().drugs[drug];
    // Effects count in hundredths per unit and add to what is there: 3 units of an effect of 50
    // add 1.5.
    for (int k = 0; k < kWaterAmountCount; ++k) {
        (*additions)[k] += amount * record.effects[k] / 100.0;
    }
}

void Apply_Drug_Dose(i16 drug, i16 amount, Water_Additions* additions) {
    if (amount <= 0) return;
    Drug_Record record = world().drugs[drug];
    // Takes the amount by address, so the effects below use whatever amount this call leaves.
    Take_Drug_Stock(&record, &amount);
    Add_Drug_To_Water(drug, amount, additions);
    Set_Drug_Record(drug, record);
}

}  // namespace sim
