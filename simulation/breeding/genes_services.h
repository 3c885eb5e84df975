// What the breeding asks of the colour genetics for the patterned species (3200 and 3600): a new
// clutch's genes from its parents, a newborn's genes from its clutch, the newborn's looks from
// its genes, and the release of a sprite set a newborn took. The genetics install their own at
// registration; with the quiet default no species carries genes, so clutches and newborns of
// every species are made without them.
#pragma once

#include "model/fish_records.h"
#include "toolbox/res/res_file.h"
#include "toolbox/types.h"

namespace sim {

class GenesServices {
  public:
    virtual ~GenesServices() = default;
    // Whether the species (an index into the species table) carries genes.
    virtual bool has_genes(i16 /*species*/) { return false; }
    // Writes the clutch's genes record from both parents' records: 0 or the failing status.
    virtual i16 create_egg_genes(u16 /*egg_id*/, u16 /*mother_id*/, u16 /*father_id*/) {
        return toolbox::kResFNotFound;
    }
    // Writes the newborn's genes record drawn from the clutch's; `sex` receives the sex its genes
    // give: 0 or the failing status (`sex` unchanged).
    virtual i16 inherit_genes(u16 /*baby_id*/, u16 /*egg_id*/, u8& /*sex*/) {
        return toolbox::kResFNotFound;
    }
    // The fish's sprite set and colour variant from its genes, the set loaded: 0 or the status.
    virtual i16 apply_fish_genes(u16 /*fish_id*/, model::Fish_Record& /*fish*/) {
        return toolbox::kResFNotFound;
    }
    // Gives back the sprite-set reference of a fish of the table.
    virtual void release_pattern(i16 /*fish*/) {}
};

// Installs the services (nullptr: the quiet default); they outlive their installation.
void Set_Genes_Services(GenesServices* services);
GenesServices& genes_services();
// Whether new clutches and newborns of the species get genes (the species patterned).
inline bool Breeds_With_Genes(i16 species) {
    return genes_services().has_genes(species);
}

}  // namespace sim
