// Dragging an outline over a window (the layout editor moves its items this way).
#pragma once

#include "platform/window/window.h"
#include "toolbox/draw/draw_types.h"

namespace toolbox {

// One step of a drag: when `point` lies in `slop` (right and bottom edges outside) it is pinned
// into `limit` (edges inside), the region is moved so that its bounding box's top-left corner is
// the pinned point minus `grab`, and its outline is framed one pixel wide in black on the window.
// Nonzero when the step was taken, 0 (nothing changed) when the point lies outside `slop`.
i32 Drag_Region_Outline(Region region, const Rect16& limit, const Rect16& slop, Point16 point,
                        Point16 grab, plat::Window window);

}  // namespace toolbox
