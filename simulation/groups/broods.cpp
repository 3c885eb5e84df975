// The brood table, joining and leaving a brood, and the places of the groups after a load.
#include "simulation/groups/broods.h"

#include <algorithm>
#include <cmath>

#include "model/item_access.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/parental_care.h"
#include "simulation/groups/social_groups.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_zones.h"
#include "toolbox/pstring.h"
#include "toolbox/random.h"

namespace sim {

using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::Get_Species_Zone_Handle;
using model::Group_Area;
using model::kNoIndex;
using model::kProcessBroodGroup;
using model::kSceneFish;
using model::Process_Entry;
using model::Remove_Processes_Of;
using model::Scene_Object;
using model::World;
using model::world;
using toolbox::Equal_PString;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Keeps the table of broods and the places of grouped fish. Join_Brood puts a young fish with its
// siblings or founds a brood with its own process; Leave_Brood takes it out and dissolves the
// brood when the last member goes. Fish, care records and process entries all refer to a brood by
// its table index, so a removal that moves a record must rewrite all three. After a load,
// Restore_Groups_After_Load sets the living fish back inside the area of their brood, care or
// species zone.
constexpr i32 kAdultGroupAge = 401;
constexpr i16 kBroodSpacing = 80;

// Siblings match in both parents' ids and names; Equal_PString gives 0 for equal strings.
bool same_parents(const Brood_Record& brood, const Fish_Record& fish) {
    return brood.father.own_id == fish.father.own_id && brood.mother.own_id == fish.mother.own_id &&
           Equal_PString(brood.father.name.data(), fish.father.name.data()) == 0 &&
           Equal_PString(brood.mother.name.data(), fish.mother.name.data()) == 0;
}

// A range that runs backwards becomes the single value lo.
i16 random_in(i16 lo, i16 hi) {
    return Ranged_Random(lo, std::max(lo, hi));
}

}  // namespace

void Join_Brood(i16 fish) {
    Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || !groups::is_caring_species(groups::species_code_of(*f))) return;
    if (!groups::alive(*f) || f->brood >= 0) return;
    // Fish too old for a brood, or without a known father, are sent on to the adult group, and
    // only from the adult age on.
    if (groups::fry_age(*f) >= kYoungFryAge || f->father.own_id == 0) {
        if (groups::adult_age(*f) >= kAdultGroupAge) Join_Adult_Group(fish);
        return;
    }
    std::vector<Brood_Record>& broods = brood_table();
    for (size_t b = 0; b < broods.size(); ++b) {
        if (!same_parents(broods[b], *f)) continue;
        f->brood = static_cast<i16>(b);
        ++broods[b].area.members;
        Size_Brood_Zone(broods[b].area);
        return;
    }
    // With a full table the fish simply stays without a brood.
    if (broods.size() >= static_cast<size_t>(kBroodCapacity)) return;
    const i16 slot = static_cast<i16>(broods.size());
    // The process comes first, so a failure leaves neither a record nor a fish pointing at one.
    // The slot is already right, because the new record goes to the end of the table.
    if (Add_Brood_Process(slot) != 0) return;
    // Growing the vector can move its records, so pointers from Get_Brood must not be kept across
    // this; Init_Brood_Record fetches its own afterwards.
    broods.emplace_back();
    f->brood = slot;
    Init_Brood_Record(fish, slot);
}

// Expects the slot to exist already and counts the founder as the first member.
void Init_Brood_Record(i16 fish, i16 brood) {
    Brood_Record* b = Get_Brood(brood);
    const Fish_Record* f = groups::fish_at(fish);
    if (b == nullptr || f == nullptr) return;
    Group_Area& a = b->area;
    a = Group_Area{};
    a.spacing = kBroodSpacing;
    a.members = 1;
    const Rect16 r = Inset_Tank_Rect(100, 100);
    // A young fish without a scene object founds its brood in the middle of the tank.
    const Scene_Object* sprite = Find_Fish_Sprite_Handle(fish);
    const i16 h = sprite ? sprite->point.h : static_cast<i16>((r.left + r.right) / 2);
    // The upper limit is raised to at least the left edge, since std::clamp needs its limits in
    // order even in a very narrow tank.
    a.centre.h = std::clamp(h, r.left, std::max(r.left, r.right));
    const double height = r.bottom - r.top;
    // The brood starts low in the tank: with top 100 and bottom 500 its centre lies between 420
    // and 460.
    a.centre.v =
        random_in(sim::trunc_i16(r.top + 0.8 * height), sim::trunc_i16(r.top + 0.9 * height));
    Size_Brood_Zone(a);
    b->mother = f->mother;
    b->father = f->father;
    b->guard_flags = 0;
}

// The side grows with the root of the members, so the area grows in step with their number: at
// spacing 80, 1 member gives 20, 4 give 40 and 9 give 60.
void Size_Brood_Zone(Group_Area& area) {
    const i16 base = sim::trunc_i16(std::sqrt(static_cast<double>(std::max<i16>(area.members, 0))) *
                                    (100 - area.spacing));
    area.base_width = area.base_height = base;
    Update_Group_Area_Rect(area);
}

