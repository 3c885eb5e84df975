// Growth stages of the staged species (3400): the fish's stage word with the frame sets it holds.
#pragma once

#include "simulation/staged/stage_table.h"
#include "toolbox/types.h"

namespace sim {

// Moves the fish into the stage: the stage word is stored at once; the new stage's frames are
// taken before the old stage's are given back. When the new stage's frames cannot be had the
// fish keeps drawing the frames it holds and the error is returned once: a stage that failed is
// not tried again, and then gives 0, until the world is reset.
i16 Set_Fish_Growth_Stage(i16 fish, i16 stage);
// Every staged fish into the stage of its age, in table order: 0 or the first error.
i16 Update_Fish_Stages();

}  // namespace sim
