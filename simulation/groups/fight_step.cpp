// The social step of a fish: fights within its group, chase rounds and the school's hunt.
#include "simulation/groups/fight_step.h"

#include <algorithm>

#include "model/fish_setters.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/groups/aggression.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/group_tables.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;

namespace sim {

using model::Find_Fish_Sprite;
using model::Fish_Record;
using model::Scene_Object;
using model::Set_Fish_Approach_Flag;
using model::world;

namespace {

// Decides on each tick whether a fish starts a fight, continues one or ends one. A free fish looks
// for an opponent in its group's table, and fish of species 2800 first search the male and female
// groups. Once paired, the two sides act differently: the leader counts rounds and the other
// reacts when the leader comes near. The scene object supplies position and move state, the fish
// record the fight's state, and both must be found before a fight can start.
constexpr i16 kSwimming = 2;

Fish_Record& fish(i16 index) {
    return world().fish[index];
}

bool fighting(i16 index) {
    return fish(index).paired != 0;
}

void set_move_state(i16 scene_index, i16 state) {
    if (Scene_Object* o = world().scene.get(scene_index)) o->move_state = state;
}

}  // namespace

void Compute_Follow_Target(Scene_Object& o) {
    const i16 f = o.index;
    Fish_Record& me = fish(f);
    if (!me.paired) {
        const i16 g = me.social_group;
        if (g < 0 || g >= kGroupCount) {
            Wake_Near_Chasers(f, o);
            return;
        }
        if (!me.fight_ready) return;
        const Social_Groups::Table& table = social_groups().groups[g];
        if (table.count < 1) return;
        // Probes at most five neighbouring slots from a random start, wrapping at the end: with 8
        // members and k = 6 it tries 6, 7, 0, 1 and 2. The fish's own slot uses up a try.
        const i16 tries = std::min<i16>(table.count, 5);
        const i16 k = Ranged_Random(0, static_cast<i16>(table.count - 1));
        for (i16 n = 0; n < tries; ++n) {
            const i16 m = static_cast<i16>(table.members[(k + n) % table.count]);
            if (m == f || fighting(m) || !fish(m).fight_ready) continue;
            const i16 m_scene = Find_Fish_Sprite(m);
            if (m_scene < 0 || !In_Chase_Range(o, world().scene[m_scene])) continue;
            Start_Fight(f, m, o, m_scene);
            return;
        }
        Wake_Near_Chasers(f, o);
        return;
    }
    const i16 opponent = me.opponent;
    if (groups::fish_at(opponent) == nullptr) {
        Break_Chase(f);
        return;
    }
    if (!me.leader) {
        if (me.caught) return;
        if (Opponent_Within_Reach(f, opponent, o.rect)) {
            Set_Fish_Approach_Flag(f, 1);
            o.move_state = kSwimming;
        }
        return;
    }
    // Chases without a count end in Apply_Social_Speed instead, when the leader gets within reach.
    if (me.chase_count == 0) return;
    // The chase is closed before the aggression is dealt. fight_rounds is by then one above the
    // chase count, so a count of 20 passes 21.
    if (Count_Chase_Tick(f)) {
        set_move_state(Find_Fish_Sprite(opponent), kSwimming);
        End_Chase(f, opponent);
        Aggression(f, opponent, me.fight_rounds);
    }
}

bool Find_School_Prey(Scene_Object& o) {
    // Rolled once per search, so in one search out of 15 the fight_ready test applies to every
    // candidate.
    const bool picky = Ranged_Random(1, 15) == 1;
    const Social_Groups& s = social_groups();
    // The male table is searched to its end before the female one, and the first fish that
    // qualifies is taken, not the nearest.
    for (i16 g : {kMaleGroup, kFemaleGroup}) {
        const Social_Groups::Table& table = s.groups[g];
        for (i16 i = 0; i < table.count; ++i) {
            const i16 m = static_cast<i16>(table.members[i]);
            const Fish_Record& prey = fish(m);
            if (prey.life_stage != 3 || prey.paired || prey.care_record) continue;
            if (picky && !prey.fight_ready) continue;
            const i16 m_scene = Find_Fish_Sprite(m);
            if (m_scene < 0 || !In_Chase_Range(o, world().scene[m_scene])) continue;
            Start_School_Chase(o.index, m, o, m_scene);
            return true;
        }
    }
    return false;
}

void School_Step(Scene_Object& o) {
    const Fish_Record& me = fish(o.index);
    if (me.paired) {
        Compute_Follow_Target(o);
        return;
    }
    if (me.social_group < 0) return;
    // The order matters: a fight inside the school is tried only when the hunt found no prey.
    if (!Find_School_Prey(o) && social_groups().school_mode == 2) Compute_Follow_Target(o);
}

}  // namespace sim
