// What a turn of the worker runs on the open aquarium: animation, one simulation step and the
// periodic write-back.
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
};

}  // namespace host
