// Swim targets and start points.
#include "simulation/swim_targets.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/item_access.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/groups/group_tables.h"
#include "simulation/numerics.h"
#include "simulation/staged/stage_table.h"
#include "simulation/staged/staged_targets.h"
#include "simulation/swim_bounds.h"
#include "toolbox/random.h"

namespace sim {

using model::Fish_Record;
using model::Get_Fish_Swim_Area;
using model::Get_Species_Zone_Handle;
using model::Group_Area;
using model::Is_Fish_Sick;
using model::Scene_Object;
using model::Species_Record;
using model::SwimArea;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Turns a fish's depth, level weights and surroundings into a point to swim to. Choose_Swim_Target
// builds the bounds, may leave the choice to a species zone or a brood area, and otherwise cuts a
// square around the fish for Pick_Free_Swim_Point. That method takes heights from Pick_Level,
// retries points inside the filter area and limits the climb or dive. Points are written vertical
// first, and rectangles as top, left, bottom, right.
constexpr u16 kSchoolingSpecies = 2800;

i16 random_between(i16 lo, i16 hi) {
    // An upper end below `lo` is raised to it, so an inverted band yields `lo` instead of reaching
    // Ranged_Random reversed.
    return Ranged_Random(lo, std::max(lo, hi));
}

bool in_rect(const Rect16& r, Point16 p) {
    return r.top <= p.v && p.v < r.bottom && r.left <= p.h && p.h < r.right;
}

i16 limited(i16 value, i16 centre, i16 reach) {
    return static_cast<i16>(std::clamp<i32>(value, centre - reach, centre + reach));
}

}  // namespace

Rect16 Swim_Bounds(i16 depth) {
    const World& w = world();
    const Rect16& tank = w.aquarium.tank_rect;
    return {tank.top, static_cast<i16>(tank.left + kGlassMargin),
            static_cast<i16>(tank.bottom - w.display.gravel.height - Bottom_Limit_For_Depth(depth)),
            static_cast<i16>(tank.right - kGlassMargin)};
}

i16 Pick_Level(i16 top, i16 bottom, i16 fish) {
    // The youngest staged fish keep to the floor.
    if (world().fish[fish].growth_stage == 1) {
        return random_between(static_cast<i16>(bottom - 15), bottom);
    }
    // The 0.8 applies to the bottom coordinate itself, not to the height of the band: a bottom of
    // 400 gives 320 to 400.
    if (Is_Fish_Sick(fish)) return random_between(sim::trunc_i16(bottom * 0.8), bottom);
    SwimArea weights{};
    Get_Fish_Swim_Area(fish, weights);
    const auto [u, m, l] = weights;
    const i16 q1 = static_cast<i16>(top + sim::trunc_i16(0.25 * (bottom - top)));
    const i16 q9 = static_cast<i16>(top + sim::trunc_i16(0.9 * (bottom - top)));
    // Weights that add up to nothing leave the middle band.
    const i32 total = u + m + l;
    // With weights 20, 60, 20 the roll runs 1 to 100: 1-19 is the upper band, 20-79 the middle and
    // 80-100 the lower. When the total is below 1 the roll equals `u`, which fails the first test
    // and lets the second one catch it.
    const i16 roll = total >= 1 ? Ranged_Random(1, static_cast<i16>(total)) : u;
    if (roll < u) return random_between(top, q1 < top ? static_cast<i16>(top + 15) : q1);
    if (roll < u + m || total < 1) return random_between(q1, q9);
    return random_between(q9, static_cast<i16>(bottom - 1));
}

