// The clock's state in the toolbox context.
#pragma once

namespace toolbox {

struct ClockState {
    // Where the simulation speed comes from: the data model installs its getter. With none
    // installed the speed is 1.0, a freshly reset aquarium's speed.
    double (*sim_speed)() = nullptr;
};

}  // namespace toolbox
