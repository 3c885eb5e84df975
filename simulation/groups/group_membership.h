// Where a fish enters and leaves the groups, broods and care: at load, import, death and
// removal.
#pragma once

#include "toolbox/types.h"

namespace sim {

// A loaded fish: the elders, its brood (or the adult groups) and the species-2800 count.
void Join_Loaded_Fish_Groups(i16 fish);
// After every fish is loaded and the zones are chosen: the guards of clutches and broods, the
// school mode and the places of the groups' fish.
void Restore_Loaded_Groups();
// An imported fish joins as a loaded one does, takes its brood's guards along and its own
// guard duty up.
void Join_Imported_Fish_Groups(i16 fish);
// A dying fish leaves its group, its brood and its care and is no longer counted.
void Dying_Fish_Leaves_Groups(i16 fish);
// A fish leaving the tank, before its table entry goes; then, after the fish table was
// compacted, the indexes above it come down.
void Removed_Fish_Leaves_Groups(i16 fish);
void Renumber_Groups_After_Fish(i16 removed);

}  // namespace sim
