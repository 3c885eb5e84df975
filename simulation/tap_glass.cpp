// Taps on the glass.
#include "simulation/tap_glass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/world.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_traits.h"
#include "simulation/numerics.h"
#include "simulation/swim_targets.h"
#include "toolbox/random.h"
#include "simulation/special/resting_fish.h"

namespace sim {

using model::Fish_Record;
using model::kMoverCoupled;
using model::kMoverDead;
using model::kMoverFree;
using model::kMoverPaired;
using model::kMoverWandering;
using model::kSceneFish;
using model::Scene_Object;
using model::Undo_Fish_Links;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Answers a tap with a sound number and, unless it lands on the gravel or names are shown,
// disturbs the fish near it. Tap_Glass measures the time since the previous tap, and
// Startle_Fish_Near uses that gap twice: to decide whether fish change course and, through
// Tap_Stress, how likely damage is. Flee_From_Point redirects a fish to a point from Flee_Target.
// The only state kept between calls is the time of the last tap.
constexpr u32 kResting = 2;
constexpr i16 kTapReach = 100;
constexpr u64 kFleeGap = 3;

u64& previous_tap() {
    static u64 ticks = 0;
    return ticks;
}

bool ignores_taps(i16 fish) {
    const Fish_Record& f = world().fish[fish];
    return Is_Fish_Species_3400(fish) && f.growth_stage >= 4;
}

}  // namespace

i16 Tap_Sound_Id(Point16 p) {
    const Rect16& tank = world().aquarium.tank_rect;
    // The margin comes from the width but also serves as the top band: a tank 600 wide has 90
    // pixels on each side and at the top. The sides are tested first, so a tap in an upper corner
    // sounds like side glass.
    const i16 m = sim::trunc_i16((tank.right - tank.left) * 0.15);
    if (tank.left + m < p.h && p.h < tank.right - m) {
        return p.v < tank.top + m ? kTapSoundTop : kTapSoundWater;
    }
    return kTapSoundSideGlass;
}

i16 Tap_Glass(Point16 p, u64 now, bool names_shown) {
    const World& w = world();
    // A tick count behind the last tap's (another clock) counts as a long pause.
    const u64 dt = now >= previous_tap() ? now - previous_tap() : UINT64_MAX;
    // Stored before the early return, so taps on the gravel or with names shown also restart the
    // gap.
    previous_tap() = now;
    if (p.v > w.aquarium.tank_rect.bottom - w.display.gravel.height) return kTapSoundGravel;
    if (!names_shown) Startle_Fish_Near(p, dt);
    return Tap_Sound_Id(p);
}

// With a tap at (h 300, v 200) and a fish at (h 250, v 220), the area left is everything left of
// 250 and below 220. A fish level with the tap on an axis goes left or up. A cut that leaves
// nothing is widened to 10 pixels, so there is still a range to draw from.
Point16 Flee_Target(Scene_Object& object, Point16 p, const Rect16& bounds) {
    const Point16 f = object.point;
    Rect16 cut = bounds;
    if (f.h <= p.h) {
        cut.right = f.h;
        if (cut.right <= cut.left) cut.right = static_cast<i16>(cut.left + 10);
    } else {
        cut.left = f.h;
        if (cut.left >= cut.right) cut.left = static_cast<i16>(cut.right - 10);
    }
    if (f.v <= p.v) {
        cut.bottom = f.v;
    } else {
        cut.top = f.v;
    }
    if (cut.bottom <= cut.top) cut.top = static_cast<i16>(cut.bottom - 10);
    return Pick_Free_Swim_Point(object.index, cut, f, object);
}

void Flee_From_Point(Scene_Object& object, Point16 p, const Rect16& bounds) {
    const Point16 t = Flee_Target(object, p, bounds);
    // Runs after the target is found and before the other flags are read, so those tests see
    // whatever the undoing leaves in `mover`.
    if (object.mover & kMoverCoupled) Undo_Fish_Links(object.index, 13);
    if (object.mover & kMoverPaired) Set_Link_Meeting_Point(object.link, t);
    object.need_move = 0;
    object.target = t;
    // State 1 is the pause, which ends the swim or turn in progress.
    object.move_state = 1;
    if (object.mover & kMoverWandering) {
        // Swaps only the wandering flag for the free one; the other mover flags stay.
        object.mover = static_cast<i16>((object.mover & ~kMoverWandering) | kMoverFree);
    }
}

void Tap_Stress(i16 fish, Point16 p, Point16 f, u64 dt) {
    const double dv = p.v - f.v, dh = p.h - f.h;
    const double d = std::sqrt(dv * dv + dh * dh);
    const double near = std::max(0.0, (1 - d / 100) * 100);
    const double timid = 100 - world().fish[fish].condition.courage;
    const double quick = std::max(0.0, (1 - static_cast<double>(dt) / 180) * 100);
    const double chance = quick / 15 + timid / 15 + near / 20;
    // At 50 pixels, courage 40 and a gap of 90 ticks the parts are 2.5, 4 and 3.33, together 9.83,
    // so rolls 1 to 9 of 400 hit, about 2 %. The closeness part is zero from 100 pixels on and the
    // quickness part from 180 ticks on.
    if (Ranged_Random(1, 400) < chance) Damage_Fish(fish, kTapDamage, kCauseTapping);
}

void Startle_Fish_Near(Point16 p, u64 dt) {
    World& w = world();
    const Rect16& tank = w.aquarium.tank_rect;
    // A square, not a circle, and half-open: for a tap at 300, fish from 200 to 399 count.
    const Rect16 reach{static_cast<i16>(p.v - kTapReach), static_cast<i16>(p.h - kTapReach),
                       static_cast<i16>(p.v + kTapReach), static_cast<i16>(p.h + kTapReach)};
    const bool running = w.aquarium.speed > 0;
    for (i16 i = 1; i < w.scene.count(); ++i) {
        Scene_Object* object = w.scene.get(i);
        if (object == nullptr || object->type != kSceneFish || (object->mover & kMoverDead))
            continue;
        const Fish_Record* fish = w.fish.get(object->index);
        if (fish == nullptr || fish->death_time != 0 || ignores_taps(object->index)) continue;
        const Point16 f = object->point;
        if (f.v < reach.top || f.v >= reach.bottom || f.h < reach.left || f.h >= reach.right)
            continue;
        // Within 3 ticks of the last tap a fish keeps its course, yet the stress roll below still
        // applies.
        if (dt > kFleeGap && fish->special_state == kResting) {
            Shift_Resting_Fish(*object, p);
        } else if (dt > kFleeGap) {
            const Rect16 bounds{tank.top, static_cast<i16>(tank.left + 15),
                                static_cast<i16>(tank.bottom - w.display.gravel.height -
                                                 Bottom_Limit_For_Depth(object->depth)),
                                static_cast<i16>(tank.right - 15)};
            Flee_From_Point(*object, p, bounds);
        }
        // Uses the position copied before the fish was moved or redirected.
        if (running) Tap_Stress(object->index, p, f, dt);
    }
}

}  // namespace sim
