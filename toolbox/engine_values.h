// The engine-wide values that registration and the exports set and every layer reads: the window
// the tank is shown in, the engine library's module and the last import or export path.
#pragma once

#include <string>
#include <string_view>

#include "platform/window/window.h"

namespace toolbox {

// The window the tank is drawn in (normal or full screen); its parent is the host window.
plat::Window Get_Tank_Window();
plat::Window Set_Tank_Window(plat::Window window);  // returns the previous one

// The engine library's module, kept by its entry routine.
void* Get_Engine_Instance();
void* Set_Engine_Instance(void* instance);  // returns the previous one

// The file last opened for import or written by export (ledgers record it).
const std::string& Get_Import_Path();
// False (path unchanged) for a path longer than 256 bytes: it is refused, never cut.
bool Set_Import_Path(std::string_view path);
// Forgets the import/export path.
void Reset_Palette_Settings();

}  // namespace toolbox
