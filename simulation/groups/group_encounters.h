// The counted encounters of the catch-up: while time is caught up, the members of each social
// group meet at a rate set by their number, and each meeting ends in aggression.
#pragma once

#include "toolbox/types.h"

namespace sim {

// Catch-up: the groups' last-step times, then one step of counted encounters up to `time`.
void Set_Group_Time(i16 group, u32 time);
i16 Catch_Up_Social_Groups(u32 time);
i16 Social_Group_Step(i16 group, u32 time);
i16 Cross_Group_Step(i16 group, u32 time);

}  // namespace sim
