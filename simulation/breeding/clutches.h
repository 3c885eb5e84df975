// Making a clutch from both parents and putting a laid one into the tank.
#pragma once

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// A new clutch of the mother's species from both parents at `point`: written into the aquarium
// file and appended to the egg table. 0 and its index, 64 (no clutch picture), 18, or the code of
// the writer or of the table (35 full); nothing of it stays on failure.
i16 Create_Egg_From_Parents(i16 mother, i16 father, toolbox::Point16 point, i16& out_egg);
// The clutch size: a random size of the mother's species, three quarters for a sick mother, less
// what unsuitable water costs at once; 0 when nothing is left.
i16 Initial_Egg_Count(i16 mother, i16 father);
// Eggs lost over `minutes` in water unsuitable for the species (count x minutes / egg time,
// rounded); nothing for an egg time of 0 or a count of 0.
void Calc_Egg_Loss(i16 egg, i16 species, u32 minutes, i16& count);
// The depth a clutch lies at: just in front of its mother.
i16 Egg_Depth(i16 mother);
// A laid clutch's processes (development, loss) and scene object at `point`; on failure its
// processes are removed. 0 or the code.
i16 Start_Egg_Clutch(i16 egg, toolbox::Point16 point);
// Whether a spawning plant or accessory holds the point.
bool Is_At_Spawning_Place(toolbox::Point16 point);
// The clutch's scene object: its picture centred on the point, kept in the tank.
void Place_Egg_Sprite(toolbox::Point16 point, model::Scene_Object& object, i16 egg);

}  // namespace sim
