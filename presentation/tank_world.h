// The tank's world on screen: the composed image of the whole tank (Tank_Offscreen), the port of
// the tank window currently shown (Tank_Window_Port) and the animation's work regions.
#pragma once

#include "model/world.h"
#include "platform/gfx/surface.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

constexpr i16 kAlertWorldFailed = 1001;

// The Tank_Offscreen (a top-down section of the tank's size) and the four work regions; the
// animation's clock and shuffle stamp start now. 0, or 4001 after stop alert 1001 (code 18).
i16 Open_Tank_World();
// Frees the work regions and clears the animation's clock and shuffle stamp.
void Dispose_Animation_Regions();

// Null while no aquarium is open.
toolbox::Offscreen_Port* Tank_Offscreen();
toolbox::Offscreen_Port* Tank_Window_Port();
// Makes the window port draw into `target` (a window's backing surface), creating the port of
// the tank's size when there is none; false when it cannot be made.
bool Attach_Tank_Window_Port(plat::SurfaceTarget* target);
// The window port's bounds: top-left is the scroll position, the size the drawing area.
toolbox::Rect16 Tank_Window_Bounds();
void Set_Tank_Window_Bounds(const toolbox::Rect16& bounds);

}  // namespace presentation
