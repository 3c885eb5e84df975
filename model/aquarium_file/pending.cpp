// Seams for the operations of pending.h: each does nothing yet and reports success.
#include "model/aquarium_file/pending.h"

// None of these seams reads an argument or keeps state, so they can be called in any order and a 0
// says nothing about whether a record was loaded or written. A real definition must take the place
// of the one here, since two definitions of one function do not link.
i16 Open_Tank_World() {
    return 0;
}
i16 New_Filter_Scene_Object() {
    return 0;
}
i16 Compose_Tank_Picture() {
    return 0;
}
void Invalidate_Tank() {}
void Start_Ambient_Sound() {}
void Stop_Ambient_Sound() {}
i16 Load_Fish_Type_Record(i16) {
    return 0;
}
i16 Load_Egg_Record(i16) {
    return 0;
}
i16 Load_Fish_Record(i16) {
    return 0;
}
i16 Load_Plant_Type(i16, const u8*, i16) {
    return 0;
}
i16 Load_Plant(i16, const u8*, i16) {
    return 0;
}
i16 Load_Accessory_Record(i16, const u8*, i16) {
    return 0;
}
i16 Save_All_Fish() {
    return 0;
}
i16 Save_All_Eggs() {
    return 0;
}
i16 Save_Special_Objects_A() {
    return 0;
}
i16 Save_Special_Objects_B() {
    return 0;
}
i16 Init_Female_Fish_Events() {
    return 0;
}
void Update_Fish_Stages() {}
void Register_All_Fish() {}
void Register_All_Eggs() {}
void Copy_Egg_Pictures(i16, i16) {}
