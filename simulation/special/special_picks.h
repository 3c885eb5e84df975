// The fish that other behaviours pick among the special creatures.
#pragma once

#include "toolbox/types.h"

namespace sim {

// Some fish of species 11000 is adult (dead or alive).
bool Has_Adult_Species_11000();
// From a random start, the first adult, living fish of species 10000 or 10200, or -1.
i16 Pick_Adult_10000_Fish();

}  // namespace sim
