// Mating, pregnancy and egg laying.
#include "simulation/breeding/mating.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/fish_setters.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/clutches.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/catching_up.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_health.h"
#include "simulation/fish_looks.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/parental_care.h"
#include "simulation/process_registry.h"
#include "simulation/sim_clock.h"
#include "simulation/sim_host.h"
#include "simulation/special/special_links.h"
#include "simulation/staged/breeding_rules.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/stage_table.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_targets.h"
#include "toolbox/clock.h"
#include "toolbox/random.h"
#include "toolbox/result_codes.h"

using toolbox::Elapsed_Sim_Minutes;
using toolbox::kCodeOutOfMemory;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;
using toolbox::Report_Simulation_Event;

namespace sim {

using model::BreedInfo;
using model::Clear_Fish_Mating;
using model::Find_Fish_Sprite_Handle;
using model::Fish_Condition;
using model::Fish_Record;
using model::FishPregnancy;
using model::Is_Fish_Sick;
using model::kMoverCoupled;
using model::kMoverFood;
using model::kMoverPaired;
using model::kNoIndex;
using model::LinkRef;
using model::Process_Entry;
using model::Remove_Egg;
using model::Remove_Process_At;
using model::Scene_Object;
using model::Set_Egg_Laid_Date;
using model::Set_Fish_Mating;
using model::Set_Fish_Mating_State;
using model::Set_Fish_Pregnancy;
using model::Set_Fish_Pregnant_Date;
using model::Set_Fish_Special_State;
using model::Species_Record;
using model::World;
using model::world;
using toolbox::Point16;

namespace {

constexpr u32 kDayMinutes = 1440;
constexpr u32 kYearMinutes = 525600;
// Conception and laying are both timed from mating_time, the moment of pairing. The earliest
// conception is at minute 240 and the earliest laying at minute 250, so at least ten minutes lie
// between them.
constexpr u32 kConceptionMinutes = 240;
constexpr u32 kLayingMinutes = 250;
constexpr i16 kEggLayer = 1;
constexpr u16 kSpecies2800 = 2800;
constexpr u16 kSpecies3200 = 3200;
constexpr u16 kSpecies3600 = 3600;
constexpr u16 kSpecies11000 = 11000;

// An unknown species index gives 0, which matches none of the species codes tested here, so the
// special cases simply do not apply.
u16 species_code(i16 species) {
    const Species_Record* s = world().species.get(species);
    return s ? s->id : 0;
}

// The pointer leads into the species table and is null for an unknown index, so callers test it
// before use.
const BreedInfo* breed_info(i16 species) {
    const Species_Record* s = world().species.get(species);
    return s ? &s->breed : nullptr;
}

u32 minutes_since(u32 start) {
    return Elapsed_Sim_Minutes(start, Sim_Clock());
}

bool heading_for_food(const Scene_Object& object) {
    return (object.mover & kMoverFood) != 0;
}

// The object of the pair that lies in front (the smaller depth; `second` when equal).
Scene_Object* front_object(Scene_Object* first, Scene_Object* second) {
    if (first == nullptr) return second;
    if (second == nullptr) return first;
    return first->depth < second->depth ? first : second;
}

// Null objects are skipped, so callers may pass a fish without a sprite. A fish heading for food
// gets the link and flag too, but keeps its need_move.
void join_link(Scene_Object* object, const LinkRef& link, i16 flag) {
    if (object == nullptr) return;
    object->link = link;
    object->mover = static_cast<i16>(object->mover | flag);
    if (!heading_for_food(*object)) object->need_move = 0;
}

// The alert's answer: -3 when the user stops; otherwise the pair forms again, and when that
// fails too the entry goes (-2).
i16 answer_failed_conception(i16 alert, i16 code, Process_Entry& entry, i16 entry_index, i16 male) {
    // Any answer but 0 stops the turn. After kStepRemoved the entry is gone, so callers must
    // return at once without touching it.
    if (Report_Error(alert, code, 0) != 0) return kStepFatal;
    if (Pair_Fish(entry, male) == 0) return kStepRan;
    Remove_Process_At(entry_index);
    return kStepRemoved;
}

// The waiting day is tested before Is_Ready_To_Mate because that call rolls, and a failed roll
// restarts the day. When the roll succeeds but no male is found, mating_time stays as it was and
// she may roll again on her next run.
i16 Seek_Mate(Process_Entry& entry) {
    const i16 female = entry.index;
    const Fish_Record& f = world().fish[female];
    if (minutes_since(f.mating_time) < kDayMinutes) return kStepRan;
    if (f.care_record) return kStepRan;
    if (!Is_Ready_To_Mate(female, f.species)) return kStepRan;
    const i16 male = Choose_Mate(female, f.species);
    if (male < 0) return kStepRan;
    if (species_code(f.species) == kSpecies3200) {
        const i16 set = world().fish[male].sprite_set;
        // For this species a male with one of these sprite sets is turned down on rolls 1 to 50 of
        // 100. She then stays unpaired without a new day of waiting.
        const bool refused_look =
            (set >= 17 && set <= 32) || set == 39 || set == 40 || set == 45 || set == 47;
        if (refused_look && Ranged_Random(1, 100) <= 50) return kStepRan;
    }
    const i16 r = Pair_Fish(entry, male);
    // A failed pairing has written neither fish's mating record, so after an answer of 0 she goes
    // on searching.
    if (r != 0) return Report_Error(kAlertPairingFailed, r, 0) != 0 ? kStepFatal : kStepRan;
    Report_Simulation_Event(female, kEventPaired, 0);
    Set_Fish_Special_State(female, 0);
    Set_Fish_Special_State(male, 0);
    return kStepRan;
}

// Sends the pair to a new meeting point, but only once both have arrived at the last one.
void Courting_Step(Process_Entry& entry) {
    World& w = world();
    const i16 female = entry.index;
    const i16 male = w.fish[female].mate;
    if (!entry.link || entry.link->arrivals < 2) return;
    // Vigour sets how often they move on: with vigour 100 the rolls 1 to 99 of 200 pass, a little
    // under half. At vigour 1 or less no roll passes.
    if (Ranged_Random(1, 200) >= w.fish[female].condition.vigour) return;
    Scene_Object* her = Find_Fish_Sprite_Handle(female);
    Scene_Object* him = Find_Fish_Sprite_Handle(male);
    Scene_Object* front = front_object(him, her);
    if (front == nullptr) return;
    entry.link->point = Choose_Swim_Target(*front, 0);
    // The count starts again with the new point, otherwise the arrivals at the old point would
    // count for this one.
    entry.link->arrivals = 0;
    for (Scene_Object* object : {her, him}) {
        if (object && !heading_for_food(*object)) object->need_move = 0;
    }
}

i16 Conceive_Step(Process_Entry& entry, i16 entry_index) {
    World& w = world();
    const i16 female = entry.index;
    // Kept in a local because the steps below may clear the mate in her record.
    const i16 male = w.fish[female].mate;
    // Half of the tries fail. The pair then parts, and Clear_Couple_State starts her rest interval
    // although nothing was conceived.
    if (Ranged_Random(1, 100) > 50) {
        Clear_Pair_Links(entry, male);
        Clear_Couple_State(entry, male);
        return kStepRan;
    }
    const BreedInfo* breed = breed_info(w.fish[female].species);
    if (breed && breed->babyType == kEggLayer) {
        // Mode 1 is needed here: Start_Pregnancy reads the mate from her record and Pregnancy_Step
        // counts from mating_time, which mode 2 would wipe.
        Unpair_Fish(entry, 1);
        const i16 r = Start_Pregnancy(entry, entry_index);
        if (r == 0) return kStepRan;
        return answer_failed_conception(kAlertPregnancyFailed, r, entry, entry_index, male);
    }
    // A live bearer needs neither mate nor mating time afterwards, so both are cleared, and the
    // father is passed on as `male`.
    Unpair_Fish(entry, 2);
    const i16 r = Create_Carried_Egg(entry, entry_index, male);
    if (r == 0) {
        Report_Simulation_Event(female, kEventConceived, male);
        return kStepRan;
    }
    return answer_failed_conception(kAlertEggNotMade, r, entry, entry_index, male);
}

// Up to minute 239 after pairing the fish only court. From minute 240 they conceive as soon as
// both are at the meeting point; until then courting goes on. Catching up skips both the courting
// and the wait for arrival.
i16 Paired_Fish_Step(Process_Entry& entry, i16 entry_index) {
    const Fish_Record& f = world().fish[entry.index];
    if (minutes_since(f.mating_time) >= kConceptionMinutes) {
        if ((entry.link && entry.link->arrivals == 2) || catching_up())
            return Conceive_Step(entry, entry_index);
        Courting_Step(entry);
        return kStepRan;
    }
    if (!catching_up()) Courting_Step(entry);
    return kStepRan;
}

void Reset_Pair_Actions(Process_Entry& entry, i16 male, i16 mode) {
    const i16 female = entry.index;
    for (i16 fish : {female, male}) {
        // The mate may be kNoIndex or no longer in the list, so each index is looked up before its
        // record is written.
        if (world().fish.get(fish) == nullptr) continue;
        if (mode == 1) {
            Set_Fish_Mating_State(fish, 0);
        } else {
            Clear_Fish_Mating(fish);
        }
    }
}

// Gives both fish a common way to the egg place and returns Choose_Egg_Place's result, 1 for a
// plant or accessory. The link must not be null; a missing sprite is allowed.
i16 Link_Pregnancy(Process_Entry& entry, i16 male, LinkRef& link) {
    const i16 female = entry.index;
    Scene_Object* her = Find_Fish_Sprite_Handle(female);
    Scene_Object* him = Find_Fish_Sprite_Handle(male);
    const Scene_Object* front = front_object(her, him);
    // The front fish's depth is offered for the eggs; -1 asks Choose_Egg_Place to choose one.
    i16 depth = front ? front->depth : -1;
    Point16 point;
    const i16 r = Choose_Egg_Place(world().fish[female].species, point, depth);
    link->arrivals = 0;
    link->point = point;
    join_link(her, link, kMoverCoupled);
    join_link(him, link, kMoverCoupled);
    return r;
}

// Counterpart of Link_Pregnancy. Unlike Clear_Pair_Links it removes the coupled flag and also
// gives each fish that is not after food a swim target of its own.
void Unlink_Pregnancy(Process_Entry& entry, i16 male) {
    entry.link.reset();
    for (i16 fish : {entry.index, male}) {
        Scene_Object* object = Find_Fish_Sprite_Handle(fish);
        if (object == nullptr) continue;
        object->link.reset();
        object->mover = static_cast<i16>(object->mover & ~kMoverCoupled);
        if (!heading_for_food(*object)) {
            object->need_move = 0;
            object->target = Choose_Swim_Target(*object, 0);
        }
    }
}

// Replaces the egg place by a point on the gravel, at the mother's depth. With tank bottom 400,
// gravel 40 and a bottom limit of 10, v is 350; h is rolled at least 20 inside the tank's sides.
void Move_Egg_Place_To_Floor(Process_Entry& entry) {
    World& w = world();
    const Scene_Object* her = Find_Fish_Sprite_Handle(entry.index);
    const i16 depth = her ? her->depth : 0;
    const Rect16& tank = w.aquarium.tank_rect;
    const Point16 point{
        static_cast<i16>(tank.bottom - w.display.gravel.height - Bottom_Limit_For_Depth(depth)),
        Ranged_Random(static_cast<i16>(tank.left + 20), static_cast<i16>(tank.right - 20))};
    if (entry.link) {
        // Both fish must reach the new place before Pregnancy_Step goes on, except while catching
        // up.
        entry.link->arrivals = 0;
        entry.link->point = point;
    }
    for (i16 fish : {entry.index, w.fish[entry.index].mate}) {
        if (Scene_Object* object = Find_Fish_Sprite_Handle(fish)) object->need_move = 0;
    }
}

}  // namespace

i16 Mating_Step(u32 minutes, Process_Entry& entry, i16 entry_index) {
    const Fish_Record* f = world().fish.get(entry.index);
    if (f == nullptr) return kStepRan;
    if (species_code(f->species) == kSpecies11000 && f->special_state != 0) return kStepRan;
    // A mother carrying a brood neither searches nor conceives: her brood's entry runs instead
    // (a loaded mother has both entries).
    if (f->pregnancy.pregnant && f->pregnancy.carried_egg != kNoIndex) return kStepRan;
    // State 0 means unpaired. She then searches only with at least 5 minutes to account for, or
    // while catching up; a paired female is handled on every run.
    if (f->mating_state == 0) {
        if (minutes < 5 && !catching_up()) return kStepNotDue;
        return Seek_Mate(entry);
    }
    return Paired_Fish_Step(entry, entry_index);
}

// Age, water and fitness come before the roll, so failing one of them does not restart the waiting
// day; only a lost roll does.
bool Is_Ready_To_Mate(i16 fish, i16 species) {
    if (!Fish_Old_Enough_To_Breed(fish) || !Is_Water_Acceptable(species) ||
        !Fish_Fit_To_Breed(fish))
        return false;
    i16 chance = world().light.lamp_on ? 7 : 15;
    if (species_code(species) == kSpecies3200 && world().fish[fish].sprite_set == 35)
        chance = static_cast<i16>((chance + 1) / 2);
    if (Ranged_Random(1, 100) <= chance) return true;
    const Fish_Record& f = world().fish[fish];
    // Mate and state are written back unchanged, the mate in the upper 16 bits and the state in
    // the lower, so only the time is new. Seek_Mate then waits 1440 minutes from here.
    Set_Fish_Mating(fish, static_cast<u32>(static_cast<u16>(f.mate)) << 16 | f.mating_state,
                    Sim_Clock());
    return false;
}

bool Fish_Old_Enough_To_Breed(i16 fish) {
    const Fish_Record& f = world().fish[fish];
    const BreedInfo* breed = breed_info(f.species);
    if (breed == nullptr || f.mating_state != 0 || f.pregnancy.pregnant) return false;
    // Age is in minutes and counted in whole days: with breedAge 30, 43199 minutes give 29 days
    // and are refused, 43200 pass. A negative breedAge is raised to 0, because as an unsigned
    // number it would be out of reach.
    if (f.age / kDayMinutes < static_cast<u32>(std::max<i16>(breed->breedAge, 0))) return false;
    // Time 0 means she has no earlier pregnancy or failed try to rest from.
    if (f.pregnancy.pregnancy_time == 0) return true;
    // A species without litters per year never breeds again (it was refused a rest interval).
    if (breed->birthrate <= 0) return false;
    // A birthrate of 4 gives 131400 minutes, a little over 91 days. The test above also keeps this
    // from dividing by zero.
    u32 rest = kYearMinutes / static_cast<u32>(breed->birthrate);
    if (species_code(f.species) == kStagedSpecies) Staged_Breeding_Interval(rest);
    if (species_code(f.species) == kSpecies3600) Breeding_Temperature_Factor(rest);
    // The species adjustments may bring the interval down to 0, which means no breeding rather
    // than no rest.
    if (rest == 0) return false;
    return minutes_since(f.pregnancy.pregnancy_time) > rest;
}

// The test for males: unlike Fish_Old_Enough_To_Breed it ignores pregnancy_time, so the rest date
// that Clear_Couple_State writes for both fish holds back only the female.
bool Fish_Adult_For_Breeding(i16 fish) {
    const Fish_Record& f = world().fish[fish];
    const BreedInfo* breed = breed_info(f.species);
    return breed && f.mating_state == 0 &&
           f.age / kDayMinutes >= static_cast<u32>(std::max<i16>(breed->breedAge, 0));
}

bool Fish_Fit_To_Breed(i16 fish) {
    const Fish_Condition& c = world().fish[fish].condition;
    // Compared as a fraction, so nothing is rounded off: with health_max 50 the limit is 37.5, and
    // 37 fails while 38 passes.
    return static_cast<double>(c.health) >= 0.75 * c.health_max && !Is_Fish_Sick(fish);
}

// Males are not rolled for readiness; only the female's roll decides when a pair forms.
i16 Choose_Mate(i16 female, i16 species) {
    const World& w = world();
    i16 best = kNoIndex;
    i16 best_power = 0;
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const Fish_Record& m = w.fish[i];
        if (i == female || m.species != species || m.care_record || m.sex != 'M') continue;
        if (m.death_time != 0) continue;
        if (species_code(species) == kSpecies11000 && m.special_state != 0) continue;
        // A male with young to look after or a clutch in his mouth is not free.
        if (m.young_count >= 1 || m.mouth_clutch != kNoIndex) continue;
        if (!Fish_Adult_For_Breeding(i) || !Fish_Fit_To_Breed(i)) continue;
        // The strict comparison keeps the first of equals: powers 40, 70, 70 give the second fish.
        if (m.condition.power > best_power) {
            best = i;
            best_power = m.condition.power;
        }
    }
    return best;
}

