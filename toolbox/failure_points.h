// The error codes of numbered internal failure points, and the fatal end of the process.
#pragma once

#include "toolbox/types.h"

// The error code of a numbered internal failure point; fatal = 1 ends the process.
i16 Map_System_Error(i32 point, i32 fatal);
// The resource manager's copy of Map_System_Error (same table, same fatal end).
i16 Res_Map_System_Error(i32 point, i32 fatal);

// Tells the user "Fatal Error : Lumarind will now terminate" and ends the process.
[[noreturn]] void Fatal_Exit();

namespace toolbox {

// How the process ends after a fatal message; tests install one that does not exit the runner.
using FatalEnd = void (*)();
// Installs `end` (nullptr: the default, which exits with status 3) and returns the previous one.
// An installed end that returns is followed by the default.
FatalEnd set_fatal_end(FatalEnd end);

}  // namespace toolbox
