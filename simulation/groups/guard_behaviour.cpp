// Guards of clutches and broods in the running tank.
#include "simulation/groups/guard_behaviour.h"

#include <algorithm>

#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/group_tables.h"
#include "toolbox/random.h"

namespace sim {

using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::kNoIndex;
using model::kSceneFish;
using model::point_in_rect;
using model::Scene_Object;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Steers a fish that guards a clutch or a brood, working from the area in its care record.
// Follow_Target sets the guard state and starts a fight when Find_Intruder reports a fish near the
// area. Can_Follow decides whether the chase goes on, and Follow_Position supplies a swimming
// target while the state is returning. The care record carries the state from one step to the
// next.
constexpr i16 kAdult = 3;

i16 random_in(i16 lo, i16 hi) {
    return Ranged_Random(lo, std::max(lo, hi));
}

}  // namespace

// Intruders are looked for only while the guard is within 100 pixels of its area; from farther
// away it just heads back. The search comes before the inside test, so a guard already at home
// still starts a chase.
void Follow_Target(Scene_Object& o) {
    Care_Record* care = Care_Of(o.index);
    if (care == nullptr) return;
    if (point_in_rect(o.point, groups::grown(care->area, 100, 100))) {
        i16 intruder = kNoIndex;
        i16 intruder_scene = kNoIndex;
        if (Find_Intruder(o.index, intruder, intruder_scene)) {
            care->guard_state = kGuardChasing;
            Start_Fight(o.index, intruder, o, intruder_scene);
            return;
        }
        if (groups::rects_meet(o.rect, care->area)) {
            care->guard_state = kGuardInside;
            return;
        }
    }
    care->guard_state = kGuardReturning;
}

// The limit of 200 by 120 is wider than the 160 by 100 in which Find_Intruder picks a fish, so a
// chase does not end as soon as the opponent crosses the line where it was noticed. An opponent
// without a sprite ends it too.
bool Can_Follow(Scene_Object&, i16 fish) {
    const Care_Record* care = Care_Of(fish);
    const Fish_Record& f = world().fish[fish];
    const Scene_Object* x = Find_Fish_Sprite_Handle(f.opponent);
    if (care != nullptr && x != nullptr &&
        groups::rects_meet(x->rect, groups::grown(care->area, 200, 120)))
        return true;
    if (f.paired) {
        // End_Chase takes the leader first, so the arguments swap when this fish is the one that
        // follows.
        if (f.leader) {
            End_Chase(fish, f.opponent);
        } else {
            End_Chase(f.opponent, fish);
        }
    }
    return false;
}

bool Find_Intruder(i16 fish, i16& intruder, i16& intruder_scene) {
    const Care_Record* care = Care_Of(fish);
    World& w = world();
    const i16 count = w.scene.count();
    // An empty scene must leave here: the random start below needs a range from 0 to count - 1,
    // and the modulo needs a count above 0.
    if (care == nullptr || count < 1) return false;
    const Rect16 zone = groups::grown(care->area, 160, 100);
    const i16 start = Ranged_Random(0, static_cast<i16>(count - 1));
    for (i16 n = 0; n < count; ++n) {
        // Wraps round so that each entry is seen once: with 5 entries and start 3 the order is 3,
        // 4, 0, 1, 2. The random start keeps low scene entries from being preferred.
        const i16 i = static_cast<i16>((start + n) % count);
        const Scene_Object& o = w.scene[i];
        if (o.type != kSceneFish || o.index == fish) continue;
        const Fish_Record* f = groups::fish_at(o.index);
        if (f == nullptr || !groups::alive(*f) || f->life_stage != kAdult || f->paired ||
            f->care_record || !groups::rects_meet(o.rect, zone))
            continue;
        // Both outputs are written only on success; on false they keep the caller's values.
        intruder = o.index;
        intruder_scene = i;
        return true;
    }
    return false;
}

Point16 Follow_Position(const Scene_Object& o) {
    const Care_Record* care = Care_Of(o.index);
    if (care == nullptr || care->guard_state != kGuardReturning) return o.target;
    const World& w = world();
    const Rect16& a = care->area;
    const Rect16& tank = w.aquarium.tank_rect;
    const i16 bottom =
        static_cast<i16>(tank.bottom - w.display.gravel.height - Bottom_Limit_For_Depth(o.depth));
    const i16 v = random_in(a.top, a.bottom);
    const i16 h = random_in(a.left, a.right);
    // The upper limits are raised to the lower ones because std::clamp needs them in order. In a
    // tank from 0 to 20 the sides would give 15 and 5; the upper becomes 15 and the result is 15.
    return {std::clamp(v, tank.top, std::max(tank.top, bottom)),
            std::clamp(h, static_cast<i16>(tank.left + 15),
                       std::max<i16>(static_cast<i16>(tank.left + 15),
                                     static_cast<i16>(tank.right - 15)))};
}

}  // namespace sim