// Links come first and records last, so a failure leaves both mating records untouched.
i16 Pair_Fish(Process_Entry& entry, i16 male) {
    const i16 female = entry.index;
    LinkRef link = New_Pair_Link({});
    if (!link) return kCodeOutOfMemory;
    if (const i16 r = Link_Pair(female, male, link); r != 0) return r;
    const u32 now = Sim_Clock();
    // Packed as mate in the upper half and state 1 in the lower: male 7 gives 0x00070001. Both
    // fish get the same time, from which conception and laying are counted.
    Set_Fish_Mating(female, static_cast<u32>(static_cast<u16>(male)) << 16 | 1, now);
    Set_Fish_Mating(male, static_cast<u32>(static_cast<u16>(female)) << 16 | 1, now);
    entry.link = link;
    return 0;
}

i16 Link_Pair(i16 female, i16 male, LinkRef& link) {
    Scene_Object* her = Find_Fish_Sprite_Handle(female);
    Scene_Object* him = Find_Fish_Sprite_Handle(male);
    // A fish without a sprite cannot swim to a meeting point, so it is reported with the same code
    // as a missing link.
    if (her == nullptr || him == nullptr) return kCodeOutOfMemory;
    if (!link) link = New_Pair_Link({});
    if (!link) return kCodeOutOfMemory;
    // Count and point are set before the fish join, so neither starts out with an old target.
    link->arrivals = 0;
    link->point = Choose_Swim_Target(*front_object(her, him), 0);
    join_link(her, link, kMoverPaired);
    join_link(him, link, kMoverPaired);
    return 0;
}

