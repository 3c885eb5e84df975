// The scene list: everything drawn in the tank, kept in ascending depth order.
#pragma once

#include "model/world.h"

namespace model {

// Inserts a copy of the object before the first entry of equal or greater depth, never before
// the background at entry 0: 0 and its
// list index, 21 when the list is full, 18 when memory runs out. A plant or accessory is first
// lifted by its depth (Place_By_Depth), which changes the caller's object too.
toolbox::OsErr Insert_Sprite(Scene_Object& object, i16& out_index);
// Insert_Sprite, then the tank picture is rebuilt under the new object's rectangle.
toolbox::OsErr Insert_Sprite_Redraw(Scene_Object& object, i16& out_index);
// Frees the entry (not its picture, which belongs to its item) and closes the gap; an index
// outside the list does nothing.
void Remove_Sprite_At(i16 list_index);
// For an index of 0 or more: removes the entry and rebuilds the tank picture where it was.
void Remove_Sprite_Redraw(i16 list_index);
void Swap_Sprites(i16 a, i16 b);

// The list index of the first object of that type and table index, or -1.
i16 Find_Sprite_Index(i16 type, i16 index);
inline i16 Find_Sprite(i16 type, i16 index) {
    return Find_Sprite_Index(type, index);
}
inline i16 Find_Fish_Sprite(i16 fish) {
    return Find_Sprite_Index(kSceneFish, fish);
}
inline i16 Find_Egg_Sprite(i16 egg) {
    return Find_Sprite_Index(kSceneEgg, egg);
}
inline i16 Find_Accessory_Sprite(i16 accessory) {
    return Find_Sprite_Index(kSceneAccessory, accessory);
}
// The fish's scene object, searched from entry 1, or null.
Scene_Object* Find_Fish_Sprite_Handle(i16 fish);

// Perspective placement: lifts a rectangle standing on the tank floor by
// trunc(gravel + band - depth x band / 400) pixels and gives its centre.
void Place_By_Depth(i16 depth, toolbox::Rect16& rect, toolbox::Point16& centre);
// Whether a clutch's scene object stands in the tank.
bool Any_Egg_In_Tank();

}  // namespace model
