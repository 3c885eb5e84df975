// Where removals take an item's resources out: the open aquarium's resource file.
#pragma once

#include "toolbox/types.h"

namespace model {

// The tank layer that opens aquarium files installs it at registration; the quiet default knows
// no open file (-1), so nothing is taken out of any file.
class AquariumFileSource {
  public:
    virtual ~AquariumFileSource() = default;
    virtual i16 open_file() { return -1; }
};
// Installs the source (nullptr: the quiet default); it outlives its installation.
void Set_Open_Aquarium_File_Source(AquariumFileSource* source);
// The open aquarium's resource file by that source, or -1.
i16 Open_Aquarium_File();

}  // namespace model