void Unpair_Fish(Process_Entry& entry, i16 mode) {
    // Read before the reset, since every mode but 1 clears the mate.
    const i16 male = world().fish[entry.index].mate;
    Clear_Pair_Links(entry, male);
    Reset_Pair_Actions(entry, male, mode);
}

// The entry and both fish each hold the link, so all three let go of it. The mating records stay;
// Reset_Pair_Actions or Clear_Couple_State deals with those.
void Clear_Pair_Links(Process_Entry& entry, i16 male) {
    entry.link.reset();
    for (i16 fish : {entry.index, male}) {
        Scene_Object* object = Find_Fish_Sprite_Handle(fish);
        if (object == nullptr) continue;
        object->link.reset();
        object->mover = static_cast<i16>(object->mover & ~kMoverPaired);
        if (!heading_for_food(*object)) object->need_move = 0;
    }
}

// `male` has to be passed in because the first pass of the loop already clears the mate in the
// female's record.
void Clear_Couple_State(Process_Entry& entry, i16 male) {
    const u32 now = Sim_Clock();
    for (i16 fish : {entry.index, male}) {
        if (world().fish.get(fish) == nullptr) continue;
        Set_Fish_Pregnancy(fish, FishPregnancy{0, now, kNoIndex, 0});
        Clear_Fish_Mating(fish);
    }
}

