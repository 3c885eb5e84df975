// Writing the records of a newborn fish and of a newly laid clutch into the aquarium file.
#pragma once

#include "model/fish_records.h"
#include "toolbox/types.h"

namespace tank {

// Writes a newborn fish under `new_id`: its 'FshI' and its 'FshH' (its name, the tank as its
// birthplace and the parents' part of its clutch's 'EggH'). The record's id becomes `new_id` and
// its changed byte 0. 0, or the first failure (3 when the clutch has no 'EggH'); on failure no
// resource of `new_id` stays in the file.
i16 Export_Fish_Records(model::Fish_Record& fish, i16 egg, u16 new_id);

// Writes a newly laid clutch under a fresh 'EggI' id: its 'EggI', its 'EggH' (the mother's name,
// both parents' names, birthplaces and birth dates, the tank as its birthplace) and its picture
// 'EGPP'. The record's id becomes the new id and both changed bytes 0. A clutch without a picture
// is not written (0). 0, or the first failure (3 when a parent has no 'FshH'); on failure no
// resource of the new id stays in the file.
i16 Export_Egg_Records(model::Egg_Record& egg, i16 mother, i16 father);

}  // namespace tank
