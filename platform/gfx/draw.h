// Shapes drawn into 8-bit surfaces: fills, recolouring through a table, lines.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"

namespace plat {

using ColourMap = std::array<uint8_t, 256>;

// Every pixel of `area` inside the surface (and inside `clip` when given) becomes `index`.
void fill_region(const Surface& surface, const Region& area, uint8_t index,
                 const Region* clip = nullptr);
void fill_rect(const Surface& surface, const Rect& area, uint8_t index,
               const Region* clip = nullptr);

// Every pixel p of `area` inside the surface (and `clip`) becomes map[p].
void map_region(const Surface& surface, const Region& area, const ColourMap& map,
                const Region* clip = nullptr);

// A line from `from` to `to`, the end point excluded, `width` pixels wide (0 and 1 are one pixel).
// Returns the changed rectangle (empty when nothing was drawn).
Rect draw_line(const Surface& surface, Point from, Point to, uint8_t index, int32_t width,
               const Region* clip = nullptr);

}  // namespace plat