// Turns the mating entry into a pregnancy entry. It relies on Unpair_Fish having run with mode 1,
// so that her mate is still recorded. On failure the entry keeps its sub-kind.
i16 Start_Pregnancy(Process_Entry& entry, i16) {
    LinkRef link = New_Pair_Link({});
    if (!link) return kCodeOutOfMemory;
    const i16 r = Link_Pregnancy(entry, world().fish[entry.index].mate, link);
    entry.sub_kind = kFishPregnancy;
    // Assigned, not merged, so a kEggsLaid bit left from an earlier clutch is gone.
    entry.value = r == 1 ? kEggPlaceOnSpawningPlace : 0;
    entry.link = link;
    return 0;
}

// Leaves the entry's sub-kind alone; callers set it back to kFishMating themselves.
void End_Pregnancy(Process_Entry& entry) {
    const Fish_Record* f = world().fish.get(entry.index);
    const i16 male = f ? f->mate : kNoIndex;
    Unlink_Pregnancy(entry, male);
    Clear_Couple_State(entry, male);
}

// Runs in two phases told apart by kEggsLaid: first the pair reaches the egg place and lays, then
// a later run ends the pregnancy and makes the entry a mating search again.
i16 Pregnancy_Step(u32 minutes, Process_Entry& entry, i16 entry_index) {
    const Fish_Record* f = world().fish.get(entry.index);
    if (f == nullptr) return kStepRan;
    if ((!entry.link || entry.link->arrivals < 2) && !catching_up()) return kStepRan;
    const u32 since_pairing = Elapsed_Sim_Minutes(f->mating_time, entry.last_run);
    // The time from pairing to the last run plus the minutes of this run: paired at 1000, last run
    // at 1240 and 10 minutes now make 250, so laying is due; with 9 it is not.
    if (minutes + since_pairing < kLayingMinutes) return kStepNotDue;
    if (entry.value & kEggsLaid) {
        if (!catching_up() && minutes == 0) return kStepNotDue;
        End_Pregnancy(entry);
        entry.sub_kind = kFishMating;
        return kStepRan;
    }
    if (entry.value & kEggPlaceOnSpawningPlace) {
        const Scene_Object* her = Find_Fish_Sprite_Handle(entry.index);
        // The plant or accessory was chosen earlier, so her position is checked again when the
        // eggs are due. If it no longer fits, the place moves to the floor and the bit is cleared,
        // so this happens once and a later run lays there.
        if (her == nullptr || !Is_At_Spawning_Place(her->point)) {
            Move_Egg_Place_To_Floor(entry);
            entry.value = static_cast<i16>(entry.value & ~kEggPlaceOnSpawningPlace);
            return kStepRan;
        }
    }
    return Lay_Eggs(entry, entry_index);
}

