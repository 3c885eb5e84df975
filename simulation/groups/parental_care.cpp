// Care records of guarding parents, the guards of clutches and broods, and the end of care.
#include "simulation/groups/parental_care.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/social_groups.h"

namespace sim {

using model::CareRef;
using model::Egg_Record;
using model::Find_Egg_Sprite;
using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::kNoIndex;
using model::NamedId;
using model::Scene_Object;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Rect16;

namespace {

// Links parents to the clutch or brood they guard and undoes the link again. The link has two
// sides, a care record on the fish and a guard bit on the egg or brood record, and Start_Care sets
// only the first, so its callers add the bit once it succeeds. The care area is derived from the
// target's rectangle and clipped to where the fish can swim. Care records name their target by
// index, so removing a clutch takes two calls: Release_Egg_Parents before it goes and
// Drop_Egg_From_Guards after.
constexpr i16 kFatherBit = 1;
constexpr i16 kMotherBit = 2;

bool has_bit(i16 flags, i16 bit) {
    return (flags & bit) != 0;
}

// The guard bit of a parent: 1 for a male, 2 for any other sex.
i16 parent_bit(const Fish_Record& fish) {
    return fish.sex == 'M' ? kFatherBit : kMotherBit;
}

const NamedId& parent_entry(const Egg_Record& egg, i16 bit) {
    return bit == kFatherBit ? egg.father : egg.mother;
}

const NamedId& parent_entry(const Brood_Record& brood, i16 bit) {
    return bit == kFatherBit ? brood.father : brood.mother;
}

// The first living parent without care that is named by `parent`, or -1.
i16 free_parent(const NamedId& parent) {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const Fish_Record& f = w.fish[i];
        if (groups::is_parent(f, parent) && groups::alive(f) && !f.care_record) return i;
    }
    return kNoIndex;
}

// Gives the guard flags the missing parents, each starting care of `kind` over `target`.
template <class Offspring>
void assign_guards(Offspring& offspring, i16 kind, i16 target) {
    // The father's turn comes first. Start_Care gives him a care record before the mother is
    // searched for, and free_parent skips fish with one, so one fish cannot fill both places. A
    // bit is added only while it is clear: flags 1 become 3 when a mother is found.
    for (i16 bit : {kFatherBit, kMotherBit}) {
        if (has_bit(offspring.guard_flags, bit)) continue;
        const i16 parent = free_parent(parent_entry(offspring, bit));
        if (parent >= 0 && Start_Care(parent, kind, target))
            offspring.guard_flags = static_cast<i16>(offspring.guard_flags + bit);
    }
}

// One pixel in size, for a clutch without a sprite. Set_Care_Area then grows it by 10 on each
// side, so a point at 100 gives 90 to 111.
Rect16 point_rect(Point16 p) {
    return {p.v, p.h, static_cast<i16>(p.v + 1), static_cast<i16>(p.h + 1)};
}

}  // namespace

// Leaves the guard flags alone; the caller adds the bit when this returns true. On false the fish
// keeps its state, since nothing is changed before the allocation has succeeded.
bool Start_Care(i16 fish, i16 kind, i16 target) {
    Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr) return false;
    CareRef record(new (std::nothrow) Care_Record{kind, target, kGuardReturning, {}});
    if (!record) return false;
    // The record must be on the fish before Place_Care_Area runs, which reads kind and target from
    // it and would otherwise do nothing.
    f->care_record = std::move(record);
    Place_Care_Area(fish);
    if (f->social_group >= 0) Leave_Social_Group(fish);
    return true;
}

// Works from the target as it is now, so it can be repeated whenever the target has moved. A
// clutch is placed by its sprite's rectangle or, without a sprite, by its stored position. When
// the target is not found, the area stays as it was.
void Place_Care_Area(i16 fish) {
    const Care_Record* care = Care_Of(fish);
    if (care == nullptr) return;
    World& w = world();
    if (care->kind == kCareClutch) {
        const Egg_Record* egg = w.eggs.get(care->target);
        if (egg == nullptr) return;
        const i16 sprite = Find_Egg_Sprite(care->target);
        Set_Care_Area(fish, sprite >= 0 ? w.scene[sprite].rect
                                        : point_rect({egg->vertical, egg->horizontal}));
    } else if (care->kind == kCareBrood) {
        if (const Brood_Record* brood = Get_Brood(care->target))
            Set_Care_Area(fish, brood->area.rect);
    }
}

