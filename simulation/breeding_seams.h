// Built by the breeding stage: mating, pregnancy, eggs, broods and parental care.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

// Process bodies: minutes, the entry's list index, the entry (see process_tick.h).
i16 Egg_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Carried_Brood_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
i16 Pregnancy_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
i16 Mating_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
void End_Pregnancy(Process_Entry& entry);
i16 Lay_Eggs(Process_Entry& entry, i16 entry_index);
// Broods and young carried in a mouth.
void Check_Brood_Leaving(i16 fish);
void Leave_Brood(i16 fish);
void End_Fish_Care(i16 fish);
void Young_Leaves_Mouth(i16 fish);
i16 Unguarded_Young_Check(i16 fish, u32 minutes);
void Release_Young_On_Death(i16 father);
// At load: a clutch's relation record 'EgI3' and, at write-back, its update.
void Read_EgI3(Egg_Record& egg);
void Update_EgI3(i16 egg);
