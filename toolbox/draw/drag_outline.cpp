// Moving and framing a dragged outline.
#include "toolbox/draw/drag_outline.h"

#include <algorithm>

#include "platform/gfx/draw.h"
#include "platform/gfx/region.h"

namespace toolbox {

namespace {

// Moves a region in place to follow a dragged point and draws its border on the window, one step
// per call; the region itself carries the position between steps.
constexpr u8 kBlack = 0;  // the engine palette's black

}  // namespace

i32 Drag_Region_Outline(Region region, const Rect16& limit, const Rect16& slop, Point16 point,
                        Point16 grab, plat::Window window) {
    if (point.h < slop.left || point.h >= slop.right || point.v < slop.top ||
        point.v >= slop.bottom) {
        return 0;
    }
    // A missing region still reports 1, because the point was inside the slop.
    if (region == nullptr || !region->handle) return 1;
    const i32 h = std::clamp<i32>(point.h, limit.left, limit.right);
    const i32 v = std::clamp<i32>(point.v, limit.top, limit.bottom);
    plat::Region& outline = *region->handle;
    const plat::Rect box = outline.bounds();
    // The shift is measured from the region's current box, so earlier steps add no error: h 50,
    // grab.h 8 and box.left 30 move it by 12, to 42.
    outline.offset(h - grab.h - box.left, v - grab.v - box.top);
    if (plat::SurfaceTarget* target = plat::surface_target(window)) {
        const plat::Surface surface = target->lock();
        plat::fill_region(surface, outline.border(), kBlack);
        target->unlock(outline.bounds());
    }
    return 1;
}

}  // namespace toolbox