void Set_Care_Area(i16 fish, const Rect16& r) {
    Care_Record* care = Care_Of(fish);
    if (care == nullptr) return;
    const World& w = world();
    const Rect16 g = groups::grown(r, 10, 10);
    const Scene_Object* sprite = Find_Fish_Sprite_Handle(fish);
    // Half the sprite's height, kept free at top and bottom because the area bounds the fish's
    // position, not its outline. With the tank top at 0 and a sprite 40 high, the area starts at 0
    // + 20 + 15 = 35 or lower.
    const i16 hs = sprite ? static_cast<i16>((sprite->rect.bottom - sprite->rect.top) / 2) : 0;
    const Rect16& tank = w.aquarium.tank_rect;
    const Rect16 allowed{
        static_cast<i16>(tank.top + hs + 15), static_cast<i16>(tank.left + 15),
        static_cast<i16>(tank.bottom - w.display.gravel.height - hs - Bottom_Limit_For_Depth(0)),
        static_cast<i16>(tank.right - 15)};
    if (groups::rects_meet(g, allowed)) {
        care->area = {std::max(g.top, allowed.top), std::max(g.left, allowed.left),
                      std::min(g.bottom, allowed.bottom), std::min(g.right, allowed.right)};
    } else {
        // Without overlap the intersection would be inverted, so a strip stands in for it. With a
        // floor limit of 280, an area from 300 to 340 becomes 270 to 280 and keeps its own left
        // and right.
        care->area = {static_cast<i16>(allowed.bottom - 10), g.left, allowed.bottom, g.right};
    }
}

void Retarget_Followers(i16 kind) {
    if (kind != kCareClutch && kind != kCareBrood) return;
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const Care_Record* care = w.fish[i].care_record.get();
        if (care && care->kind == kind) Place_Care_Area(i);
    }
}

void Update_Egg_Guard(i16 egg) {
    Egg_Record* e = world().eggs.get(egg);
    // Species is tested here and in Guard_Offspring, but assign_guards does not test it, so a new
    // caller for clutches has to.
    if (e == nullptr || !groups::is_caring_species(groups::species_code_of_egg(*e))) return;
    assign_guards(*e, kCareClutch, egg);
}

void Update_Egg_Guards() {
    for (i16 egg = 0; egg < world().eggs.count(); ++egg) Update_Egg_Guard(egg);
}

void Update_Brood(i16 brood) {
    if (Brood_Record* b = Get_Brood(brood)) assign_guards(*b, kCareBrood, brood);
}

void Update_Broods() {
    for (i16 brood = 0; brood < static_cast<i16>(brood_table().size()); ++brood)
        Update_Brood(brood);
}

// Takes the first clutch that names the fish as parent and lacks its guard bit, and looks at
// broods only when no clutch fits. The search ends at that match even if Start_Care fails, as a
// fish holds one care record at most.
void Guard_Offspring(i16 fish) {
    const Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || !groups::is_caring_species(groups::species_code_of(*f))) return;
    if (!groups::alive(*f) || f->care_record) return;
    const i16 bit = parent_bit(*f);
    World& w = world();
    for (i16 egg = 0; egg < w.eggs.count(); ++egg) {
        Egg_Record& e = w.eggs[egg];
        if (has_bit(e.guard_flags, bit) || !groups::is_parent(*f, parent_entry(e, bit))) continue;
        if (Start_Care(fish, kCareClutch, egg)) Add_Egg_Guard_Flags(egg, bit);
        return;
    }
    std::vector<Brood_Record>& broods = brood_table();
    for (size_t b = 0; b < broods.size(); ++b) {
        if (has_bit(broods[b].guard_flags, bit) ||
            !groups::is_parent(*f, parent_entry(broods[b], bit)))
            continue;
        if (Start_Care(fish, kCareBrood, static_cast<i16>(b)))
            broods[b].guard_flags = static_cast<i16>(broods[b].guard_flags + bit);
        return;
    }
}

