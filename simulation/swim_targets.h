// Where a fish swims to: free points by its species' level weights, its species zone, start
// points of new and imported fish, and the filter area fish keep out of.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// A new target: mode 1 lets the species zone decide (by chance, less often for a brave fish);
// mode 0 searches only around the fish.
toolbox::Point16 Choose_Swim_Target(model::Scene_Object& object, i16 mode);
// Up to five random points in `rect` at the fish's levels; the first outside the filter area,
// else the centre of `rect`; held within 80 pixels above or below `point`.
toolbox::Point16 Pick_Free_Swim_Point(i16 fish, const toolbox::Rect16& rect, toolbox::Point16 point,
                                      const model::Scene_Object& object);
// A vertical place in top..bottom by the fish's level weights (a sick fish stays low).
i16 Pick_Level(i16 top, i16 bottom, i16 fish);
// The start point of a new fish's scene object, and of an imported fish.
toolbox::Point16 Pick_Swim_Point_At_Level(const model::Scene_Object& object);
toolbox::Point16 Pick_Start_Swim_Point(const model::Scene_Object& object);
// The tank, its bottom raised by the gravel and the depth's floor limit, 15 pixels in from the
// glass on each side.
toolbox::Rect16 Swim_Bounds(i16 depth);

}  // namespace sim
