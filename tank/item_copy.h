// Moving a fish's or a clutch's resources from one resource file into another under a new id.
#pragma once

#include "toolbox/types.h"

// Copies the fish of id `source_id` in `source` to `destination` as `destination_id`: its
// 'FshI' and 'FshH' must go along, 'M6Wk', 'FsI2' and 'FsI3' go when they can. On a failure what
// was copied is removed from the destination again. 0 or the failure's code.
i16 Copy_Fish_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination);
// The same for a clutch: 'EggI', 'EggH' and 'EGPP' must go along, 'EgI2' goes when it can; on
// success the clutch's 'EgI3' is taken out of the source (the source is not written back).
i16 Copy_Egg_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination);
