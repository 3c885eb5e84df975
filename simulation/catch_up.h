// Advancing every process at once: the pass, the catch-up after opening, the close-time run with
// its settling steps, and the automatic feeder's catch-up.
#pragma once

#include "model/list_records.h"
#include "model/world.h"
#include "simulation/catching_up.h"
#include "toolbox/types.h"

namespace sim {

// Simulated seconds per catch-up step at speed 1: six simulated hours.
constexpr double kCatchUpStepSeconds = 21600.0;
// Progress stage reported while catching up and settling (set-up code 2309).
constexpr i16 kCatchUpProgressStage = 10;
// The English edition's stored speed for a file whose first tick is to cover the absence.
constexpr double kNoCatchUpSpeed = -0.001;

// After loading: simulates the time since the last save in steps of six simulated hours. 0, -1
// when the user cancelled at the progress report (nothing changed), 4001 when a step failed
// (the clock then stays where the catch-up came to). A paused tank is not caught up.
i16 Catch_Up_Simulation();
// Brings every process up to `time` (the simulation clock := time). A paused tank only
// restamps its entries. 0, or 4001 when a body was fatal.
i16 Run_All_Processes(u32 time);
// Sets the last run of every entry but the timed letters to `time`.
void Restamp_All_Processes(u32 time);
// The close-time run: the pass to now, then food pieces, waste and pending spawning settled.
// 0 or 4001.
i16 Run_Simulation_Once();
// The feedings of the automatic feeder that fell due before `time`; always 0.
i16 Catch_Up_Auto_Feeder(u32 time);
// Living fish that like the food eat from a portion that reached the tank unseen; `amount` keeps
// what is left.
void Feed_Fish_From_Portion(i16 food, i16* amount);
void Settle_Food_Pieces();
void Settle_Waste();
// Lays every pending clutch; a laying that fails stays pending and the walk goes on. Always 0.
i16 Finish_Pending_Spawning();

}  // namespace sim
