// Small value types the aquarium records are made of: rectangles, points, colours, names, codes.
#pragma once

#include <array>

#include "toolbox/types.h"

// Rect16, Point16 and Rgb48 are the drawing layer's.
#include "toolbox/draw/draw_types.h"

namespace model {

// A point lies in a rectangle when top <= v < bottom and left <= h < right.
inline bool point_in_rect(toolbox::Point16 p, const Rect16& r) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Length-prefixed names as records hold them: a length byte and up to 33 or 255 bytes of
// code page 932 text, compared byte for byte.
using Name33 = std::array<u8, 34>;
using Name255 = std::array<u8, 256>;

// A table index: signed 16 bits, -1 for none.
using TableIndex = i16;
constexpr TableIndex kNoIndex = -1;

// Status codes of the record tables.
constexpr OsErr kErrFoodsFull = 20;
constexpr OsErr kErrSceneFull = 21;
constexpr OsErr kErrProcessesFull = 22;
constexpr OsErr kErrFoodPiecesFull = 25;
constexpr OsErr kErrDrugsFull = 31;
constexpr OsErr kErrAccessoriesFull = 32;
constexpr OsErr kErrSpeciesFull = 33;
constexpr OsErr kErrFishFull = 34;
constexpr OsErr kErrEggsFull = 35;
constexpr OsErr kErrPlantTypesFull = 36;
constexpr OsErr kErrPlantsFull = 37;
constexpr OsErr kErrTabletsFull = 79;

}  // namespace model
