// Read-only access to fish and egg records and the values of their species.
#include "model/fish_access.h"

#include <algorithm>
#include <cmath>

#include "model/scene_list.h"
#include "model/world_services.h"

using toolbox::OsErr;

namespace model {

namespace {

// The one species id whose swimming speed is asked from the growth-stage service first; see
// Get_Fish_Speed_Info.
constexpr u16 kStagedSpecies = 3400;

// Returns a reference into the world's table, not a copy, and passes the index on as it comes.
// Callers must give the index of an existing fish; kNoIndex is not filtered out here.
const Fish_Record& fish_at(i16 fish) {
    return world().fish[fish];
}
const Egg_Record& egg_at(i16 egg) {
    return world().eggs[egg];
}
// A fish's `species` is an index into the world's species table, not the species' own id.
// Get_Fish_Species returns that index and Get_Fish_Species_Id the id, so the two must not be
// exchanged.
const Species_Record& species_of(i16 fish) {
    return world().species[fish_at(fish).species];
}
// Stage 2 alone counts as young; every other stage gets the adult values in the swim getters
// below.
bool is_young(const Fish_Record& fish) {
    return fish.life_stage == 2;
}

}  // namespace

// Copies the whole record, so the caller holds a snapshot that does not follow later changes in
// the world.
void Get_Fish_Record(i16 fish, Fish_Record& out) {
    out = fish_at(fish);
}
u16 Get_Fish_Id(i16 fish) {
    return fish_at(fish).id;
}
i16 Get_Fish_Species(i16 fish) {
    return fish_at(fish).species;
}
i16 Get_Fish_Stage(i16 fish) {
    return fish_at(fish).life_stage;
}

u32 Get_Fish_Scale(i16 fish) {
    const Fish_Record& f = fish_at(fish);
    // Packs the vertical size into the low 16 bits and the horizontal one into the high 16. The
    // casts to u16 keep a negative size from spilling its sign bits into the other half. With
    // size_v 100 and size_h 50 the result is 0x00320064.
    return static_cast<u16>(f.size_v) | static_cast<u32>(static_cast<u16>(f.size_h)) << 16;
}

u8 Get_Fish_Sex(i16 fish) {
    return fish_at(fish).sex;
}
u32 Get_Fish_Birth_Time(i16 fish) {
    return fish_at(fish).birth_time;
}
u32 Get_Fish_Death_Time(i16 fish) {
    return fish_at(fish).death_time;
}
u16 Get_Fish_Death_Cause(i16 fish) {
    return fish_at(fish).death_cause;
}
u32 Get_Fish_Age(i16 fish) {
    return fish_at(fish).age;
}
void Get_Fish_Condition(i16 fish, Fish_Condition& out) {
    out = fish_at(fish).condition;
}
i16 Get_Fish_Stomach_Capacity(i16 fish) {
    return fish_at(fish).condition.stomach_capacity;
}
i16 Get_Fish_Eaten(i16 fish) {
    return fish_at(fish).condition.eaten;
}
i16 Get_Fish_Sickness(i16 fish) {
    return fish_at(fish).condition.sickness;
}
void Get_Fish_Inherit_Block(i16 fish, InheritBlock& out) {
    out = fish_at(fish).inherited;
}
void Get_Fish_Pregnancy(i16 fish, FishPregnancy& out) {
    out = fish_at(fish).pregnancy;
}
i16 Get_Fish_Carried_Egg(i16 fish) {
    return fish_at(fish).pregnancy.carried_egg;
}

OsErr Get_Fish_Name(i16 fish, Name33& out) {
    // The copy cannot report a failure, so the result is 0 for every fish.
    out = fish_at(fish).name;
    return 0;
}

void Get_Fish_Name_And_Id(i16 fish, NamedId& out) {
    out.name = fish_at(fish).name;
    out.own_id = fish_at(fish).own_id;
}

u64 Get_Fish_Mating_Info(i16 fish) {
    const Fish_Record& f = fish_at(fish);
    // State from bit 0, mate from bit 16, time from bit 32: state 1, mate 3 and time 10 give
    // 0x0000000A00030001. The mate goes through u16 so that -1 becomes 0xFFFF and does not
    // overwrite the time.
    return f.mating_state | static_cast<u64>(static_cast<u16>(f.mate)) << 16 |
           static_cast<u64>(f.mating_time) << 32;
}

u32 Get_Fish_Mating_Time(i16 fish) {
    return fish_at(fish).mating_time;
}
i16 Get_Fish_Mate(i16 fish) {
    return fish_at(fish).mate;
}
void Get_Fish_Speed_Params(i16 fish, FishSpeedParams& out) {
    out = fish_at(fish).speed;
}
i16 Get_Fish_Social_Group(i16 fish) {
    return fish_at(fish).social_group;
}
bool Fish_Has_Social_Group(i16 fish) {
    // Group 0 is a real group; only negative numbers mean none.
    return fish_at(fish).social_group >= 0;
}
bool Is_Fish_Fighting(i16 fish) {
    return fish_at(fish).paired != 0;
}
bool Is_Fish_Fight_Winner(i16 fish) {
    // `leader` counts only while the fish is paired, so outside a fight a fish is neither winner
    // nor loser.
    return Is_Fish_Fighting(fish) && fish_at(fish).leader;
}
bool Is_Fish_Fight_Loser(i16 fish) {
    return Is_Fish_Fighting(fish) && !fish_at(fish).leader;
}
i16 Get_Fish_Opponent(i16 fish) {
    return fish_at(fish).opponent;
}
u16 Get_Fish_Fight_Rounds(i16 fish) {
    return fish_at(fish).fight_rounds;
}
i16 Get_Fish_Chase_Count(i16 fish) {
    return fish_at(fish).chase_count;
}
bool Is_Fish_Caught(i16 fish) {
    return fish_at(fish).caught != 0;
}
bool Is_Fish_Fight_Ready(i16 fish) {
    return fish_at(fish).fight_ready != 0;
}
i16 Get_Fish_Brood(i16 fish) {
    return fish_at(fish).brood;
}
bool Is_Fish_Dead(i16 fish) {
    // The death time doubles as the flag: 0 means alive, so a death must not be recorded with time
    // 0.
    return fish_at(fish).death_time != 0;
}
bool Is_Fish_Sick(i16 fish) {
    // Sickness 0 is a real sickness; a negative number means healthy.
    return fish_at(fish).condition.sickness >= 0;
}
bool Is_Fish_Pregnant(i16 fish) {
    return fish_at(fish).pregnancy.pregnant != 0;
}

void Get_Fish_Species_Name(i16 fish, Name255& out) {
    out = species_of(fish).name;
}
u16 Get_Fish_Species_Id(i16 fish) {
    return species_of(fish).id;
}
u32 Get_Fish_Life_Span(i16 fish) {
    return species_of(fish).grow.lifeSpan;
}
void Get_Fish_Grow_Info(i16 fish, GrowInfo& out) {
    out = species_of(fish).grow;
}
void Get_Preferred_Foods(i16 fish, PreferredFoods& out) {
    out = species_of(fish).preferred_foods;
}

void Get_Fish_Susceptibilities(i16 fish, Susceptibilities& out) {
    out = species_of(fish).susceptibilities;
}

u16 Get_Species_Move_Percent(i16 fish) {
    return species_of(fish).move_percent;
}

void Get_Species_Live_Water_Effect(i16 fish, ElevenDoubles& out) {
    out = species_of(fish).live_water_effect;
}

void Get_Species_Dead_Water_Effect(i16 fish, ElevenDoubles& out) {
    out = species_of(fish).dead_water_effect;
}

void Get_Fish_Swim_Area(i16 fish, SwimArea& out) {
    const SpriteBlock& sprites = species_of(fish).sprites;
    out = is_young(fish_at(fish)) ? sprites.baby_swim_area : sprites.adult_swim_area;
}

i16 Get_Fish_Swim_Percent(i16 fish) {
    const SpriteBlock& sprites = species_of(fish).sprites;
    return is_young(fish_at(fish)) ? sprites.babySwimPerc : sprites.adultSwimPerc;
}

void Get_Fish_Speed_Info(i16 fish, SpeedInfo& out) {
    const Species_Record& species = species_of(fish);
    std::optional<SpeedInfo> staged;
    if (species.id == kStagedSpecies)
        staged = growth_stage_speeds().growth_stage_speed(fish_at(fish));
    // The species' own speed is the fallback, both for every other species and when the service
    // has no speed for this fish's stage.
    out = staged.value_or(species.speed);
}

double Get_Fish_Swim_Slope(i16 fish) {
    SpeedInfo info;
    Get_Fish_Speed_Info(fish, info);
    // Turns degrees into radians before taking the tangent. With 3.14 for pi, an angle of 45 gives
    // tan(0.785), about 0.9992 instead of 1. Starting from Get_Fish_Speed_Info makes the slope
    // follow the growth stage too.
    return std::tan(info.angle * 3.14 / 180.0);  // 3.14 as the swimming has always used
}

bool Fish_Likes_Food(i16 fish, i16 food) {
    const PreferredFoods& liked = species_of(fish).preferred_foods;
    const u16 code = static_cast<u16>(world().foods[food].type_code);
    // The stored count is capped at the size of the array, so a count that is too large cannot
    // lead the loop past its end. With a count of 0 the fish likes nothing.
    const int count = std::min<int>(liked.count, liked.codes.size());
    for (int i = 0; i < count; ++i) {
        if (liked.codes[i] == code) return true;
    }
    return false;
}

bool Fish_Can_Take_Drug(i16 fish, i16 drug) {
    const Drug_Record& medicine = world().drugs[drug];
    const i16 sickness = fish_at(fish).condition.sickness;
    // Bit n of the cure mask stands for sickness n, so the range check must precede the shift: a
    // healthy fish's negative number is no valid shift count. For sickness 3, a mask of 0x08 gives
    // true and 0x07 false.
    if (medicine.kind != 1 || sickness < 0 || sickness > 7) return false;
    return (medicine.cure_mask >> sickness) & 1;
}

// The sprite's flags come first, coupled before paired. A fish without a sprite, or with neither
// flag set, is judged by its record, where pregnancy counts only for sex 'F'. A pregnant fish that
// is paired is therefore reported as paired.
i16 Get_Fish_Link_State(i16 fish) {
    if (const Scene_Object* object = Find_Fish_Sprite_Handle(fish)) {
        if (object->mover & kMoverCoupled) return kLinkCoupled;
        if (object->mover & kMoverPaired) return kLinkPaired;
    }
    const Fish_Record& f = fish_at(fish);
    return f.sex == 'F' && f.pregnancy.pregnant ? kLinkPregnant : kLinkNone;
}

i16 Find_Weakest_Fish() {
    const FishTable& fish = world().fish;
    i16 weakest = kNoIndex;
    // Start value above the healths expected: a fish at 9999 or more would not be chosen.
    i16 lowest = 9999;
    for (i16 i = 0; i < fish.count(); ++i) {
        const Fish_Record* f = fish.get(i);
        // Empty places, dead fish and sick fish are passed over. When nothing else is left, the
        // result stays kNoIndex, which callers must check before using it as an index.
        if (!f || f->death_time != 0 || f->condition.sickness >= 0) continue;
        // The strict comparison keeps the first of equals: healths 80, 40, 40 give index 1.
        if (f->condition.health < lowest) {
            lowest = f->condition.health;
            weakest = i;
        }
    }
    return weakest;
}

bool Is_Species_Unused(i16 species) {
    const World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        // Only the species index is compared, so a dead fish still in the table keeps its species
        // in use.
        if (w.fish[i].species == species) return false;
    }
    for (i16 i = 0; i < w.eggs.count(); ++i) {
        // A clutch counts only once it is laid; one with a laid time of 0 does not keep the
        // species in use.
        if (w.eggs[i].species == species && w.eggs[i].laid_time != 0) return false;
    }
    return true;
}