Point16 Pick_Free_Swim_Point(i16 fish, const Rect16& rect, Point16, const Scene_Object& object) {
    const Rect16 filter = Filter_Area();
    Point16 p{};
    bool found = false;
    const bool grown_staged = world().fish[fish].growth_stage >= kFirstGrownStage;
    for (int tries = 0; tries < 5 && !found; ++tries) {
        if (grown_staged) {
            p = Guard_Egg_Target(object, rect);
        } else {
            p.h = random_between(rect.left, rect.right);
            p.v = Pick_Level(rect.top, rect.bottom, fish);
        }
        found = !in_rect(filter, p);
    }
    if (!found) {
        p = {static_cast<i16>((rect.top + rect.bottom) / 2),
             static_cast<i16>((rect.left + rect.right) / 2)};
    }
    // Applied after the search, so the fallback centre is held as well: a fish at height 300 that
    // drew 120 gets 220.
    p.v = limited(p.v, object.point.v, 80);
    return p;
}

Point16 Choose_Swim_Target(Scene_Object& object, i16 mode) {
    const World& w = world();
    const i16 fish = object.index;
    const Fish_Record& f = w.fish[fish];
    Rect16 bounds = Swim_Bounds(object.depth);
    // The youngest staged fish swim down to the gravel whatever their depth.
    if (f.growth_stage == 1) {
        bounds.bottom = static_cast<i16>(w.aquarium.tank_rect.bottom - w.display.gravel.height);
    }
    bounds.bottom = static_cast<i16>(bounds.bottom - (object.rect.bottom - object.rect.top));
    if (mode == 1) {
        // Species 2800 keep to their zone only while they school (school mode 1).
        const Species_Record* species = w.species.get(f.species);
        const bool keeps_zone =
            species && (species->id != kSchoolingSpecies || social_groups().school_mode == 1);
        // A null zone, also for a schooling species outside school mode 1, opens the brood test
        // below. A fish that has a zone but fails its roll skips the brood and goes on to the
        // square.
        const Group_Area* zone = keeps_zone ? Get_Species_Zone_Handle(f.species) : nullptr;
        const i32 courage = f.condition.courage;
        if (zone != nullptr) {
            // Courage counts squared: at 100 the roll must exceed 10000, so the zone wins about 55
            // % of the time, at 50 about 89 %.
            if (Ranged_Random(1, 22000) > courage * courage)
                return Random_Free_Point(zone->rect, fish, bounds, object.point);
        } else if (f.brood >= 0 && Ranged_Random(1, 800) > courage) {
            if (const Brood_Record* brood = Get_Brood(f.brood))
                return Random_Free_Point(brood->area.rect, fish, bounds, object.point);
        }
    }
    // Five sprite widths each way, so a fish 40 pixels wide looks up to 200 pixels around itself.
    // The sums stay in i32 until they are cut to the bounds.
    const i32 reach = 5 * (object.rect.right - object.rect.left);
    const Rect16 square{static_cast<i16>(std::max<i32>(object.point.v - reach, bounds.top)),
                        static_cast<i16>(std::max<i32>(object.point.h - reach, bounds.left)),
                        static_cast<i16>(std::min<i32>(object.point.v + reach, bounds.bottom)),
                        static_cast<i16>(std::min<i32>(object.point.h + reach, bounds.right))};
    // A fish far enough outside the bounds leaves nothing of the square after the cut; the whole
    // bounds then serve.
    const bool empty = square.top >= square.bottom || square.left >= square.right;
    return Pick_Free_Swim_Point(fish, empty ? bounds : square, object.point, object);
}

// Needs only the object's depth and index, so its point may still be unset. Neither the filter
// area nor the 80 pixel limit plays a part here.
Point16 Pick_Swim_Point_At_Level(const Scene_Object& object) {
    const Rect16 bounds = Swim_Bounds(object.depth);
    const i16 h = random_between(bounds.left, bounds.right);
    return {Pick_Level(bounds.top, bounds.bottom, object.index), h};
}

// The height is limited around `object.point`, so that must be set before the call.
Point16 Pick_Start_Swim_Point(const Scene_Object& object) {
    return Pick_Free_Swim_Point(object.index, Swim_Bounds(object.depth), object.point, object);
}

}  // namespace sim
