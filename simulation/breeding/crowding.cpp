// How many fish the tank holds as the breeding counts them.
#include "simulation/breeding/crowding.h"

#include "model/world.h"
#include "toolbox/numbers.h"

using toolbox::Round_Double;

namespace sim {

using model::World;
using model::world;

namespace {

constexpr i16 kAdultStage = 3;

i16 count_adults(bool living_only) {
    const World& w = world();
    i16 n = 0;
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const model::Fish_Record& f = w.fish[i];
        n += f.life_stage == kAdultStage && (!living_only || f.death_time == 0);
    }
    return n;
}

}  // namespace

i16 Count_Adult_Fish() {
    return count_adults(true);
}

void Reduce_Count_By_Crowding(i16& count) {
    // Crowding counts the dead adults too: they still take up the tank.
    const i16 adults = count_adults(false);
    const i16 all = world().fish.count();
    if (adults <= 2 || all == 0) return;
    count =
        static_cast<i16>(Round_Double(count * (1.0 - static_cast<double>(adults - 2) / all * 0.4)));
}

}  // namespace sim
