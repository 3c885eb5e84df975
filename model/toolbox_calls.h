// Toolbox services the model calls: the calendar clock and the engine's random generator.
// They are declared here until the toolbox's own headers provide them; then this file becomes
// an include of those headers.
#pragma once

#include "toolbox/types.h"

// Now as seconds since 1904-01-01 in local time; 0 when the calendar clock fails.
u32 Get_Current_Seconds();
// A number in lo..hi, both included, from the engine's generator.
i16 Ranged_Random(i16 lo, i16 hi);
// Simulated minutes between two calendar times at the current simulation speed.
u32 Elapsed_Sim_Minutes(u32 start, u32 end);
