// Files written by old editions hold an 8-colour egg picture of fish type 600 and clutch
// pictures drawn from it; before such a file is loaded or imported both are brought up to date.
#pragma once

#include "toolbox/types.h"

namespace presentation {

// With `file` current: when it holds fish type 600 and that type's 'EGPC' 600 is marked as an old
// picture (important colours 8), the picture is replaced by the engine file's under its own name,
// and every clutch of that type gets its 'EGPP' redrawn from the new egg picture. Failures leave
// the affected pictures as they were; the current file is restored.
void Copy_Egg_Pictures(i16 file, i16 engine_file);

}  // namespace presentation
