// Built by the tank presentation: its world, scene objects, pictures, sprites and windows. The
// fish frames the simulation asks for go through simulation/fish_looks.h, installed at
// registration.
#pragma once

#include <optional>

#include "model/fish_records.h"
#include "model/item_records.h"
#include "platform/window/window.h"
#include "toolbox/types.h"

// The tank's world and its work regions, the filter's scene object, the composed tank picture
// (with the old backdrop conversion) and a repaint of the whole tank window.
i16 Open_Tank_World();
i16 New_Filter_Scene_Object();
i16 Compose_Tank_Picture();
void Invalidate_Tank();
// A species' frame sets into its sprite block (extra: the additional sets of 10400 and 11000).
i16 Load_Fish_Type_Sprites(i16 species_id, SpriteBlock& block, u8 extra);
// The clutch's picture 'EGPP' of its id into the record, and its picture stage by age.
i16 Load_Egg_Picture(Egg_Record& egg);
void Set_Egg_Stage_From_Age(Egg_Record& egg);
// Outdated egg pictures of a file replaced by the engine's before it is loaded.
void Copy_Egg_Pictures(i16 file, i16 engine_file);
// The scene objects of a loaded fish or clutch.
i16 New_Fish_Scene_Object(i16 fish);
i16 New_Egg_Scene_Object(i16 egg);
// The class a plant type's pictures are built with, derived from its type code (0: none), and
// the type's pictures built with it ('PLPC' from the code on; an animated type's segments too).
u16 Plant_Class_For_Type(u16 type_code);
i16 Build_Plant(u16 type_code, u16 picture_class, u16 picture_count, Plant_Type_Record& type);
// The entry of its type's pictures that suits a plant's picture rectangle (nothing while the
// type's pictures are not built: the plant then keeps no entry), and its scene object.
std::optional<u16> Plant_Shape_For_Size(const Rect16& picture_rect, i16 plant_type);
i16 New_Plant_Scene_Object(i16 plant);
// An accessory's 'ACPC' pictures from its id on, and its scene object.
i16 Load_Accessory_Pictures(Accessory_Record& accessory, u16 count);
i16 New_Accessory_Scene_Object(i16 accessory);

// The tank windows' procedures: painting, scrolling, clicks.
intptr_t Tank_Window_Procedure(plat::Window window, u32 message, uintptr_t wparam, intptr_t lparam);
intptr_t Full_Screen_Window_Procedure(plat::Window window, u32 message, uintptr_t wparam,
                                      intptr_t lparam);
// Fits the current tank window to its parent after a new tank was made.
void Fit_Tank_Window();
// Redraws the whole tank into the tank window.
void Redraw_Whole_Tank();
