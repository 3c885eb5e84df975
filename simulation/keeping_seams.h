// Built by the food stage: the waste left in the water.
#pragma once

#include "model/list_records.h"
#include "model/world.h"
#include "toolbox/types.h"

// Process body: minutes, the entry's list index, the entry (see process_tick.h).
i16 Waste_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
