// Growth stages of the staged species (3400): the stage by age, the stage's frame size, speed
// block and size percentage, and the fish's stage word with the frame sets it holds.
#pragma once

#include "model/item_records.h"
#include "toolbox/types.h"

constexpr u16 kStagedSpecies = 3400;
constexpr i16 kNoStage = -1;
constexpr i16 kFirstGrownStage = 4;

// Whether the species (table index) has the code 3400.
bool Is_Species_3400(i16 species);
// Growth stage 1..6 of a fish of that age (minutes).
i16 Stage_From_Age(i16 fish, u32 age);
// The stage's frame rectangle at 100 % (top and left 0); values outside 0..6 give stage 6's.
Rect16 Get_Stage_Value(i16 stage);
// Overwrites the speed block with the stage's for stages 1..6; other stages leave it.
void Get_Stage_Factors(i16 stage, SpeedInfo& block);
// The size percentage within the stage that `age` falls into.
i16 Staged_Size_Percent(i16 fish, u32 age);
// Moves the fish into the stage: the new stage's frames are taken before the old stage's are
// given back. When the new stage's frames cannot be had the fish stays in its old stage (and on
// its old frames) and the error is returned once: a stage that failed is not tried again, and
// then gives 0, until the world is reset.
i16 Set_Fish_Growth_Stage(i16 fish, i16 stage);
// Every staged fish into the stage of its age, in table order: 0 or the first error.
i16 Update_Fish_Stages();
