// Fish types, clutches and fish of the aquarium file: memory <-> stored records, and the ledgers
// their registration fills.
#pragma once

#include <string_view>

#include "model/disk/fish_records.h"
#include "model/files/ledger_files.h"
#include "model/fish_records.h"

namespace tank {

// The stored 'FshI' / 'EggI' fields of a record in memory (the species name from its species,
// links as object ids).
disk::Fish_Info_Record Fish_Info_Of(const model::Fish_Record& fish);
disk::Egg_Info_Record Egg_Info_Of(const model::Egg_Record& egg);

// Writes the fish's / clutch's info record into its resource of the aquarium file (the fields the
// layout keeps stay as stored). 0, 3 when the aquarium file holds none, or the write's code.
i16 Save_Fish_Record(const model::Fish_Record& fish);
i16 Save_Egg_Record(const model::Egg_Record& egg);

// Fills a fish record from its stored 'FshI' (not its id or species); its links (carried clutch,
// mate, sickness) by the ids the tank's tables hold.
void Fill_Fish_Record(model::Fish_Record& fish, const disk::Fish_Info_Record& info);
// Fills a clutch record from its stored 'EggI' (not its id, species or picture).
void Fill_Egg_Record(model::Egg_Record& egg, const disk::Egg_Info_Record& info);
// Loads the fish type whose 'FsTI' is named `name` (a PString) through the open-file chain, with
// its other records, sprites and egg stages, and appends it: 0 and its index, or the first code.
i16 Load_Fish_Type_Named(const u8* name, i16& species);

// Import's check of a clutch against the egg ledger: 91 when its entry holds another count or
// age, 90 when the entry is unchanged but says it lives in a tank, else 0 (also without ledgers).
i16 Check_Egg_Ledger(const disk::Egg_Info_Record& clutch, u16 species_id);
// The same for a fish with its health and age: 87 or 86.
i16 Check_Fish_Ledger(const disk::Fish_Info_Record& fish, u16 species_id);

// The ledgers' registration of one fish or clutch (a newborn, a new clutch) or of all of the
// tank's: each enters or refreshes its entry. 0, or the code of the ledger or of the species
// lookup; 0 without ledgers or for an unknown index.
i16 Register_Fish(i16 fish);
i16 Register_Egg(i16 egg);
void Register_All_Fish();
// The name in the header ('FshH' / 'EggH') of the tank's fish or clutch of that index, read from
// the aquarium file into `name` (empty when it holds none): 0, or the code of a header that is
// there but cannot be read. An export reads it before the individual leaves.
i16 Fish_Header_In_Tank(i16 fish, disk::Name34& name);
i16 Egg_Header_In_Tank(i16 egg, disk::Name34& name);
// The entry of a fish or clutch that leaves for the item file at `place`: refreshed (or added)
// with that place, the name of its header `header`, and marked exported, then the ledger is
// written to both of its files. 0, the entry's code or the write's code; 0 without ledgers.
i16 Register_Exported_Fish(i16 fish, std::string_view place, const disk::Name34& header);
i16 Register_Exported_Egg(i16 egg, std::string_view place, const disk::Name34& header);
// The same for a fish or clutch whose move out of the tank is found done when the tank opens,
// from its record of that id in the item file at `place`, which is the current file.
i16 Register_Moved_Out_Fish(u16 id, std::string_view place);
i16 Register_Moved_Out_Egg(u16 id, std::string_view place);
void Register_All_Eggs();
// After an import registered its fish (`fish`) and clutch (`eggs`): writes those ledgers to both
// of their files at once, so that a crash before the next ledger write cannot let a copy of the
// item file in again. A failure shows stop alert 1084 with its code; the import stays done (the
// ledgers in memory hold it, and their next write stores it). 0 or that code; 0 without ledgers.
i16 Store_Imported_In_Ledgers(bool fish, bool eggs);
// The ledgers Register_All_Fish and Register_All_Eggs fill: the registration's, installed while
// the engine is registered (null: the registration functions do nothing).
void Set_Tank_Ledgers(files::Ledgers* ledgers);
// The ledgers installed by Set_Tank_Ledgers (null while none are).
files::Ledgers* Tank_Ledgers();

}  // namespace tank
