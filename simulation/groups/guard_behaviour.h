// The guard step of a caring parent: it keeps to its care area, chases adults that come near
// and goes back into the area.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// The guard step of a caring fish that is not fighting.
void Follow_Target(model::Scene_Object& o);
// A caring fish fights on only while its opponent stays near the care area; otherwise the chase
// ends.
bool Can_Follow(model::Scene_Object& o, i16 fish);
// The first living adult, not fighting and not caring, whose sprite meets the care area grown
// by 160 pixels to the sides and 100 up and down; searched from a random scene entry.
bool Find_Intruder(i16 fish, i16& intruder, i16& intruder_scene);
// Heading back: a random point of the care area; otherwise the current target.
toolbox::Point16 Follow_Position(const model::Scene_Object& o);

}  // namespace sim
