// Fish-type files, the input of the fish generator: a species family and the data only the
// generator reads (birth place, trait ranges, name lists, gene weights of patterned species).
#pragma once

#include <optional>
#include <vector>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/item_families.h"

namespace contentgen {

// Folder of the fish-type files below an edition's folder.
constexpr const char* kFishTypeFolder = "fish-types";

// One fish-type file for each species of content/fish-types/fish-types.json
// ("0200-neon-tetra.fty").
std::vector<ItemFile> fish_type_files(const Content& content, Edition edition);

// The fish-type file of one species (the same as its file in the list above); nullopt when
// fish-types.json does not list it.
std::optional<ItemFile> fish_type_file(const Content& content, int species, Edition edition);

}  // namespace contentgen
