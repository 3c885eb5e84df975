// The item records of the aquarium file: fish types, clutches, fish, plant types, plants and
// accessories, and the write-back of the changed fish and clutches.
#pragma once

#include "model/disk/item_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

namespace tank {

// Each loads the index-th record of its kind into its table: 0, or the item's error code.
i16 Load_Fish_Type_Record(i16 index);
i16 Load_Egg_Record(i16 index);
i16 Load_Fish_Record(i16 index);
i16 Load_Plant_Type(i16 id, const u8* name, i16 index);
i16 Load_Plant(i16 id, const u8* name, i16 index);
// The plant type named `name` of the plant `plant_id` of the item file `source`, which holds one
// plant of each of the type's size variants: the aquarium file gets its variant count ('PTSN')
// and sizes ('PlPS') and a copy of its family, the type its table entry `index` with a picture
// of each variant. 0, 36 (table full) or the failing step's code, with nothing of it kept.
i16 Load_Plant_Type_From(i16 plant_id, const u8* name, i16 source, i16& index);
i16 Load_Accessory_Record(i16 id, const u8* name, i16 index);
// Writers of the changed fish and clutches: 0 or the first error; a record whose write failed
// keeps its changed flag.
i16 Save_All_Fish();
i16 Save_All_Eggs();

// The stored 'AccI' fields of an accessory record.
disk::AccessoryDisk Stored_Accessory(const model::Accessory_Record& accessory);
// Write the place of the plant's 'PlPI' / the accessory's 'AccI' (and the accessory's other
// stored fields) into the open aquarium file: 0, 3 when the file holds none, or the write's code.
i16 Save_Plant_To_Tank_File(i16 plant);
i16 Save_Accessory(i16 accessory);

}  // namespace tank
