// Fish and egg (clutch) records as the engine keeps them in memory.
#pragma once

#include <array>

#include "model/basic_types.h"
#include "model/owned_refs.h"

namespace model {

// The fourteen condition words of a fish, stored only through Set_Fish_Condition.
struct Fish_Condition {
    i16 health = 0;
    i16 death_limit = 0;     // the fish dies when health falls to this value or below
    i16 sick_threshold = 0;  // below it a damaged fish may fall ill
    i16 health_max = 0;
    i16 stomach_capacity = 0;  // also the digestion rate
    i16 eaten = 0;             // 0..stomach_capacity
    i16 inertia = 0;           // 5..100
    i16 vigour = 0;            // 1..99
    i16 power = 0;             // 0..99
    i16 courage = 0;           // 0..99
    i16 sickness = kNoIndex;   // sickness-table index
    i16 sick_level = 0;        // 0..100
    u32 sick_since = 0;        // Clock_Seconds when the illness began (words 12 and 13)
    bool operator==(const Fish_Condition&) const = default;
};

// Traits a new clutch receives from a parent, in this order.
struct InheritBlock {
    i16 health = 0;
    i16 death_limit = 0;
    i16 sick_threshold = 0;
    i16 health_max = 0;
    i16 power_base = 0;
    i16 inertia = 0;
    i16 vigour = 0;
    i16 courage = 0;
    bool operator==(const InheritBlock&) const = default;
};

// A name followed by an own id: the parent entries of fish and clutches, and their keys.
struct NamedId {
    Name33 name{};
    u32 own_id = 0;
    bool operator==(const NamedId&) const = default;
};

struct FishPregnancy {
    u8 pregnant = 0;
    u32 pregnancy_time = 0;
    i16 carried_egg = kNoIndex;
    u32 brood_development = 0;
    bool operator==(const FishPregnancy&) const = default;
};

struct FishSpeedParams {
    u16 lowest_speed = 0;
    u16 highest_speed = 0;
    double acceleration = 0;
    double deceleration = 0;
};

struct Fish_Record {
    u16 id = 0;  // resource id of the fish's records in the aquarium file
    i16 species = kNoIndex;
    i16 life_stage = 0;  // 2 young, 3 adult
    i16 size_v = 0;      // drawn size in percent, vertical
    i16 size_h = 0;      // and horizontal
    u8 sex = 'M';
    u32 birth_time = 0;  // Clock_Seconds
    u32 death_time = 0;  // 0 while alive
    u16 death_cause = 0;
    u32 age = 0;  // minutes
    Fish_Condition condition;
    InheritBlock inherited;
    FishPregnancy pregnancy;
    Name33 name{};
    u32 own_id = 0;
    u8 mating_state = 0;  // 1 while paired
    i16 mate = kNoIndex;
    u32 mating_time = 0;
    FishSpeedParams speed;
    u8 changed = 0;
    NamedId mother;
    NamedId father;
    i16 social_group = kNoIndex;
    u8 paired = 0;  // set on both fish of a fighting pair
    u8 leader = 1;
    i16 opponent = kNoIndex;
    u16 fight_rounds = 0;
    i16 chase_count = 0;
    u8 caught = 0;
    u16 aggression_points = 0;
    u8 fight_ready = 1;
    i16 brood = kNoIndex;
    CareRef care_record;
    u32 special_state = 0;  // 0 none, 1 going to rest, 2 resting
    u8 grown = 0;
    i16 special_target_a = kNoIndex;
    i16 special_target_b = kNoIndex;
    u8 visiting = 0;
    i16 sprite_set = kNoIndex;  // pattern sprite set
    i16 colour_variant = kNoIndex;
    u8 hunting = 0;
    i16 prey_fish = kNoIndex;
    i16 hunter_fish = kNoIndex;
    i16 hunt_phase = kNoIndex;
    i16 hunt_count = kNoIndex;
    i16 gather_count = kNoIndex;
    i16 gathered_clutch = kNoIndex;
    i16 guard_phase = kNoIndex;
    i16 mouth_clutch = kNoIndex;
    u16 young_count = 0;
    i16 carrier_fish = kNoIndex;
    i16 growth_stage = kNoIndex;  // 1..6 for staged species
    i16 frame_stage = kNoIndex;   // the stage whose frame set the fish holds and draws
};

struct Egg_Record {
    u16 id = 0;
    i16 species = kNoIndex;
    i16 count = 0;
    u32 laid_time = 0;  // 0 while the clutch is carried by its mother
    u32 age = 0;        // minutes
    InheritBlock father_block;
    InheritBlock mother_block;
    Name33 name{};
    u32 own_id = 0;
    i16 horizontal = 0;
    i16 vertical = 0;
    i16 depth = 0;  // 0..400
    OffscreenRef picture;
    toolbox::Point16 picture_centre;  // half the picture's height, half its width
    u8 changed = 0;
    u8 picture_changed = 0;
    NamedId mother;
    NamedId father;
    i16 guard_flags = 0;  // 1 male, 2 female, 3 both
    i16 picture_stage = 0;
    i16 guard_state = kNoIndex;
    i16 egg_carrier = kNoIndex;
};

// The initial values; the fish's birth time is now.
void Init_Fish_Record(Fish_Record& fish);
void Init_Egg_Record(Egg_Record& egg);

}  // namespace model
