// The process of a group: a species' swimming zone (kind 12) and a brood's area (kind 13)
// wander, grow, shrink and change shape on their own clock.
#pragma once

#include "model/basic_types.h"

namespace sim {

// Moves and reshapes the zone of species `index` (kind 12) or the area of brood `index` (kind
// 13): 0, or -1 when there is nothing to move.
i16 Group_Process_Step(i16 kind, i16 index);
// A fresh centre by the species' level weights in the band values given, within 80 pixels above
// or below the old one.
toolbox::Point16 Next_Zone_Centre(i16 species, toolbox::Point16 old_centre, i16 band_upper,
                                  i16 band_lower, i16 band_scale, i16 base_width, i16 base_height);
i16 Next_Size_Mode(i16 mode);
i16 Next_Shape(i16 shape);

}  // namespace sim
