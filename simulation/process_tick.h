// The process list's two dispatchers: the simulation tick of the worker's turn, which runs at
// most one entry, and Run_Process, which hands an entry to its body. The kinds, results and
// adders the bodies use are in simulation/process_registry.h, below the bodies.
#pragma once

#include "model/list_records.h"
#include "simulation/process_registry.h"
#include "toolbox/result_codes.h"
#include "toolbox/types.h"

namespace sim {

// The tick and the passes give kCodeStopped when a body was fatal.

// One simulation step of the worker's turn: advances the simulation clock to now, runs the
// entry under Process_Cursor when it is due, then the light timer and the automatic feeder, and
// moves the cursor on (not after a body removed its entry or reported an error). 0, or 4001
// when a body was fatal. An empty list runs nothing at all.
i16 Simulation_Tick();

// Runs entry `entry_index` by its kind for `minutes` simulated minutes; the body's result, -1
// for an index outside the list, 0 for a kind without a body.
i16 Run_Process(u32 minutes, i16 entry_index);
// Runs a kind-4 entry by its sub-kind; an unknown sub-kind reports alert 1070 and gives -3.
i16 Run_Fish_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);

// The dispatcher the tick and the passes call for kinds 2-10. The default is Run_Process itself;
// tests and benchmarks install their own to count the runs or script what the bodies answer.
class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    virtual i16 run(u32 minutes, i16 entry_index) { return Run_Process(minutes, entry_index); }
};
// Installs the dispatcher (nullptr: Run_Process); it outlives its installation.
void set_process_runner(ProcessRunner* runner);
i16 run_process(u32 minutes, i16 entry_index);

}  // namespace sim
