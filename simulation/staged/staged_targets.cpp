// Where a grown staged fish swims when free: toward its clutch or the level of its prey.
#include "simulation/staged/staged_targets.h"

#include <algorithm>
#include <cstdlib>

#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/staged/predation.h"
#include "toolbox/random.h"

namespace sim {

using model::Find_Egg_Sprite;
using model::Fish_Record;
using model::kNoIndex;
using model::kSceneFish;
using model::Scene_Object;
using model::SceneList;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Chooses where a grown staged fish swims next, as a point within given bounds. Guard_Egg_Target
// first deals with a clutch the fish has gathered, sending it by turns to the clutch and to the
// side of the tank farther from it. Otherwise it rolls a horizontal place and takes the level from
// a dive, from Prey_Level or from chance. The guard phase stays in the fish's record between
// calls, so asking for a target can also advance the patrol.
Fish_Record& fish_of(const Scene_Object& object) {
    return world().fish[object.index];
}

// A reversed range collapses to `lo`, so callers may pass bounds that cross.
i16 random_between(i16 lo, i16 hi) {
    return Ranged_Random(lo, std::max(lo, hi));
}

}  // namespace

i16 Prey_Level(const Scene_Object& object) {
    const SceneList& scene = world().scene;
    // -1 means no prey on that side, since 0 is a real gap: prey on the same level counts as up.
    i32 up = -1, down = -1;
    for (i16 i = 1; i < scene.count(); ++i) {
        const Scene_Object& c = scene[i];
        if (c.type != kSceneFish || c.index == object.index) continue;
        if (!Can_Eat_Fish(object.index, c.index)) continue;
        const i32 gap = std::abs(c.point.v - object.point.v);
        if (c.point.v <= object.point.v) {
            if (up < 0 || gap < up) up = gap;
        } else if (down < 0 || gap < down) {
            down = gap;
        }
    }
    const i16 v = object.point.v;
    if (up < 0 && down < 0)
        return random_between(static_cast<i16>(v - 50), static_cast<i16>(v + 50));
    // A tie goes up. From level 200 with prey at 170 and 260 the gaps are 30 and 60, giving 170;
    // with prey only at 320 the gap of 120 is cut to 75, giving 275.
    const bool go_up = down < 0 || (up >= 0 && up <= down);
    const i32 move = std::min<i32>(go_up ? up : down, 75);
    return static_cast<i16>(go_up ? v - move : v + move);
}

Point16 Guard_Egg_Target(const Scene_Object& object, const Rect16& bounds) {
    Fish_Record& f = fish_of(object);
    const Rect16& r = object.rect;
    bool descending = false;
    if (f.gathered_clutch != kNoIndex) {
        const i16 sprite = Find_Egg_Sprite(f.gathered_clutch);
        if (sprite >= 0) {
            const Scene_Object* clutch = &world().scene[sprite];
            if (f.guard_phase == 1) {
                f.guard_phase = 2;
                f.hunt_count = 0;
                return {clutch->rect.bottom, clutch->point.h};
            }
            if (r.bottom <= clutch->rect.bottom && object.target.v < bounds.bottom) {
                descending = true;
            } else {
                f.guard_phase = 1;
                // With bounds 0 to 600 and a clutch at 400, 400 > 200 sends the fish to 0; the
                // next call finds phase 1 and brings it back.
                const bool far_from_left =
                    clutch->point.h - bounds.left > bounds.right - clutch->point.h;
                return {clutch->rect.bottom, far_from_left ? bounds.left : bounds.right};
            }
        }
    }
    Point16 p;
    const bool right = object.orientation == 0 || object.orientation == 1 ||
                       object.orientation == 2 || object.orientation == 7;
    if (right) {
        // Half the time, given room, the target lies at least 120 pixels behind the fish;
        // otherwise it lies ahead.
        if (bounds.left < r.left - 120 && Ranged_Random(1, 2) == 1) {
            p.h = random_between(bounds.left, static_cast<i16>(r.left - 120));
        } else {
            p.h = r.right >= bounds.right ? bounds.right : random_between(r.right, bounds.right);
        }
    } else {
        if (bounds.right > r.right + 120 && Ranged_Random(1, 2) == 1) {
            p.h = random_between(static_cast<i16>(r.right + 120), bounds.right);
        } else {
            p.h = r.left <= bounds.left ? bounds.left : random_between(bounds.left, r.left);
        }
    }
    if (descending) {
        p.v = static_cast<i16>(object.point.v + 50);
    } else if (f.hunting == 1 && f.prey_fish == kNoIndex && world().fish.count() >= 2) {
        p.v = Prey_Level(object);
    } else {
        p.v = random_between(static_cast<i16>(object.point.v - 50),
                             static_cast<i16>(object.point.v + 50));
    }
    // std::clamp needs an upper limit no lower than the lower one, hence the max for bounds that
    // cross.
    p.v = std::clamp(p.v, bounds.top, std::max(bounds.top, bounds.bottom));
    return p;
}

}  // namespace sim
