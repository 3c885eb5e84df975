// The canvas of one drawing operation: the port's pixels, its coordinate shift and clip.
#include "toolbox/draw/port_canvas.h"

#include <algorithm>

#include "toolbox/draw/draw_error.h"

namespace toolbox {

// Grows `changed` to the smallest box holding both it and `r`: marks of (0, 0, 10, 10) and (20, 5,
// 30, 8) leave (0, 0, 30, 10). An empty `r` is skipped, as its coordinates would otherwise stretch
// the box.
void PortCanvas::mark(const plat::Rect& r) {
    if (r.empty()) return;
    changed =
        changed.empty()
            ? r
            : plat::Rect{std::min(changed.left, r.left), std::min(changed.top, r.top),
                         std::max(changed.right, r.right), std::max(changed.bottom, r.bottom)};
}

std::optional<PortCanvas> Get_Port_DC(Drawing_Port* port) {
    Pixel_Map* map = Port_Pixel_Map(port);
    if (map == nullptr) {
        Set_Draw_Failure(46);
        return std::nullopt;
    }
    ++map->changes;  // a canvas is taken to draw
    PortCanvas canvas;
    canvas.port = port;
    canvas.map = map;
    canvas.shift_h = port->origin_h;
    canvas.shift_v = port->origin_v;
    switch (map->kind) {
        case kPixelMapDib:
        case kPixelMapTopDown:
            canvas.surface = Pixel_Map_Surface(*map);
            break;
        case kPixelMapWindow:
            if (map->window == nullptr) {
                Set_Draw_Failure(45);
                return std::nullopt;
            }
            canvas.surface = map->window->lock();
            // With an origin of 10 and a bounds left of 5 the shift is 15, so logical 20 becomes
            // device 5.
            canvas.shift_h += map->bounds.left;
            canvas.shift_v += map->bounds.top;
            break;
        default:
            Set_Draw_Failure(46);
            return std::nullopt;
    }
    if (!canvas.surface.valid()) {
        // The caller gets no canvas to release, so the lock taken above has to end here, with an
        // empty rectangle as nothing was drawn.
        if (map->kind == kPixelMapWindow) map->window->unlock({});
        Set_Draw_Failure(46);
        return std::nullopt;
    }
    // Without a clip region `clip` stays unset and clip_ptr() gives null.
    if (port->clip_region != nullptr && port->clip_region->handle)
        canvas.clip = *port->clip_region->handle;
    return canvas;
}

void Release_Port_DC(PortCanvas& canvas) {
    // Marks may reach past the surface, so they are cut to its bounds first.
    if (canvas.map->kind == kPixelMapWindow)
        canvas.map->window->unlock(plat::intersect(canvas.changed, canvas.surface.bounds()));
}

}  // namespace toolbox
