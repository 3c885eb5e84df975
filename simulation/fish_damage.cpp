// Damage, improvement, the onset and cure of an illness, and death of a fish.
#include "simulation/fish_damage.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/lookups.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/catching_up.h"
#include "simulation/feeding.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_traits.h"
#include "simulation/groups/group_membership.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/sim_host.h"
#include "simulation/special/special_picks.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/swim_zones.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;
using toolbox::Report_Simulation_Event;

namespace sim {

using model::Add_Process;
using model::Clear_Process_Entry;
using model::Egg_Record;
using model::Find_Fish_Sprite_Handle;
using model::Find_Sickness_Index;
using model::Fish_Condition;
using model::Fish_Record;
using model::Get_Fish_Link_State;
using model::Get_Fish_Scale;
using model::Get_Fish_Species_Id;
using model::Get_Fish_Susceptibilities;
using model::kLinkCoupled;
using model::kLinkPaired;
using model::kLinkPregnant;
using model::kMoverDead;
using model::kMoverFood;
using model::kNoIndex;
using model::kProcessFish;
using model::kSicknessSlots;
using model::Process_Entry;
using model::Remove_Egg;
using model::Remove_Process_At;
using model::Scene_Object;
using model::Set_Fish_Condition;
using model::Set_Fish_Death_Cause;
using model::Set_Fish_Death_Time;
using model::Sickness_Slot;
using model::Species_Record;
using model::Susceptibilities;
using model::Undo_Fish_Links;
using model::World;
using model::world;
using toolbox::Point16;

namespace {

// Changes to health, illness and death are made on a copy of the fish's condition, which is then
// stored through Set_Fish_Condition. Damage_Fish scales an amount for Damage_Fish_Raw, which
// stores the lower health and may start an illness, or goes to Kill_Fish once the death limit is
// reached. An illness is a pair, the sickness fields in the condition and a process entry;
// Make_Fish_Sick sets up both and Cure_Illness clears them. Kill_Fish also removes process
// entries, so an entry or list position held before a damage call may be stale after it.
Fish_Record& fish_at(i16 fish) {
    return world().fish[fish];
}

bool valid_sickness_slot(i16 slot) {
    return slot >= 0 && slot < kSicknessSlots;
}

// The strength of a sickness slot as a fraction; 0 for no slot.
double sickness_strength(i16 slot) {
    return valid_sickness_slot(slot) ? world().sicknesses[slot].percent / 100.0 : 0.0;
}

}  // namespace

i16 Damage_Fish(i16 fish, double amount, u16 cause) {
    // The negated test refuses a NaN amount too. Twenty units of amount make one point, so 60
    // becomes 3 points.
    if (!(amount > 0.0)) return -1;
    return Damage_Fish_Raw(fish, amount / 20.0, cause);
}

void Apply_Damage(double points, Fish_Condition& condition) {
    // Power softens the hit: the factor falls from 1.2 at power 0 to 0.2 at power 99. At power 33,
    // 3 points give 0.867 x 3 = 2.6, a loss of 3.
    const i64 loss = sim::round_i32((1.2 - condition.power / 99.0) * points);
    // Clamped in 64 bits before the cast, since plain narrowing could wrap a huge loss into high
    // health.
    condition.health = static_cast<i16>(std::clamp<i64>(condition.health - loss, -32768, 32767));
}

i16 Damage_Fish_Raw(i16 fish, double points, u16 cause) {
    Fish_Condition condition = fish_at(fish).condition;
    const i16 before = condition.health;
    Apply_Damage(points, condition);
    // Tested before the unchanged case, so a fish already at its limit dies even from a hit that
    // rounds to 0. The lowered copy is dropped, as Kill_Fish stores its own zeroed condition.
    if (condition.death_limit >= condition.health) {
        Kill_Fish(fish, cause);
        return -2;
    }
    // Hits that round away do not add up: 0.5 points at power 33 come to 0.43, a loss of 0.
    if (condition.health == before) return -1;
    Set_Fish_Condition(fish, condition);
    const Fish_Condition& stored = fish_at(fish).condition;
    // Only a fish without an illness is drawn for one. The onset's result replaces the 0, so a -1
    // from here can follow damage that was stored.
    if (stored.health < stored.sick_threshold && stored.sickness < 0 && Ranged_Random(1, 5) == 1) {
        return Make_Fish_Sick(fish, Pick_Sickness(fish));
    }
    return 0;
}

i16 Improve_Fish_Health(i16 fish, double amount) {
    if (!(amount > 0.0)) return -1;
    const Fish_Record& f = fish_at(fish);
    double gain = amount / 20.0;
    if (f.condition.sickness >= 0) gain /= 2.0;
    // A young staged fish outside its father's mouth gets nothing.
    if (Is_Fish_Species_3400(fish) && f.growth_stage <= 3 && f.carrier_fish == kNoIndex) return 0;
    return Raise_Fish_Health(fish, gain);
}

i16 Raise_Fish_Health(i16 fish, double g) {
    const Fish_Record& f = fish_at(fish);
    Fish_Condition condition = f.condition;
    // A mouth-brooding fish gets a fixed factor of 1.5; for others it runs from 1 at power 0 to 2
    // at power 99. A gain of 1.2 at power 33 becomes 1.6 and raises health by 2.
    const double gain = sim::is_mouth_brooding(f) ? g * 1.5 : g * (1.0 + condition.power / 99.0);
    if (condition.health >= condition.health_max) return 0;
    // Tested before rounding: 0.9 would round up to a full point but gives nothing.
    if (gain < 1.0) return -1;
    const i64 raised = std::min<i64>(condition.health_max, condition.health + sim::round_i32(gain));
    if (raised == condition.health) return -1;
    condition.health = static_cast<i16>(raised);
    Set_Fish_Condition(fish, condition);
    return 0;
}

i16 Make_Fish_Sick(i16 fish, i16 sickness) {
    // A sickness that is not loaded (or a species without any) has no slot: no illness begins.
    if (!valid_sickness_slot(sickness)) return -1;
    const Sickness_Slot& slot = world().sicknesses[sickness];
    const double p = slot.percent / 100.0;
    Fish_Condition condition = fish_at(fish).condition;
    condition.sick_level = slot.percent;
    condition.sickness = sickness;
    condition.sick_since = world().aquarium.clock;
    // Power and vigour each lose the sickness's share of their present value: at 25 percent, 60
    // drops to 45.
    condition.power = static_cast<i16>(condition.power - sim::round_i32(condition.power * p));
    condition.vigour = static_cast<i16>(condition.vigour - sim::round_i32(condition.vigour * p));
    Set_Fish_Condition(fish, condition);
    const i16 r = Add_Illness_Process(fish);
    if (r != 0) return Report_Error(2022, r, 0) != 0 ? -3 : -1;
    Report_Simulation_Event(fish, kEventFellIll, sickness);
    return 0;
}

i16 Add_Illness_Process(i16 fish) {
    Process_Entry entry;
    Clear_Process_Entry(entry);
    entry.kind = kProcessFish;
    entry.sub_kind = kFishIllness;
    entry.index = fish;
    // The same clock that Make_Fish_Sick stores as sick_since, so entry and condition agree on the
    // onset.
    entry.last_run = world().aquarium.clock;
    i16 out = 0;
    return Add_Process(entry, out);
}

i16 Pick_Sickness(i16 fish) {
    Susceptibilities list;
    Get_Fish_Susceptibilities(fish, list);
    // The count is capped at the array's size, so the draws below cannot index past the list.
    const i16 n = static_cast<i16>(std::min<u16>(list.count, list.sickness_ids.size()));
    const u16 species_id = Get_Fish_Species_Id(fish);
    i16 entry = 0;
    if (species_id >= 10000 && species_id != 11000 && Has_Adult_Species_11000()) {
        // The draw has two values more than the list, and both lead to slot 7, which is returned
        // without an id lookup. With n = 4 it runs from 0 to 5, so 4 and 5 give a chance of 2 in
        // 6; with n = 0 the result is always 7.
        entry = Ranged_Random(0, static_cast<i16>(n + 1));
        if (entry >= n) return 7;
    } else {
        // Without this an empty list would ask for a draw from 0 to -1.
        if (n == 0) return kNoIndex;
        entry = Ranged_Random(0, static_cast<i16>(n - 1));
    }
    i16 slot = kNoIndex;
    Find_Sickness_Index(slot, list.sickness_ids[entry]);
    return slot;
}

void Cure_Illness(i16 fish, i16 entry_index) {
    Fish_Condition condition = fish_at(fish).condition;
    // Kept before the field is cleared, because both the strength and the cure event need it.
    const i16 sickness = condition.sickness;
    const double q = sickness_strength(sickness);
    // The share is taken from the reduced vigour, so it does not restore all of it: 60 cut to 45
    // at 25 percent comes back as 56. Power is left alone here; the ageing step works it out anew
    // from age and inherited base.
    condition.vigour = static_cast<i16>(condition.vigour + sim::round_i32(condition.vigour * q));
    condition.sickness = kNoIndex;
    condition.sick_level = 0;
    condition.sick_since = 0;
    if (entry_index >= 0) Remove_Process_At(entry_index);
    Set_Fish_Condition(fish, condition);
    Report_Simulation_Event(fish, kEventCured, sickness);
}

void Kill_Fish(i16 fish, u16 cause) {
    World& w = world();
    Fish_Record& f = fish_at(fish);
    if (f.death_time != 0) return;

    const i16 link = Get_Fish_Link_State(fish);
    if (link == kLinkCoupled || link == kLinkPaired || link == kLinkPregnant) {
        Undo_Fish_Links(fish, link);
    }
    // Copied after the links are undone, so that a change made there is not overwritten by an
    // older copy.
    Fish_Condition condition = f.condition;
    condition.health = 0;
    condition.inertia = 0;
    condition.vigour = 0;
    condition.power = 0;
    condition.courage = 0;
    Set_Fish_Condition(fish, condition);
    Set_Fish_Death_Cause(fish, cause);

    const bool staged = Is_Fish_Species_3400(fish);
    if (staged) {
        if (f.carrier_fish != kNoIndex) Young_Leaves_Mouth(fish);
        if (f.young_count > 0) Release_Young_On_Death(fish);
    }
    f.hunting = 0;

    // Every dying fish gets its death time and its event, with or without a scene object; a
    // death time of 0 would mean alive, so the clock's 0 (nothing simulated yet) counts as 1.
    u32 time = catching_up() ? w.run.Catch_Up_Clock : w.aquarium.clock;
    if (time == 0) time = 1;
    if (Scene_Object* object = Find_Fish_Sprite_Handle(fish)) {
        // A dead fish no longer heads for its food piece.
        if (object->mover & kMoverFood) Leave_Food_Piece(*object);
        // While catching up the fish is put straight into its final pose on the floor; otherwise
        // it starts the float from the first frame.
        if (catching_up()) {
            Init_Fish_Movement(*object);
        } else {
            Start_Dead_Float(*object);
        }
    }
    Report_Simulation_Event(fish, kEventFishDied, static_cast<i16>(cause));
    Set_Fish_Death_Time(fish, time);

    if (const Species_Record* species = w.species.get(f.species); species && species->zone_flag) {
        Adjust_Species_Zone(f.species, -1);
    }
    Dying_Fish_Leaves_Groups(fish);

    i16 i = 0;
    while (i < w.processes.count()) {
        const Process_Entry& entry = w.processes[i];
        // The metabolism entry stays because Metabolism_Step goes on for a dead fish, with the
        // species' dead water factors. After a removal i stands still, since another entry may
        // have taken that position.
        if (entry.kind == kProcessFish && entry.index == fish &&
            entry.sub_kind != kFishMetabolism) {
            Remove_Process_At(i);
        } else {
            ++i;
        }
    }
    Set_Fish_Colour_Variant(fish, kNoIndex);

    if (staged && f.mouth_clutch != kNoIndex) {
        const i16 clutch = f.mouth_clutch;
        // The clutch goes only if its egg record still names this fish as carrier. The event comes
        // before Remove_Egg, while the index still refers to this clutch.
        if (const Egg_Record* egg = w.eggs.get(clutch); egg && egg->egg_carrier == fish) {
            Report_Simulation_Event(clutch, kEventClutchLost, 25);
            Remove_Egg(clutch);
        }
    }
}

void Init_Fish_Movement(Scene_Object& object) {
    const i16 fish = object.index;
    const World& w = world();
    object.active = 0;
    object.move_state = 3;
    const i16 frames =
        Is_Fish_Species_3400(fish) ? 4 : Get_Fish_Move_Count(fish, object.orientation);
    // The last frame's number, 3 for a staged fish. The floor of 0 keeps a frame count of 0 from
    // becoming 65535 in the unsigned step.
    object.step = static_cast<u16>(std::max<i16>(0, static_cast<i16>(frames - 1)));
    object.need_move = 1;
    object.target = Point16{0, 0};
    // This overwrites the whole mover word, including kMoverFood, which is why Kill_Fish deals
    // with the food piece before coming here.
    object.mover = kMoverDead;
    // A staged fish lies on its stage's last float frame.
    const bool staged = Is_Fish_Species_3400(fish);
    if (staged) {
        object.picture = Staged_Float_Frame(object);
    } else {
        Get_Fish_Move_Frame(object.sprite, fish, object.orientation, static_cast<i16>(object.step));
    }
    const Rect16& tank = w.aquarium.tank_rect;
    const Rect16 frame = staged ? Staged_Sprite_Rect(object, object.picture) : object.sprite.frame;
    const i16 half_width = static_cast<i16>((frame.right - frame.left) / 2);
    object.point.v = static_cast<i16>(tank.bottom - w.display.gravel.height -
                                      Bottom_Limit_For_Depth(object.depth));
    // The frame's half width is needed first to keep the fish off the sides: a frame 60 wide in a
    // tank with right edge 640 is placed between 45 and 595.
    object.point.h = Ranged_Random(static_cast<i16>(15 + half_width),
                                   static_cast<i16>(tank.right - 15 - half_width));
    // Worked out last, since it depends on the point and picture set above.
    object.rect = staged ? Staged_Sprite_Rect(object, object.picture)
                         : Scale_Sprite_Rect(object.point, object.sprite, Get_Fish_Scale(fish));
}

void Start_Dead_Float(Scene_Object& object) {
    const i16 fish = object.index;
    // The point is not touched, so the float begins where the fish died, running from step 0 to
    // step_limit.
    object.active = 1;
    object.move_state = 0;
    object.step = 0;
    const i16 frames =
        Is_Fish_Species_3400(fish) ? 4 : Get_Fish_Move_Count(fish, object.orientation);
    object.step_limit = std::max<i16>(0, static_cast<i16>(frames - 1));
    object.speed = 0;
    object.turn_dir = 1;
    object.need_move = 1;
    object.mover = kMoverDead;
    if (Is_Fish_Species_3400(fish)) {
        object.picture = Staged_Float_Frame(object);
    } else {
        Get_Fish_Move_Frame(object.sprite, fish, object.orientation, 0);
    }
}

}  // namespace sim
