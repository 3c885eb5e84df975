// Picks among the special creatures.
#include "simulation/special/special_picks.h"

#include "model/world.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;

namespace sim {

using model::Fish_Record;
using model::kNoIndex;
using model::Species_Record;
using model::World;
using model::world;

namespace {

constexpr i16 kAdult = 3;

u16 species_code(const Fish_Record& f) {
    const Species_Record* s = world().species.get(f.species);
    return s ? s->id : 0;
}

}  // namespace

bool Has_Adult_Species_11000() {
    const World& w = world();
    // Neither the death time nor the rest state is looked at, so a dead adult is enough for true.
    for (i16 i = 0; i < w.fish.count(); ++i) {
        if (species_code(w.fish[i]) == 11000 && w.fish[i].life_stage == kAdult) return true;
    }
    return false;
}

i16 Pick_Adult_10000_Fish() {
    const World& w = world();
    const i16 count = w.fish.count();
    // Leaves before the draw below, whose upper bound would be -1 in an empty tank.
    if (count <= 0) return kNoIndex;
    const i16 start = Ranged_Random(0, static_cast<i16>(count - 1));
    for (i16 k = 0; k < count; ++k) {
        // Wraps past the end so that each fish is tried once: with 5 fish and start 3 the order is
        // 3, 4, 0, 1, 2. A suitable fish that follows unsuitable ones is therefore picked more
        // often.
        const i16 i = static_cast<i16>((start + k) % count);
        const Fish_Record& f = w.fish[i];
        const u16 code = species_code(f);
        if ((code == 10000 || code == 10200) && f.life_stage == kAdult && f.death_time == 0)
            return i;
    }
    return kNoIndex;
}

}  // namespace sim
