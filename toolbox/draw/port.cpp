// The current port, its clip, pen and colours, and the simple shapes.
#include "toolbox/draw/port.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "platform/gfx/draw.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/draw_state.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/port_canvas.h"

namespace toolbox {

namespace {

// Keeps the drawing state of the current port and paints simple shapes with it. The state calls
// read or write fields of draw_state().current_port and skip a null port, while the shapes borrow
// a canvas through with_canvas, move their coordinates to the device, fill under the clip and mark
// the changed area. In kModeBlend, Paint_Rect and Paint_Arc_Shape go to Fill_Region_Pattern
// instead. Colours are packed with red in the lowest byte, and color_to_rgb widens each byte by
// 257, so 255 becomes 65535.
Rgb48 color_to_rgb(Color_Value c) {
    return {static_cast<u16>((c & 0xFF) * 257), static_cast<u16>(((c >> 8) & 0xFF) * 257),
            static_cast<u16>(((c >> 16) & 0xFF) * 257)};
}

// Runs `draw(canvas)` with a canvas for the current port, or records `no_dc_point`.
template <typename Draw>
void with_canvas(i32 no_dc_point, Draw draw) {
    // `draw` runs before this function returns and only with a canvas, so the lambdas may capture
    // locals by reference and use canvas.port.
    auto canvas = Get_Port_DC(draw_state().current_port);
    if (!canvas) {
        // Each shape passes its own number, so the recorded failure tells which one had no canvas.
        Set_Draw_Failure(no_dc_point);
        return;
    }
    draw(*canvas);
    Release_Port_DC(*canvas);
}

// `area` must already be in device coordinates. The box marked is that of the whole area, before
// clipping.
void fill_device_region(PortCanvas& canvas, const plat::Region& area, u8 index) {
    plat::fill_region(canvas.surface, area, index, canvas.clip_ptr());
    canvas.mark(area.bounds());
}

}  // namespace

// Borrows the port without owning it. It returns the port just set, not the earlier one, so a
// caller that wants to restore must call Get_Port first.
Drawing_Port* Set_Port(Drawing_Port* port) {
    draw_state().current_port = port;
    return port;
}

void Get_Port(Drawing_Port** port) {
    *port = draw_state().current_port;
}

void Set_Port_Origin(i16 h, i16 v) {
    if (Drawing_Port* port = draw_state().current_port) {
        port->origin_h = h;
        port->origin_v = v;
    }
}

namespace {

// The port's clip block, made when the port has none.
Region clip_block(Drawing_Port* port) {
    // The new block belongs to the port and is freed with it by Dispose_Offscreen. The result is
    // null when memory runs out, so callers must test it.
    if (port->clip_region == nullptr) port->clip_region = new (std::nothrow) Region_Block;
    return port->clip_region;
}

}  // namespace

void Set_Clip_Region(Region region) {
    Drawing_Port* port = draw_state().current_port;
    if (port == nullptr) return;
    // No region means no clip. The block is kept for the next clip and only its shape is dropped.
    if (region == nullptr || !region->handle) {
        if (port->clip_region != nullptr) port->clip_region->handle.reset();
        return;
    }
    // The port gets a copy of its own, so later changes to the caller's region do not move the
    // clip. The copy is made first, so a failure leaves the old clip in place.
    std::unique_ptr<plat::Region> copy(new (std::nothrow) plat::Region(*region->handle));
    Region block = clip_block(port);
    if (!copy || block == nullptr) {
        Set_Draw_Failure(1);
        return;
    }
    block->handle = std::move(copy);
}

void Get_Clip_Region(Region region) {
    Drawing_Port* port = draw_state().current_port;
    if (port == nullptr || region == nullptr) return;
    if (port->clip_region == nullptr || !port->clip_region->handle) {
        // A missing clip comes back as a region without a shape, which Set_Clip_Region reads as no
        // clip, so saving and restoring works for an unclipped port too.
        region->handle.reset();
        return;
    }
    std::unique_ptr<plat::Region> copy(new (std::nothrow) plat::Region(*port->clip_region->handle));
    if (!copy) {
        Set_Draw_Failure(3);
        return;
    }
    region->handle = std::move(copy);
}

// Replaces the clip instead of intersecting with it; as in Set_Clip_Region, the old one stays if
// memory runs out.
void Clip_To_Rect(const Rect16* rect) {
    Drawing_Port* port = draw_state().current_port;
    if (port == nullptr) return;
    Region block = clip_block(port);
    std::unique_ptr<plat::Region> r(new (std::nothrow) plat::Region(To_Plat_Rect(*rect)));
    if (block == nullptr || !r) {
        Set_Draw_Failure(1);
        return;
    }
    block->handle = std::move(r);
}

void Set_Pen_Size(i32 h, i32 v) {
    if (Drawing_Port* port = draw_state().current_port) {
        port->pen_width_h = h;
        port->pen_width_v = v;
    }
}

void Set_Pen_Mode(u16 mode) {
    if (Drawing_Port* port = draw_state().current_port) port->transfer_mode = mode;
}

// The pen turns white here, whereas Init_Offscreen_Port makes it black. Position and transfer mode
// are kept.
void Reset_Pen() {
    if (Drawing_Port* port = draw_state().current_port) {
        port->pen_width_h = 0;
        port->pen_width_v = 1;
        port->pen_colour = kWhiteColor;
    }
}

// The pen moves inside the canvas call, so without a canvas it stays where it was.
void Move_Pen_To(i16 h, i16 v) {
    with_canvas(90, [&](PortCanvas& canvas) {
        canvas.port->pen_h = h;
        canvas.port->pen_v = v;
    });
}

void Draw_Line_To(i16 h, i16 v) {
    Drawing_Port* port = draw_state().current_port;
    with_canvas(91, [&](PortCanvas& canvas) {
        // The line starts at the stored pen position. Its thickness is pen_width_h alone;
        // pen_width_v is not used.
        const plat::Rect changed = plat::draw_line(
            canvas.surface, canvas.to_device(port->pen_h, port->pen_v), canvas.to_device(h, v),
            Color_To_Index(port->pen_colour), port->pen_width_h, canvas.clip_ptr());
        canvas.mark(changed);
    });
    // Done outside the canvas call, so the pen reaches the end point even if nothing could be
    // drawn, and the next line starts there.
    if (port != nullptr) {
        port->pen_h = h;
        port->pen_v = v;
    }
}

void Paint_Rect(const Rect16* rect) {
    Drawing_Port* port = draw_state().current_port;
    if (port != nullptr && port->transfer_mode == kModeBlend) {
        // The edges are passed as left, top, right, bottom, whereas Rect16 stores top before left.
        Fill_Region_Pattern({rect->left, rect->top, rect->right, rect->bottom}, nullptr,
                            kBlendAreaRect);
        return;
    }
    with_canvas(94, [&](PortCanvas& canvas) {
        fill_device_region(canvas, plat::Region(canvas.to_device(*rect)),
                           Color_To_Index(port->foreground));
    });
}

// The transfer mode is not consulted, so this is a plain background fill even in blend mode.
void Erase_Rect(const Rect16* rect) {
    with_canvas(93, [&](PortCanvas& canvas) {
        fill_device_region(canvas, plat::Region(canvas.to_device(*rect)),
                           Color_To_Index(canvas.port->background));
    });
}

// Uses the brush colour, which Set_Fore_Color sets together with the foreground.
void Rect_Frame(const Rect16* rect) {
    with_canvas(92, [&](PortCanvas& canvas) {
        fill_device_region(canvas, plat::Region(canvas.to_device(*rect)).border(),
                           Color_To_Index(canvas.port->brush_colour));
    });
}

void Paint_Arc(const Rect16* rect, i16 start_angle, i16 arc_angle) {
    Paint_Arc_Shape(rect, start_angle, arc_angle);
}

namespace {

// The pie's outline: the centre, then points along the arc (mathematical angles, y up).
std::vector<plat::Point> arc_outline(i32 ch, i32 cv, i32 radius, float start, float arc) {
    // The ends are put in rising order, so the loop below can step upward whichever way the arc
    // runs.
    const float from = arc <= 0 ? start + arc : start;
    const float to = arc <= 0 ? start : start + arc;
    const float a0 = from / 360.0f * 6.283184f;
    const float a1 = to / 360.0f * 6.283184f;
    std::vector<plat::Point> points{{ch, cv}};
    auto at = [&](float a) {
        // The sine is subtracted because y grows downward on the surface.
        return plat::Point{ch + static_cast<i32>(std::cos(a) * radius),
                           cv - static_cast<i32>(std::sin(a) * radius)};
    };
    points.push_back(at(a0));
    // Steps of 0.03 radian: a quarter turn, about 1.571, gives 53 points from 0 to 1.56. The last
    // point may fall short of the end by less than one step.
    for (float a = a0; a <= a1; a += 0.03f) points.push_back(at(a));
    return points;
}

}  // namespace

void Paint_Arc_Shape(const Rect16* rect, i16 start_angle, i16 arc_angle) {
    Drawing_Port* port = draw_state().current_port;
    const i32 w = std::abs(rect->right - rect->left);
    const i32 h = std::abs(rect->bottom - rect->top);
    // The larger half makes the pie reach past the ellipse, which then trims it: a 100 by 60
    // rectangle gives radius 50 against half-axes of 50 and 30. Angles are thus those of a circle,
    // not stretched with the rectangle.
    const i32 radius = std::max(w / 2, h / 2);
    const i32 ch = rect->left + w / 2;
    const i32 cv = rect->top + h / 2;
    // Callers count from the top and clockwise, the outline from the right and anticlockwise.
    // Start 0 with arc 90 becomes 90 and -90, the quarter from the top to the right.
    const auto outline = arc_outline(ch, cv, radius, static_cast<float>(90 - start_angle),
                                     static_cast<float>(-arc_angle));
    const plat::Region pie = plat::intersect(plat::Region::from_polygon(outline),
                                             plat::Region::from_ellipse(To_Plat_Rect(*rect)));
    if (port != nullptr && port->transfer_mode == kModeBlend) {
        // The blend path does not go through with_canvas, so a missing pixel map is reported here
        // under the same number.
        if (Port_Pixel_Map(port) == nullptr) {
            Set_Draw_Failure(97);
            return;
        }
        // The block lives on the stack and is lent for this call; the pie is passed in port
        // coordinates.
        Region_Block block;
        block.handle = std::make_unique<plat::Region>(pie);
        const plat::Rect b = pie.bounds();
        Fill_Region_Pattern({b.left, b.top, b.right, b.bottom}, &block, kBlendAreaArc);
        return;
    }
    with_canvas(97, [&](PortCanvas& canvas) {
        plat::Region device = pie;
        // Port coordinates become device ones by subtracting the shift: a shift_h of 10 moves the
        // pie 10 to the left.
        device.offset(-canvas.shift_h, -canvas.shift_v);
        fill_device_region(canvas, device, Color_To_Index(canvas.port->foreground));
    });
}

Color_Value Rgb_To_Color(const Rgb48* rgb) {
    // Widened before multiplying, since 65535 * 255 does not fit 16 bits. The division rounds
    // down, so 30000 becomes 116, and color_to_rgb turns that into 29812.
    auto byte = [](u16 c) { return static_cast<u32>(c) * 255 / 65535; };
    // The top byte is the same for every colour, and color_to_rgb ignores it; white is 0x02FFFFFF.
    return 0x02000000 + byte(rgb->blue) * 65536 + byte(rgb->green) * 256 + byte(rgb->red);
}

// Also overwrites the pen and brush colours, so a separate pen colour has to be set after this
// call.
void Set_Fore_Color(const Rgb48* rgb) {
    if (Drawing_Port* port = draw_state().current_port) {
        const Color_Value c = Rgb_To_Color(rgb);
        port->foreground = c;
        port->pen_colour = c;
        port->brush_colour = c;
    }
}

void Set_Back_Color(const Rgb48* rgb) {
    if (Drawing_Port* port = draw_state().current_port) port->background = Rgb_To_Color(rgb);
}

void Set_Highlight_Color(const Rgb48* rgb) {
    if (Drawing_Port* port = draw_state().current_port) port->highlight = Rgb_To_Color(rgb);
}

void Get_Fore_Color(Rgb48* rgb) {
    // Without a current port `*rgb` is left as the caller had it.
    if (Drawing_Port* port = draw_state().current_port) *rgb = color_to_rgb(port->foreground);
}

void Get_Back_Color(Rgb48* rgb) {
    if (Drawing_Port* port = draw_state().current_port) *rgb = color_to_rgb(port->background);
}

BlackOnWhiteScope::BlackOnWhiteScope() {
    // Stored colours survive the trip through Rgb48 unchanged, because 257 * 255 is exactly 65535
    // and each byte comes back as it was.
    Get_Fore_Color(&fore_);
    Get_Back_Color(&back_);
    const Rgb48 black{0, 0, 0};
    const Rgb48 white{65535, 65535, 65535};
    Set_Fore_Color(&black);
    Set_Back_Color(&white);
}

BlackOnWhiteScope::~BlackOnWhiteScope() {
    // Acts on the port current at this moment, so the same port must be current as at the start.
    // The pen and brush colours also become the saved foreground, even if they differed before.
    Set_Fore_Color(&fore_);
    Set_Back_Color(&back_);
}

}  // namespace toolbox
