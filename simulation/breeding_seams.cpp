// Until the young carried in a father's mouth are built their steps change nothing; nothing is read
// into or written from the clutches' relation records.
#include "simulation/breeding_seams.h"

void Young_Leaves_Mouth(i16) {}
i16 Unguarded_Young_Check(i16, u32) {
    return -1;
}
void Release_Young_On_Death(i16) {}
void Read_EgI3(Egg_Record&) {}
void Update_EgI3(i16) {}
