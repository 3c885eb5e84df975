// The tank window port on the current tank window: making it, repainting the window from the
// Tank_Offscreen, and fitting the window to its picture.
#pragma once

#include "platform/window/window.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

// When an aquarium is open, attaches the Tank_Window_Port to the current tank window (making it
// first); then the whole window is invalidated and erased.
void Invalidate_Tank();
// When an aquarium is open, sizes the current tank window to its parent's client area.
void Fit_Tank_Window();
// Rebuilds the whole tank and shows it.
void Redraw_Whole_Tank();
// Copies the window area (window coordinates) of the Tank_Offscreen, at the scroll position, into
// the current window, the name labels on top while shown. False when there is nothing to copy.
bool Paint_Tank_Area(const plat::Bounds& area);
// The drawing area's size of the window: its client rectangle.
plat::Bounds Client_Area_Of_Parent(plat::Window window);

}  // namespace presentation
