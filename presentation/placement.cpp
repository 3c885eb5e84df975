// Keeping sprites inside the tank.
#include "presentation/placement.h"

#include "simulation/fish_looks.h"

using sim::Bottom_Limit_For_Depth;

using model::World;
using model::world;
using toolbox::Packed_Sprite;
using toolbox::Point16;
using toolbox::Rect16;

namespace presentation {

// The lift comes from the simulation's Bottom_Limit_For_Depth, not from
// Bottom_Limit_For_Depth_Of_Band below.
i16 Sprite_Floor_Line(i16 depth) {
    const World& w = world();
    return static_cast<i16>(w.aquarium.tank_rect.bottom - w.display.gravel.height -
                            Bottom_Limit_For_Depth(depth));
}

void Keep_Sprite_In_Tank(Rect16& rect, Point16& point, i16 depth) {
    const Rect16& tank = world().aquarium.tank_rect;
    i32 dh = 0, dv = 0;
    if (rect.right > tank.right) dh = tank.right - rect.right;
    // The left edge is tested last and wins when the sprite is wider than the tank: 10 to 530 in a
    // tank of 0 to 500 first gets -30, then -10, and ends at 0 to 520. The top wins over the floor
    // in the same way.
    if (rect.left + dh < tank.left) dh = tank.left - rect.left;
    const i16 floor = Sprite_Floor_Line(depth);
    if (rect.bottom > floor) dv = floor - rect.bottom;
    if (rect.top + dv < tank.top) dv = tank.top - rect.top;
    rect = {static_cast<i16>(rect.top + dv), static_cast<i16>(rect.left + dh),
            static_cast<i16>(rect.bottom + dv), static_cast<i16>(rect.right + dh)};
    point = {static_cast<i16>(point.v + dv), static_cast<i16>(point.h + dh)};
}

i16 Bottom_Limit_For_Depth_Of_Band(i16 depth) {
    const double band = world().display.gravel.band;
    // With a band of 40, depth 100 gives 40 - 10 + 5 = 35.
    return static_cast<i16>(band - depth * band / 400.0 + 5);
}

Rect16 Scale_Sprite_To_Point(Point16 point, const Packed_Sprite& frame, u32 size) {
    const i32 percent = static_cast<u16>(size & 0xFFFF);
    const i32 height = (frame.frame.bottom - frame.frame.top) * percent / 100;
    const i32 width = (frame.frame.right - frame.frame.left) * percent / 100;
    // Bottom and right are later added to these edges, so an odd size is kept: height 15 starts 7
    // above the point and ends 8 below.
    const i16 top = static_cast<i16>(point.v - height / 2),
              left = static_cast<i16>(point.h - width / 2);
    return {top, left, static_cast<i16>(top + height), static_cast<i16>(left + width)};
}

}  // namespace presentation
