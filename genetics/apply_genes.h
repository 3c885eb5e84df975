// A patterned fish's looks from its genes: its pattern slot and colour variant, its sprite set
// loaded, and the variant handed to its scene object while it is adult.
#pragma once

#include "genetics/phenotype.h"
#include "model/fish_records.h"
#include "toolbox/types.h"

namespace genetics {

// Reads and checks the fish's 'FsI2' in the aquarium file and applies it: species 3600 takes a
// fixed set of "kf.rez" without variant, every other species its pattern code's set and variant.
// 0 when the set is loaded; else the load's status (3 missing), 1096, -1 (no pattern code; the
// fish keeps its slot and variant), 18 or the sprite loader's status.
i16 Apply_Fish_Genes(u16 fish_id, model::Fish_Record& fish);
// The same for a fish record that carries its own id.
inline i16 Apply_Fish_Genes(model::Fish_Record& fish) {
    return Apply_Fish_Genes(fish.id, fish);
}

bool Is_Species_3200(i16 species_code);
// Whether fish of the species carry genes (codes 3200 and 3600).
bool Species_Has_Genes(i16 species_index);

// Sets 50-53 by sex byte ('M' or other) and pattern flag (1 or other); no variant.
void Choose_Kf_Sprite_Set(const Phenotype& phenotype, model::Fish_Record& fish);

// The fish's scene object (when it has one) takes the variant; nothing else changes.
void Set_Scene_Colour_Variant(i16 fish, i16 variant);

}  // namespace genetics