void Get_Egg_Record(i16 egg, Egg_Record& out) {
    out = egg_at(egg);
}
u16 Get_Egg_Id(i16 egg) {
    return egg_at(egg).id;
}
i16 Get_Egg_Species(i16 egg) {
    return egg_at(egg).species;
}
i16 Get_Egg_Count(i16 egg) {
    return egg_at(egg).count;
}
u32 Get_Egg_Laid_Time(i16 egg) {
    return egg_at(egg).laid_time;
}
u32 Get_Egg_Age(i16 egg) {
    return egg_at(egg).age;
}
i16 Get_Egg_Guard_Flags(i16 egg) {
    return egg_at(egg).guard_flags;
}
bool Is_Egg_Laid(i16 egg) {
    return egg_at(egg).laid_time != 0;
}

void Get_Egg_Location(i16 egg, EggLocation& out) {
    const Egg_Record& e = egg_at(egg);
    out = EggLocation{e.horizontal, e.vertical, e.depth};
}

void Get_Egg_Name_And_Id(i16 egg, NamedId& out) {
    out.name = egg_at(egg).name;
    out.own_id = egg_at(egg).own_id;
}

void Get_Egg_Parents(i16 egg, EggParents& out) {
    out.mother = egg_at(egg).mother;
    out.father = egg_at(egg).father;
}

void Get_Egg_Species_Name(i16 egg, Name255& out) {
    // As with fish, the clutch's `species` is an index into the species table.
    out = world().species[egg_at(egg).species].name;
}

}  // namespace model
