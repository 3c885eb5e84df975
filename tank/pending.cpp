// Seams for the operations of pending.h: each does nothing yet and reports success.
#include "tank/pending.h"

// Lets the code that loads, closes and writes back an aquarium link and run through: the i16
// functions return 0, so a caller checking for an error goes on, and the void ones return at once.
// None reads its arguments, changes a record passed by reference or keeps state, so the order of
// calls does not matter here. A definition must leave this file when its operation is defined
// elsewhere, since two would break the link.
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
void Copy_Egg_Pictures(i16, i16) {}
i16 Load_Fish_Type_Sprites(i16, SpriteBlock&, u8) {
    return 0;
}
i16 Load_Egg_Picture(Egg_Record&) {
    return 0;
}
i16 New_Fish_Scene_Object(i16) {
    return 0;
}
i16 New_Egg_Scene_Object(i16) {
    return 0;
}
void Read_Fish_Type_Zones(Species_Record&) {}
void Load_Egg_Types(Species_Record&) {}
void Upgrade_Fish_File_Data(i16) {}
void Set_Egg_Stage_From_Age(Egg_Record&) {}
i16 Check_Egg_Genes(i16, i16) {
    return 0;
}
i16 Apply_Fish_Genes(Fish_Record&) {
    return 0;
}
i16 Read_FsI3(Fish_Record&) {
    return 0;
}
void Read_EgI3(Egg_Record&) {}
void Join_Loaded_Fish(i16) {}
i16 Save_Fish_Record_3(const Fish_Record&) {
    return 0;
}
void Update_EgI3(i16) {}
i16 Rewrite_Egg_Picture(const Egg_Record&) {
    return 0;
}
i16 Load_Accessory_Pictures(Accessory_Record&, u16) {
    return 0;
}
i16 New_Accessory_Scene_Object(i16) {
    return 0;
}
i16 Classify_Special_Accessory(i16) {
    return 0;
}
// The 0 is no result code but the class meaning none, given for every type code.
u16 Plant_Class_For_Type(u16) {
    return 0;
}
i16 Build_Plant(u16, u16, u16, Plant_Type_Record&) {
    return 0;
}
// The 0 is a picture entry, not a success code, and is the same for every rectangle and plant
// type.
u16 Plant_Shape_For_Size(const Rect16&, i16) {
    return 0;
}
i16 New_Plant_Scene_Object(i16) {
    return 0;
}
