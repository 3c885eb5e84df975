// How many fish the tank holds as the breeding counts them: adults, and the cut crowding makes.
#pragma once

#include "toolbox/types.h"

namespace sim {

// Living fish of life stage 3.
i16 Count_Adult_Fish();
// Fewer young where more than two adults (dead or alive) share the tank: count x (1 - (adults - 2)
// / all x 0.4), rounded; unchanged with two adults or fewer.
void Reduce_Count_By_Crowding(i16& count);

}  // namespace sim
