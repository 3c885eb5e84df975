// Importing fish, foods and medicines from an item file that is open as a resource file. A fish
// moves: once the tank holds it (and the clutch it carries) and the ledger knows it, its
// resources leave the item file. Foods and medicines add their stock to one the tank has.
#pragma once

#include "toolbox/types.h"

namespace tank {

constexpr i16 kCodeFishInTank = 38;
constexpr i16 kMaxImportedStock = 30000;

// The fish whose 'FshI' has id `fish_id`, with its species when the tank lacks it and the clutch
// it carries, under a new id that `new_id` receives. 0, 34 (table full), 38 (already in the
// tank), the ledger's 86 / 87, or the failing step's code; on failure nothing of it stays in the
// tank or its file and the item file keeps it. The aquarium file is written back in every case.
i16 Import_Fish_From_File(i16 fish_id, i16 item_file, i16& new_id);
// The item file's first food / medicine: a new entry with its resources, stored in one change of
// the aquarium file, or its stock added to the tank's of the same id (at most 30,000; stored by
// the next write-back). 0; 20 / 31 (table full) or the step's code, with the tank, its file and
// its tables as they were. The item file is only read.
i16 Import_Food(i16 item_file);
i16 Import_Drug(i16 item_file);

}  // namespace tank
