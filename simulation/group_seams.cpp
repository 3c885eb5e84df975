// Until hunting and predation are built no fish hunts or is eaten: nothing happens.
#include "simulation/group_seams.h"

void Catch_Up_Predation(u32) {}
void Set_Predation_Time(u32) {}
void Remove_Eaten_Fish() {}
void Remove_Eaten_Egg() {}
void Roll_Hunting_Flag(i16) {}
