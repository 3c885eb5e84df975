// Aggression points and the health they cost.
#include "simulation/groups/aggression.h"

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/notices.h"
#include "simulation/fish_damage.h"
#include "simulation/groups/group_fish.h"
#include "simulation/numerics.h"

namespace sim {

using model::Fish_Condition;
using model::Fish_Record;
using model::Is_Fish_Sick;
using model::Post_Fish_Changed;
using model::Set_Fish_Condition;
using model::world;

namespace {

// Turns the result of a fight into aggression points and the points into lost health. Aggression
// weighs the two fishes' power and passes each share to Add_Aggression_Points, which saves up
// points on the fish and, at each full step of this size, lowers its health and checks for
// sickness and death.
constexpr i32 kPointsPerHealth = 5000;

}  // namespace

void Aggression(i16 attacker, i16 victim, i32 strength) {
    const Fish_Record* a = groups::fish_at(attacker);
    const Fish_Record* v = groups::fish_at(victim);
    if (a == nullptr || v == nullptr) return;
    const double speed = world().aquarium.speed;
    const i32 a_power = a->condition.power;
    const i32 v_power = v->condition.power;
    // Power 60 against 40 at strength 25 and speed 1 gives 140 * 30 / 50 = 84 points for the
    // victim; the attacker's share below is 20 * 30 / 400 = 1.5, truncated to 1.
    i32 x = sim::trunc_i32(((3 * a_power - v_power) * (strength + 5) / 50) * speed);
    if (groups::is_caring_species(groups::species_code_of(*a))) x /= 10;
    const i32 y = sim::trunc_i32(((2 * v_power - a_power) * (strength + 5) / 400.0) * speed);
    if (x > 0) Add_Aggression_Points(victim, x);
    if (y >= 1) Add_Aggression_Points(attacker, y);
}

void Add_Aggression_Points(i16 fish, i32 points) {
    Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || !groups::alive(*f)) return;
    const u32 total = static_cast<u16>(f->aggression_points + points);
    f->aggression_points = static_cast<u16>(total);
    if (total < kPointsPerHealth) return;
    Fish_Condition condition = f->condition;
    // A total of 12000 costs 2 health and leaves 2000 points for later.
    condition.health = static_cast<i16>(condition.health - total / kPointsPerHealth);
    f->aggression_points = static_cast<u16>(total % kPointsPerHealth);
    Set_Fish_Condition(fish, condition);
    const Fish_Condition& now = world().fish[fish].condition;
    // Death is ruled out first, so a dying fish is not made sick as well.
    if (now.health > now.death_limit) {
        if (now.health < now.sick_threshold && !Is_Fish_Sick(fish)) {
            Make_Fish_Sick(fish, Pick_Sickness(fish));
        } else {
            Post_Fish_Changed(fish, "");
        }
    } else {
        Kill_Fish(fish, kCauseAggression);
    }
}

}  // namespace sim
