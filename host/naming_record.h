// The naming record: what the naming dialog shows of a fish that has just hatched, and the name
// the user gives it. The simulation fills it just before it asks the program to name the fish
// and takes the name and resets it after the answer; kind 18 of the lists serves it meanwhile.
#pragma once

#include <string>

#include "model/fish_records.h"
#include "toolbox/types.h"

namespace sim {
class FishNamer;
}

namespace host {

// Fills the record for the newborn `fish` hatched from clutch `clutch` (an index of the egg
// table): the clutch's name when it was laid (else "-"), the
// parents' names from its header (alert 1064 when that does not load), the newborn's sex text,
// its species' name and id (alert 1014 when its header does not load). Returns the father's name.
std::string Fill_Naming_Record(const model::Fish_Record& fish, i16 clutch);
// The name entered for the newborn.
std::string Get_Naming_Name();
// Empties the record (species id 0). Returns the father's name, which is then empty.
std::string Reset_Naming_Record();
// Asks the program to name the newborn `fish` of clutch `clutch` (the naming dialog): 0 and the
// name entered (cut to 33 bytes at a character boundary), or 4001 when the user cancelled and
// confirmed it. Installed as the breeding's namer at registration.
i16 Ask_Fish_Name(const model::Fish_Record& fish, i16 clutch, model::Name33& name);
// Ask_Fish_Name as the breeding asks for it (installed at registration).
sim::FishNamer& Program_Fish_Namer();
// The newborn's species id.
i16 Get_Selected_Name();

}  // namespace host
