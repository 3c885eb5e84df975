// Version records of aquarium and item files on real files: checks and writes.
#pragma once

#include "toolbox/types.h"

namespace files {

// The version record (type, id) of the current file only: 0 for 150..170; 83 when it is missing,
// unreadable or older; 84 when newer.
i16 Check_Version_Res(toolbox::Res_Type version_type, i16 id);

// An item file's version: the version record of the same id as the file's first info record of
// `info_type` ('FsTI', 'PlTI', ...). 66 when the file holds no such info record; else as
// Check_Version_Res. The current file is restored.
i16 Check_Item_File_Version(i16 file, toolbox::Res_Type info_type, toolbox::Res_Type version_type);

// Sets the version record (type, id) of `file` to `value`, creating it (2 bytes, empty name)
// when missing, and writes it. The current file is restored.
i16 Write_Version_Res(toolbox::Res_Type version_type, i16 id, i16 value, i16 file);

}  // namespace files
