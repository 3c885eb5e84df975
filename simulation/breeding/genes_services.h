// What the breeding asks of the colour genetics for the patterned species (3200 and 3600): a new
// clutch's genes from its parents, a newborn's genes from its clutch, the newborn's looks from
// its genes, and the release of a sprite set a newborn took. The genetics install them at
// registration; until then clutches and newborns of every species are made without genes.
#pragma once

#include "model/fish_records.h"
#include "toolbox/types.h"

struct GenesServices {
    // Whether the species (an index into the species table) carries genes.
    bool (*has_genes)(i16 species) = nullptr;
    // Writes the clutch's genes record from both parents' records: 0 or the failing status.
    i16 (*create_egg_genes)(u16 egg_id, u16 mother_id, u16 father_id) = nullptr;
    // Writes the newborn's genes record drawn from the clutch's; `sex` receives the sex its genes
    // give: 0 or the failing status (`sex` unchanged).
    i16 (*inherit_genes)(u16 baby_id, u16 egg_id, u8& sex) = nullptr;
    // The fish's sprite set and colour variant from its genes, the set loaded: 0 or the status.
    i16 (*apply_fish_genes)(u16 fish_id, Fish_Record& fish) = nullptr;
    // Gives back the sprite-set reference of a fish of the table.
    void (*release_pattern)(i16 fish) = nullptr;
};

// Installs the services (nullptr: none); they outlive their installation.
void Set_Genes_Services(const GenesServices* services);
const GenesServices* genes_services();
// Whether new clutches and newborns of the species get genes (services installed and the
// species patterned).
bool Breeds_With_Genes(i16 species);
