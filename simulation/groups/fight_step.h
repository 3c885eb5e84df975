// The social step of a fish in the running tank: a fight with a member of its group, the rounds
// of its chase ending in aggression, and the hunt of species 2800 on the male and female groups.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// The social step of a fish on each behaviour tick.
void Compute_Follow_Target(model::Scene_Object& o);
// The social step of a fish of species 2800: a fight, a hunt on groups 1 and 2, or in school
// mode 2 a fight inside its own group.
void School_Step(model::Scene_Object& o);
bool Find_School_Prey(model::Scene_Object& o);

}  // namespace sim
