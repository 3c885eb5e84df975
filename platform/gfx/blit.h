// Pixel copies between 8-bit surfaces: plain, transparent, scaled and raster operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/surface.h"

namespace plat {

// How a copied source pixel s meets the destination pixel d (indices, bit by bit).
enum class RasterOp { Copy, Or, Xor, NotSource, Nor, Xnor, And };

constexpr int kNoTransparency = -1;

// Copies the `n` bytes of `s` that are not `key` onto `d`; the two do not overlap.
void copy_opaque_bytes(uint8_t* d, const uint8_t* s, size_t n, uint8_t key);

// Copies `src_rect` of `src` onto `dst_rect` of `dst`, scaled by nearest neighbour when the
// sizes differ (each destination pixel takes the source pixel under its centre). Only pixels
// inside `clip` and inside `dst` are written; source pixels equal to `transparent` (0..255) are
// skipped. Returns false and writes nothing when a rect is empty or `src_rect` does not lie
// inside `src`.
bool blit(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
          const Rect& clip, int transparent = kNoTransparency);

// Writes `value` where the same copy with `transparent` would write a source pixel.
bool blit_mark(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
               const Rect& clip, uint8_t transparent, uint8_t value);

// Copies s[i] onto d[i] for every i < n where ranks[i] > rank.
void copy_bytes_ranked_above(uint8_t* d, const uint8_t* s, const uint8_t* ranks, size_t n,
                             uint8_t rank);

// The same copy combining source and destination with a raster operation.
bool blit_rop(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
              const Rect& clip, RasterOp op);

}  // namespace plat
