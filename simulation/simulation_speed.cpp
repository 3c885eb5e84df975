// The simulation speed setting.
#include "simulation/simulation_speed.h"

#include <algorithm>

#include "model/world.h"
#include "simulation/catch_up.h"
#include "simulation/process_registry.h"
#include "toolbox/clock.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/result_codes.h"

using toolbox::Get_Current_Seconds;
using toolbox::kCodeStopped;

namespace sim {

using model::world;
using toolbox::kBusyCursorFirstId;
using toolbox::kBusyCursorFrames;
using toolbox::Start_Busy_Cursor;
using toolbox::Stop_Busy_Cursor;

double Stored_Speed_In_Range(double speed) {
    // The special speed is matched exactly and before the clamp, which could otherwise alter it.
    // Other values are clamped: -2 becomes 0 and 250 becomes 100.
    if (speed == kNoCatchUpSpeed) return speed;
    return std::clamp(speed, 0.0, kSimulationSpeedMax);
}

i16 Set_Simulation_Speed(double speed) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(speed >= 0.0 && speed <= kSimulationSpeedMax)) return kCodeStopped;
    Start_Busy_Cursor(kBusyCursorFrames, kBusyCursorFirstId);
    // The pass must precede the store: 60 seconds run at speed 2 are worth 120 simulated seconds,
    // even when the new speed is 10.
    const i16 result = Run_All_Processes(Get_Current_Seconds());
    Stop_Busy_Cursor();
    world().aquarium.speed = speed;
    return result;
}

}  // namespace sim
