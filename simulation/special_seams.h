// Built by the staged-fish stage: growth stages by age.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

// Staged fish (species 3400): growth stages by age.
i16 Stage_From_Age(i16 fish, u32 age);
i16 Set_Fish_Growth_Stage(i16 fish, i16 stage);
Rect16 Get_Stage_Value(i16 stage);
i16 Staged_Size_Percent(i16 fish, u32 age);
void Update_Fish_Stages();
