// Writing the presentation's records into the open aquarium's resource file (the one the tank
// layer names through Set_Open_Aquarium_File_Source).
#pragma once

#include "toolbox/types.h"

namespace presentation {

// Adds a new handle holding `size` bytes to the open aquarium file, written at once: 0, 18
// without memory, 4 while no aquarium file is open, or the resource layer's error (the handle
// then freed by the adding).
i16 Add_Record_To_Tank_File(const u8* data, u32 size, toolbox::Res_Type type, i16 id,
                            const u8* name);

}  // namespace presentation
