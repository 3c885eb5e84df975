// The visits of fish of species 10600 and 10800 to their special objects.
#include "simulation/special/visits.h"

#include <algorithm>

#include "model/fish_setters.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "model/world_services.h"
#include "simulation/catching_up.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/special/letters.h"
#include "simulation/special/rewards.h"
#include "toolbox/random.h"

namespace {

constexpr i16 kAdult = 3;
constexpr i16 kWallGap = 5;
constexpr u32 kPointsToRewardA = 30001;
constexpr u32 kPointsToRewardB = 30000;
constexpr i16 kTargetSpan = 40;
constexpr i64 kLongGapSeconds = 1200;
constexpr i16 kRewardWithLetters = 40;

u16 species_code(const Fish_Record& f) {
    const Species_Record* s = world().species.get(f.species);
    return s ? s->id : 0;
}

bool adult_alive_of(const Fish_Record& f, u16 code) {
    return species_code(f) == code && f.life_stage == kAdult && f.death_time == 0;
}

i16 random_slot(SpecialTable which) {
    return Ranged_Random(0, static_cast<i16>(special_table(which).count - 1));
}

i16 waiting_period() {
    return Ranged_Random(60, 180);
}

// The scene rectangle of the entry's accessory, or nothing.
const Scene_Object* entry_object(SpecialTable which, i16 slot) {
    const Special_Object_Table& t = special_table(which);
    if (slot < 0 || slot >= t.count) return nullptr;
    const i16 at = Find_Accessory_Sprite(static_cast<i16>(t.entries[slot].accessory));
    return at >= 0 ? &world().scene[at] : nullptr;
}

Point16 target_point(SpecialTable which, i16 slot) {
    const Special_Object_Table& t = special_table(which);
    if (slot < 0 || slot >= t.count) return {};
    const Accessory_Record* a = world().accessories.get(static_cast<i16>(t.entries[slot].accessory));
    if (a == nullptr) return {};
    return {Ranged_Random(a->vertical, static_cast<i16>(a->vertical + kTargetSpan)),
            Ranged_Random(a->horizontal, static_cast<i16>(a->horizontal + kTargetSpan))};
}

void assign(SpecialTable which, u16 code, bool place) {
    World& w = world();
    if (special_table(which).count <= 0) return;
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        if (!adult_alive_of(f, code)) continue;
        const i16 slot = random_slot(which);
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
        if (at >= 0 && target != nullptr) Place_Near_Special_Object(w.scene[at], target->rect);
    }
}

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

Fish_Record* entry_fish(const Process_Entry& entry) {
    return world().fish.get(entry.index);
}

void redraw_unless_catching_up() {
    if (catching_up()) return;
    Redraw_Tank_Area(world().aquarium.tank_rect);
}

}  // namespace

void Assign_Special_Targets_A(bool place) {
    assign(SpecialTable::kA, 10600, place);
}
void Assign_Special_Targets_B(bool place) {
    assign(SpecialTable::kB, 10800, place);
}

void Assign_Special_Target_A(i16 fish) {
    Fish_Record* f = world().fish.get(fish);
    if (f == nullptr || special_table(SpecialTable::kA).count <= 0) return;
    if (!adult_alive_of(*f, 10600)) return;
    f->special_target_a = random_slot(SpecialTable::kA);
    Add_Special_Object_Process(fish);
}

void Assign_Special_Target_B(i16 fish) {
    Fish_Record* f = world().fish.get(fish);
    if (f == nullptr || special_table(SpecialTable::kB).count <= 0) return;
    if (!adult_alive_of(*f, 10800)) return;
    f->special_target_b = random_slot(SpecialTable::kB);
    Add_Special_Fish_Process(fish);
}

void Join_Special_Visits(i16 fish) {
    Assign_Special_Target_A(fish);
    Assign_Special_Target_B(fish);
}

i16 Add_Special_Object_Process(i16 fish) {
    return add_visit_process(fish, kFishSpecialObject, 0);
}

i16 Add_Special_Fish_Process(i16 fish) {
    return add_visit_process(fish, kFishSpecialVisit, waiting_period());
}

