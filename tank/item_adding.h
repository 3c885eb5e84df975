// Adding plants, accessories, fish types and clutches to the open tank from an item file that is
// open as a resource file: the item's resources are copied into the aquarium file under a new id,
// its record is appended, its processes started and its scene object placed. Whatever fails
// undoes what the operation added (copied resources, table entries, processes, a plant type or
// species brought along for it); the aquarium file is written back in every case, but for a
// plant, whose records are stored in one change.
#pragma once

#include "model/lifecycle.h"

#include "model/basic_types.h"
#include "toolbox/types.h"

namespace tank {

constexpr i16 kCodePlantTooWide = 48;
constexpr i16 kCodeAccessoryTooWide = 49;
// "The file's contents are not valid.": an accessory with more pictures than its ids hold.
constexpr i16 kCodeAccessoryTooManyPictures = 66;
constexpr i16 kCodeClutchInTank = 39;

// The plant whose 'PlPI' has id `plant_id`, with its plant type when the tank has none of that
// name: 0, 37 (table full), 48 (wider or higher than the tank), or the failing step's code. Its
// records and its type's are committed to the aquarium file together; on any failure the file and
// the tables are as before. The item file is only read.
i16 Add_Plant_From_Resource(i16 plant_id, i16 item_file);
// The item file's first accessory: 0, 32 (table full), 49 (its picture does not fit the tank),
// 66 (more pictures than the ids from its own to the next accessory's hold, or a count of 0, which
// would read up to 32), or the failing step's code.
i16 Import_Accessory(i16 item_file);
// The fish type named `name` (a PString) from the item file, with its whole family copied into
// the aquarium file: 0 and its index, 33 (table full) or the failing step's code.
i16 Import_Fish_Type_By_Name(const u8* name, i16 item_file, i16& species);
// The clutch whose 'EggI' has id `egg_id`, under a new id that `new_id` receives; it then leaves
// the item file. The aquarium file holds it, with the record of its move, before the item file
// lets it go (see MoveIntoTank). 0, 35 (table full), 39 (already in the tank), the ledger's
// 90 / 91, or the failing step's code, after which both files are as before.
i16 Import_Egg(i16 egg_id, i16 item_file, i16& new_id);

// Import_Egg's work up to the move, inside the caller's change of the aquarium file: the clutch
// is in the tank (at `index`, under `new_id`) but still in the item file and not yet in the
// ledger; `species_added` tells whether its species came along. Finish_Egg_Move completes the
// move in the tables once both files are committed (the fish import does so once the fish that
// carries it is accepted). On a failure the clutch is out of the tables; the resources copied
// into the aquarium file go with the caller's change, which is then dropped.
i16 Add_Egg_From_File(i16 egg_id, i16 item_file, i16& new_id, i16& index, bool& species_added);
void Finish_Egg_Move(i16 egg);

// The species named `name` (a PString) for an imported fish or clutch: the tank's, or imported
// from the item file with its zone chosen and its zone process started. 0 and its index,
// `added` telling whether it came now; a failure leaves no species behind.
i16 Species_For_Import(const u8* name, i16 item_file, i16& species, bool& added);
// Removes a species that came with an import when nothing uses it (the import failed).
void Drop_Imported_Species(i16 species, bool added);

// Puts the current time on the simulation clock (it never goes back): the time not simulated
// before an item came is dropped.
void Set_Clock_To_Now();
// Where a newly added plant or accessory of that size (a rectangle at the origin) stands: on the
// tank's bottom at a random column 15 pixels from either side where it fits (otherwise as far
// left as lets it fit), at the back (depth 390 .. 400).
struct Standing_Place {
    i16 left = 0;
    i16 top = 0;
    i16 depth = 0;
};
Standing_Place New_Standing_Place(const toolbox::Rect16& size);
// A picture of that size at the origin lies inside the tank's rectangle.
bool Fits_Tank(const toolbox::Rect16& size);

}  // namespace tank
