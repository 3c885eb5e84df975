// Until the special-creatures stage is built nothing is special: no visit, letter or
// gift happens. Its object tables stay empty (no accessory is classified into them), so writing
// their points writes nothing and fails nothing.
#include "simulation/special_seams.h"

#include "model/basic_types.h"

i16 Special_Object_Step(u32, Process_Entry&, i16) {
    return 0;
}
void Timed_Letter_Step(u32, i16, Process_Entry&) {}
i16 Special_Fish_Step(u32, Process_Entry&, i16) {
    return 0;
}
bool Dated_Gift_Flag() {
    return false;
}
void Add_Tank_Object(i16, Point16, i16) {}
i16 Pick_Adult_10000_Fish() {
    return kNoIndex;
}
bool Has_Adult_Species_11000() {
    return false;
}
void Upgrade_Fish_File_Data(i16) {}
i16 Classify_Special_Accessory(i16) {
    return 0;
}
i16 Save_Special_Objects_A() {
    return 0;
}
i16 Save_Special_Objects_B() {
    return 0;
}
