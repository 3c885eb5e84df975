// Where a free fish swims next when it picks a new target.
#include "simulation/target_choice.h"

#include "model/world.h"
#include "simulation/groups/fight_moves.h"
#include "simulation/groups/guard_behaviour.h"
#include "simulation/special/resting_fish.h"
#include "simulation/swim_targets.h"

using toolbox::Point16;

namespace sim {

using model::Fish_Record;
using model::Scene_Object;
using model::world;

// Tries the claims on a free fish in fixed order, fight, care, special creature, and falls back to
// a free point, so an earlier claim hides the later ones.
Point16 Choose_Target_Point(Scene_Object& object) {
    const Fish_Record& f = world().fish[object.index];
    if (f.paired && f.leader) return Chase_Target(object);
    if (f.paired) {
        const Fish_Record* opponent = world().fish.get(f.opponent);
        // A pursued fish whose opponent is gone or has a chase count falls through to the later
        // rules.
        if (opponent && opponent->chase_count == 0) return Flight_Target(object);
    }
    if (f.care_record) return Follow_Position(object);
    Point16 special;
    if (Special_Swim_Target(object, special)) return special;
    return Choose_Swim_Target(object, 1);
}

}  // namespace sim
