// Damage from fights: aggression points that cost health in steps of 5000 and can make a fish
// sick or kill it.
#pragma once

#include "toolbox/types.h"

namespace sim {

// The end of a fight of strength `strength` (its rounds, or 0 / 25): points for the victim
// (a tenth of them from a parent of species 600 or 2600) and, in an uneven fight, for the
// attacker; scaled by the simulation speed.
void Aggression(i16 attacker, i16 victim, i32 strength);
// Every 5000 points cost one point of health; below the sickness limit the fish falls ill, at
// its lower limit it dies of aggression (cause 20).
void Add_Aggression_Points(i16 fish, i32 points);

}  // namespace sim
