// Small value types the aquarium records are made of: rectangles, points, colours, names, codes.
#pragma once

#include <array>

#include "toolbox/types.h"

// Rect16, Point16 and Rgb48 are the drawing layer's.
#include "toolbox/draw/draw_types.h"

namespace model {

// A point lies in a rectangle when top <= v < bottom and left <= h < right.
inline bool point_in_rect(toolbox::Point16 p, const toolbox::Rect16& r) {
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
constexpr toolbox::OsErr kErrFoodsFull = 20;
constexpr toolbox::OsErr kErrSceneFull = 21;
constexpr toolbox::OsErr kErrProcessesFull = 22;
constexpr toolbox::OsErr kErrFoodPiecesFull = 25;
constexpr toolbox::OsErr kErrDrugsFull = 31;
constexpr toolbox::OsErr kErrAccessoriesFull = 32;
constexpr toolbox::OsErr kErrSpeciesFull = 33;
constexpr toolbox::OsErr kErrFishFull = 34;
constexpr toolbox::OsErr kErrEggsFull = 35;
constexpr toolbox::OsErr kErrPlantTypesFull = 36;
constexpr toolbox::OsErr kErrPlantsFull = 37;
constexpr toolbox::OsErr kErrTabletsFull = 79;

}  // namespace model
