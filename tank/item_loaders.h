// The item records of the aquarium file: fish types, clutches, fish, plant types, plants and
// accessories, and the write-back of the changed fish and clutches.
#pragma once

#include "toolbox/types.h"

// Each loads the index-th record of its kind into its table: 0, or the item's error code.
i16 Load_Fish_Type_Record(i16 index);
i16 Load_Egg_Record(i16 index);
i16 Load_Fish_Record(i16 index);
i16 Load_Plant_Type(i16 id, const u8* name, i16 index);
i16 Load_Plant(i16 id, const u8* name, i16 index);
i16 Load_Accessory_Record(i16 id, const u8* name, i16 index);
// Writers of the changed fish and clutches: 0 or the first error; a record whose write failed
// keeps its changed flag.
i16 Save_All_Fish();
i16 Save_All_Eggs();
