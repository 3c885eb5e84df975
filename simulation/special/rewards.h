// Rewards of the special creatures: the visited object is replaced by object 10600 (table A) or
// by one of the rewards 10800-10850 (table B) chosen by what else lies in the tank.
#pragma once

#include "toolbox/types.h"

namespace sim {

// The accessory's 'AccH' (by its object id) has the name and the byte at offset 291 of the
// reference header 'AcH*' `template_id`.
bool Accessory_Matches_Template(i16 accessory, i16 template_id);
// The same for the header of the object id.
bool Object_Matches_Template(i16 object_id, i16 template_id);

// The visited object becomes an object 10600: 0, -34 when that change could not be stored (the
// tank and its file keep the visited object), or 4001 when there is no such accessory.
i16 Give_Special_Reward_A(i16 accessory);
// The reward chosen (0, 10, ... 50), or kRewardNotGiven when the change could not be stored.
constexpr i16 kRewardNotGiven = -1;
i16 Give_Special_Reward_B(i16 accessory);
i16 Match_Special_Accessory(i16 accessory);
// Replaces the first object of table B by reward r as a visit would; a replacement that cannot
// be stored changes nothing.
void Test_Special_Object_Command(i16 r);

}  // namespace sim
