// Built by the keeping stage: plants, medicine and the light timer.
#pragma once

#include "model/list_records.h"
#include "model/world.h"
#include "toolbox/types.h"

// Process bodies: minutes, the entry's list index, the entry (see process_tick.h).
i16 Plant_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Drug_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Light_Timer_Tick(u32 time);
// The healing of sickness 7 over `minutes`.
i16 Heal_Disease_7(u32 minutes, i16 entry_index);
