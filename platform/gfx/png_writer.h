// Writes pictures as PNG files (tests and visual checks): an 8-bit surface with its palette as an
// indexed picture, and a buffer of 0xFFRRGGBB pixels as a true-colour one.
#pragma once

#include <string>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace plat {

// False when the file cannot be written.
bool write_png(const std::string& path, const Surface& surface, const Palette& palette);
// `height` lines of `width` pixels, `stride` bytes apart; false also for an unusable buffer.
bool write_rgb_png(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
                   int32_t stride);

}  // namespace plat
