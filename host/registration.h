// The engine-wide state that Register sets up and UnRegister takes down: the windows, the display
// flags, the engine folder and the engine's resource file.
#pragma once

#include <string>

#include "platform/window/window.h"
#include "presentation/display_flags.h"
#include "toolbox/engine_values.h"
#include "toolbox/types.h"

namespace host {

// The flags of the registered engine (their initial values while unregistered).
presentation::DisplayFlags& display_flags();

// The engine's two tank windows (none while unregistered); Get_Tank_Window gives the one shown.
plat::Window tank_window();
plat::Window full_screen_window();

// The path of the open "lumarind.rez" (empty while it is closed).
const std::string& engine_res_path();
// The open "lumarind.rez", or -1.
i16 Get_Engine_Res_File();
// Opens "lumarind.rez" from the engine folder (registered in English: from its "en" folder when
// the installation has one, so both editions share one engine) and checks its version record 'LmVe' 128
// (150..170); the file reference, or -1 (the file is closed again when the version is wrong).
i16 Open_Engine_Res_File();
void Close_Engine_Res_File();

// Whether `file` is one the engine keeps open for itself: its own resource file, the global data
// file or the ledger file.
bool is_engine_own_file(i16 file);

// True between a successful Register and UnRegister.
bool is_registered();

}  // namespace host
