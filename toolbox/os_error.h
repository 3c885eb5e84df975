// Turning the toolbox's Os_Error_Code values into the engine's message codes.
#pragma once

#include "toolbox/types.h"

namespace toolbox {

// 0 and -58 -> 0; -34 -> 47; -108 -> 18; -192 -> 3; -193 -> 4; -194 -> 27; ... (every code not in
// the table is returned unchanged).
i16 Map_Os_Error(i16 code);

// Whether a message code tells that the disk or the file refused a write (a full disk, a
// write-protected volume, a locked or hard-linked file, no permission for the file or its
// folder): the file is not damaged, and a message about it must not say so.
bool Is_Write_Refusal(i16 message_code);

}  // namespace toolbox
