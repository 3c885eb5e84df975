// The visitors of the special objects: fish of species 10600 visit the objects of table A
// (process kind 4, sub-kind 17), fish of species 10800 those of table B (sub-kind 18); their
// targets, their processes and where they swim.
#pragma once

#include "model/list_records.h"
#include "model/special_objects.h"
#include "toolbox/types.h"

namespace sim {

// A random slot of the table (it must hold an entry).
i16 Random_Special_Slot(model::SpecialTable which);
// The seconds a visitor of table B waits before its next visit: 60-180.
i16 Visit_Waiting_Period();
// Every adult, living visitor gets a random target and its visiting process; with `place` set
// its sprite is put near the target (for table B only one fish in ten).
void Assign_Special_Targets_A(bool place);
void Assign_Special_Targets_B(bool place);
// An imported fish of species 10600 or 10800: a random target and its process.
void Assign_Special_Target_A(i16 fish);
void Assign_Special_Target_B(i16 fish);
// An imported fish joins the visits of its species.
void Join_Special_Visits(i16 fish);
i16 Add_Special_Object_Process(i16 fish);
i16 Add_Special_Fish_Process(i16 fish);
void Place_Near_Special_Object(model::Scene_Object& object, const toolbox::Rect16& rect);
// Where a visitor swims: a random point on its object.
toolbox::Point16 Object_A_Target_Point(const model::Scene_Object& object);
toolbox::Point16 Object_B_Target_Point(const model::Scene_Object& object);

}  // namespace sim
