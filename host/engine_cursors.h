// The engine library's own cursors ("CRSR500", the busy cursor's frames), shown on the tank window
// by name; the program draws each named cursor.
#pragma once

namespace host {

// Lets the toolbox load, show and free the engine's cursors; a name the library does not have is
// not found.
void install_engine_cursors();
void remove_engine_cursors();

}  // namespace host
