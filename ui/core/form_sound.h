// The sounds of the program's dialogs: played by the engine, and only while the main window's
// sound menu item is ticked.
#pragma once

#include <cstdint>

namespace ui {

// Whether the main form's item "mnuSound" is ticked (false without a main form).
bool SoundMenuTicked();
// Plays the program's sound `id` through the engine when the sound menu item is ticked.
void PlayFormSound(int32_t id);

}  // namespace ui
