// The worker's steps on the open aquarium.
#include "host/aquarium_turn.h"

#include <algorithm>

#include "platform/clock.h"
#include "presentation/animation.h"
#include "presentation/tank_redraw.h"
#include "simulation/process_tick.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "toolbox/clock.h"

using sim::Simulation_Tick;

using tank::Aquarium_File;
using tank::Finish_Load_Write_Back;
using tank::Finish_Save_All_Records;
using tank::Run_And_Start_Save;

using presentation::Animate_Tank;
using presentation::Catch_Up_Tank_Picture;
using presentation::Ticks_Until_Animation_Due;

using toolbox::Get_Ticks;

namespace host {

bool AquariumTurn::aquarium_open() {
    return Aquarium_File() > 0;
}

// One animation tick; when nothing was due the worker may sleep until the next list is (as long
// in real time as the clock's ticks until then last).
StepResult AquariumTurn::animate() {
    // A picture put off while the tank was off the screen is rebuilt once it can be seen again.
    Catch_Up_Tank_Picture();
    StepResult result;
    const i64 due = Ticks_Until_Animation_Due();
    result.status = Animate_Tank();
    result.worked = due == 0;
    const i64 next = Ticks_Until_Animation_Due();
    if (next > 0) result.until_due = plat::real_span(std::chrono::microseconds(next * 1'000'000 / 60));
    if (next < 0) result.until_due = std::chrono::microseconds::max();
    return result;
}

// The process list advances one entry per 60 Hz tick of the clock: an entry runs only once a
// simulated minute has passed for it, so that pace (every entry of a tank of 50 fish about once a
// second) is enough. A turn takes the entries of the ticks that passed since the last turn, so
// the pace holds however seldom the worker wakes; after a long wait it takes a few at most.
StepResult AquariumTurn::simulation_tick() {
    constexpr u64 kMostEntriesPerTurn = 16;
    StepResult result;
    const u64 now = Get_Ticks();
    u64 entries = 1;  // the first turn
    if (entry_tick_ != 0)
        entries = now > entry_tick_ ? std::min(now - entry_tick_, kMostEntriesPerTurn) : 0;
    entry_tick_ = now;
    for (; entries > 0 && result.status == 0; --entries) result.status = Simulation_Tick();
    // Nothing here wakes the worker: the next turn catches up whenever it comes.
    result.until_due = std::chrono::microseconds::max();
    return result;
}

// The periodic run and write-back; the new file's sync goes on while the worker lets go of the
// lock, so the interface is not held up by the disk.
void AquariumTurn::write_back() {
    Run_And_Start_Save();
}

void AquariumTurn::finish_write_back() {
    Finish_Load_Write_Back();
    Finish_Save_All_Records();
}

}  // namespace host