// The delta is added, not merged as a bit, so the bit must be clear beforehand: adding 1 to flags
// that are already 1 gives 2, which reads as the mother guarding alone.
void Add_Egg_Guard_Flags(i16 egg, i16 delta) {
    if (Egg_Record* e = world().eggs.get(egg))
        e->guard_flags = static_cast<i16>(e->guard_flags + delta);
}

// The bits follow the role passed in, not the sex of the fish. Each parent is handled on its own,
// so one that is missing does not keep the other from guarding.
void Start_Clutch_Care(i16 father, i16 mother, i16 egg) {
    if (groups::fish_at(father) && Start_Care(father, kCareClutch, egg))
        Add_Egg_Guard_Flags(egg, kFatherBit);
    if (groups::fish_at(mother) && Start_Care(mother, kCareClutch, egg))
        Add_Egg_Guard_Flags(egg, kMotherBit);
}

// Leaves the guard bit on the clutch or brood set, unlike End_Fish_Care, so it suits a target that
// is itself going away. The record is dropped before the fish joins its group, so it is no longer
// a guard when it becomes a member.
void End_Care(i16 fish) {
    Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || !f->care_record) return;
    Break_Chase(fish);
    f->care_record.reset();
    Join_Adult_Group(fish);
}

// Finds the clutch or brood by parent name and guard bit, not by the index in the care record, and
// clears the bit on the first match. The fish joins no group afterwards, because it is leaving.
void End_Fish_Care(i16 fish) {
    Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || !f->care_record) return;
    const i16 bit = parent_bit(*f);
    World& w = world();
    if (f->care_record->kind == kCareClutch) {
        for (i16 egg = 0; egg < w.eggs.count(); ++egg) {
            Egg_Record& e = w.eggs[egg];
            if (!has_bit(e.guard_flags, bit) || !groups::is_parent(*f, parent_entry(e, bit)))
                continue;
            // Subtracting is exact because the bit was just found set: flags 3 less the mother's 2
            // leave 1, the father alone.
            e.guard_flags = static_cast<i16>(e.guard_flags - bit);
            break;
        }
    } else if (f->care_record->kind == kCareBrood) {
        for (Brood_Record& b : brood_table()) {
            if (!has_bit(b.guard_flags, bit) || !groups::is_parent(*f, parent_entry(b, bit)))
                continue;
            b.guard_flags = static_cast<i16>(b.guard_flags - bit);
            break;
        }
    }
    f->care_record.reset();
}

void Release_Egg_Parents(i16 egg) {
    // Every guard of the clutch stops caring, whatever its flags say: no care record may keep
    // the index of a clutch that is gone.
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const Care_Record* care = w.fish[i].care_record.get();
        if (care && care->kind == kCareClutch && care->target == egg) End_Care(i);
    }
}

// After clutch 2 is removed, targets 3 and 4 become 2 and 3 while 1 stays. A target of exactly 2
// is not touched and would then name the next clutch, which is why Release_Egg_Parents has to come
// first.
void Drop_Egg_From_Guards(i16 egg) {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Care_Record* care = w.fish[i].care_record.get();
        if (care && care->kind == kCareClutch && care->target > egg) --care->target;
    }
}

// Scales the fraction passed in: 0.5 becomes 0.45 with one guard and 0.35 with both. Without
// guards, or for an unknown clutch, it stays as it is.
void Egg_Guard_Loss_Factor(i16 egg, double& fraction) {
    const Egg_Record* e = egg >= 0 ? world().eggs.get(egg) : nullptr;
    if (e == nullptr) return;
    if (e->guard_flags == 1 || e->guard_flags == 2) {
        fraction *= 0.9;
    } else if (e->guard_flags == 3) {
        fraction *= 0.7;
    }
}

}  // namespace sim
