// Built by the carrying of young: young that leave a father's mouth, and the clutches' relation
// records.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

// Young carried in a mouth.
void Young_Leaves_Mouth(i16 fish);
i16 Unguarded_Young_Check(i16 fish, u32 minutes);
void Release_Young_On_Death(i16 father);
// At load: a clutch's relation record 'EgI3' and, at write-back, its update.
void Read_EgI3(Egg_Record& egg);
void Update_EgI3(i16 egg);
