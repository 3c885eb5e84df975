// Until the broods and the parental care are built their steps change nothing; nothing is read
// into or written from the clutches' relation records.
#include "simulation/breeding_seams.h"

void Check_Brood_Leaving(i16) {}
void Leave_Brood(i16) {}
void End_Fish_Care(i16) {}
void Retarget_Followers(i16) {}
void Young_Leaves_Mouth(i16) {}
i16 Unguarded_Young_Check(i16, u32) {
    return -1;
}
void Release_Young_On_Death(i16) {}
void Read_EgI3(Egg_Record&) {}
void Update_EgI3(i16) {}
