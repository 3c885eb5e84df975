// Until the groups stage is built no group exists: nothing happens.
#include "simulation/group_seams.h"

i16 Group_Process_Step(i16, i16) {
    return 0;
}
i16 Catch_Up_Social_Groups(u32) {
    return 0;
}
void Set_Group_Time(i16, u32) {}
void Leave_Social_Group(i16) {}
