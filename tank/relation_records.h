// The fish's relation record 'FsI3' and the clutch's rewritten picture 'EGPP', read and written
// with the fish and clutches of the aquarium file.
#pragma once

#include "model/fish_records.h"
#include "toolbox/types.h"

namespace tank {

// Reads the fish's 'FsI3' from the aquarium file alone into the fish's guarding count, carried
// flag (1 or -1) and brood development. A missing one is added with its defaults and the fish
// keeps its values: 0, or the add's code (18 when memory runs out). One that is stored but cannot
// be read gives the load's code (18, 53) and stays as it is.
i16 Read_FsI3(model::Fish_Record& fish);
// Adds a new 'FsI3' with its defaults under `id` to `file`: 0 or the add's code.
i16 Write_FsI3(u16 id, i16 file);
// Keeps the fish's 'FsI3' up to date (created in the aquarium file when no open file has one):
// its guarding count, carried flag (-1 when the fish is carried by none, else 1) and brood
// development; the record's other bytes stay. 0 or the first error (a stored one that cannot be
// read is left as it is).
i16 Save_Fish_Record_3(const model::Fish_Record& fish);
// Replaces the clutch's 'EGPP' in the current file by its picture in memory. Without a picture in
// memory nothing is touched and 3 is returned, so the clutch keeps its picture-changed flag.
i16 Rewrite_Egg_Picture(const model::Egg_Record& egg);

}  // namespace tank
