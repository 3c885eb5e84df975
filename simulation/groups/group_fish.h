// What the groups, broods and care read of a fish: its species code, its ages in days counted
// with its power, whether it lives and where its scene object is.
#pragma once

#include "model/world.h"

namespace sim {

constexpr u16 kSpeciesElders = 2400;
constexpr u16 kSpeciesAngelfish = 600;
constexpr u16 kSpeciesRam = 2600;
constexpr u16 kSpeciesSchooling = 2800;

namespace groups {

// The code of the fish's species, 0 when it has none.
u16 species_code_of(const model::Fish_Record& fish);
u16 species_code_of_egg(const model::Egg_Record& egg);
// Species 600 and 2600: parents that guard their clutches and lead their young.
bool is_caring_species(u16 code);
// Days of age plus a tenth of the power: below 35 a fish is young enough for a brood.
i32 fry_age(const model::Fish_Record& fish);
// Days of age plus the power: the age that admits a fish to the adult groups.
i32 adult_age(const model::Fish_Record& fish);
inline bool alive(const model::Fish_Record& fish) {
    return fish.death_time == 0;
}
// The fish record at `fish`, or null outside the table.
model::Fish_Record* fish_at(i16 fish);
// The fish is the parent named by `parent`: the same own id and the same name.
bool is_parent(const model::Fish_Record& fish, const model::NamedId& parent);
// A rectangle grown by dh on the left and right and dv at the top and bottom.
toolbox::Rect16 grown(toolbox::Rect16 rect, i32 dh, i32 dv);
bool rects_meet(const toolbox::Rect16& a, const toolbox::Rect16& b);

}  // namespace groups

}  // namespace sim
