// Setters of fish and egg records: each stores, holds the value in its range, marks the record
// changed and posts the listed detail codes, unless said otherwise. Indexes are ones the caller
// knows to be in use, except for the social setters, which check theirs.
#pragma once

#include "model/world.h"

namespace model {

// Holds the block in range in this order: sick_level 0..100, death_limit >= 0,
// health_max <= 100, health and sick_threshold into death_limit..health_max, stomach_capacity
// >= 0, eaten 0..stomach_capacity, inertia 5..100, vigour 1..99, power and courage 0..99;
// sickness and sick_since as passed. Details 210-215. Returns 0.
toolbox::OsErr Set_Fish_Condition(i16 fish, Fish_Condition condition);
// 0..stomach_capacity; detail 211. Returns the amount stored.
i16 Set_Fish_Stomach_Fill(i16 fish, i16 amount);
// 0..100; detail 215. Returns the level stored.
i16 Set_Fish_Sick_Level(i16 fish, i16 level);
void Set_Fish_Age(i16 fish, u32 minutes);                         // detail 205
toolbox::OsErr Set_Fish_Death_Cause(i16 fish, u16 cause);         // detail 220
toolbox::OsErr Set_Fish_Death_Time(i16 fish, u32 clock_seconds);  // detail 219; not 0 = dead
toolbox::OsErr Set_Fish_Pregnancy(i16 fish, const FishPregnancy& pregnancy);  // detail 217
toolbox::OsErr Set_Fish_Pregnant_Flag(i16 fish, u8 pregnant);                 // detail 217
toolbox::OsErr Set_Fish_Pregnant_Date(i16 fish, u32 clock_seconds);           // detail 218

// No notices.
void Set_Fish_Carried_Egg(i16 fish, i16 egg);
void Set_Fish_Life_Stage(i16 fish, u16 stage);
// Vertical percent in the low half, horizontal in the high half.
void Set_Fish_Size_Percent(i16 fish, u32 percents);
// Lowest speed in the low half, highest in the high half.
void Set_Fish_Motion(i16 fish, u32 speeds, double acceleration, double deceleration);
// Mating state in the low byte, the mate in the high half.
void Set_Fish_Mating(i16 fish, u32 state_and_mate, u32 mating_time);
void Set_Fish_Mating_State(i16 fish, u8 state);
void Set_Fish_Mate(i16 fish, i16 mate);

// Not marked changed.
void Set_Fish_Special_State(i16 fish, u32 state);
// Store only for an index within the fish count; not marked changed.
void Set_Fish_Group(i16 fish, i16 group);
void Set_Fish_Pair_Flag(i16 fish, u8 fighting);
void Set_Fish_Leader_Flag(i16 fish, u8 leader);
void Set_Fish_Approach_Flag(i16 fish, u8 caught);
void Set_Fish_Chase_Count(i16 fish, i16 count);
void Set_Fish_Follow_Flag(i16 fish, u8 fight_ready);

// Returns the value; detail 401.
u16 Set_Egg_Count(i16 egg, u16 count);
void Set_Egg_Age(i16 egg, u32 minutes);              // detail 205
void Set_Egg_Laid_Date(i16 egg, u32 clock_seconds);  // detail 400
// Replaces the whole record; no notice. Returns the index.
i16 Set_Egg_Record(i16 egg, const Egg_Record& record);

}  // namespace model
