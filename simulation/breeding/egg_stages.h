// The picture stages of a species' clutches: the ages in whole days at which a clutch shows its
// next picture.
#pragma once

#include "model/item_records.h"

constexpr int kMaxEggStages = 10;

// Reads the species' 'EgTI' (its id is the species code) from the open resource files: a count,
// then that many day thresholds; at most 10 are taken, and a resource shorter than its count
// gives only the thresholds it holds. Species 10400 without one has stages at 3 and 6 days;
// any other species without one keeps what it has.
void Load_Egg_Types(Species_Record& species);