void Place_Near_Special_Object(Scene_Object& o, const Rect16& r) {
    const Rect16& t = world().aquarium.tank_rect;
    i32 dh = Ranged_Random(r.left, r.right) - o.point.h;
    const i32 dv = Ranged_Random(r.top, r.bottom) - o.rect.bottom;
    dh = std::min<i32>(dh, t.right - kWallGap - o.rect.right);
    dh = std::max<i32>(dh, t.left + kWallGap - o.rect.left);
    o.rect = {static_cast<i16>(o.rect.top + dv), static_cast<i16>(o.rect.left + dh),
              static_cast<i16>(o.rect.bottom + dv), static_cast<i16>(o.rect.right + dh)};
    o.point = {static_cast<i16>(o.point.v + dv), static_cast<i16>(o.point.h + dh)};
    o.target = {Ranged_Random(r.top, r.bottom), Ranged_Random(r.left, r.right)};
}

Point16 Object_A_Target_Point(const Scene_Object& object) {
    const Fish_Record* f = world().fish.get(object.index);
    return f ? target_point(SpecialTable::kA, f->special_target_a) : Point16{};
}

Point16 Object_B_Target_Point(const Scene_Object& object) {
    Fish_Record* f = world().fish.get(object.index);
    if (f == nullptr) return {};
    f->visiting = 0;
    return target_point(SpecialTable::kB, f->special_target_b);
}

i16 Special_Object_Step(u32 minutes, Process_Entry& entry, i16) {
    const i16 fish = entry.index;
    Fish_Record* f = entry_fish(entry);
    if (f == nullptr || f->special_target_a < 0) return kStepRan;
    Special_Object_Table& t = special_table(SpecialTable::kA);
    if (f->special_target_a >= t.count) return kStepRan;
    if (minutes < 61 && !catching_up()) return kStepNotDue;
    if (Ranged_Random(1, 120) <= static_cast<i64>(minutes / 60)) {
        Fish_Condition c = f->condition;
        i16& trait = Ranged_Random(1, 2) == 1 ? c.courage : c.vigour;
        if (trait < 100) {
            ++trait;
            Set_Fish_Condition(fish, c);
            f->changed = 1;
        }
    }
    Special_Entry& target = t.entries[f->special_target_a];
    target.points += static_cast<u32>(static_cast<u64>(std::max<i16>(f->condition.power, 0)) *
                                      minutes / 720);
    i16 result = kStepRan;
    if (target.points >= kPointsToRewardA) {
        Give_Special_Reward_A(static_cast<i16>(target.accessory));
        redraw_unless_catching_up();
        Send_Letter_Family_Unless_Pending(10600);
        result = kStepRemoved;
    }
    // The reward may have removed the entry: the fish is found by its index taken before.
    if (Fish_Record* still = world().fish.get(fish); still && t.count > 0)
        still->special_target_a = random_slot(SpecialTable::kA);
    return result;
}

i16 Special_Fish_Step(u32 seconds, Process_Entry& entry, i16) {
    Fish_Record* f = entry_fish(entry);
    if (f == nullptr || f->special_target_b < 0) return kStepRan;
    Special_Object_Table& t = special_table(SpecialTable::kB);
    if (f->special_target_b >= t.count) return kStepRan;
    if (entry.value > static_cast<i64>(seconds)) return kStepNotDue;
    if (!catching_up()) f->visiting = 1;
    const double speed = world().aquarium.speed;
    if (speed == 0.0) {
        entry.value = waiting_period();
        return kStepRan;
    }
    const i64 gain = sim::trunc_i32(speed + 0.5);
    Special_Entry& target = t.entries[f->special_target_b];
    // Signed and wide: the seconds count down by the waiting period of each visit.
    i64 s = seconds;
    if (s <= kLongGapSeconds) {
        do {
            if (Ranged_Random(1, 10) == 1) target.points = static_cast<u32>(target.points + gain);
            s -= entry.value;
            entry.value = waiting_period();
        } while (entry.value < s);
    } else {
        target.points = static_cast<u32>(
            sim::trunc_i32(static_cast<double>(gain) * static_cast<double>(s) / kLongGapSeconds +
                           target.points));
        entry.value = waiting_period();
    }
    if (target.points >= kPointsToRewardB) {
        const i16 r = Give_Special_Reward_B(static_cast<i16>(target.accessory));
        redraw_unless_catching_up();
        if (r == kRewardWithLetters) Send_Letter_Family_Unless_Pending(10800);
        return kStepRemoved;
    }
    if (t.count > 0) f->special_target_b = random_slot(SpecialTable::kB);
    return kStepRan;
}
