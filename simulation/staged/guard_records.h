// The clutch's guard record 'EgI3' in the aquarium file (2 bytes: its guard state while it is
// guarded or carried), and taking a fish's relation record 'FsI3' out of the file.
#pragma once

#include "model/fish_records.h"
#include "toolbox/types.h"

namespace sim {

constexpr toolbox::Res_Type kEggGuardType = toolbox::Four_CC("EgI3");
constexpr toolbox::Res_Type kFishRelationType = toolbox::Four_CC("FsI3");

// Guard states of a clutch.
constexpr i16 kGuarded = 1;
constexpr i16 kBeingTaken = 2;
constexpr i16 kInMouth = 3;

// Adds the clutch's 'EgI3' holding 1 and, on success, starts the guard: the father's gathering
// count := 0 and the clutch guarded. Out of memory (18) or a failed add leave both as they were;
// an egg or father that is not in the tank gives 4001.
i16 Write_EgI3(i16 egg, i16 father);
// The clutch's stored guard state from the aquarium file (2 reads as 1); without a record the
// clutch stays unguarded: 0. A record that is stored but cannot be read gives the load's code
// (18, 53) and leaves the clutch as it was.
i16 Read_EgI3(model::Egg_Record& egg);
// Rewrites the clutch's 'EgI3' (in any open file) with its guard state: 0 when it has none, else
// the write's status.
i16 Update_EgI3(i16 egg);
// Takes the record out of the aquarium file without writing the file: 0 (also when there is
// none) or the removal's code (the load's when it is stored but cannot be read).
i16 Remove_EgI3(u16 egg_id);
i16 Remove_FsI3(u16 fish_id);

}  // namespace sim
