// Whether the processes run inside a catch-up: a small header at the bottom of the simulation, so
// that the process bodies can ask it without including the catch-up that calls them.
#pragma once

#include "model/world.h"

namespace sim {

// Whether the processes run inside a catch-up (after opening, before closing, or a pass to now):
// steps that wait for a minimum span run at once then, and nothing is shown to the user.
inline bool catching_up() {
    return model::world().run.Catch_Up_Flag != 0;
}

}  // namespace sim
