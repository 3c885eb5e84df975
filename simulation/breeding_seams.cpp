// Until the broods and the parental care are built their steps change nothing.
#include "simulation/breeding_seams.h"

void Check_Brood_Leaving(i16) {}
void Leave_Brood(i16) {}
void End_Fish_Care(i16) {}
