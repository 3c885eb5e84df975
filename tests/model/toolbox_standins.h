// Scripted stand-ins for the toolbox's clock and random numbers, until the toolbox provides them.
#pragma once

#include "toolbox/types.h"

namespace model_test {

// The value Get_Current_Seconds gives.
void set_current_seconds(u32 seconds);
// Values Ranged_Random gives next, in order; when none is queued it gives its lower bound.
void queue_random(i16 value);
void clear_random();

}  // namespace model_test
