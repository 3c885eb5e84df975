// The preview picture: remapped onto the fixed preview palette and stretched over the caller's
// picture target.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/gfx/palette.h"
#include "toolbox/memory.h"
#include "toolbox/types.h"
#include "updater/updater_api.h"

namespace updater {

using PreviewPalette = std::array<plat::Rgb, 256>;
using ColourMap = std::array<u8, 256>;

// The palette every preview is shown in: the colours of the library's "PICTPAL" bitmap, which
// are the engine palette's.
PreviewPalette Load_Pict_Palette();

// Maps a packed DIB lying in a block of `capacity` bytes onto `palette` in place: its pixels'
// indices become the palette's nearest ones and its colour table the palette's 256 colours
// (pixels behind a shorter table move up). Only uncompressed and RLE8 pictures of 8 bits are
// remapped; 1- and 4-bit pictures keep their own colours. False, with nothing changed, for a
// DIB that does not fit its block, more than 256 colours or another depth.
bool Remap_Dib_To_Palette(u8* dib, size_t capacity, const PreviewPalette& palette);

void Remap_Pixels_8(std::span<u8> pixels, const ColourMap& map);
// Remaps the values of an RLE8 stream (encoded and absolute runs) up to its end-of-bitmap code;
// false when the stream runs past its end (what was walked stays remapped).
bool Remap_Pixels_Rle8(std::span<u8> stream, const ColourMap& map);

// Stretches the picture (a Picture_Rec handle) over the target, remapped onto `palette` first:
// 1, or 0 for a target without pixels or a picture that cannot be drawn.
i32 Draw_Picture(const Updater_Picture_Target* target, toolbox::Mem_Handle picture,
                 const PreviewPalette& palette);
// Fills the target with the system's grey; 1, or 0 for a target without pixels.
i32 Fill_Grey(const Updater_Picture_Target* target);

}  // namespace updater
