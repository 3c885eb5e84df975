// The water's values: the positions of the eleven amounts, their limits, oxygen saturation and
// the hardness and pH derived from the amounts.
#pragma once

#include <array>

#include "model/tank_records.h"
#include "toolbox/types.h"

namespace sim {

// Amounts to add to a portion of new water, in the order oxygen, carbon dioxide, nitric acid,
// ammonia, chlorine, calcium, magnesium, protein, carbohydrate, fat, vitamin.
using Water_Additions = std::array<double, 11>;

// Positions of the eleven amounts in that order.
enum WaterAmount : int {
    kWaterOxygen,
    kWaterCarbonDioxide,
    kWaterNitricAcid,
    kWaterAmmonia,
    kWaterChlorine,
    kWaterCalcium,
    kWaterMagnesium,
    kWaterProtein,
    kWaterCarbohydrate,
    kWaterFat,
    kWaterVitamin,
    kWaterAmountCount
};

// The amount at position k (0..10) of a water record.
double& water_amount_at(model::Water_Record& water, int k);
double water_amount_at(const model::Water_Record& water, int k);

// Limits per litre: pH 5..9, gH 0.1..20, and each amount's upper bound (its lower bound is 0).
constexpr double kPhMin = 5.0;
constexpr double kPhMax = 9.0;
constexpr double kGhMin = 0.1;
constexpr double kGhMax = 20.0;
// The upper bounds per litre of the eleven amounts when new water is mixed in; oxygen is held
// to 10 there, to its saturation everywhere else.
extern const std::array<double, kWaterAmountCount> kMixLimitPerLitre;

// Milligrams of oxygen per litre that water of this temperature holds.
double Oxygen_Saturation(double temperature);
// The hardness of `minerals` (calcium + magnesium) in `volume` litres, 0.1..20. No water
// (volume 0 or less) has the lowest hardness.
double Calc_Hardness(double minerals, double volume);
// The pH of water of this hardness holding `carbon_dioxide` in `volume` litres, 5..9, from the
// hardness / carbon-dioxide table. Below 0.5 mg/l of carbon dioxide (and for no water at all)
// the 0.5 mg/l column holds, so pH never falls as carbon dioxide falls.
double Calc_PH(double gh, double carbon_dioxide, double volume);

}  // namespace sim
