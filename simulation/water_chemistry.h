// Water chemistry: fresh tap water, preparing a portion of new water and mixing it into the tank.
#pragma once

#include "model/tank_records.h"
#include "simulation/water_values.h"
#include "toolbox/types.h"

namespace sim {

// `out` := fresh tap water of this temperature and volume.
void New_Water(double temperature, double volume, model::Water_Record* out);
// Turns a portion of new water into fresh water of its temperature and volume plus the
// additions, each amount held to its limit, with hardness and pH derived again.
void Recompute_Water(const Water_Additions& additions, model::Water_Record* water);
// The tank water after `added` replaced the same volume of it. The mixed temperature is held to
// the heater's range. An added volume at least the tank's replaces the tank water; none changes
// nothing.
void Mix_Water(model::Water_Record* tank, const model::Water_Record& added);

// Adds `amount` units of a medicine's effects to the additions of a portion of new water.
void Add_Drug_To_Water(i16 drug, i16 amount, Water_Additions* additions);
// A medicine dosed while a water change is prepared: the dose comes from the medicine's stock
// and its effects go into the additions. Nothing for an amount of 0 or less.
void Apply_Drug_Dose(i16 drug, i16 amount, Water_Additions* additions);

}  // namespace sim
