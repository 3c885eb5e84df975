// The engine folder: where the engine's library file is. Register finds it; the engine's own
// files (its resources, its sound library) are opened from it.
#pragma once

#include <string>

namespace host {

// The engine folder (ending in its separator; empty when the library's file had no folder).
const std::string& engine_folder();
void set_engine_folder(std::string folder);

}  // namespace host
