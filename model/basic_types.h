// Small value types the aquarium records are made of: rectangles, points, colours, names, codes.
#pragma once

#include <array>

#include "toolbox/types.h"

// These three types are the drawing layer's (toolbox/draw/draw_types.h, same fields); they are
// defined here until that header is on main, and then this block becomes an include of it.
// Rect16 itself is the toolbox's (toolbox/types.h); its comparison is the drawing layer's.
inline bool operator==(const Rect16& a, const Rect16& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

struct Point16 {
    i16 v = 0;
    i16 h = 0;
    bool operator==(const Point16&) const = default;
};

struct Rgb48 {
    u16 red = 0;
    u16 green = 0;
    u16 blue = 0;
    bool operator==(const Rgb48&) const = default;
};

// A point lies in a rectangle when top <= v < bottom and left <= h < right.
inline bool point_in_rect(Point16 p, const Rect16& r) {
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
constexpr OsErr kErrOutOfMemory = 18;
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
