// Built by the colour genetics: the genes of loaded fish and clutches.
#pragma once

#include "model/fish_records.h"
#include "toolbox/types.h"

// The genes check of a clutch of the file (0 or 1096), and the genes of a fish of species 3200
// or 3600 (0 or 1096).
i16 Check_Egg_Genes(i16 egg_id, i16 file);
i16 Apply_Fish_Genes(Fish_Record& fish);
