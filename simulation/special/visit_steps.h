// The visits of special creatures to the objects of the special tables: fish of species 10600
// earn points on the objects of table A by simulated minutes, fish of species 10800 on those of
// table B by wall-clock seconds; enough points bring the object's reward.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// The process steps: 0 ran, -1 not due, -2 the process list changed.
i16 Special_Object_Step(u32 minutes, model::Process_Entry& entry, i16 entry_index);
i16 Special_Fish_Step(u32 seconds, model::Process_Entry& entry, i16 entry_index);

}  // namespace sim
