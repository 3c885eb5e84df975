// Read-only access to fish and egg records. Every index is one the caller knows to be below the
// table's count; nothing here takes the engine lock, which the caller holds.
#pragma once

#include "model/world.h"

namespace model {

// Fish link states.
constexpr i16 kLinkNone = 0;
constexpr i16 kLinkPregnant = 9;
constexpr i16 kLinkCoupled = 13;
constexpr i16 kLinkPaired = 14;

struct EggParents {
    NamedId mother;
    NamedId father;
};

struct EggLocation {
    i16 horizontal = 0;
    i16 vertical = 0;
    i16 depth = 0;
};

void Get_Fish_Record(i16 fish, Fish_Record& out);
u16 Get_Fish_Id(i16 fish);
i16 Get_Fish_Species(i16 fish);
i16 Get_Fish_Stage(i16 fish);
// The two size percents, vertical in the low half.
u32 Get_Fish_Scale(i16 fish);
u8 Get_Fish_Sex(i16 fish);
u32 Get_Fish_Birth_Time(i16 fish);
u32 Get_Fish_Death_Time(i16 fish);
u16 Get_Fish_Death_Cause(i16 fish);
u32 Get_Fish_Age(i16 fish);
void Get_Fish_Condition(i16 fish, Fish_Condition& out);
i16 Get_Fish_Stomach_Capacity(i16 fish);
i16 Get_Fish_Eaten(i16 fish);
i16 Get_Fish_Sickness(i16 fish);
void Get_Fish_Inherit_Block(i16 fish, InheritBlock& out);
void Get_Fish_Pregnancy(i16 fish, FishPregnancy& out);
i16 Get_Fish_Carried_Egg(i16 fish);
toolbox::OsErr Get_Fish_Name(i16 fish, Name33& out);
void Get_Fish_Name_And_Id(i16 fish, NamedId& out);
// Mating state in the low byte, the mate in bits 16-31, the mating time in the high half.
u64 Get_Fish_Mating_Info(i16 fish);
u32 Get_Fish_Mating_Time(i16 fish);
i16 Get_Fish_Mate(i16 fish);
void Get_Fish_Speed_Params(i16 fish, FishSpeedParams& out);
i16 Get_Fish_Social_Group(i16 fish);
bool Fish_Has_Social_Group(i16 fish);
bool Is_Fish_Fighting(i16 fish);
bool Is_Fish_Fight_Winner(i16 fish);
bool Is_Fish_Fight_Loser(i16 fish);
i16 Get_Fish_Opponent(i16 fish);
u16 Get_Fish_Fight_Rounds(i16 fish);
i16 Get_Fish_Chase_Count(i16 fish);
bool Is_Fish_Caught(i16 fish);
bool Is_Fish_Fight_Ready(i16 fish);
i16 Get_Fish_Brood(i16 fish);
bool Is_Fish_Dead(i16 fish);
bool Is_Fish_Sick(i16 fish);
bool Is_Fish_Pregnant(i16 fish);

// Values of the fish's species.
void Get_Fish_Species_Name(i16 fish, Name255& out);
u16 Get_Fish_Species_Id(i16 fish);
u32 Get_Fish_Life_Span(i16 fish);
void Get_Fish_Grow_Info(i16 fish, GrowInfo& out);
void Get_Preferred_Foods(i16 fish, PreferredFoods& out);
void Get_Fish_Susceptibilities(i16 fish, Susceptibilities& out);
u16 Get_Species_Move_Percent(i16 fish);
void Get_Species_Live_Water_Effect(i16 fish, ElevenDoubles& out);
void Get_Species_Dead_Water_Effect(i16 fish, ElevenDoubles& out);
// The swim-area weights and swim percentage of the fish's life stage (baby ones when young).
void Get_Fish_Swim_Area(i16 fish, SwimArea& out);
i16 Get_Fish_Swim_Percent(i16 fish);
// The species' speed block; a staged fish uses the block of its growth stage.
void Get_Fish_Speed_Info(i16 fish, SpeedInfo& out);
// tan(angle x 3.14 / 180) of the fish's speed block.
double Get_Fish_Swim_Slope(i16 fish);
// The food's type code is among the first count preferred foods of the fish's species.
bool Fish_Likes_Food(i16 fish, i16 food);
// The medicine is a cure (kind 1) whose cure mask holds the fish's sickness slot.
bool Fish_Can_Take_Drug(i16 fish, i16 drug);
// 13 coupled, else 14 paired (from its scene object), else 9 pregnant female, else 0.
i16 Get_Fish_Link_State(i16 fish);
// The living fish without sickness with the lowest health (the first of equals), or -1.
i16 Find_Weakest_Fish();
// No fish of the species and no laid clutch of it.
bool Is_Species_Unused(i16 species);

void Get_Egg_Record(i16 egg, Egg_Record& out);
u16 Get_Egg_Id(i16 egg);
i16 Get_Egg_Species(i16 egg);
inline i16 Get_Egg_Species_Index(i16 egg) {
    return Get_Egg_Species(egg);
}
i16 Get_Egg_Count(i16 egg);
u32 Get_Egg_Laid_Time(i16 egg);
u32 Get_Egg_Age(i16 egg);
i16 Get_Egg_Guard_Flags(i16 egg);
bool Is_Egg_Laid(i16 egg);
void Get_Egg_Location(i16 egg, EggLocation& out);
void Get_Egg_Name_And_Id(i16 egg, NamedId& out);
void Get_Egg_Parents(i16 egg, EggParents& out);
void Get_Egg_Species_Name(i16 egg, Name255& out);

}  // namespace model
