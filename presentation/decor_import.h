// Importing a new backdrop from a bitmap file and new gravel from a gravel item file, with the
// tank's picture rebuilt and every placed object put back on the new bottom. Run under the
// engine's write lock.
#pragma once

#include <string>

#include "toolbox/draw/draw_types.h"
#include "toolbox/memory.h"

namespace presentation {

// Makes the bitmap at `path` the tank's backdrop, stored as 'BAPC'/'BADP' 4011: 0, -51 (cannot
// be read), -38 (not a bitmap of up to 256 colours; told in a message box) or the failed step's
// code (its alert shown).
i16 Import_Background_Bitmap(const std::string& path);
// Takes the gravel 4020 of the opened import file as the tank's own gravel, asking first when
// clutches lie in the tank or the tank has its own gravel already: 0, 4001 when the user
// answers "no" (nothing changed), or the failed step's code.
i16 Replace_Background(i16 import_file);

// Draws the gravel, heater and filter over the backdrop; on success the default backdrop 4010
// leaves the aquarium file and the whole tank is redrawn. 0 or the first failure.
i16 Rebuild_Tank_Decor(toolbox::Offscreen_Port* background);
// Takes the gravel info's 8 bytes, loads a fresh backdrop and pastes the gravel (disposing of
// it), heater and filter over it; the result becomes the tank's picture, every placed object is
// re-placed and the tank redrawn. A backdrop that cannot be loaded marks the tank as failed.
// 0 or the first failure.
i16 Rebuild_Tank_With_Gravel(toolbox::Offscreen_Port* gravel, toolbox::Mem_Handle info);

}  // namespace presentation
