// Until the groups stage is built no group, zone or hunt exists: nothing happens.
#include "simulation/group_seams.h"

i16 Group_Process_Step(i16, i16) {
    return 0;
}
i16 Catch_Up_Social_Groups(u32) {
    return 0;
}
void Set_Group_Time(i16, u32) {}
void Catch_Up_Predation(u32) {}
void Set_Predation_Time(u32) {}
void Remove_Eaten_Fish() {}
void Remove_Eaten_Egg() {}
void Leave_Social_Group(i16) {}
void Roll_Hunting_Flag(i16) {}
