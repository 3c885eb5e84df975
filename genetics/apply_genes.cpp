/*
 * Turns the genes stored for a fish into a sprite set and a colour variant, and loads that set.
 * Apply_Fish_Genes fetches and checks the record, and apply_checked derives the phenotype and
 * branches on the species code. Loading a set adds a reference in the pattern cache, which
 * Release_Pattern later drops by the set number in the fish record.
 */
#include "genetics/apply_genes.h"

#include "genetics/pattern_cache.h"
#include "model/aquarium_file_source.h"
#include "model/disk/layout_io.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using model::Find_Sprite;
using model::Fish_Record;
using model::kNoIndex;
using model::kSceneFish;
using model::Open_Aquarium_File;
using model::Species_Record;
using model::world;

using toolbox::CurrentResFile;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Release_Res;

using disk::Check_Genes_Record;

namespace genetics {

namespace {

constexpr i16 kKfSpecies = 3600;

// Maps the fish's species index to its species code. A species that is not found gives kNoIndex,
// which sends the fish down the pattern branch.
i16 species_code_of(const Fish_Record& fish) {
    const Species_Record* s = world().species.get(fish.species);
    return s != nullptr ? static_cast<i16>(s->id) : kNoIndex;
}

// Applies a checked record; the record stays loaded for the caller to release.
i16 apply_checked(const disk::Genes& genes, Fish_Record& fish) {
    Phenotype phenotype;
    Genes_To_Phenotype(genes, phenotype);
    if (species_code_of(fish) == kKfSpecies) {
        Choose_Kf_Sprite_Set(phenotype, fish);
        // The fish already carries its new set number here and keeps it when the load fails.
        return Load_Kf_Sprite_Set(fish.sprite_set);
    }
    const i16 status = Phenotype_To_Pattern(phenotype, fish);
    // A status of 0 with no set is a success with nothing to load.
    if (status != 0 || fish.sprite_set == kNoIndex) return status;
    return Load_Pattern_Set(fish.sprite_set);
}

}  // namespace

i16 Apply_Fish_Genes(u16 fish_id, Fish_Record& fish) {
    Mem_Handle record = nullptr;
    {
        // The scope makes the previous resource file current again before the genes are applied,
        // and on the early return as well.
        const CurrentResFile aquarium(Open_Aquarium_File());
        if (const i16 e = Load_Cur_File_Res_By_Id(&record, disk::Genes_Record::kType,
                                                  static_cast<i16>(fish_id)))
            return e;
    }
    i16 status = Check_Genes_Record(record);
    // A record that fails the check leaves the fish untouched.
    if (status == 0) {
        const auto genes = disk::unpack<disk::Genes_Record>(
            std::span<const u8>(*record, disk::Genes_Record::kSize));
        status = genes ? apply_checked(genes->genes, fish) : disk::kGenesCheckFailed;
    }
    Release_Res(record);
    return status;
}

bool Is_Species_3200(i16 species_code) {
    return species_code == 3200;
}

// Takes an index into the species list, unlike Is_Species_3200, which takes the code; an index
// without a record gives false.
bool Species_Has_Genes(i16 species_index) {
    const Species_Record* s = world().species.get(species_index);
    if (s == nullptr) return false;
    const auto code = static_cast<i16>(s->id);
    return Is_Species_3200(code) || code == kKfSpecies;
}

// A male with flag 1 gets 51, any other sex byte with flag 0 gets 52. The old set number is
// overwritten, so a reference held on it must be released beforehand.
void Choose_Kf_Sprite_Set(const Phenotype& phenotype, Fish_Record& fish) {
    const bool flag1 = phenotype.pattern_flag == 1;
    if (fish.sex == 'M') {
        fish.sprite_set = flag1 ? 51 : 50;
    } else {
        fish.sprite_set = flag1 ? 53 : 52;
    }
    fish.colour_variant = kNoIndex;
}

void Set_Scene_Colour_Variant(i16 fish, i16 variant) {
    const i16 at = Find_Sprite(kSceneFish, fish);
    if (at < 0) return;
    world().scene[at].colour_variant = variant;
}

}  // namespace genetics
