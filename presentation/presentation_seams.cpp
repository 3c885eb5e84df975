// Until the tank presentation is built nothing is drawn and no picture is read or changed.
#include "presentation/presentation_seams.h"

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
i16 Load_Fish_Type_Sprites(i16, SpriteBlock&, u8) {
    return 0;
}
i16 Load_Egg_Picture(Egg_Record&) {
    return 0;
}
void Set_Egg_Stage_From_Age(Egg_Record&) {}
void Copy_Egg_Pictures(i16, i16) {}
i16 New_Fish_Scene_Object(i16) {
    return 0;
}
i16 New_Egg_Scene_Object(i16) {
    return 0;
}
u16 Plant_Class_For_Type(u16) {
    return 0;
}
i16 Build_Plant(u16, u16, u16, Plant_Type_Record&) {
    return 0;
}
std::optional<u16> Plant_Shape_For_Size(const Rect16&, i16) {
    return std::nullopt;
}
i16 New_Plant_Scene_Object(i16) {
    return 0;
}
i16 Load_Accessory_Pictures(Accessory_Record&, u16) {
    return 0;
}
i16 New_Accessory_Scene_Object(i16) {
    return 0;
}
intptr_t Tank_Window_Procedure(plat::Window, u32, uintptr_t, intptr_t) {
    return 0;
}
intptr_t Full_Screen_Window_Procedure(plat::Window, u32, uintptr_t, intptr_t) {
    return 0;
}
void Fit_Tank_Window() {}
void Redraw_Whole_Tank() {}
