// The resources that make up each kind of item: the family that is copied, exported and removed
// together. Every member's id is counted from the item's id.
#pragma once

#include "model/family_members.h"
#include "toolbox/types.h"

namespace model {

Item_Family Fish_Family();
Item_Family Egg_Family();
// With the extra sets of species 10400, 10600, 10800 and 11000 and, for `egg_stages` > 0, the
// egg-stage days and pictures.
Item_Family Fish_Type_Family(u16 species_id, i16 egg_stages);
// 'PlPI' and 'PlPH'; the picture entry 'PlPO' is made by the tank, not copied.
Item_Family Plant_Family();
Item_Family Plant_Type_Family(i16 pictures);
Item_Family Accessory_Family(i16 pictures);
Item_Family Food_Family(i16 pictures);
Item_Family Drug_Family();

// Copies the family of the item `source_id` in `source` into `destination` as the item
// `destination_id`. A single copy finds the resource through the open-file chain from the source
// and copies it only when its home is the source (one found elsewhere counts as copied). A missing
// required member stops the copy and what was copied is removed from the destination again.
// 0 or the first failure's code.
i16 Copy_Item_Family(const Item_Family& family, i16 source_id, i16 destination_id, i16 source,
                     i16 destination);

// The copies of one item's family (see Copy_Item_Family).
i16 Copy_Fish_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination);
// Also takes the clutch's 'EgI3' out of the source (not written back): it stays with the file
// where the clutch lay.
i16 Copy_Egg_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination);
i16 Copy_Plant_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination);
i16 Copy_Plant_Type_Resources(i16 code, i16 pictures, i16 source, i16 destination);
i16 Copy_Accessory_Resources(i16 source_id, i16 destination_id, i16 pictures, i16 source,
                             i16 destination);
i16 Copy_Food_Resources(i16 id, i16 pictures, i16 source, i16 destination);
i16 Copy_Drug_Resources(i16 id, i16 source, i16 destination);

}  // namespace model
