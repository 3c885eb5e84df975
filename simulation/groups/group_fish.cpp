// Fish values shared by the groups, broods and care.
#include "simulation/groups/group_fish.h"

#include "toolbox/pstring.h"

using toolbox::Equal_PString;
using toolbox::Rect16;

namespace sim {

using model::Egg_Record;
using model::Fish_Record;
using model::NamedId;
using model::Species_Record;
using model::world;

namespace groups {

// Small lookups and tests on fish, eggs and rectangles that the group code shares; a missing
// species yields code 0 and an index outside the table yields null, so callers can test the result
// instead of the index.
u16 species_code_of(const Fish_Record& fish) {
    const Species_Record* species = world().species.get(fish.species);
    return species ? species->id : 0;
}

u16 species_code_of_egg(const Egg_Record& egg) {
    const Species_Record* species = world().species.get(egg.species);
    return species ? species->id : 0;
}

bool is_caring_species(u16 code) {
    return code == kSpeciesAngelfish || code == kSpeciesRam;
}

i32 fry_age(const Fish_Record& fish) {
    // Both divisions drop the remainder: 43200 minutes and power 57 give 30 + 5 = 35, the age at
    // which a brood is left.
    return static_cast<i32>(fish.age / 1440) + fish.condition.power / 10;
}

i32 adult_age(const Fish_Record& fish) {
    return static_cast<i32>(fish.age / 1440) + fish.condition.power;
}

Fish_Record* fish_at(i16 fish) {
    return fish < 0 ? nullptr : world().fish.get(fish);
}

bool is_parent(const Fish_Record& fish, const NamedId& parent) {
    // Equal_PString reports a match as 0, hence the comparison with 0.
    return fish.own_id == parent.own_id && Equal_PString(fish.name.data(), parent.name.data()) == 0;
}

Rect16 grown(Rect16 rect, i32 dh, i32 dv) {
    return {static_cast<i16>(rect.top - dv), static_cast<i16>(rect.left - dh),
            static_cast<i16>(rect.bottom + dv), static_cast<i16>(rect.right + dh)};
}

bool rects_meet(const Rect16& a, const Rect16& b) {
    // Strict comparisons: rectangles that merely share an edge do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace groups

}  // namespace sim
