// Built by the special-creatures stage: special visits and objects, letters, gifts.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

i16 Special_Object_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
void Timed_Letter_Step(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Special_Fish_Step(u32 seconds, Process_Entry& entry, i16 entry_index);
// The dated gift of the English edition is pending (its egg does not age).
bool Dated_Gift_Flag();
// Special creatures and objects.
void Add_Tank_Object(i16 object_id, Point16 point, i16 depth);
i16 Pick_Adult_10000_Fish();
bool Has_Adult_Species_11000();
// At load: the data upgrade of species 2800's files, and a special accessory (gift, contact,
// healing or changing object) joining its special-object table: 0 or the error.
void Upgrade_Fish_File_Data(i16 file);
i16 Classify_Special_Accessory(i16 accessory);
// Write the points of special-object tables A and B: 0 or the first failure.
i16 Save_Special_Objects_A();
i16 Save_Special_Objects_B();
