// What the simulation calls of the engine host and of the record setters: progress, alerts,
// events, the language, and the setters that clamp, mark changed and post notices.
#pragma once

#include "model/fish_setters.h"
#include "model/tank_setters.h"
#include "simulation/water_setters.h"
#include "toolbox/types.h"

// Host services, declared here until the host's headers land.
i16 Report_Progress(i16 stage);
i16 Report_Simulation_Event(i16 index, i16 code, i16 extra);
i32 Get_Language();
i16 Report_Error(i16 alert, i16 code, i16 flag);
