// The picture stages of a species' clutches: the ages in whole days at which a clutch shows its
// next picture.
#pragma once

#include "model/item_records.h"

namespace sim {

constexpr int kMaxEggStages = 10;

// Reads the species' 'EgTI' (its id is the species code) from the open resource files: a count,
// then that many day thresholds; at most 10 are taken, and a resource shorter than its count
// gives only the thresholds it holds. Species 10400 without one has stages at 3 and 6 days;
// any other species without one keeps what it has.
void Load_Egg_Types(model::Species_Record& species);

// Moves the clutch on to its next picture stage (marked changed) and rebuilds the picture of its
// scene object for that stage and its egg count, keeping the clutch's place and rectangle; once
// the clutch is stored (changed bytes cleared) the object shows it, redrawn unless catching up.
// A clutch without a scene object, a stage without a picture, or a failed store keeps the
// picture on screen (a failed store leaves the clutch marked for the write-back).
void Load_Egg_Picture(i16 egg);

// Test action: the first clutch (table order) below its species' last stage moves on a stage.
void Test_Reload_Egg_Pictures();

}  // namespace sim
