// Reading a user's bitmap file (1, 4 or 8 bits, uncompressed) into an 8-bit picture in the engine
// palette, for a new tank backdrop.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "toolbox/memory.h"

namespace presentation {

constexpr i16 kErrBitmapUnreadable = -51;
constexpr i16 kErrBitmapNotSupported = -38;

// A new picture handle (Picture_Rec) holding the bitmap as 8 bits per pixel, every pixel the
// engine palette's nearest colour: 0; -51 when the file cannot be read or its headers do not fit
// it; -38 for more than 8 bits per pixel, any compression (RLE8 and RLE4 among them), or no
// memory. `*picture` is null on failure.
i16 Load_Bitmap_File(const std::string& path, toolbox::Mem_Handle* picture);
// The same from a BMP file image in memory.
i16 Load_Bitmap_Image(std::span<const u8> file, toolbox::Mem_Handle* picture);

// What the user is told of a bitmap that is refused with -38, in the engine's language (UTF-8).
std::string_view Bitmap_Not_Supported_Text();

}  // namespace presentation
