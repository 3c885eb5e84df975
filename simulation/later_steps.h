// Operations of the simulation's later stages (equipment, food, medicine, breeding, eggs,
// groups, predation, special creatures), of the tank presentation and of the colour genetics
// that the clock, the process list and the fish life call. Until those stages are built each
// of them does nothing (see later_steps.cpp); their owners replace the definitions.
#pragma once

#include <array>

#include "model/list_records.h"
#include "model/world.h"
#include "toolbox/types.h"

// Process bodies by kind: minutes, the entry's list index, the entry. Each gives 0 (ran),
// -1 (not due), -2 (removed its own entry), -3 (fatal) or an error already reported.
i16 Tank_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Filter_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Food_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Plant_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Drug_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Egg_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Waste_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
// Fish bodies of the breeding and special-creature stages.
i16 Carried_Brood_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
i16 Pregnancy_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
i16 Mating_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
i16 Special_Object_Step(u32 minutes, Process_Entry& entry, i16 entry_index);
// Entries timed by the wall clock.
void Timed_Letter_Step(u32 minutes, i16 entry_index, Process_Entry& entry);
i16 Special_Fish_Step(u32 seconds, Process_Entry& entry, i16 entry_index);
i16 Group_Process_Step(i16 kind, i16 index);

// Catch-up companions and the per-turn steps.
i16 Catch_Up_Social_Groups(u32 time);
void Set_Group_Time(i16 group, u32 time);
void Catch_Up_Predation(u32 time);
void Set_Predation_Time(u32 time);
i16 Light_Timer_Tick(u32 time);
void Auto_Feeder_Step(u32 now);
void Remove_Eaten_Fish();
void Remove_Eaten_Egg();
// The dated gift of the English edition is pending (its egg does not age).
bool Dated_Gift_Flag();

// Feeding, food decay and breeding.
i16 Fish_Eat(i16 fish, i16 amount);
void Go_To_Random_Food_Piece(Scene_Object& object);
i16 Food_Decay_To_Water(i16 amount, const std::array<i16, 6>& composition);
void End_Pregnancy(Process_Entry& entry);
i16 Lay_Eggs(Process_Entry& entry, i16 entry_index);

// Staged fish (species 3400): growth stages, hunting and the young carried in a mouth.
bool Is_Fish_Species_3400(i16 fish);
i16 Stage_From_Age(i16 fish, u32 age);
i16 Set_Fish_Growth_Stage(i16 fish, i16 stage);
Rect16 Get_Stage_Value(i16 stage);
i16 Staged_Size_Percent(i16 fish, u32 age);
void Roll_Hunting_Flag(i16 fish);
void Young_Leaves_Mouth(i16 fish);
i16 Unguarded_Young_Check(i16 fish, u32 minutes);
void Release_Young_On_Death(i16 father);

// Groups, broods, zones and special creatures.
void Check_Brood_Leaving(i16 fish);
void Leave_Brood(i16 fish);
void End_Fish_Care(i16 fish);
void Leave_Social_Group(i16 fish);
void Adjust_Species_Zone(i16 species, i16 delta);
void Add_Tank_Object(i16 object_id, Point16 point, i16 depth);
i16 Pick_Adult_10000_Fish();
bool Has_Adult_Species_11000();
i16 Heal_Disease_7(u32 minutes, i16 entry_index);

// Tank presentation and colour genetics.
void Set_Fish_Colour_Variant(i16 fish, i16 variant);
// Frame `step` of idle sequence `sequence` of the fish's current sprite set.
void Get_Fish_Frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step);
// The first frame rectangle of a species' young (life stage 2) or adult (3) sprite set.
Rect16 Get_Species_First_Frame(i16 species, i16 life_stage);
void Get_Fish_Move_Frame(Packed_Sprite& out, i16 fish, i16 orientation, i16 frame);
i16 Get_Fish_Move_Count(i16 fish, i16 orientation);
i16 Bottom_Limit_For_Depth(i16 depth);
Rect16 Scale_Sprite_Rect(Point16 point, const Packed_Sprite& frame, u32 size);
