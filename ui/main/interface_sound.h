// The program's own sound effects (a button's click sound), played by the engine.
#pragma once

#include <cstdint>

namespace ui {

// Plays the engine's sound `id` when the main window's sound item is ticked.
void PlayInterfaceSound(int32_t id);

}  // namespace ui
