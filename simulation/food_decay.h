// Uneaten food rotting into the water and eaten food's waste turning into ammonia: the food
// process of each food kind (kind 5) and the one waste process of the tank (kind 10).
#pragma once

#include <array>

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

constexpr i16 kFoodProcessSubKind = 8;
constexpr i16 kWasteProcessSubKind = 8;
// Ammonia per waste unit given to the water.
constexpr double kAmmoniaPerWasteUnit = 0.05;

// Decays the food lying in the tank at 6 units an hour and adds it to the water by the food's
// composition: 0, -1 when nothing decays yet (under 5 minutes, or nothing lying), -2 after the
// last units decayed and the entry removed itself.
i16 Food_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// Food that came to rest uneaten: the food's amount lying in the tank += amount, held at the
// most an amount can be (32767), and the record stored. Nothing for a food not in the table.
void Add_Food_Lying(i16 food, i16 amount);
// min(round(minutes x 0.1), left), halves away from zero.
i16 Food_Decay_Amount(u32 minutes, i16 left);
// Adds `amount` of decayed food to the water by its composition (percent of protein, calcium,
// magnesium, carbohydrate, fat, vitamin): 0, or -1 for an amount of 0.
i16 Food_Decay_To_Water(i16 amount, const std::array<i16, 6>& composition);
// The amount each share adds: amount x percentage / 100 (nothing for a share not above 0).
double Decay_To_Protein(double amount, i16 percentage);
double Decay_To_Carbohydrate(double amount, i16 percentage);
double Decay_To_Fat(double amount, i16 percentage);
double Decay_To_Vitamin(double amount, i16 percentage);
void Decay_To_Minerals(double amount, i16 calcium_percentage, i16 magnesium_percentage);

// Releases pending waste as ammonia at 5 units per 30 minutes: 0 while units remain, -1 under
// 3 minutes, -2 when the last units went and the entry removed itself.
i16 Waste_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// Adds eaten units to the tank's one waste process (made, stamped with the simulation clock,
// when there is none); when none can be made the units go into the water as ammonia at once.
void Queue_Waste(i16 amount);

}  // namespace sim
