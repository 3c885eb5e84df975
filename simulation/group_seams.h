// Built by the groups stage: social groups, swimming zones, hunting and predation.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

i16 Group_Process_Step(i16 kind, i16 index);
i16 Catch_Up_Social_Groups(u32 time);
void Set_Group_Time(i16 group, u32 time);
void Catch_Up_Predation(u32 time);
void Set_Predation_Time(u32 time);
void Remove_Eaten_Fish();
void Remove_Eaten_Egg();
void Leave_Social_Group(i16 fish);
void Adjust_Species_Zone(i16 species, i16 delta);
void Roll_Hunting_Flag(i16 fish);
// At load: a fish type's swimming zones ('FsT3'), and what a loaded fish joins (its zone's
// member count, the elder group, its brood, the count of class-2800 fish).
void Read_Fish_Type_Zones(Species_Record& species);
void Join_Loaded_Fish(i16 fish);
