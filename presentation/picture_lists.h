// Loading the picture lists of accessories and clutches, and picking one picture out of the
// lists of plants, accessories, foods, the filter and clutches.
#pragma once

#include "model/world.h"

namespace presentation {

// The accessory's 'ACPC' pictures from its id on (count 0: up to 32): 0, 23 when not even the
// first exists, or the loader's error (the list then empty).
i16 Load_Accessory_Pictures(model::Accessory_Record& accessory, u16 count);
// The clutch's own picture 'EGPP' of its id and its centre into the record: 0 or the error.
i16 Load_Stored_Egg_Picture(model::Egg_Record& egg);

// Entry n of a list (null when there is none).
model::OffscreenRef Get_Plant_Picture(i16 plant, i16 n);
model::OffscreenRef Get_Accessory_Picture(i16 accessory, i16 n);
model::OffscreenRef Get_Filter_Picture(i16 n);
// A random entry of the food's list.
model::OffscreenRef Get_Food_Picture(i16 food);
// The clutch's picture and its centre.
model::OffscreenRef Get_Egg_Position(i16 egg, toolbox::Point16& centre);

}  // namespace presentation
