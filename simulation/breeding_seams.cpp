// Until the breeding stage is built its steps count as run and change nothing; nothing is read
// into or written from the clutches' relation records, and no fish is linked to another.
#include "simulation/breeding_seams.h"

i16 Egg_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Carried_Brood_Step(u32, Process_Entry&, i16) {
    return 0;
}
i16 Pregnancy_Step(u32, Process_Entry&, i16) {
    return 0;
}
i16 Mating_Step(u32, Process_Entry&, i16) {
    return 0;
}
void End_Pregnancy(Process_Entry&) {}
i16 Lay_Eggs(Process_Entry&, i16) {
    return 0;
}
void Check_Brood_Leaving(i16) {}
void Leave_Brood(i16) {}
void End_Fish_Care(i16) {}
void Young_Leaves_Mouth(i16) {}
i16 Unguarded_Young_Check(i16, u32) {
    return -1;
}
void Release_Young_On_Death(i16) {}
void Read_EgI3(Egg_Record&) {}
void Update_EgI3(i16) {}
