// The worker's steps on the open aquarium.
#include "host/aquarium_turn.h"

#include "presentation/animation.h"
#include "simulation/process_tick.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"

namespace host {

bool AquariumTurn::aquarium_open() {
    return Aquarium_File() > 0;
}

// One animation tick; when nothing was due the worker may sleep until the next list is.
StepResult AquariumTurn::animate() {
    StepResult result;
    const i64 due = Ticks_Until_Animation_Due();
    result.status = Animate_Tank();
    result.worked = due == 0;
    const i64 next = Ticks_Until_Animation_Due();
    if (next > 0) result.until_due = std::chrono::microseconds(next * 1'000'000 / 60);
    if (next < 0) result.until_due = std::chrono::microseconds::max();
    return result;
}

// One process-list entry per turn. An entry runs only once a simulated minute has passed for it,
// so visiting one every 60 Hz tick (every entry of a tank of 50 fish about once a second) is
// enough; waking more often only costs the processor.
StepResult AquariumTurn::simulation_tick() {
    constexpr std::chrono::microseconds kEntryVisitInterval{16000};
    StepResult result;
    result.status = Simulation_Tick();
    result.until_due = kEntryVisitInterval;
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
