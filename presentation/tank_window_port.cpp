// The Tank_Window_Port on the window that currently shows the tank.
#include "presentation/tank_window_port.h"

#include <algorithm>

#include "presentation/display_flags.h"
#include "presentation/name_labels.h"
#include "presentation/tank_redraw.h"
#include "presentation/tank_world.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/engine_values.h"

using toolbox::Copy_Offscreen_Bits;
using toolbox::Engine_Colours;
using toolbox::Get_Tank_Window;
using toolbox::Intersect_Rect;
using toolbox::kCopyOpaque;
using toolbox::Offscreen_Port;
using toolbox::Rect16;

namespace presentation {

// Ties the tank's window port to the current tank window and repaints from the finished offscreen.
// Invalidate_Tank attaches the port, and Paint_Tank_Area needs it before it can copy anything.
// Painting only copies existing pixels; Redraw_Whole_Tank is the path that rebuilds the layers.
plat::Bounds Client_Area_Of_Parent(plat::Window window) {
    const auto parent = plat::bounds_of(plat::parent_of(window));
    return parent ? plat::Bounds{0, 0, parent->width, parent->height} : plat::Bounds{};
}

void Invalidate_Tank() {
    const plat::Window window = Get_Tank_Window();
    // The port is made only for an open tank, so a failed or closed one leaves none behind.
    if (Tank_Offscreen() != nullptr) {
        plat::set_palette(window, Engine_Colours());
        Attach_Tank_Window_Port(plat::surface_target(window));
    }
    // Runs without an open tank too, so the window is still erased.
    plat::invalidate(window, std::nullopt, true);
}

void Fit_Tank_Window() {
    if (Tank_Offscreen() == nullptr) return;
    const plat::Window window = Get_Tank_Window();
    plat::set_bounds(window, Client_Area_Of_Parent(window));
    plat::invalidate(window, std::nullopt, true);
}

void Redraw_Whole_Tank() {
    Redraw_Tank_Region(nullptr);
}

bool Paint_Tank_Area(const plat::Bounds& area) {
    Offscreen_Port* tank = Tank_Offscreen();
    Offscreen_Port* port = Tank_Window_Port();
    if (tank == nullptr || port == nullptr) return false;
    // The port's bounds put the scroll position at the window's top-left corner.
    const Rect16 bounds = Tank_Window_Bounds();
    // Clamping keeps a large sum from wrapping to a negative coordinate: 33000 becomes 32767.
    const auto clamp16 = [](i32 v) { return static_cast<i16>(std::clamp(v, -32768, 32767)); };
    const Rect16 onto{clamp16(area.y + bounds.top), clamp16(area.x + bounds.left),
                      clamp16(area.y + bounds.top + area.height),
                      clamp16(area.x + bounds.left + area.width)};
    Rect16 part;
    // One rectangle serves both sides because the port's bounds carry the scroll position: with
    // bounds.left 40, window x 10 is column 50 in both. An area beside the tank copies nothing,
    // yet the result is true.
    if (Intersect_Rect(&onto, &tank->port_rect, &part))
        Copy_Offscreen_Bits(tank->pixel_map, port->pixel_map, &part, &part, kCopyOpaque, nullptr);
    // Drawn after the copy, which would otherwise cover them.
    if (Display_Flags().names_shown != 0) Draw_All_Name_Labels(port);
    return true;
}

}  // namespace presentation
