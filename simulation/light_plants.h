// The lamp, the light timer and the plants: plants make oxygen and take up carbon dioxide and
// nitric acid while lit, and breathe in the dark.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Sound of the lamp switching.
constexpr i16 kLampSound = 13439;
// Alert of a light timer that cannot run at the present speed.
constexpr i16 kAlertTimerRefused = 1089;

// The plant's effect for the entry's minutes with the lamp as it is now; the light's switch stamp
// moves to the simulation clock. -1 when the plant has no area (nothing changes).
i16 Plant_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// A plant's size: the area of its picture in pixels / 1000.
double Plant_Rate(i16 plant);
// One effect of a plant over `minutes` with the lamp on or off, through the value's setter.
i16 Plant_Oxygen_Effect(i16 plant, u32 minutes, u8 lamp, double rate);
i16 Plant_Nitric_Effect(i16 plant, u32 minutes, u8 lamp, double rate);
// -1 when the change is 0.
i16 Plant_CO2_Effect(u32 minutes, u8 lamp, double rate);

// Switches the lamp and applies every plant's effect since the last switch with the lamp state
// of that period. -1 when no simulated minute passed (only the lamp changes).
i16 Apply_Light_Switch(u8 lamp);
void Apply_Plant_Light_Effects(u32 minutes, u8 lamp);

// Switches the lamp when its period ended by `time` (wall-clock seconds). A timer that cannot
// run (a period of no time) is switched off. Always 0.
i16 Light_Timer_Tick(u32 time);
// Moves the timer past `time`, however many periods that is, switches the lamp to the last
// phase and, outside a catch-up, tells the user.
void Light_Timer_Step(u32 time);
// The user's timer switch: on runs only with both hours at least 1; its periods keep the
// wall-clock length of the speed at the start. 1, or 0 with alert 1089 when the timer is asked
// to run while the speed is below 0.1 (paused).
i16 Set_Light_Timer(bool on);

}  // namespace sim
