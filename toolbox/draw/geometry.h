// Rectangle and point arithmetic of the drawing layer (no port involved).
#pragma once

#include "toolbox/draw/draw_types.h"

namespace toolbox {

void Set_Rect(Rect16* rect, i16 left, i16 top, i16 right, i16 bottom);
// Moves the rect; coordinates wrap around in 16 bits.
void Offset_Rect(Rect16* rect, i16 dh, i16 dv);
// Moves each side inwards (negative: outwards); (0, 0, 0, 0) when a side leaves the 16-bit range.
void Inset_Rect(Rect16* rect, i16 dh, i16 dv);
// The common part into `result` (which may be a or b); nonzero when it is not empty, otherwise
// the result is (0, 0, 0, 0).
i16 Intersect_Rect(const Rect16* a, const Rect16* b, Rect16* result);
// The smallest rect holding both; empty inputs contribute nothing.
void Union_Rect(const Rect16* a, const Rect16* b, Rect16* result);
i16 Equal_Rect(const Rect16* a, const Rect16* b);
i16 Empty_Rect(const Rect16* rect);
Rect16 Offset_Rect_To_Origin(Rect16 rect);
// Maps a rect given in frame `from` into frame `to`, rounding to nearest. A zero-sized `from`
// leaves that axis at `to`'s start instead of dividing by zero.
void Map_Rect(Rect16* rect, const Rect16* from, const Rect16* to);
// The remainder of a / b made non-negative for positive b; 0 when b is 0.
i16 Floor_Mod(i16 a, i16 b);

void Set_Point(Point16* point, i16 h, i16 v);
void Add_Point(u32 point, Point16* target);
void Subtract_Point(u32 point, Point16* target);
i16 Point_In_Rect(u32 point, const Rect16* rect);
// Direction of the point from the rect's centre in whole degrees, 0 at twelve o'clock, growing
// clockwise; a point at the centre or a rect without area gives 0.
void Point_To_Angle(const Rect16* rect, u32 point, i16* angle);

// The same rect as a platform rect.
inline plat::Rect To_Plat_Rect(const Rect16& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace toolbox
