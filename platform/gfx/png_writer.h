// Writes an 8-bit surface with its palette as an indexed PNG (tests and visual checks).
#pragma once

#include <string>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace plat {

// False when the file cannot be written.
bool write_png(const std::string& path, const Surface& surface, const Palette& palette);

}  // namespace plat
