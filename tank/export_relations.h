// Before a fish or a clutch leaves the tank for an item file: the user is asked about the young it
// carries, the clutch it guards or holds in its mouth, and the chosen answer then unlinks them.
#pragma once

#include "toolbox/types.h"

namespace tank {

// Questions asked before an export.
constexpr i16 kQuestionGuardedClutch = 2036;
constexpr i16 kQuestionClutchInMouth = 2037;
constexpr i16 kQuestionCarriedYoung = 2038;
constexpr i16 kQuestionGatheringFish = 2039;
constexpr i16 kQuestionFishHoldsClutch = 2040;
constexpr i16 kQuestionFishCarriesYoung = 2041;

// Asks the question that fits the clutch's or fish's relations (none: no question) and remembers
// the answer; false when the user cancels (nothing is then to be exported).
bool Confirm_Remove_Egg(i16 egg);
bool Confirm_Remove_Fish(i16 fish);
// Carries out the remembered answer: the relation is undone on both sides.
void Break_Egg_Relations(i16 egg);
void Break_Fish_Relations(i16 fish);

}  // namespace tank
