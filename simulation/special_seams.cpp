// Until the staged-fish stage is built, no fish has growth stages.
#include "simulation/special_seams.h"

#include "model/basic_types.h"

i16 Stage_From_Age(i16, u32) {
    return 1;
}
i16 Set_Fish_Growth_Stage(i16, i16) {
    return 0;
}
Rect16 Get_Stage_Value(i16) {
    return {};
}
i16 Staged_Size_Percent(i16, u32) {
    return 100;
}
void Update_Fish_Stages() {}
