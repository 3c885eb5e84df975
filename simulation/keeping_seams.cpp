// Until the keeping stage is built its process bodies count as run and change nothing.
#include "simulation/keeping_seams.h"

i16 Plant_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Drug_Process(u32, i16, Process_Entry&) {
    return 0;
}
i16 Light_Timer_Tick(u32) {
    return 0;
}
i16 Heal_Disease_7(u32, i16) {
    return 0;
}
