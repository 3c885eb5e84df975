// Turning the toolbox's Os_Error_Code values into the engine's message codes.
#pragma once

#include "toolbox/types.h"

namespace toolbox {

// 0 and -58 -> 0; -34 -> 47; -108 -> 18; -192 -> 3; -193 -> 4; -194 -> 27; ... (every code not in
// the table is returned unchanged).
i16 Map_Os_Error(i16 code);

}  // namespace toolbox