namespace {

// Tries a plant, then an accessory, then the floor; only the floor gives 0. A depth that is
// already 0 or more is kept.
i16 Egg_Place_On_Plant(Point16& point, i16& depth) {
    BreedingServices& s = breeding_services();
    World& w = world();
    Rect16 rect;
    i16 found = s.find_spawning_plant(rect);
    if (found < 0) found = s.find_spawning_accessory(rect);
    i16 result = 0;
    if (found >= 0) {
        point.v = static_cast<i16>((rect.top + rect.bottom) / 2);
        // One step in front of or behind the object: at depth 120 the eggs get 119 or 121.
        if (depth < 0)
            depth = static_cast<i16>(w.scene[found].depth + (Ranged_Random(1, 2) == 2 ? 1 : -1));
        result = 1;
    } else {
        const Rect16& tank = w.aquarium.tank_rect;
        rect = {static_cast<i16>(tank.top + 15), static_cast<i16>(tank.left + 15),
                static_cast<i16>(tank.bottom - w.display.gravel.height),
                static_cast<i16>(tank.right - 15)};
        // The depth must be settled first, because the floor's height in the picture depends on
        // it.
        if (depth < 0) depth = Ranged_Random(1, 300);
        point.v = static_cast<i16>(rect.bottom - Bottom_Limit_For_Depth(depth));
    }
    point.h = Ranged_Random(static_cast<i16>(rect.left + 5), static_cast<i16>(rect.right - 5));
    return result;
}

// A place near the top of the tank, to the right of the filter. The depth is rolled anew whatever
// the caller passed.
void Egg_Place_Random(Point16& point, i16& depth, i16 species) {
    World& w = world();
    const Rect16& tank = w.aquarium.tank_rect;
    const Rect16 filter = Filter_Picture_Rect();
    // The filter's width is added to its position: width 30, tank left 10 and position 5 make the
    // range start at 45.
    const i16 left = static_cast<i16>(filter.right - filter.left + tank.left + w.filter.position.h);
    const i16 right = static_cast<i16>(tank.right - 15);
    const Species_Record* s = w.species.get(species);
    // Half the clutch picture's height below the tank's top, and 15 more in the next line: top 20
    // and height 30 give v 50.
    const i16 top = static_cast<i16>(tank.top + (s ? s->floor_clutch.height : 15) / 2);
    point = {static_cast<i16>(top + 15), Ranged_Random(left, right)};
    depth = Ranged_Random(1, 400);
}

}  // namespace

