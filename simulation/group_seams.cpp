// Until the groups stage is built no group, zone or hunt exists: nothing happens.
#include "simulation/group_seams.h"

void Catch_Up_Predation(u32) {}
void Set_Predation_Time(u32) {}
void Remove_Eaten_Fish() {}
void Remove_Eaten_Egg() {}
void Roll_Hunting_Flag(i16) {}
