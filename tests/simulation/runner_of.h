// A process dispatcher that hands every entry to a function of the test or benchmark.
#pragma once

#include "simulation/process_tick.h"

namespace simtest {

class RunnerOf : public sim::ProcessRunner {
  public:
    explicit RunnerOf(i16 (*run)(u32 minutes, i16 entry_index)) : run_(run) {}
    i16 run(u32 minutes, i16 entry_index) override { return run_(minutes, entry_index); }

  private:
    i16 (*run_)(u32 minutes, i16 entry_index);
};

}  // namespace simtest
