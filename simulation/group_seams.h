// Built by hunting and predation: the hunting flag, eaten fish and clutches, and their catch-up.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

void Catch_Up_Predation(u32 time);
void Set_Predation_Time(u32 time);
void Remove_Eaten_Fish();
void Remove_Eaten_Egg();
void Roll_Hunting_Flag(i16 fish);
