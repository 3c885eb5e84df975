// Reading, checking and making genes records: a clutch's 'EgI2' (the mother's and the father's
// 'FsI2') and a newborn's 'FsI2' drawn from it.
#pragma once

#include "toolbox/types.h"

namespace genetics {

constexpr toolbox::Res_Type kEggGenesType = toolbox::Four_CC("EgI2");
constexpr u32 kEggGenesSize = 64;

// Checks both halves of the clutch's 'EgI2' in `file` (that file only): 0, 1096 when a half fails
// (or the record is shorter than 64 bytes), 18 without memory, or the load's status (3 missing,
// 24 id below 128). The current resource file is restored; nothing is left loaded.
i16 Check_Egg_Genes(u16 egg_id, i16 file);

// Writes the clutch's 'EgI2' into the aquarium file from the parents' checked 'FsI2' records:
// 0, 18, the load's status, 1096 or the addition's status (nothing written on failure).
i16 Create_Egg_Genes(u16 egg_id, u16 mother_id, u16 father_id);

// Draws the newborn's genes from the clutch's 'EgI2' (one allele per locus from each parent,
// loci 3 and 4 together) and writes its 'FsI2' into the aquarium file; `sex` receives the sex its
// body class implies. 0, or the failing status with `sex` unchanged and nothing written.
i16 Inherit_Genes(u16 baby_id, u16 egg_id, u8& sex);

}  // namespace genetics
