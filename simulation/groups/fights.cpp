// Fights: their start, the chase and its end.
#include "simulation/groups/fights.h"

#include <algorithm>
#include <cstdlib>

#include "model/fish_setters.h"
#include "model/scene_list.h"
#include "simulation/groups/aggression.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/parental_care.h"
#include "simulation/groups/social_groups.h"
#include "toolbox/random.h"

namespace {

constexpr u32 kAgeLead = 4320;  // minutes: three days
constexpr i16 kSwimming = 2;
constexpr i16 kPausing = 1;

Fish_Record& fish(i16 index) {
    return world().fish[index];
}

bool fighting(i16 index) {
    return fish(index).paired != 0;
}

bool chase_list_full() {
    return social_groups().chase_count >= kChaseCapacity;
}

void set_move_state(i16 scene_index, i16 state) {
    if (Scene_Object* o = world().scene.get(scene_index)) o->move_state = state;
}

void pair_up(i16 a, i16 b, Scene_Object& oa, i16 b_scene) {
    oa.move_state = kSwimming;
    set_move_state(b_scene, kSwimming);
    Set_Fish_Pair_Flag(a, 1);
    Set_Fish_Pair_Flag(b, 1);
    fish(a).opponent = b;
    fish(b).opponent = a;
}

void lead(i16 leader, i16 other) {
    Set_Fish_Leader_Flag(leader, 1);
    Set_Fish_Leader_Flag(other, 0);
    Begin_Chase(leader, other);
}

}  // namespace

bool Is_Superior(i16 a, i16 b) {
    const Fish_Record& fa = fish(a);
    const Fish_Record& fb = fish(b);
    if (fb.age + kAgeLead < fa.age) return true;
    if (fa.age + kAgeLead < fb.age) return false;
    return fa.condition.power + fa.condition.courage > fb.condition.power + fb.condition.courage;
}

bool In_Chase_Range(const Scene_Object& o, const Scene_Object& x) {
    if (x.mover & (kMoverFood | kMoverPaired | kMoverCoupled)) return false;
    const bool schoolers = groups::species_code_of(fish(o.index)) == kSpeciesSchooling &&
                           groups::species_code_of(fish(x.index)) == kSpeciesSchooling;
    const i32 reach_h = schoolers ? 200 : 400;
    const i32 reach_v = schoolers ? 50 : 100;
    return std::abs(x.point.h - o.point.h) < reach_h && std::abs(x.point.v - o.point.v) < reach_v;
}

bool Opponent_Within_Reach(i16, i16 other, const Rect16& r) {
    const Scene_Object* x = Find_Fish_Sprite_Handle(other);
    return x != nullptr && groups::rects_meet(groups::grown(r, 10, 100), x->rect);
}

void Start_Fight(i16 a, i16 b, Scene_Object& oa, i16 b_scene) {
    if (chase_list_full()) return;
    pair_up(a, b, oa, b_scene);
    if (!Has_Care_Record(a) && !Is_Superior(a, b)) {
        lead(b, a);
    } else {
        lead(a, b);
    }
}

void Start_School_Chase(i16 a, i16 b, Scene_Object& oa, i16 b_scene) {
    if (chase_list_full()) return;
    pair_up(a, b, oa, b_scene);
    lead(a, b);
}

void Begin_Chase(i16 leader, i16 other) {
    i16 count = 0;
    if (!Has_Care_Record(leader) && Ranged_Random(1, 15) == 1)
        count = fish(other).age * 2 > fish(leader).age ? Ranged_Random(20, 30) : 0;
    Set_Fish_Chase_Count(leader, count);
    fish(leader).fight_rounds = 0;
    Set_Fish_Approach_Flag(other, 0);
    Social_Groups& s = social_groups();
    if (s.chase_count < kChaseCapacity) s.chase[s.chase_count++] = static_cast<u16>(leader);
}

void End_Chase(i16 leader, i16 other) {
    Set_Fish_Pair_Flag(leader, 0);
    Set_Fish_Pair_Flag(other, 0);
    Social_Groups& s = social_groups();
    for (i16 i = 0; i < s.chase_count; ++i) {
        if (s.chase[i] != static_cast<u16>(leader)) continue;
        s.chase[i] = s.chase[--s.chase_count];
        break;
    }
    Set_Fish_Follow_Flag(other, 0);
}

void Break_Chase(i16 index) {
    const Fish_Record* f = groups::fish_at(index);
    if (f == nullptr || !f->paired) return;
    if (groups::fish_at(f->opponent) == nullptr) {
        // The opponent is gone: the fight ends on this side alone.
        End_Chase(f->leader ? index : kNoIndex, index);
        Set_Fish_Pair_Flag(index, 0);
        return;
    }
    if (f->leader) {
        End_Chase(index, f->opponent);
    } else {
        End_Chase(f->opponent, index);
    }
}

bool Count_Chase_Tick(i16 index) {
    Fish_Record& f = fish(index);
    ++f.fight_rounds;
    return f.fight_rounds > static_cast<u16>(std::max<i16>(f.chase_count, 0));
}

void Wake_Near_Chasers(i16 index, Scene_Object& o) {
    if (o.move_state != kPausing) return;
    const Social_Groups& s = social_groups();
    for (i16 i = 0; i < s.chase_count; ++i) {
        if (Opponent_Within_Reach(index, static_cast<i16>(s.chase[i]), o.rect)) {
            o.move_state = kSwimming;
            return;
        }
    }
}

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
    if (me.chase_count == 0) return;
    if (Count_Chase_Tick(f)) {
        set_move_state(Find_Fish_Sprite(opponent), kSwimming);
        End_Chase(f, opponent);
        Aggression(f, opponent, me.fight_rounds);
    }
}

bool Find_School_Prey(Scene_Object& o) {
    const bool picky = Ranged_Random(1, 15) == 1;
    const Social_Groups& s = social_groups();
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
    if (!Find_School_Prey(o) && social_groups().school_mode == 2) Compute_Follow_Target(o);
}
