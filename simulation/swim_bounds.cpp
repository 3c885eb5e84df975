// Tank edges and floors for moving sprites, the filter's area and free points in the tank.
#include "simulation/swim_bounds.h"

#include <algorithm>

#include "model/world.h"
#include "simulation/fish_looks.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/random.h"

namespace sim {

using model::Filter_Record;
using model::OffscreenRef;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

// Works out where sprites may be in the tank and pushes them back when they leave it. The floor is
// derived from the tank, the gravel height and the drawing depth, and both the edge test and the
// tank clamp build on it. Filter_Area sizes the filter from its current picture, and
// Random_Free_Point rolls targets that avoid this area. Apart from the rects and points passed in
// by reference, the functions change nothing and read the tank, gravel and filter from the world.
i16 Sprite_Floor(i16 depth) {
    const World& w = world();
    return static_cast<i16>(w.aquarium.tank_rect.bottom - w.display.gravel.height -
                            Bottom_Limit_For_Depth(depth));
}

// Just one edge is reported, so a rect both above the tank and left of it gives kHitTop. Touching
// the floor or the right edge counts as a hit, touching the top or the left edge does not.
i16 Rect_Hit_Tank_Edge(const Rect16& tank, const Rect16& rect, i16 depth) {
    if (rect.top < tank.top) return kHitTop;
    if (Sprite_Floor(depth) <= rect.bottom) return kHitFloor;
    if (rect.left < tank.left) return kHitLeft;
    if (rect.right >= tank.right) return kHitRight;
    return kInsideTank;
}

void Clamp_Rect_Into(const Rect16& bounds, Rect16& rect, Point16& point) {
    i32 dv = 0, dh = 0;
    // One side per axis is corrected, top and left first, so a rect taller than the bounds ends
    // one pixel below their top and still reaches past the bottom. Top -4 against bounds 0 gives
    // dv 5 and a new top of 1.
    if (rect.top <= bounds.top) {
        dv = bounds.top - rect.top + 1;
    } else if (rect.bottom >= bounds.bottom) {
        dv = -(rect.bottom - bounds.bottom + 1);
    }
    if (rect.left <= bounds.left) {
        dh = bounds.left - rect.left + 1;
    } else if (rect.right >= bounds.right) {
        dh = -(rect.right - bounds.right + 1);
    }
    rect = {static_cast<i16>(rect.top + dv), static_cast<i16>(rect.left + dh),
            static_cast<i16>(rect.bottom + dv), static_cast<i16>(rect.right + dh)};
    point = {static_cast<i16>(point.v + dv), static_cast<i16>(point.h + dh)};
}

void Clamp_Sprite_To_Tank(const Rect16& tank, Rect16& rect, Point16& point, i16 depth) {
    const Rect16 bounds{tank.top, tank.left, Sprite_Floor(depth), tank.right};
    Clamp_Rect_Into(bounds, rect, point);
}

bool Target_Reached(const Rect16& rect, Point16 target, bool level_only) {
    // A rect from 100 to 140 accepts targets from 96 to 144.
    const bool level = rect.left - 5 < target.h && target.h < rect.right + 5;
    if (!level || level_only) return level;
    return rect.top - 5 < target.v && target.v < rect.bottom + 5;
}

namespace {

const OffscreenRef& filter_picture() {
    const Filter_Record& filter = world().filter;
    // Without a working picture the first entry of the list stands in; with an empty list the null
    // reference is returned, which Food_Picture_Rect turns into an empty rect.
    if (filter.working_picture || filter.pictures.count <= 0) return filter.working_picture;
    return filter.pictures.entries[0].picture;
}

i16 limit(i32 value, i32 centre, i32 reach) {
    return static_cast<i16>(std::clamp(value, centre - reach, centre + reach));
}

}  // namespace

Rect16 Food_Picture_Rect(const OffscreenRef& picture) {
    if (!picture) return {};
    const Rect16& r = picture->port_rect;
    return {0, 0, static_cast<i16>(r.bottom - r.top), static_cast<i16>(r.right - r.left)};
}

Rect16 Filter_Picture_Rect() {
    return Food_Picture_Rect(filter_picture());
}

Rect16 Filter_Area() {
    const Filter_Record& filter = world().filter;
    Rect16 area = Filter_Picture_Rect();
    if (area.bottom <= area.top || area.right <= area.left) return {};
    // Top and left stay at the picture's origin, so the area covers everything from there to the
    // filter's far corner. A picture 60 high at position 10 gives a bottom of 85.
    area.bottom = static_cast<i16>(area.bottom + filter.position.v + kGlassMargin);
    area.right = static_cast<i16>(area.right + filter.position.h + kGlassMargin);
    return area;
}

Rect16 Inset_Tank_Rect(i16 width, i16 height) {
    const World& w = world();
    Rect16 r = w.aquarium.tank_rect;
    r.bottom = static_cast<i16>(r.bottom - w.display.gravel.height);
    return {static_cast<i16>(r.top + height / 2), static_cast<i16>(r.left + width / 2),
            static_cast<i16>(r.bottom - height / 2), static_cast<i16>(r.right - width / 2)};
}

Point16 Random_Free_Point(const Rect16& area, i16, const Rect16& bounds, Point16 near) {
    const World& w = world();
    Rect16 z = bounds;
    const Rect16 cut{std::max(area.top, bounds.top), std::max(area.left, bounds.left),
                     std::min(area.bottom, bounds.bottom), std::min(area.right, bounds.right)};
    // If the area and the bounds do not overlap, the whole bounds are used.
    if (cut.top < cut.bottom && cut.left < cut.right) z = cut;
    const Rect16 filter = Filter_Area();
    Point16 p{};
    bool found = false;
    for (int tries = 0; tries < 5 && !found; ++tries) {
        p.v = Ranged_Random(z.top, std::max(z.top, z.bottom));
        p.h = Ranged_Random(z.left, std::max(z.left, z.right));
        // An empty filter area contains no point, so the first roll is then accepted.
        found =
            !(filter.top <= p.v && p.v < filter.bottom && filter.left <= p.h && p.h < filter.right);
    }
    if (!found) {
        const Rect16& t = w.aquarium.tank_rect;
        p = {static_cast<i16>(t.top + (t.bottom - t.top) / 2),
             static_cast<i16>(t.left + (t.right - t.left) / 2)};
    }
    // The hold around `near` comes last and applies to the tank's centre as well: a level of 100
    // with `near` at 300 becomes 220.
    return {limit(p.v, near.v, 80), limit(p.h, near.h, 400)};
}

}  // namespace sim
