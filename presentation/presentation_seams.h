// Built by the tank presentation's egg pictures stage: clutch picture stages and the refresh of
// outdated egg pictures.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

// A clutch's picture stage by its age.
void Set_Egg_Stage_From_Age(Egg_Record& egg);
// Outdated egg pictures of a file replaced by the engine's before it is loaded.
void Copy_Egg_Pictures(i16 file, i16 engine_file);
