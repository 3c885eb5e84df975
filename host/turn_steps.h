// What one turn of the worker runs: the animation and simulation steps of the open aquarium.
#pragma once

#include <chrono>

#include "toolbox/types.h"

namespace host {

struct StepResult {
    i16 status = 0;       // 0, or an error or stop code (the turn then fails)
    bool worked = false;  // something moved or a process ran
    // When nothing worked: how long until the step is next due (the worker sleeps at most 1 ms).
    std::chrono::microseconds until_due{1000};
};

// The tank presentation and the simulation implement these; without them no aquarium is open.
class TurnSteps {
  public:
    virtual ~TurnSteps() = default;
    virtual bool aquarium_open() = 0;
    // Food pieces, sprites, dropped items and the depth shuffle, each on its own interval.
    virtual StepResult animate() = 0;
    // The entries of the process list due by the clock, each with the light timer and the
    // automatic feeder.
    virtual StepResult simulation_tick() = 0;
    // Brings every process up to the present and writes changed records back (every 5 minutes);
    // the new file's sync may be left running, for finish_write_back.
    virtual void write_back() = 0;
    // Finishes the write-backs whose new file was being synced (the load's or the last turn's):
    // the worker calls it at the start of a turn, having waited for the syncs without the lock.
    virtual void finish_write_back() {}
};

}  // namespace host
