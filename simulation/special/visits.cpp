// The targets and processes of the visitors of the special objects.
#include "simulation/special/visits.h"

#include <algorithm>

#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "simulation/process_registry.h"
#include "toolbox/random.h"

namespace sim {

using model::Accessory_Record;
using model::Add_Process;
using model::Find_Accessory_Sprite;
using model::Find_Fish_Sprite;
using model::Fish_Record;
using model::kNoIndex;
using model::kProcessFish;
using model::Process_Entry;
using model::Scene_Object;
using model::Special_Object_Table;
using model::special_table;
using model::SpecialTable;
using model::Species_Record;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

constexpr i16 kAdult = 3;
constexpr i16 kWallGap = 5;
constexpr i16 kTargetSpan = 40;

// An unknown species gives 0, which matches neither visitor code, so such a fish is passed over.
u16 species_code(const Fish_Record& f) {
    const Species_Record* s = world().species.get(f.species);
    return s ? s->id : 0;
}

bool adult_alive_of(const Fish_Record& f, u16 code) {
    return species_code(f) == code && f.life_stage == kAdult && f.death_time == 0;
}

// The scene rectangle of the entry's accessory, or nothing.
const Scene_Object* entry_object(SpecialTable which, i16 slot) {
    const Special_Object_Table& t = special_table(which);
    if (slot < 0 || slot >= t.count) return nullptr;
    const i16 at = Find_Accessory_Sprite(static_cast<i16>(t.entries[slot].accessory));
    return at >= 0 ? &world().scene[at] : nullptr;
}

// Picks a point up to 40 units below and to the right of the accessory's recorded position: a
// vertical of 100 gives 100 to 140. A slot outside the table or an accessory that is gone gives
// the zero point.
Point16 target_point(SpecialTable which, i16 slot) {
    const Special_Object_Table& t = special_table(which);
    if (slot < 0 || slot >= t.count) return {};
    const Accessory_Record* a = world().accessories.get(static_cast<i16>(t.entries[slot].accessory));
    if (a == nullptr) return {};
    return {Ranged_Random(a->vertical, static_cast<i16>(a->vertical + kTargetSpan)),
            Ranged_Random(a->horizontal, static_cast<i16>(a->horizontal + kTargetSpan))};
}

// Shared by both tables. An empty table returns before any slot is drawn, since
// Random_Special_Slot needs at least one entry. The target is stored before the process is added,
// and a failure to add the process is not passed on.
void assign(SpecialTable which, u16 code, bool place) {
    World& w = world();
    if (special_table(which).count <= 0) return;
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        if (!adult_alive_of(f, code)) continue;
        const i16 slot = Random_Special_Slot(which);
        if (which == SpecialTable::kA) {
            f.special_target_a = slot;
            Add_Special_Object_Process(i);
        } else {
            f.special_target_b = slot;
            Add_Special_Fish_Process(i);
        }
        const bool placed = place && (which == SpecialTable::kA || Ranged_Random(1, 10) == 1);
        if (!placed) continue;
        const i16 at = Find_Fish_Sprite(i);
        const Scene_Object* target = entry_object(which, slot);
        // Moving the sprite needs both the fish and the object in the scene; without either, the
        // fish keeps its place but still has its target and process.
        if (at >= 0 && target != nullptr) Place_Near_Special_Object(w.scene[at], target->rect);
    }
}

// Setting last_run to the present clock makes the elapsed time count from now, so the visitor
// earns nothing for the time before it joined. The list position is not kept; the result is the
// status of Add_Process.
i16 add_visit_process(i16 fish, i16 sub_kind, i16 value) {
    Process_Entry entry;
    entry.kind = kProcessFish;
    entry.sub_kind = sub_kind;
    entry.index = fish;
    entry.value = value;
    entry.last_run = world().aquarium.clock;
    i16 at = kNoIndex;
    return Add_Process(entry, at);
}

}  // namespace

// Both ends of the range can be drawn, so a table of 4 gives slots 0 to 3. An empty table would
// ask for 0 to -1, which is why the callers test the count first.
i16 Random_Special_Slot(SpecialTable which) {
    return Ranged_Random(0, static_cast<i16>(special_table(which).count - 1));
}

