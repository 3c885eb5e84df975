// Changing how fast the simulated time runs against the wall clock.
#pragma once

#include "toolbox/types.h"

namespace sim {

// Speeds accepted by Set_Simulation_Speed; 0 pauses the simulation.
constexpr double kSimulationSpeedMax = 100.0;

// A speed read from a file as the simulation runs it: one outside 0 to 100 (a damaged file; the
// setter stores none) becomes the nearer end, so that a catch-up step always moves the clock on
// (at 100 by 216 seconds); the English edition's no-catch-up speed stays as it is.
double Stored_Speed_In_Range(double speed);

// Refuses a speed below 0 or above 100 (or not a number) with 4001 and changes nothing.
// Otherwise, with the busy cursor showing, brings every process up to now at the old speed (a
// paused tank only restamps its entries, so paused time is skipped, never simulated), then
// stores the new speed. The result is the pass's: 0, or 4001 when a body was fatal (the speed is
// stored all the same).
i16 Set_Simulation_Speed(double speed);

}  // namespace sim
