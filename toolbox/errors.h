// Error reporting: a failure's place decides between stop alert, question, note, silence and a
// fatal end; the texts come from string lists 6000-6003 and 6100.
#pragma once

#include <string_view>

#include "toolbox/failure_points.h"
#include "toolbox/os_error.h"
#include "toolbox/types.h"

namespace toolbox {

// Reports a failure at place `alert` with message code `code`:
//   1000-1999 stop alert, result 4001;
//   2000-2999 question (flag 1 asks "go on?"), result 0 to go on or 4001;
//   3000-3999 note, result 0;
//   4000-4999 nothing shown, result `code`;
//   any other place: fatal alert, the open files are saved and closed, the process ends.
i16 Report_Error(i16 alert, i16 code, i16 flag);

// Shows note `alert` (3000-3999) about `code` as Report_Error does, followed by a line of its own
// naming what the note is about (`detail`, code page 932: a file's path). 0.
i16 Report_Note_About(i16 alert, i16 code, std::string_view detail);

// Asks the question of place `alert` (2000-2999) about `code`; 0 when the user goes on, else 4001.
i16 Ask_Host_Continue(i16 alert, i16 code, i16 flag);

}  // namespace toolbox