i16 Visit_Waiting_Period() {
    return Ranged_Random(60, 180);
}

void Assign_Special_Targets_A(bool place) {
    assign(SpecialTable::kA, 10600, place);
}
void Assign_Special_Targets_B(bool place) {
    assign(SpecialTable::kB, 10800, place);
}

// Does for a single fish what assign does for the whole tank, but leaves its sprite where it is. A
// fish that is dead, not adult or of another species is left unchanged.
void Assign_Special_Target_A(i16 fish) {
    Fish_Record* f = world().fish.get(fish);
    if (f == nullptr || special_table(SpecialTable::kA).count <= 0) return;
    if (!adult_alive_of(*f, 10600)) return;
    f->special_target_a = Random_Special_Slot(SpecialTable::kA);
    Add_Special_Object_Process(fish);
}

void Assign_Special_Target_B(i16 fish) {
    Fish_Record* f = world().fish.get(fish);
    if (f == nullptr || special_table(SpecialTable::kB).count <= 0) return;
    if (!adult_alive_of(*f, 10800)) return;
    f->special_target_b = Random_Special_Slot(SpecialTable::kB);
    Add_Special_Fish_Process(fish);
}

// Both calls can be made for any fish, because each tests for its own species and at most one of
// them takes effect.
void Join_Special_Visits(i16 fish) {
    Assign_Special_Target_A(fish);
    Assign_Special_Target_B(fish);
}

// The value is 0 because Special_Object_Step goes by the minutes it is passed and does not read
// it.
i16 Add_Special_Object_Process(i16 fish) {
    return add_visit_process(fish, kFishSpecialObject, 0);
}

// The value is the first wait, which Special_Fish_Step compares with the elapsed seconds.
i16 Add_Special_Fish_Process(i16 fish) {
    return add_visit_process(fish, kFishSpecialVisit, Visit_Waiting_Period());
}

// Finds one offset that brings the sprite's point into the object's width and its bottom edge into
// the object's height, then moves the rectangle and the point by that same offset so they stay
// aligned.
void Place_Near_Special_Object(Scene_Object& o, const Rect16& r) {
    const Rect16& t = world().aquarium.tank_rect;
    i32 dh = Ranged_Random(r.left, r.right) - o.point.h;
    const i32 dv = Ranged_Random(r.top, r.bottom) - o.rect.bottom;
    // Keeps the sprite 5 units from the side walls. With the tank's right edge at 800 and the
    // sprite's at 700, an offset of 150 is cut to 95 and the sprite ends at 795. The left wall is
    // applied last, so it wins if the sprite is too wide for both.
    dh = std::min<i32>(dh, t.right - kWallGap - o.rect.right);
    dh = std::max<i32>(dh, t.left + kWallGap - o.rect.left);
    o.rect = {static_cast<i16>(o.rect.top + dv), static_cast<i16>(o.rect.left + dh),
              static_cast<i16>(o.rect.bottom + dv), static_cast<i16>(o.rect.right + dh)};
    o.point = {static_cast<i16>(o.point.v + dv), static_cast<i16>(o.point.h + dh)};
    // The swimming target is drawn separately from the offset, so the fish usually still has a
    // short way to swim within the object's rectangle.
    o.target = {Ranged_Random(r.top, r.bottom), Ranged_Random(r.left, r.right)};
}

Point16 Object_A_Target_Point(const Scene_Object& object) {
    const Fish_Record* f = world().fish.get(object.index);
    return f ? target_point(SpecialTable::kA, f->special_target_a) : Point16{};
}

// Asking for the point has a side effect: it clears the visiting flag that Special_Fish_Step
// raised, even when the slot turns out to be invalid and the zero point comes back.
Point16 Object_B_Target_Point(const Scene_Object& object) {
    Fish_Record* f = world().fish.get(object.index);
    if (f == nullptr) return {};
    f->visiting = 0;
    return target_point(SpecialTable::kB, f->special_target_b);
}

}  // namespace sim
