// Fights: their start, the chase and its end.
#include "simulation/groups/fights.h"

#include <algorithm>
#include <cstdlib>

#include "model/fish_setters.h"
#include "model/scene_list.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/group_tables.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace sim {

using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::kMoverCoupled;
using model::kMoverFood;
using model::kMoverPaired;
using model::kNoIndex;
using model::Scene_Object;
using model::Set_Fish_Approach_Flag;
using model::Set_Fish_Chase_Count;
using model::Set_Fish_Follow_Flag;
using model::Set_Fish_Leader_Flag;
using model::Set_Fish_Pair_Flag;
using model::world;

namespace {

// Keeps the state of a fight consistent across two fish records and the shared chase list.
// Starting a fight pairs both fish, picks the leader and appends it to the list, which holds
// leaders only. Ending it clears both pair flags and takes the leader out again. Callers run the
// range test before a start, then either count rounds or test reach to decide when the chase is
// over.
constexpr u32 kAgeLead = 4320;  // minutes: three days
constexpr i16 kSwimming = 2;
constexpr i16 kPausing = 1;

Fish_Record& fish(i16 index) {
    return world().fish[index];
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
    // The lead is added to the younger side because the arithmetic is unsigned, where a difference
    // of ages could wrap. Ages 10000 and 5000 decide at once, since 9320 < 10000; 9000 and 5000
    // fall through to power and courage.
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
    // Distances run between the sprites' points and the limits are exclusive: 399 pixels to the
    // side is in range, 400 is not.
    return std::abs(x.point.h - o.point.h) < reach_h && std::abs(x.point.v - o.point.v) < reach_v;
}

bool Opponent_Within_Reach(i16, i16 other, const Rect16& r) {
    const Scene_Object* x = Find_Fish_Sprite_Handle(other);
    return x != nullptr && groups::rects_meet(groups::grown(r, 10, 100), x->rect);
}

void Start_Fight(i16 a, i16 b, Scene_Object& oa, i16 b_scene) {
    // Tested before pairing, because Begin_Chase skips the append when the list is full and the
    // pair would then have no entry.
    if (chase_list_full()) return;
    pair_up(a, b, oa, b_scene);
    // A care record gives a the lead without any comparison. Otherwise equal sums give it to b.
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
    // Most chases get count 0 and end on reach. One in 15 by a leader without care gets 20 to 30
    // rounds, provided the other is over half its age: against a leader of 5000, 2600 qualifies
    // and 2500 does not.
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
        // The last entry fills the gap, so the list stays dense but its order changes. Leaving the
        // loop at once matters, as the moved entry has not been examined.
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
    // End_Chase finds the list entry by its first argument, so the leader must be passed first
    // from either side.
    if (f->leader) {
        End_Chase(index, f->opponent);
    } else {
        End_Chase(f->opponent, index);
    }
}

bool Count_Chase_Tick(i16 index) {
    Fish_Record& f = fish(index);
    ++f.fight_rounds;
    // With a count of 20 the 21st tick returns true. The max keeps a negative count from turning
    // into a huge unsigned limit.
    return f.fight_rounds > static_cast<u16>(std::max<i16>(f.chase_count, 0));
}

void Wake_Near_Chasers(i16 index, Scene_Object& o) {
    if (o.move_state != kPausing) return;
    const Social_Groups& s = social_groups();
    for (i16 i = 0; i < s.chase_count; ++i) {
        // One leader within reach is enough; the fish that is being chased is not tested.
        if (Opponent_Within_Reach(index, static_cast<i16>(s.chase[i]), o.rect)) {
            o.move_state = kSwimming;
            return;
        }
    }
}

}  // namespace sim
