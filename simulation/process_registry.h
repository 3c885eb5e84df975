// The process list's kinds and results as the bodies use them, and the standard adders: what every
// process body needs of the list without the tick that dispatches to the bodies.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Tank process sub-kinds (kind 2).
constexpr i16 kTankChlorine = 1;
constexpr i16 kTankHeater = 2;
// The filter process sub-kind (kind 3).
constexpr i16 kFilterWork = 11;
// Fish process sub-kinds (kind 4).
constexpr i16 kFishHunger = 3;
constexpr i16 kFishAgeing = 4;
constexpr i16 kFishMetabolism = 5;
constexpr i16 kFishHealthCheck = 6;
constexpr i16 kFishIllness = 7;
constexpr i16 kFishCarriedBrood = 9;
constexpr i16 kFishPregnancy = 13;
constexpr i16 kFishMating = 14;
constexpr i16 kFishSpecialObject = 17;
constexpr i16 kFishSpecialVisit = 18;

// Results of process bodies.
constexpr i16 kStepRan = 0;
constexpr i16 kStepNotDue = -1;
constexpr i16 kStepRemoved = -2;
constexpr i16 kStepFatal = -3;

// Adders of the standard processes: 0, 22 when the list is full, 18 without memory. A new
// entry's last run is the simulation clock unless said otherwise.
i16 Add_Tank_Process();
// Only when the heater's setting differs from the water temperature.
i16 Add_Heater_Process();
i16 Add_Filter_Process();
// Metabolism for every fish; hunger, ageing and health check for a live one, the carried brood
// of a pregnant mother, illness of a sick one, the mating search of a female (stamped with her
// mating time while she is paired). Stops at the first failure.
i16 Add_Fish_Processes(i16 fish);
i16 Add_Plant_Process(i16 plant);
// Adds without looking for an existing food process; the callers make sure there is none.
i16 Add_Food_Process(i16 food);
// Only for an accessory marked as having a process.
i16 Add_Accessory_Process(i16 accessory);
i16 Add_Drug_Process(i16 drug);
// Loss and development entries of a laid clutch; nothing for a clutch still carried.
i16 Add_Egg_Processes(i16 egg);
i16 Add_Zone_Process(i16 species);
i16 Add_Brood_Process(i16 brood);

}  // namespace sim
