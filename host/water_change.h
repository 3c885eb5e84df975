// The water change that the program prepares through the water list: the new water the user
// sets, the medicine dosed into it, and the tank water that would result.
#pragma once

#include "model/tank_records.h"
#include "simulation/water_values.h"
#include "toolbox/types.h"

// Whether a change is open (between its begin and its end).
bool Is_Changing_Water();
// The new water and the resulting tank water of the open change; null when none is open.
const model::Water_Record* Get_Water_Before();
const model::Water_Record* Get_Water_After();
// The amounts that medicine dosed during the open change adds to the new water; null when none
// is open.
sim::Water_Additions* Get_Water_Dose();
// Rebuilds the new water from its volume, temperature and dose, and mixes it into a copy of the
// tank water as the result. Nothing when no change is open.
void Get_Water_Preview();
// Ends an open change and frees its records.
void End_Water_Change();
