// Conversion of fish files and aquarium files: fish types, lengthened fish and egg records and
// the exact names of the two special species.
#pragma once

#include <string_view>

#include "toolbox/types.h"

namespace updater {

// Fish records of versions 1.0 and 1.1 and what the 76-byte parents block makes of them.
constexpr u32 kOldFishRecordSize = 388;
constexpr u32 kOldEggRecordSize = 342;
constexpr u32 kParentsBlockSize = 76;

// 0 success, else an error code (1 when the special-name step failed). Every fish type's 'FiVe'
// is written after everything else of the file.
i16 Convert_Fish_File(i16 file);
// 0 or the first failing type's code.
i16 Convert_Fish_Types(i16 file);
// New records and pictures of one fish type from the source, its old frame pictures dropped.
i16 Convert_Fish_Type(i16 file, i16 fish_type);
void Remove_Fish_Frame_Cache(i16 fish_type);
// Append the parents block to every 'FshI' / 'EggI' of the old size (others are left as they
// are); 0 or the first failing record's code.
i16 Extend_Fish_Records();
i16 Extend_Egg_Records();
// Give every fish record of a fish file, and the type's header and index, the species' exact
// name; 1 success, 0 failure.
i16 Fix_Special_Fish_Names(i16 file, i16 fish_type);
// The same in an aquarium, for the fish whose species name matches ignoring case.
i16 Fix_Special_Fish_Names_In_Aquarium(i16 file);
// 0 success, else the fish step's code.
i16 Convert_Aquarium_File(i16 file);

// The exact species name of a special fish type (10000 or 10200).
std::string_view Special_Species_Name(i16 fish_type);

}  // namespace updater
