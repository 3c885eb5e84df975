// The breeding rules of two species: the staged species (3400) breeds more slowly as adults
// crowd the tank and hatches fewer young from a clutch not carried in a mouth; species 3600
// breeds by the water's temperature and the light.
#pragma once

#include "toolbox/types.h"

namespace sim {

// Adjust the rest interval (minutes) between two breedings; 0 means no breeding.
void Staged_Breeding_Interval(u32& interval);
void Breeding_Temperature_Factor(u32& interval);
// The young that hatch from a staged clutch.
i16 Staged_Hatch_Count(i16 egg);

}  // namespace sim
