// The process list's meaning and its two dispatchers: the simulation tick of the worker's turn,
// which runs at most one entry, and Run_Process, which hands an entry to its body.
#pragma once

#include "model/list_records.h"
#include "toolbox/result_codes.h"
#include "toolbox/types.h"

// Fish process sub-kinds (kind 4).
constexpr i16 kFishHunger = 3;
constexpr i16 kFishAgeing = 4;
constexpr i16 kFishMetabolism = 5;
constexpr i16 kFishHealthCheck = 6;
constexpr i16 kFishIllness = 7;
constexpr i16 kFishCarriedBrood = 9;
constexpr i16 kFishPregnancy = 13;
constexpr i16 kFishMating = 14;
constexpr i16 kFishSpecialObject = 17;
constexpr i16 kFishSpecialVisit = 18;

// Results of process bodies.
constexpr i16 kStepRan = 0;
constexpr i16 kStepNotDue = -1;
constexpr i16 kStepRemoved = -2;
constexpr i16 kStepFatal = -3;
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
i16 Run_Fish_Process(u32 minutes, i16 entry_index, Process_Entry& entry);

// Adders of the standard processes: 0, 22 when the list is full, 18 without memory. A new
// entry's last run is the simulation clock unless said otherwise.
i16 Add_Tank_Process();
// Only when the heater's setting differs from the water temperature.
i16 Add_Heater_Process();
i16 Add_Filter_Process();
// Metabolism for every fish; hunger, ageing and health check for a live one, the carried brood
// of a pregnant mother, illness of a sick one, the mating search of a female (stamped with her
// mating time while she is paired). Stops at the first failure.
i16 Add_Fish_Processes(i16 fish);
i16 Add_Plant_Process(i16 plant);
// Adds without looking for an existing food process; the callers make sure there is none.
i16 Add_Food_Process(i16 food);
// Only for an accessory marked as having a process.
i16 Add_Accessory_Process(i16 accessory);
i16 Add_Drug_Process(i16 drug);
// Loss and development entries of a laid clutch; nothing for a clutch still carried.
i16 Add_Egg_Processes(i16 egg);
i16 Add_Zone_Process(i16 species);
i16 Add_Brood_Process(i16 brood);

namespace sim {

// The dispatcher the tick and the passes call for kinds 2-10: Run_Process unless a test or a
// benchmark installed its own (nullptr restores Run_Process).
using ProcessRunner = i16 (*)(u32 minutes, i16 entry_index);
void set_process_runner(ProcessRunner runner);
i16 run_process(u32 minutes, i16 entry_index);

}  // namespace sim
