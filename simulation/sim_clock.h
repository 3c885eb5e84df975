// The simulation clock: a small header at the bottom of the simulation, beside catching_up().
#pragma once

#include "model/world.h"
#include "simulation/catching_up.h"
#include "toolbox/types.h"

namespace sim {

// The simulation clock: the catch-up's while catching up, else the aquarium's.
inline u32 Sim_Clock() {
    const model::World& w = model::world();
    return catching_up() ? w.run.Catch_Up_Clock : w.aquarium.clock;
}

}  // namespace sim
