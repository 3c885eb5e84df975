// Water chemistry: limits of the fifteen water values, hardness and pH derived from them, oxygen
// saturation, fresh tap water, preparing a portion of new water and mixing it into the tank.
#pragma once

#include <array>

#include "model/tank_records.h"
#include "toolbox/types.h"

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
double& water_amount_at(Water_Record& water, int k);
double water_amount_at(const Water_Record& water, int k);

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

// `out` := fresh tap water of this temperature and volume.
void New_Water(double temperature, double volume, Water_Record* out);
// Turns a portion of new water into fresh water of its temperature and volume plus the
// additions, each amount held to its limit, with hardness and pH derived again.
void Recompute_Water(const Water_Additions& additions, Water_Record* water);
// The tank water after `added` replaced the same volume of it. The mixed temperature is held to
// the heater's range. An added volume at least the tank's replaces the tank water; none changes
// nothing.
void Mix_Water(Water_Record* tank, const Water_Record& added);

// Adds `amount` units of a medicine's effects to the additions of a portion of new water.
void Add_Drug_To_Water(i16 drug, i16 amount, Water_Additions* additions);
// A medicine dosed while a water change is prepared: the dose comes from the medicine's stock
// and its effects go into the additions. Nothing for an amount of 0 or less.
void Apply_Drug_Dose(i16 drug, i16 amount, Water_Additions* additions);
