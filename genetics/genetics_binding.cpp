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

namespace {

// The pattern slots follow the world: its disposal frees every block, its reset empties them.
class PatternCachePart : public WorldPart {
  public:
    void reset() override { Reset_Pattern_Cache(); }
    void dispose() override {
        for (i16 set = 0; set < kPatternSlots; ++set) Free_Pattern_Slot(set);
    }
};

const GenesServices kGenesServices{
    .has_genes = &Species_Has_Genes,
    .create_egg_genes = &Create_Egg_Genes,
    .inherit_genes = &Inherit_Genes,
    .apply_fish_genes = &Apply_Fish_Genes,
    .release_pattern = &Release_Pattern,
};

}  // namespace

void Bind_Colour_Genetics(std::string engine_folder) {
    Set_Pattern_File_Folder(std::move(engine_folder));
    world().install_part(WorldPartSlot::kPatternCache, std::make_unique<PatternCachePart>());
    Set_Pattern_Block_Source([](i16 slot) { return Pattern_Block(slot); });
    Set_Colour_Variant_Setter(&Set_Scene_Colour_Variant);
    // The tables are made here, once, so that no draw pays for them.
    Colour_Variant_Table(0);
    Set_Colour_Variant_Table_Source(&Colour_Variant_Table);
    Set_Genes_Services(&kGenesServices);
}

void Unbind_Colour_Genetics() {
    Set_Genes_Services(nullptr);
    Set_Colour_Variant_Table_Source(nullptr);
    Set_Colour_Variant_Setter(nullptr);
    Set_Pattern_Block_Source(nullptr);
    for (i16 set = 0; set < kPatternSlots; ++set) Free_Pattern_Slot(set);
    Reset_Pattern_Cache();
    world().install_part(WorldPartSlot::kPatternCache, nullptr);
}
