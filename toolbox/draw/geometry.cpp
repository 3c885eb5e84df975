// Rectangle and point arithmetic in 16-bit coordinates, computed wide and clamped.
#include "toolbox/draw/geometry.h"

#include <algorithm>
#include <cmath>

namespace toolbox {

namespace {

// Computes on 16-bit rects and points without shared state, writing most results through a
// pointer. What happens at the edge of the range differs: offsets and point sums wrap around, an
// inset gives up with a zero rect, and mapping clamps. A rect whose bottom or right does not
// exceed its top or left counts as empty, which decides how intersections and unions come out.
// Packed points are unpacked before use.
i16 clamp16(i64 v) {
    return static_cast<i16>(std::clamp<i64>(v, -32768, 32767));
}

bool empty(const Rect16& r) {
    return r.bottom <= r.top || r.right <= r.left;
}

}  // namespace

// The arguments run left, top, right, bottom, while Rect16 stores top, left, bottom, right.
void Set_Rect(Rect16* rect, i16 left, i16 top, i16 right, i16 bottom) {
    *rect = {top, left, bottom, right};
}

void Offset_Rect(Rect16* rect, i16 dh, i16 dv) {
    rect->top = static_cast<i16>(rect->top + dv);
    rect->bottom = static_cast<i16>(rect->bottom + dv);
    rect->left = static_cast<i16>(rect->left + dh);
    rect->right = static_cast<i16>(rect->right + dh);
}

void Inset_Rect(Rect16* rect, i16 dh, i16 dv) {
    // Computed in i32 so that an overflow shows before narrowing: left -32760 with dh -20 gives
    // -32780, and the whole rect becomes zero.
    const i32 v[4] = {rect->top + dv, rect->left + dh, rect->bottom - dv, rect->right - dh};
    for (i32 x : v)
        if (x < -32768 || x > 32767) {
            *rect = {};
            return;
        }
    *rect = {static_cast<i16>(v[0]), static_cast<i16>(v[1]), static_cast<i16>(v[2]),
             static_cast<i16>(v[3])};
}

i16 Intersect_Rect(const Rect16* a, const Rect16* b, Rect16* result) {
    // Both inputs are read in full before the result is written, which lets it alias either one.
    // Rects that only touch, as right 10 against left 10, count as not meeting.
    const Rect16 r{clamp16(std::max<i32>(a->top, b->top)), clamp16(std::max<i32>(a->left, b->left)),
                   clamp16(std::min<i32>(a->bottom, b->bottom)),
                   clamp16(std::min<i32>(a->right, b->right))};
    if (empty(r)) {
        *result = {};
        return 0;
    }
    *result = r;
    return 1;
}

void Union_Rect(const Rect16* a, const Rect16* b, Rect16* result) {
    const bool ea = empty(*a);
    const bool eb = empty(*b);
    if (ea && eb) {
        *result = {};
    } else if (ea) {
        *result = *b;
    } else if (eb) {
        *result = *a;
    } else {
        *result = {std::min(a->top, b->top), std::min(a->left, b->left),
                   std::max(a->bottom, b->bottom), std::max(a->right, b->right)};
    }
}

i16 Equal_Rect(const Rect16* a, const Rect16* b) {
    return *a == *b ? 1 : 0;
}

i16 Empty_Rect(const Rect16* rect) {
    return empty(*rect) ? 1 : 0;
}

// Keeps the size: top 5, left 10, bottom 25, right 40 becomes 0, 0, 20, 30.
Rect16 Offset_Rect_To_Origin(Rect16 rect) {
    Offset_Rect(&rect, static_cast<i16>(-rect.left), static_cast<i16>(-rect.top));
    return rect;
}

void Map_Rect(Rect16* rect, const Rect16* from, const Rect16* to) {
    auto map = [](i32 x, i32 from_start, i32 from_end, i32 to_start, i32 to_end) -> i16 {
        const i32 from_size = from_end - from_start;
        if (from_size == 0) return clamp16(to_start);
        // The product can exceed i32, hence the double. Mapping 11 from 10..13 to 100..200 gives
        // 133.83 with the added half, cut to 133.
        const double v =
            static_cast<double>(x - from_start) * (to_end - to_start) / from_size + to_start + 0.5;
        return clamp16(static_cast<i64>(std::clamp(v, -40000.0, 40000.0)));
    };
    *rect = {map(rect->top, from->top, from->bottom, to->top, to->bottom),
             map(rect->left, from->left, from->right, to->left, to->right),
             map(rect->bottom, from->top, from->bottom, to->top, to->bottom),
             map(rect->right, from->left, from->right, to->left, to->right)};
}

i16 Floor_Mod(i16 a, i16 b) {
    if (b == 0) return 0;
    // The remainder takes the sign of a: -7 % 5 is -2, and adding 5 gives 3.
    i32 r = a % b;
    if (r < 0) r += b;
    return static_cast<i16>(r);
}

void Set_Point(Point16* point, i16 h, i16 v) {
    *point = {v, h};
}

void Add_Point(u32 point, Point16* target) {
    const Point16 p = Unpack_Point(point);
    target->v = static_cast<i16>(target->v + p.v);
    target->h = static_cast<i16>(target->h + p.h);
}

void Subtract_Point(u32 point, Point16* target) {
    const Point16 p = Unpack_Point(point);
    target->v = static_cast<i16>(target->v - p.v);
    target->h = static_cast<i16>(target->h - p.h);
}

i16 Point_In_Rect(u32 point, const Rect16* rect) {
    const Point16 p = Unpack_Point(point);
    // Left and top edges are inside, right and bottom edges outside, so adjoining rects never
    // share a point.
    return (rect->left <= p.h && p.h < rect->right && rect->top <= p.v && p.v < rect->bottom) ? 1
                                                                                              : 0;
}

void Point_To_Angle(const Rect16* rect, u32 point, i16* angle) {
    const Point16 p = Unpack_Point(point);
    const double w = std::abs(static_cast<double>(rect->left) - rect->right);
    const double h = std::abs(static_cast<double>(rect->top) - rect->bottom);
    if (w == 0 || h == 0) {
        *angle = 0;
        return;
    }
    // Scales the rect to a unit square, so its top right corner lies at 45 degrees whatever its
    // proportions.
    const double x = (p.h - rect->left) / w;
    const double y = (p.v - rect->top) / h;
    const double pt2 = (x - 0.5) * (x - 0.5) + y * y;
    const double mp = std::sqrt((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5));
    const double mt = 0.5;
    if (mp == 0) {  // the centre has no direction
        *angle = 0;
        return;
    }
    // Law of cosines on the triangle of centre, top middle and point. The right middle has pt2 0.5
    // and mp 0.5, so the cosine is 0 and the angle 90. The clamp keeps rounding errors out of
    // acos, which is undefined beyond -1 and 1.
    const double cosine = std::clamp((pt2 - (mt * mt + mp * mp)) / (mt * mp * -2), -1.0, 1.0);
    const double deg = std::acos(cosine) * 57.295827908797776;
    // acos covers only 0 to 180 degrees, so points left of the centre are measured back from 360.
    const double result = x >= 0.5 ? std::floor(deg + 0.5) : std::ceil(360 - deg + 0.5);
    *angle = clamp16(static_cast<i64>(result));
}

}  // namespace toolbox
