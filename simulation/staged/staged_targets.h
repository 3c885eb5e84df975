// The free targets of grown staged fish, which steer a father to his clutch and a hunter toward
// the level of its prey.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// A free target within `bounds` for a grown staged fish.
toolbox::Point16 Guard_Egg_Target(const model::Scene_Object& object, const toolbox::Rect16& bounds);
// The level toward the nearest fish it could eat (at most 75 pixels away), else a random one.
i16 Prey_Level(const model::Scene_Object& object);

}  // namespace sim
