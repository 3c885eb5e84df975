// The pattern files: the guppy's 48 pattern sprite sets in "GP15000.rez" ... "GP23000.rez" and
// the killifish's four in "kf.rez", each set at base id 15000 + 200 x set, drawn from the
// species' recipes varied by content/pictures/patterns.json.
#pragma once

#include <vector>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/item_families.h"

namespace contentgen {

// The six files, named as the engine opens them from its folder.
std::vector<ItemFile> pattern_files(const Content& content);

// The sprites of every pattern set, to draw ahead of pattern_files (none when a set's recipe
// cannot be made: pattern_files reports that).
std::vector<SpriteJob> pattern_sprite_jobs(const Content& content);

// The recipe of a pattern set (0-47 guppy, 50-53 killifish).
Json pattern_recipe(const Content& content, int set);

}  // namespace contentgen
