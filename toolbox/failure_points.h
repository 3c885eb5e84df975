// The error codes of numbered internal failure points, and the fatal end of the process.
#pragma once

#include "toolbox/types.h"

namespace toolbox {

// The error code of a numbered internal failure point; fatal = 1 ends the process.
i16 Map_System_Error(i32 point, i32 fatal);
// The resource manager's copy of Map_System_Error (same table, same fatal end).
i16 Res_Map_System_Error(i32 point, i32 fatal);

// Tells the user "Fatal Error : Lumarind will now terminate" and ends the process.
[[noreturn]] void Fatal_Exit();

// What runs after a fatal message, before the process exits with status 3. The default does
// nothing; a test installs one that ends its child process with a status of its own.
class FatalEnd {
  public:
    virtual ~FatalEnd() = default;
    virtual void before_exit() {}
};
// Installs `end` (nullptr: the default); it outlives its installation.
void set_fatal_end(FatalEnd* end);

}  // namespace toolbox
