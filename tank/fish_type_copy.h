// A fish type's family of resources copied into the item file that an exported fish or clutch
// goes to.
#pragma once

#include "toolbox/types.h"

namespace tank {

// Copies the family of species `species` from `source` into `destination`: the records, name,
// preferred foods, move tables, pictures and version records, with `egg_stages` egg-stage
// pictures, and the file stamp 'LMCh' 128 when the destination is not the aquarium file. Optional
// members may be missing; a missing required one stops the copy, and what was copied is removed
// from the destination again. 0 or the first failure's code.
i16 Copy_Fish_Type_Resources(i16 species, i16 source, i16 destination, i16 egg_stages);
// The same for the fish type named `species_name` (a PString), found through the open files,
// from the aquarium file into `destination`: 3 when there is no such type.
i16 Copy_Fish_Type_Res(const u8* species_name, i16 destination, i16 egg_stages);

}  // namespace tank