i16 Choose_Egg_Place(i16 species, Point16& point, i16& depth) {
    const BreedInfo* breed = breed_info(species);
    // Only eggType 2 looks for a plant; other types and unknown species get the random place.
    if (breed && breed->eggType == 2) return Egg_Place_On_Plant(point, depth);
    Egg_Place_Random(point, depth, species);
    return 0;
}

i16 Lay_Eggs(Process_Entry& entry, i16 entry_index) {
    World& w = world();
    const i16 female = entry.index;
    // Taken now because End_Pregnancy below clears her mate, and the later steps still need the
    // father.
    const i16 male = w.fish[female].mate;
    const Point16 point = entry.link ? entry.link->point : Point16{};
    i16 egg = kNoIndex;
    i16 r = Create_Egg_From_Parents(female, male, point, egg);
    // Tells the two failures apart: false means there is no egg to remove, true means the clutch
    // exists but did not start.
    bool made = r == 0;
    if (made) r = Start_Egg_Clutch(egg, point);
    if (r != 0) {
        const i16 alert = made ? kAlertClutchNotStarted : kAlertEggNotMade;
        // A clutch made but not started is not kept: the next try makes a new one.
        if (made) Remove_Egg(egg);
        // kEggsLaid is not yet set here, so an answer of 0 lets a later run try the laying again.
        return Report_Error(alert, r, 0) != 0 ? kStepFatal : kStepNotDue;
    }
    const u32 now = Sim_Clock();
    Report_Simulation_Event(female, kEventEggsLaid, w.eggs[egg].count);
    // Set only once the clutch exists and has started; from now on Pregnancy_Step ends the
    // pregnancy instead of laying again.
    entry.value = static_cast<i16>(entry.value | kEggsLaid);
    Set_Fish_Pregnant_Date(female, now);
    Set_Egg_Laid_Date(egg, now);
    breeding_services().register_egg(egg);
    if (groups::is_caring_species(species_code(w.fish[female].species))) {
        // Both parents guard the clutch; the pair is over and she searches again.
        Start_Clutch_Care(male, female, egg);
        End_Pregnancy(entry);
        entry.sub_kind = kFishMating;
    }
    if (species_code(w.fish[female].species) == kSpecies2800 && w.fish.get(male)) {
        Fish_Record& him = w.fish[male];
        Fish_Record& her = w.fish[female];
        // Laying costs him a tenth and her a fifth of their health, in whole numbers: from 95 he
        // drops to 86 and she to 76.
        him.condition.health = static_cast<i16>(him.condition.health - him.condition.health / 10);
        her.condition.health = static_cast<i16>(her.condition.health - her.condition.health / 5);
        for (i16 fish : {male, female}) {
            const Fish_Condition& c = w.fish[fish].condition;
            // The loss can push either fish below its threshold; one that is already sick gets no
            // second sickness.
            if (c.health < c.sick_threshold && !Is_Fish_Sick(fish))
                Make_Fish_Sick(fish, Pick_Sickness(fish));
        }
        her.changed = him.changed = 1;
    }
    if (species_code(w.fish[female].species) == kStagedSpecies) Write_EgI3(egg, male);
    Special_Clutch_Laid(female, male);
    (void)entry_index;
    return kStepRan;
}

// Nothing is changed until the egg exists, so on failure the entry is still a mating entry and can
// be paired again.
i16 Create_Carried_Egg(Process_Entry& entry, i16, i16 male) {
    const i16 female = entry.index;
    const Scene_Object* her = Find_Fish_Sprite_Handle(female);
    const Point16 point = her ? her->point : Point16{};
    i16 egg = kNoIndex;
    if (const i16 r = Create_Egg_From_Parents(female, male, point, egg); r != 0) return r;
    // Pregnant together with a carried egg is what makes Mating_Step skip her, even if she has a
    // second, searching entry.
    Set_Fish_Pregnancy(female, FishPregnancy{1, Sim_Clock(), egg, 0});
    entry.sub_kind = kFishCarriedBrood;
    return 0;
}

}  // namespace sim
