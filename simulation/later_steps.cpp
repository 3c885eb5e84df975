// Placeholders for the operations of stages not built yet; each does nothing and says so.
#include "simulation/later_steps.h"

// Water process bodies (chlorine, heater, filter, food decay, plants, medicine, eggs, waste):
// not simulated yet, so every entry simply counts as run.
i16 Tank_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Filter_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Food_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Plant_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Drug_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Egg_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Waste_Process(u32, i16, Process_Entry&) {
    return 0;
}
// Breeding and special-creature fish steps: not simulated yet; they count as run.
i16 Carried_Brood_Step(u32, Process_Entry&, i16) {
    return 0;
}
i16 Pregnancy_Step(u32, Process_Entry&, i16) {
    return 0;
}
i16 Mating_Step(u32, Process_Entry&, i16) {
    return 0;
}
i16 Special_Object_Step(u32, Process_Entry&, i16) {
    return 0;
}
// Letters, special visits and group movement: not built yet; they do nothing.
void Timed_Letter_Step(u32, i16, Process_Entry&) {}
i16 Special_Fish_Step(u32, Process_Entry&, i16) {
    return 0;
}
i16 Group_Process_Step(i16, i16) {
    return 0;
}

// Social groups, predation, the light timer and the feeder's turn step: not built yet.
i16 Catch_Up_Social_Groups(u32) {
    return 0;
}
void Set_Group_Time(i16, u32) {}
void Catch_Up_Predation(u32) {}
void Set_Predation_Time(u32) {}
i16 Light_Timer_Tick(u32) {
    return 0;
}
void Auto_Feeder_Step(u32) {}
void Remove_Eaten_Fish() {}
void Remove_Eaten_Egg() {}
// The dated gift is not built yet: never pending.
bool Dated_Gift_Flag() {
    return false;
}

// Eating is not built yet: nothing is eaten, the whole amount is left.
i16 Fish_Eat(i16, i16 amount) {
    return amount;
}
// Food pieces are not built yet: no fish heads for one.
void Go_To_Random_Food_Piece(Scene_Object&) {}
// Food decay is not built yet: nothing reaches the water.
i16 Food_Decay_To_Water(i16, const std::array<i16, 6>&) {
    return 0;
}
// Pregnancy and egg laying are not built yet: nothing happens.
void End_Pregnancy(Process_Entry&) {}
i16 Lay_Eggs(Process_Entry&, i16) {
    return 0;
}
// Medicine stock is not built yet: the dose and the stock stay as given.

// The species test is real; the staged-growth operations that follow are not built yet (stage 1,
// no size, nothing stored).
bool Is_Fish_Species_3400(i16 fish) {
    const Fish_Record& f = world().fish[fish];
    return world().species[f.species].id == 3400;
}
i16 Stage_From_Age(i16, u32) {
    return 1;
}
i16 Set_Fish_Growth_Stage(i16, i16) {
    return 0;
}
Rect16 Get_Stage_Value(i16) {
    return {};
}
i16 Staged_Size_Percent(i16, u32) {
    return 100;
}
// Hunting and mouth-brooding are not built yet: nothing happens.
void Roll_Hunting_Flag(i16) {}
void Young_Leaves_Mouth(i16) {}
i16 Unguarded_Young_Check(i16, u32) {
    return -1;
}
void Release_Young_On_Death(i16) {}

// Broods, care, social groups, zones and special creatures are not built yet: nothing happens.
void Check_Brood_Leaving(i16) {}
void Leave_Brood(i16) {}
void End_Fish_Care(i16) {}
void Leave_Social_Group(i16) {}
void Adjust_Species_Zone(i16, i16) {}
void Add_Tank_Object(i16, Point16, i16) {}
i16 Pick_Adult_10000_Fish() {
    return kNoIndex;
}
bool Has_Adult_Species_11000() {
    return false;
}
i16 Heal_Disease_7(u32, i16) {
    return 0;
}

// Sprite sets and colour variants are not loaded yet: every frame is empty.
void Set_Fish_Colour_Variant(i16, i16) {}
void Get_Fish_Frame(Packed_Sprite& out, i16, i16, i16) {
    out = Packed_Sprite{};
}
Rect16 Get_Species_First_Frame(i16, i16) {
    return {};
}
void Get_Fish_Move_Frame(Packed_Sprite& out, i16, i16, i16) {
    out = Packed_Sprite{};
}
i16 Get_Fish_Move_Count(i16, i16) {
    return 0;
}
i16 Bottom_Limit_For_Depth(i16) {
    return 0;
}
Rect16 Scale_Sprite_Rect(Point16, const Packed_Sprite& frame, u32) {
    return frame.frame;
}
