// A family of species 600 for the tank tests: the parents Papa and Mama with the clutch they
// guard, their young Fin in a brood, and Max, a grown male of the male group.
#pragma once

#include "toolbox/types.h"

inline constexpr i16 kFamilySpeciesId = 600;
// Resource ids of the family's records.
inline constexpr i16 kPapaId = 520;
inline constexpr i16 kMamaId = 521;
inline constexpr i16 kFinId = 522;
inline constexpr i16 kMaxId = 523;
inline constexpr i16 kFamilyClutchId = 620;

// Adds the species, the four fish and the clutch to the current (aquarium) resource file.
void add_family();
