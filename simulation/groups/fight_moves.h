// Where the fish of a fight swim and how fast: the chaser aims at its opponent's tail, the
// other turns away and flees.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// The target of a fight's leader: its opponent's tail.
toolbox::Point16 Chase_Target(const model::Scene_Object& o);
// The target of the fleeing fish: 800 pixels ahead, or away from the wall it is near.
toolbox::Point16 Flight_Target(const model::Scene_Object& o);
// The orientation one step away from the opponent; -1 when the fish already faces away, is level
// with it or the opponent has no sprite (it then pauses).
i16 Orientation_Away_From_Opponent(const model::Scene_Object& o);
// Multiplies the swim step distance by the fish's hunt, pair and fight state. True when a
// fleeing fish was reached by a leader without chase count: that chase ended and the fish takes
// the leader's aggression.
bool Apply_Social_Speed(model::Scene_Object& o, i32& distance);

}  // namespace sim
