// Copying pixels between pixel maps: clipping, scaling and the copy modes.
#pragma once

#include "toolbox/draw/draw_types.h"

namespace toolbox {

// Copy modes.
constexpr i16 kCopyOr = 1;
constexpr i16 kCopyXor = 2;
constexpr i16 kCopyNotSource = 4;
constexpr i16 kCopyNor = 5;
constexpr i16 kCopyXnor = 6;
constexpr i16 kCopyTransparent = 36;
constexpr i16 kCopyBlit = 64;
constexpr i16 kCopyOpaque = 0;

// Copies `source_rect` of one pixel map onto `destination_rect` of another (handles as held by
// ports), clipped to both (the other rect cut in proportion), scaled, through the mask region
// when given. Records nothing in the drawing error.
void Copy_Offscreen_Bits(Mem_Handle source, Mem_Handle destination, const Rect16* source_rect,
                         const Rect16* destination_rect, i16 mode, Region mask);

// The same, returning the copy's code: 0, 24 (no pixels to draw into), 26 (raster operation into
// a window).
OsErr Copy_Pixel_Maps(Pixel_Map* source, Pixel_Map* destination, const Rect16* source_rect,
                      const Rect16* destination_rect, i16 mode, Region mask);

// Writes `mark` into the destination's pixels that the same copy in the transparent mode would
// write: 0, 24 (no pixels to draw into), 26 (a window).
OsErr Mark_Pixel_Maps(Pixel_Map* source, Pixel_Map* destination, const Rect16* source_rect,
                      const Rect16* destination_rect, u8 mark);

// Copies the whole offscreen onto `destination_rect` of `destination`, through the mask when
// given, with black-on-white colours in the destination port. Returns 0.
OsErr Copy_Offscreen(Rect16 destination_rect, Offscreen_Port* source, Drawing_Port* destination,
                     i16 mode, Region mask);
OsErr Copy_Offscreen_Stepped(Rect16 destination_rect, Offscreen_Port* source,
                             Drawing_Port* destination, i16 mode, Region mask);
OsErr Copy_Offscreen_Halving(Rect16 destination_rect, Offscreen_Port* source,
                             Drawing_Port* destination, i16 mode, Region mask, i16 dx, i16 dy);

}  // namespace toolbox
