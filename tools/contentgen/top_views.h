// Pictures seen from above for the layout editor (plants and accessories), the editor's frame,
// and the family tree's box and marks.
#pragma once

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/surface.h"

namespace contentgen {

// A plant of the plant's `form` seen from above: leaves spreading from its crown.
Surface plant_top_surface(const Json& plant, int width, int height);
// An accessory of its `form` seen from above.
Surface accessory_top_surface(const Json& accessory, int width, int height);
// The layout editor's frame: the tank's rim seen from above round the pale floor.
Surface layout_frame_surface(int width, int height);

// The family tree's box: a paper card with a soft border.
Surface tree_box_surface(int width, int height);
// The family tree's marks, by picture id 4001-4006: female, male, exported, not exported, alive,
// dead.
Surface tree_mark_surface(int id, int side);

}  // namespace contentgen
