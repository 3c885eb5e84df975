// Eggs that develop and hatch, clutches lost in bad water, carried broods that are born, and the
// babies both make: one fish per survivor with traits mixed from its parents, named by the user.
#pragma once

#include <functional>
#include <vector>

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

constexpr i16 kEventHatched = -48;
constexpr i16 kEventBorn = -43;
constexpr i16 kEventBroodLost = -42;
// Event details: nothing survived; eaten by the grown fish.
constexpr i16 kDetailNoneSurvived = 16;
constexpr i16 kDetailEaten = 17;
constexpr i16 kDetailSpecies11000 = 22;
constexpr i16 kAlertBabyNotMade = 2014;
constexpr i16 kNoteNameTaken = 3010;
// Results of the babies' making: retry later (the clutch stays), give up (the clutch goes).
constexpr i16 kBabiesRetry = -9;
constexpr i16 kBabiesGiveUp = -10;

// Process bodies: kind 9 (sub-kind 4 development, 6 loss in bad water) and the mother's carried
// brood (fish sub-kind 9).
i16 Egg_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);
i16 Carried_Brood_Step(u32 minutes, model::Process_Entry& entry, i16 entry_index);

i16 Develop_Egg(u32 minutes, i16 egg);
// Hatches the clutch: -2 when it is gone (hatched or lost), -1 when the babies are tried again.
i16 Hatch_Egg(i16 egg);
i16 Egg_Water_Loss(u32 minutes, i16 egg);
i16 Give_Birth(model::Process_Entry& entry, i16 egg);
// The mother rests from now on, carries nothing, and searches a mate again.
void End_Carried_Brood(model::Process_Entry& entry);
// Runs `end` on the brood entry at `entry_index`, which ends the brood (the entry becomes a
// mating search) or leaves it for later. A loaded mother keeps her own search beside the brood's
// entry: then the brood's entry goes instead of becoming a second search. True when it went.
bool End_Brood_Entry(model::Process_Entry& entry, i16 entry_index,
                     const std::function<void()>& end);

// How many of the clutch's eggs become young: living chance, hiding places, crowding.
i16 Calc_Baby_Count(i16 egg, toolbox::Point16 point);
void Hiding_Place_Factor(i16& count, toolbox::Point16 point);

// One baby per egg of the clutch at the point: written, in the tank, entered in the fish ledger
// and named. 0, or the first failure after every baby of this hatching was taken out again.
// With `in_mouth` they hatch hidden in the mouth of the clutch's carrier, who counts them.
i16 Create_Babies(i16 egg, toolbox::Point16 point, i16 depth, bool in_mouth = false);
// A new young fish of the clutch (male when a roll of 1..100 is below 51), named by the user
// (`babies` are its siblings, whose names it must not take): 0 or the naming's result.
i16 Init_Baby_Fish(model::Fish_Record& baby, i16 egg, u32 own_id, const std::vector<i16>& babies);
// A blend of both parents' values (2 in 100 a random value of lo..hi instead).
i16 Mix_Trait(i16 first, i16 second, i16 lo, i16 hi);
void Mix_Parent_Traits(i16 species, const model::InheritBlock& father,
                       const model::InheritBlock& mother, model::InheritBlock& out);

}  // namespace sim
