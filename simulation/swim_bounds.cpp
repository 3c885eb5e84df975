// Tank edges and floors for moving sprites.
#include "simulation/swim_bounds.h"

#include "model/world.h"
#include "simulation/fish_looks.h"

i16 Sprite_Floor(i16 depth) {
    const World& w = world();
    return static_cast<i16>(w.aquarium.tank_rect.bottom - w.display.gravel.height -
                            Bottom_Limit_For_Depth(depth));
}

i16 Rect_Hit_Tank_Edge(const Rect16& tank, const Rect16& rect, i16 depth) {
    if (rect.top < tank.top) return kHitTop;
    if (Sprite_Floor(depth) <= rect.bottom) return kHitFloor;
    if (rect.left < tank.left) return kHitLeft;
    if (rect.right >= tank.right) return kHitRight;
    return kInsideTank;
}

void Clamp_Rect_Into(const Rect16& bounds, Rect16& rect, Point16& point) {
    i32 dv = 0, dh = 0;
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
    const bool level = rect.left - 5 < target.h && target.h < rect.right + 5;
    if (!level || level_only) return level;
    return rect.top - 5 < target.v && target.v < rect.bottom + 5;
}
