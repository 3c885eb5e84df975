#include "genetics/genetics_binding.h"

#include <memory>

#include "genetics/apply_genes.h"
#include "genetics/colour_variants.h"
#include "genetics/genes_records.h"
#include "genetics/pattern_cache.h"
#include "model/world.h"
#include "presentation/sprite_sets.h"
#include "simulation/breeding/genes_services.h"
#include "simulation/fish_looks.h"
#include "toolbox/draw/sprite.h"

using sim::FishColourVariants;
using sim::GenesServices;
using sim::Set_Fish_Colour_Variants;
using sim::Set_Genes_Services;

using model::Fish_Record;
using model::SpriteBlock;
using model::world;
using model::WorldPart;
using model::WorldPartSlot;
using toolbox::Set_Colour_Variant_Tables;

using presentation::PatternBlocks;
using presentation::Set_Pattern_Blocks;

namespace genetics {

namespace {

// The pattern slots follow the world: its disposal frees every block, its reset empties them.
class PatternCachePart : public WorldPart {
  public:
    void reset() override { Reset_Pattern_Cache(); }
    void dispose() override {
        for (i16 set = 0; set < kPatternSlots; ++set) Free_Pattern_Slot(set);
    }
};

// A fish's colour variant lives in its scene object's sprite.
class SceneColourVariants : public FishColourVariants {
  public:
    void set_variant(i16 fish, i16 variant) override { Set_Scene_Colour_Variant(fish, variant); }
};
SceneColourVariants g_scene_colour_variants;

// The breeding's clutches and newborns of the patterned species take their genes here.
class ColourGenes : public GenesServices {
  public:
    bool has_genes(i16 species) override { return Species_Has_Genes(species); }
    i16 create_egg_genes(u16 egg_id, u16 mother_id, u16 father_id) override {
        return Create_Egg_Genes(egg_id, mother_id, father_id);
    }
    i16 inherit_genes(u16 baby_id, u16 egg_id, u8& sex) override {
        return Inherit_Genes(baby_id, egg_id, sex);
    }
    i16 apply_fish_genes(u16 fish_id, Fish_Record& fish) override {
        return Apply_Fish_Genes(fish_id, fish);
    }
    void release_pattern(i16 fish) override { Release_Pattern(fish); }
};
ColourGenes g_colour_genes;

// A patterned fish draws from its pattern slot's block.
class PatternCacheBlocks : public PatternBlocks {
  public:
    const SpriteBlock* pattern_block(i16 slot) override { return Pattern_Block(slot); }
};
PatternCacheBlocks g_pattern_blocks;

}  // namespace

void Bind_Colour_Genetics(std::string engine_folder) {
    Set_Pattern_File_Folder(std::move(engine_folder));
    world().install_part(WorldPartSlot::kPatternCache, std::make_unique<PatternCachePart>());
    Set_Pattern_Blocks(&g_pattern_blocks);
    Set_Fish_Colour_Variants(&g_scene_colour_variants);
    // The tables are made here, once, so that no draw pays for them.
    Colour_Variant_Table(0);
    Set_Colour_Variant_Tables(&Genetics_Colour_Variant_Tables());
    Set_Genes_Services(&g_colour_genes);
}

void Unbind_Colour_Genetics() {
    Set_Genes_Services(nullptr);
    Set_Colour_Variant_Tables(nullptr);
    Set_Fish_Colour_Variants(nullptr);
    Set_Pattern_Blocks(nullptr);
    for (i16 set = 0; set < kPatternSlots; ++set) Free_Pattern_Slot(set);
    Reset_Pattern_Cache();
    world().install_part(WorldPartSlot::kPatternCache, nullptr);
}

}  // namespace genetics
