// The fish's relation record 'FsI3' and the clutch's rewritten picture, read and written with
// the fish and clutches of the aquarium file.
#pragma once

#include "model/fish_records.h"
#include "toolbox/types.h"

i16 Read_FsI3(Fish_Record& fish);
i16 Save_Fish_Record_3(const Fish_Record& fish);
i16 Rewrite_Egg_Picture(const Egg_Record& egg);
