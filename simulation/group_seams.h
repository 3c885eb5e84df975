// Built by the groups stage: social groups.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

i16 Group_Process_Step(i16 kind, i16 index);
i16 Catch_Up_Social_Groups(u32 time);
void Set_Group_Time(i16 group, u32 time);
void Leave_Social_Group(i16 fish);
