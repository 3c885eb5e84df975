// Files written by old editions hold an 8-colour egg picture of fish type 600 and clutch
// pictures drawn from it; before such a file is loaded or imported both are brought up to date.
#pragma once

#include "toolbox/types.h"

namespace presentation {

// With `file` current: when it holds fish type 600 and that type's 'EGPC' 600 is marked as an old
// picture (important colours 8), every clutch of that type gets its 'EGPP' redrawn from the engine
// file's egg picture, which then replaces the old one under its own name. Every picture is stored
// over the one it replaces, never removed first, and all of them in one commit; after a failure
// the file keeps its old pictures, so the next call does the work again. 0 (also when there is nothing to do) or the first error; the
// current file is restored.
i16 Copy_Egg_Pictures(i16 file, i16 engine_file);

}  // namespace presentation