void Leave_Brood(i16 fish) {
    Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || f->brood < 0) return;
    const i16 brood = f->brood;
    // Cleared before the count goes down, so the fish no longer belongs to the brood if that is
    // dissolved below.
    f->brood = kNoIndex;
    Brood_Record* b = Get_Brood(brood);
    if (b == nullptr) return;
    --b->area.members;
    if (b->area.members > 0) {
        Size_Brood_Zone(b->area);
    } else {
        // The record is removed in here, so b must not be used afterwards.
        Dissolve_Brood(brood);
    }
}

// Ends membership at the same age limit that keeps older fish out in Join_Brood.
void Check_Brood_Leaving(i16 fish) {
    const Fish_Record* f = groups::fish_at(fish);
    if (f != nullptr && f->brood >= 0 && groups::fry_age(*f) >= kYoungFryAge) Leave_Brood(fish);
}

void Dissolve_Brood(i16 brood) {
    // Every guard of the brood becomes a plain adult, whatever the flags say: no care record may
    // keep the index of a brood that is gone.
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const Care_Record* care = w.fish[i].care_record.get();
        if (care && care->kind == kCareBrood && care->target == brood) End_Care(i);
        if (w.fish[i].brood == brood) w.fish[i].brood = kNoIndex;
    }
    Remove_Processes_Of(kProcessBroodGroup, brood);
    // Last, because another brood may move into this index; any fish, guard or process still
    // holding it would then belong to the wrong brood.
    Remove_Brood_Record(brood);
}

void Remove_Brood_Record(i16 brood) {
    std::vector<Brood_Record>& broods = brood_table();
    if (brood < 0 || brood >= static_cast<i16>(broods.size())) return;
    const i16 last = static_cast<i16>(broods.size() - 1);
    if (brood != last) {
        // The last record fills the gap so the table stays dense. Removing brood 1 of 5 moves
        // brood 4 to index 1, and every reference to 4 below becomes 1.
        broods[brood] = broods[last];
        World& w = world();
        for (i16 i = 0; i < w.fish.count(); ++i) {
            Fish_Record& f = w.fish[i];
            if (f.brood == last) f.brood = brood;
            if (f.care_record && f.care_record->kind == kCareBrood && f.care_record->target == last)
                f.care_record->target = brood;
        }
        for (i16 i = 0; i < w.processes.count(); ++i) {
            Process_Entry& entry = w.processes[i];
            if (entry.kind == kProcessBroodGroup && entry.index == last) entry.index = brood;
        }
    }
    broods.pop_back();
}

// old_point is a copy, so it still holds the earlier place after the object's point is
// overwritten; the shift between the two moves the rectangle without changing its size.
void Place_In_Brood_Area(i16 scene_index, Point16 old_point, const Rect16& r) {
    Scene_Object* o = world().scene.get(scene_index);
    if (o == nullptr) return;
    o->point = {random_in(r.top, r.bottom), random_in(r.left, r.right)};
    o->target = {random_in(r.top, r.bottom), random_in(r.left, r.right)};
    const i16 dv = static_cast<i16>(o->point.v - old_point.v);
    const i16 dh = static_cast<i16>(o->point.h - old_point.h);
    o->rect = {static_cast<i16>(o->rect.top + dv), static_cast<i16>(o->rect.left + dh),
               static_cast<i16>(o->rect.bottom + dv), static_cast<i16>(o->rect.right + dh)};
}

void Restore_Groups_After_Load() {
    World& w = world();
    const Rect16& tank = w.aquarium.tank_rect;
    for (i16 i = 0; i < w.scene.count(); ++i) {
        const Scene_Object& o = w.scene[i];
        const Fish_Record* f = o.type == kSceneFish ? groups::fish_at(o.index) : nullptr;
        if (f == nullptr || !groups::alive(*f)) continue;
        // The first match wins: a brood comes before a care area, and that before the species
        // zone.
        if (const Brood_Record* b = Get_Brood(f->brood)) {
            Place_In_Brood_Area(i, o.point, b->area.rect);
            continue;
        }
        if (const Care_Record* care = f->care_record.get()) {
            Place_In_Brood_Area(i, o.point, care->area);
            continue;
        }
        const bool schooler = groups::species_code_of(*f) == kSpeciesSchooling;
        const Group_Area* zone = Get_Species_Zone_Handle(f->species);
        // Schooling fish are placed in their zone only in school mode 1; otherwise they stay where
        // they were loaded.
        if (zone == nullptr || (schooler && social_groups().school_mode != 1)) continue;
        // The lower edge leaves room for the gravel, the fish's own height and its depth: bottom
        // 400 less 40, 30 and 20 gives 310.
        const Rect16 allowed{
            tank.top, static_cast<i16>(tank.left + 15),
            static_cast<i16>(tank.bottom - w.display.gravel.height - (o.rect.bottom - o.rect.top) -
                             Bottom_Limit_For_Depth(o.depth)),
            static_cast<i16>(tank.right - 15)};
        // A zone wholly outside the allowed part has no valid place, so the fish keeps its own;
        // otherwise only the overlap is used.
        if (!groups::rects_meet(zone->rect, allowed)) continue;
        const Rect16 cut{
            std::max(zone->rect.top, allowed.top), std::max(zone->rect.left, allowed.left),
            std::min(zone->rect.bottom, allowed.bottom), std::min(zone->rect.right, allowed.right)};
        Place_In_Brood_Area(i, o.point, cut);
    }
}

}  // namespace sim
