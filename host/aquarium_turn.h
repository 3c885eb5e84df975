// What a turn of the worker runs on the open aquarium: animation, the simulation's steps due by
// the clock and the periodic write-back.
#pragma once

#include "host/turn_steps.h"

namespace host {

class AquariumTurn : public TurnSteps {
  public:
    bool aquarium_open() override;
    StepResult animate() override;
    StepResult simulation_tick() override;
    void write_back() override;
    void finish_write_back() override;

  private:
    // The tick of the last process-list entry taken (0: none yet).
    u64 entry_tick_ = 0;
};

}  // namespace host
