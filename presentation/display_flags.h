// The display flags of the registered engine: full screen, the normal window shown, name labels
// shown and sounds on; the preferences record saves them.
#pragma once

#include "toolbox/types.h"

namespace presentation {

struct DisplayFlags {
    u8 full_screen = 0;          // Full_Screen_Flag
    u8 normal_window = 1;        // Normal_Window_Flag
    u8 names_shown = 0;          // Names_Shown_Flag
    u8 sounds_enabled = 1;       // Sounds_Enabled_Flag
    u8 fifth = 0;                // always false
    toolbox::Rect16 saved_rect;  // always empty
};

// Reached under the engine lock.
DisplayFlags& Display_Flags();

}  // namespace presentation
