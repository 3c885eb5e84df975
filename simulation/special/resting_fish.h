// Special fish resting on the tank floor: adults of species 10400 while the lamp is off (they
// drop their object from there when grown), and fish of species 11000 after their first clutch.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

constexpr u32 kSpecialStateNone = 0;
constexpr u32 kSpecialStateSeeking = 1;
constexpr u32 kSpecialStateResting = 2;

// A random point on the floor of the object's depth.
toolbox::Point16 Rest_Point(const model::Scene_Object& object);
// The object's sprite reaches down to (10 pixels above) the floor of its depth.
bool At_Rest_Level(const model::Scene_Object& object);
// An adult of species 10400 that reached its target: its rest state follows the lamp.
void Update_Rest_State(model::Scene_Object& object);
// The fish is grown and resting: it is ready to drop its object.
bool Drop_Ready(const model::Scene_Object& object);
// At load: the fish that rest now are put on the floor of their depth.
void Place_Resting_Fish();
// A resting fish startled by a tap at `tap` moves along the floor away from it.
void Shift_Resting_Fish(model::Scene_Object& object, toolbox::Point16 tap);
// The first adult, living fish of species 10400 that is not grown becomes grown.
void Test_Mark_Special_Fish();

// The behaviour tick's special-creature steps. Where a fish swims next when a special target
// applies (visits of species 10600 and 10800, a rest place): true and the point.
bool Special_Swim_Target(const model::Scene_Object& object, toolbox::Point16& target);
// A fish reached its target: the rest state of species 10400 and 11000, and a pending drop.
void Special_Fish_At_Target(model::Scene_Object& object);

}  // namespace sim
