// A water change: the tank water moved to the new water's levels through the setters, every
// sudden change a shock to the fish, and what lies or dissolves in the water diluted.
#pragma once

#include "model/tank_records.h"
#include "toolbox/types.h"

namespace sim {

// Moves the tank water to `result` (the tank water mixed with the new portion) after
// `exchanged` litres were replaced. 0; kCodeWaterChangeFailed when a shock ended in the user's
// stop: a stop while a value is changed leaves the tank water exactly as before; a stop in the
// closing round of mineral, pH and hardness shocks (fish by fish) keeps the new water and dilutes
// nothing. While paused the water changes but no fish is shocked.
constexpr i16 kCodeWaterChangeFailed = 18;
i16 Change_Water(const model::Water_Record& result, double exchanged);
// Takes out everything still falling, then keeps 1 - `fraction` of the food lying in the tank,
// of the dissolved medicine and of the pending waste; what falls below one unit ends.
void Dilute_Tank_Items(double fraction);
// Removes every dissolving tablet and every food piece (each redrawn where it was), and no fish
// goes on heading for food.
void Clear_Falling_Items();
void Stop_All_Food_Chases();
void Stop_Food_Chase(i16 fish);

}  // namespace sim
