// The tank's equipment (filter and heater, side and top views) and the list pictures' stand-ins.
#pragma once

#include "tools/contentgen/surface.h"

namespace contentgen {

// Frame `frame` (0-3) of the filter as the tank shows it; the bubbles rise from frame to frame.
Surface filter_frame_surface(int frame, int width, int height);
// The filter seen from above, for the layout editor.
Surface filter_top_surface(int width, int height);
// The heater as the tank shows it, and seen from above.
Surface heater_surface(int width, int height);
Surface heater_top_surface(int width, int height);
// The list picture shown when an item has none of its own.
Surface no_picture_surface(int width, int height);
// The marker laid over a dead fish's list picture (transparent but for the marker).
Surface dead_marker_surface(int width, int height);

}  // namespace contentgen
