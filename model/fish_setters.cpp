// Setters of fish and egg records.
#include "model/fish_setters.h"

#include "model/notices.h"

using toolbox::OsErr;

namespace model {

namespace {

// Below the lower bound gives the lower bound, else above the upper bound the upper one: the
// lower bound wins when the two cross (a death limit above the maximum health).
i16 hold(i16 value, i16 low, i16 high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// Marks the record before the caller writes its field and hands back the live record. The index is
// not checked here.
Fish_Record& changed_fish(i16 fish) {
    Fish_Record& record = world().fish[fish];
    record.changed = 1;
    return record;
}

Egg_Record& changed_egg(i16 egg) {
    Egg_Record& record = world().eggs[egg];
    record.changed = 1;
    return record;
}

// Gives nullptr for an index without a record, which the social setters test before storing. It
// leaves the changed mark alone.
Fish_Record* social_fish(i16 fish) {
    return world().fish.get(fish);
}

}  // namespace

// The block arrives by value, so the caller's copy stays as it was and the record receives only
// the finished values. The limits are settled before the values that depend on them: health_max
// 120 with health 110 and death_limit 10 is stored as 100 and 100.
OsErr Set_Fish_Condition(i16 fish, Fish_Condition c) {
    c.sick_level = hold(c.sick_level, 0, 100);
    if (c.death_limit < 0) c.death_limit = 0;
    if (c.health_max > 100) c.health_max = 100;
    c.health = hold(c.health, c.death_limit, c.health_max);
    c.sick_threshold = hold(c.sick_threshold, c.death_limit, c.health_max);
    // The capacity is fixed first because it bounds `eaten`: a capacity of -5 with 3 eaten ends as
    // 0 and 0.
    if (c.stomach_capacity < 0) c.stomach_capacity = 0;
    c.eaten = hold(c.eaten, 0, c.stomach_capacity);
    c.inertia = hold(c.inertia, 5, 100);
    c.vigour = hold(c.vigour, 1, 99);
    c.power = hold(c.power, 0, 99);
    c.courage = hold(c.courage, 0, 99);
    changed_fish(fish).condition = c;
    // One notice, posted after the store, carries all six codes, separated by bars.
    Post_Fish_Changed(fish, "210|211|212|213|214|215");
    return 0;
}

i16 Set_Fish_Stomach_Fill(i16 fish, i16 amount) {
    Fish_Record& f = changed_fish(fish);
    // The bound is the capacity already in the record: with 20 there, an amount of 25 stores and
    // returns 20, and -3 gives 0.
    f.condition.eaten = hold(amount, 0, f.condition.stomach_capacity);
    Post_Fish_Changed(fish, "211");
    return f.condition.eaten;
}

i16 Set_Fish_Sick_Level(i16 fish, i16 level) {
    Fish_Record& f = changed_fish(fish);
    f.condition.sick_level = hold(level, 0, 100);
    Post_Fish_Changed(fish, "215");
    return f.condition.sick_level;
}

void Set_Fish_Age(i16 fish, u32 minutes) {
    changed_fish(fish).age = minutes;
    Post_Fish_Changed(fish, "205");
}

OsErr Set_Fish_Death_Cause(i16 fish, u16 cause) {
    changed_fish(fish).death_cause = cause;
    Post_Fish_Changed(fish, "220");
    return 0;
}

// Stores the time alone. The cause has its own setter and its own notice.
OsErr Set_Fish_Death_Time(i16 fish, u32 clock_seconds) {
    changed_fish(fish).death_time = clock_seconds;
    Post_Fish_Changed(fish, "219");
    return 0;
}

// Replaces all four fields, the carried clutch included. A caller that wants to change only some
// of them starts from a copy of the stored block, as remove_egg does.
OsErr Set_Fish_Pregnancy(i16 fish, const FishPregnancy& pregnancy) {
    changed_fish(fish).pregnancy = pregnancy;
    Post_Fish_Changed(fish, "217");
    return 0;
}

// Changes the flag alone; the time and the carried clutch stay, unlike with Set_Fish_Pregnancy.
OsErr Set_Fish_Pregnant_Flag(i16 fish, u8 pregnant) {
    changed_fish(fish).pregnancy.pregnant = pregnant;
    Post_Fish_Changed(fish, "217");
    return 0;
}

OsErr Set_Fish_Pregnant_Date(i16 fish, u32 clock_seconds) {
    changed_fish(fish).pregnancy.pregnancy_time = clock_seconds;
    Post_Fish_Changed(fish, "218");
    return 0;
}

// Renumber_After_Egg uses this when a clutch keeps its identity and only its index moves.
void Set_Fish_Carried_Egg(i16 fish, i16 egg) {
    changed_fish(fish).pregnancy.carried_egg = egg;
}

void Set_Fish_Life_Stage(i16 fish, u16 stage) {
    changed_fish(fish).life_stage = static_cast<i16>(stage);
}

// For example 0x00500046 stores 70 percent vertical (0x46) and 80 percent horizontal (0x50).
void Set_Fish_Size_Percent(i16 fish, u32 percents) {
    Fish_Record& f = changed_fish(fish);
    f.size_v = static_cast<i16>(percents & 0xFFFF);
    f.size_h = static_cast<i16>(percents >> 16);
}

// For example speeds of 0x000A0003 store 3 as the lowest and 10 as the highest. The values are
// stored as passed, with no check of one against the other.
void Set_Fish_Motion(i16 fish, u32 speeds, double acceleration, double deceleration) {
    FishSpeedParams& speed = changed_fish(fish).speed;
    speed.lowest_speed = static_cast<u16>(speeds & 0xFFFF);
    speed.highest_speed = static_cast<u16>(speeds >> 16);
    speed.acceleration = acceleration;
    speed.deceleration = deceleration;
}

// 0x00070001 stores state 1 and mate 7. A high half of 0xFFFF becomes mate -1, which is how
// Clear_Fish_Mating passes no mate. Bits 8 to 15 are ignored.
void Set_Fish_Mating(i16 fish, u32 state_and_mate, u32 mating_time) {
    Fish_Record& f = changed_fish(fish);
    f.mating_state = static_cast<u8>(state_and_mate & 0xFF);
    f.mate = static_cast<i16>(state_and_mate >> 16);
    f.mating_time = mating_time;
}

void Set_Fish_Mating_State(i16 fish, u8 state) {
    changed_fish(fish).mating_state = state;
}

void Set_Fish_Mate(i16 fish, i16 mate) {
    changed_fish(fish).mate = mate;
}

void Set_Fish_Special_State(i16 fish, u32 state) {
    // Writes past changed_fish, so the record is not marked, yet the index must still be valid.
    world().fish[fish].special_state = state;
}

void Set_Fish_Group(i16 fish, i16 group) {
    if (Fish_Record* f = social_fish(fish)) f->social_group = group;
}

// The value lands in the field `paired`, which is separate from the mating state.
void Set_Fish_Pair_Flag(i16 fish, u8 fighting) {
    if (Fish_Record* f = social_fish(fish)) f->paired = fighting;
}

void Set_Fish_Leader_Flag(i16 fish, u8 leader) {
    if (Fish_Record* f = social_fish(fish)) f->leader = leader;
}

// The field behind this setter is `caught`.
void Set_Fish_Approach_Flag(i16 fish, u8 caught) {
    if (Fish_Record* f = social_fish(fish)) f->caught = caught;
}

void Set_Fish_Chase_Count(i16 fish, i16 count) {
    if (Fish_Record* f = social_fish(fish)) f->chase_count = count;
}

// The field behind this setter is `fight_ready`.
void Set_Fish_Follow_Flag(i16 fish, u8 fight_ready) {
    if (Fish_Record* f = social_fish(fish)) f->fight_ready = fight_ready;
}

u16 Set_Egg_Count(i16 egg, u16 count) {
    changed_egg(egg).count = static_cast<i16>(count);
    Post_Egg_Changed(egg, "401");
    return count;
}

void Set_Egg_Age(i16 egg, u32 minutes) {
    changed_egg(egg).age = minutes;
    Post_Egg_Changed(egg, "205");
}

// A laid time of 0 means the mother still carries the clutch, so a nonzero value here also turns
// it into a laid one.
void Set_Egg_Laid_Date(i16 egg, u32 clock_seconds) {
    changed_egg(egg).laid_time = clock_seconds;
    Post_Egg_Changed(egg, "400");
}

i16 Set_Egg_Record(i16 egg, const Egg_Record& record) {
    Egg_Record& stored = world().eggs[egg];
    stored = record;
    // Set after the copy, which would otherwise bring in whatever mark the passed record had.
    stored.changed = 1;
    return egg;
}

}  // namespace model
