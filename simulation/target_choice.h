// Where a free fish swims next when it picks a new target: the one its fight or its care
// decides, else its special creature's, else a free point by its swimming rules.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// The chaser's target, the fleeing fish's once its opponent's chase has no count, the guard's
// follow position, a special target, or `Choose_Swim_Target`'s free point.
toolbox::Point16 Choose_Target_Point(model::Scene_Object& object);

}  // namespace sim
