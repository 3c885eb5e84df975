// Group processes: zones and brood areas that wander.
#include "simulation/groups/group_process.h"

#include <algorithm>

#include "model/item_access.h"
#include "model/world.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/group_tables.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_zones.h"
#include "toolbox/random.h"

namespace sim {

using model::Get_Species_Adult_Swim_Area;
using model::Get_Species_Zone_Handle;
using model::Group_Area;
using model::kProcessBroodGroup;
using model::kProcessZoneGroup;
using model::SwimArea;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Moves a species' swimming zone or a brood's area by one step. Group_Process_Step finds the area
// by kind and index, picks a new centre, then moves size mode and shape along by random steps
// before the rectangle is updated from them. The two kinds differ in the centre: a zone draws it
// by the species' level weights, a brood draws it inside its current rectangle. A guarded brood
// passes its new rectangle on to its guards' care records, which the guard behaviour steers by.
i16 random_in(i16 lo, i16 hi) {
    return Ranged_Random(lo, std::max(lo, hi));
}

// The brood's guards keep to its new area, grown by 10 pixels.
void move_guards_with(i16 brood, const Rect16& area) {
    // The brood holds guard flags but no fish indexes, so the guards are found by scanning the
    // care records. The grown area is stored without clipping to the tank; Follow_Position clamps
    // the points it draws from it.
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Care_Record* care = w.fish[i].care_record.get();
        if (care && care->kind == kCareBrood && care->target == brood)
            care->area = groups::grown(area, 10, 10);
    }
}

}  // namespace

Point16 Next_Zone_Centre(i16 species, Point16 old_centre, i16 band_upper, i16 band_lower,
                         i16 band_scale, i16 base_width, i16 base_height) {
    const Rect16 r = Inset_Tank_Rect(base_width, base_height);
    const i16 h = random_in(r.left, r.right);
    const double height = r.bottom - r.top;
    // A band scale of 0 from data takes the defaults' 100.
    const double scale = band_scale != 0 ? band_scale : 100.0;
    // The band values are fractions of the inset height, measured from its top. With top 20,
    // bottom 220, scale 100 and bands 30 and 70, q1 is 30 * 200 / 100 + 20 = 80 and q2 is 160.
    const i16 q1 = sim::trunc_i16(band_upper * height / scale + r.top);
    const i16 q2 = sim::trunc_i16(band_lower * height / scale + r.top);
    SwimArea weights{};
    Get_Species_Adult_Swim_Area(species, weights);
    const auto [u, m, l] = weights;
    // The lower bound of 1 keeps the range valid when the weights add up to 0; the roll of 1 then
    // falls through to the bottom band.
    const i16 roll = Ranged_Random(1, static_cast<i16>(std::max(1, u + m + l)));
    // Each weight is compared with the roll on its own, as when the zone was first chosen.
    i16 v = 0;
    if (roll <= u) {
        v = random_in(r.top, q1);
    } else if (roll <= m) {
        v = random_in(q1, q2);
    } else {
        v = random_in(q2, r.bottom);
    }
    // Applied after the band is chosen, so the limit wins over the band: from an old centre at
    // 100, a draw of 210 becomes 180. The horizontal position has no such limit.
    v = static_cast<i16>(std::clamp<i32>(v, old_centre.v - 80, old_centre.v + 80));
    return {v, h};
}

// A random walk over -2 to 2 that moves one mode at most. From an inner mode, 1 to 40 goes up, 41
// to 60 stays and 61 to 100 goes down; at either end, 30 in 100 stay and the rest step inwards.
// Another value comes back unchanged.
i16 Next_Size_Mode(i16 mode) {
    const i16 r = Ranged_Random(1, 100);
    switch (mode) {
        case -2:
            return r <= 30 ? -2 : -1;
        case -1:
            return r <= 40 ? 0 : r >= 61 ? -2 : -1;
        case 0:
            return r <= 40 ? 1 : r >= 61 ? -1 : 0;
        case 1:
            return r <= 40 ? 2 : r >= 61 ? 0 : 1;
        case 2:
            return r <= 30 ? 2 : 1;
        default:
            return mode;
    }
}

// The same kind of walk over shapes 0, 1 and 2, but here a low roll from 1 leads down to 0 and a
// high one up to 2. Shapes 0 and 2 are not neighbours, so a change between them takes two steps.
i16 Next_Shape(i16 shape) {
    const i16 r = Ranged_Random(1, 100);
    switch (shape) {
        case 0:
            return r <= 30 ? 0 : 1;
        case 1:
            return r <= 40 ? 0 : r >= 61 ? 2 : 1;
        case 2:
            return r <= 30 ? 2 : 1;
        default:
            return shape;
    }
}

i16 Group_Process_Step(i16 kind, i16 index) {
    Group_Area* area = nullptr;
    Brood_Record* brood = nullptr;
    if (kind == kProcessZoneGroup) {
        // The species is looked up first, so a zone is requested only for an index that has a
        // species.
        if (world().species.get(index) != nullptr) area = Get_Species_Zone_Handle(index);
    } else if (kind == kProcessBroodGroup) {
        brood = Get_Brood(index);
        if (brood != nullptr) area = &brood->area;
    }
    if (area == nullptr) return kStepNotDue;
    if (brood != nullptr) {
        // A brood drifts within its own area.
        const Rect16 inset = Inset_Tank_Rect(area->base_width, area->base_height);
        // The overlap of the brood's rectangle and the inset tank: a rectangle from 0 to 60 in an
        // inset from 20 to 220 leaves 20 to 60 for the new centre.
        Rect16 b{std::max(inset.top, area->rect.top), std::max(inset.left, area->rect.left),
                 std::min(inset.bottom, area->rect.bottom),
                 std::min(inset.right, area->rect.right)};
        // An area wholly outside the inset tank drifts back into it.
        if (b.top > b.bottom || b.left > b.right) b = inset;
        area->centre = {random_in(b.top, b.bottom), random_in(b.left, b.right)};
    } else {
        area->centre = Next_Zone_Centre(index, area->centre, area->band_upper, area->band_lower,
                                        area->band_scale, area->base_width, area->base_height);
    }
    area->size_mode = Next_Size_Mode(area->size_mode);
    area->shape = Next_Shape(area->shape);
    // Comes after centre, size mode and shape have their new values and before the guards copy the
    // rectangle; in another order they would follow the old one.
    Update_Group_Area_Rect(*area);
    if (brood != nullptr && brood->guard_flags != 0) move_guards_with(index, area->rect);
    return kStepRan;
}

}  // namespace sim
