// The growth stages of the staged species (3400) by age: the stage, its frame size at 100 %, its
// speed block and the size percentage within it.
#pragma once

#include "model/item_records.h"
#include "toolbox/types.h"

namespace sim {

constexpr u16 kStagedSpecies = 3400;
constexpr i16 kNoStage = -1;
constexpr i16 kFirstGrownStage = 4;

// Whether the species (table index) has the code 3400.
bool Is_Species_3400(i16 species);
// Growth stage 1..6 of a fish of that age (minutes).
i16 Stage_From_Age(i16 fish, u32 age);
// The stage's frame rectangle at 100 % (top and left 0); values outside 0..6 give stage 6's.
toolbox::Rect16 Get_Stage_Value(i16 stage);
// Overwrites the speed block with the stage's for stages 1..6; other stages leave it.
void Get_Stage_Factors(i16 stage, model::SpeedInfo& block);
// The size percentage within the stage that `age` falls into.
i16 Staged_Size_Percent(i16 fish, u32 age);

}  // namespace sim
