// Internal: the pixels, coordinate shift and clip one drawing operation works with.
#pragma once

#include <optional>

#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "toolbox/draw/draw_types.h"

namespace toolbox {

// Stands in for a device context: obtained for one operation and released after it.
struct PortCanvas {
    Drawing_Port* port = nullptr;
    Pixel_Map* map = nullptr;
    plat::Surface surface;
    i32 shift_h = 0;  // device = logical - shift
    i32 shift_v = 0;
    std::optional<plat::Region> clip;  // in device coordinates
    plat::Rect changed;                // what a window is told to present

    const plat::Region* clip_ptr() const { return clip ? &*clip : nullptr; }
    plat::Rect to_device(const Rect16& r) const {
        return {r.left - shift_h, r.top - shift_v, r.right - shift_h, r.bottom - shift_v};
    }
    plat::Point to_device(i32 h, i32 v) const { return {h - shift_h, v - shift_v}; }
    void mark(const plat::Rect& r);
};

// The canvas of `port`; nothing (and internal failure 46 in the drawing error) when its pixel map
// has no pixels or a kind other than 0, 1 and 2.
std::optional<PortCanvas> Get_Port_DC(Drawing_Port* port);
// Ends the operation: a window is told which rectangle changed.
void Release_Port_DC(PortCanvas& canvas);

}  // namespace toolbox
