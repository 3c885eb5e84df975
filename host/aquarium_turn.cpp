// The worker's steps on the open aquarium.
#include "host/aquarium_turn.h"

#include "simulation/process_tick.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"

namespace host {

bool AquariumTurn::aquarium_open() {
    return Aquarium_File() > 0;
}

StepResult AquariumTurn::animate() {
    return StepResult{};
}

// One process-list entry per turn; the worker then rests up to 1 ms, so an open aquarium runs
// at most a thousand entries a second without holding a core.
StepResult AquariumTurn::simulation_tick() {
    StepResult result;
    result.status = Simulation_Tick();
    return result;
}

void AquariumTurn::write_back() {
    Set_Run_Mode(1, 1, 1);
}

}  // namespace host
