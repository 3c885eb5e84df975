// The clock's state in the toolbox context.
#pragma once

namespace toolbox {

// Installed by the data model (clock.h); the state keeps only where it is.
class SimSpeedSource;

struct ClockState {
    SimSpeedSource* sim_speed = nullptr;  // null: none installed
};

}  // namespace toolbox
