// The visits of special creatures to the objects of the special tables: fish of species 10600
// earn points on the objects of table A (process kind 4, sub-kind 17, by simulated minutes),
// fish of species 10800 on those of table B (sub-kind 18, by wall-clock seconds).
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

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
void Place_Near_Special_Object(Scene_Object& object, const Rect16& rect);
// The process steps: 0 ran, -1 not due, -2 the process list changed.
i16 Special_Object_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
i16 Special_Fish_Step(u32 seconds, Process_Entry& entry, i16 entry_index);
// Where a visitor swims: a random point on its object.
Point16 Object_A_Target_Point(const Scene_Object& object);
Point16 Object_B_Target_Point(const Scene_Object& object);
