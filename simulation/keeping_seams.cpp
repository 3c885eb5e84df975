// Until the food stage is built the waste process counts as run and changes nothing.
#include "simulation/keeping_seams.h"

i16 Waste_Process(u32, i16, Process_Entry&) {
    return 0;
}
