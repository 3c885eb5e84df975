// Built by the swimming, feeding and special-creatures stages: what the tank animation steps and
// what the care actions and clicks start.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

// One step of a fish: its next frame (none: nothing drawn) and rectangle.
void Fish_Behaviour_Tick(Scene_Object& object, Packed_Sprite& frame, Rect16& rect, i16 index);
// The same for a fish of growth stages, drawn from a picture.
void Fish_Behaviour_Tick_Staged(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                                i16 index);
// One step of a food piece: its picture (none: nothing drawn) and rectangle; -2 when finished.
i16 Move_Food_Piece(Food_Piece& piece, OffscreenRef& picture, Rect16& rect, i16 index);
// Switches a special accessory's animation on while a special fish touches it.
void Step_Special_Object_Contact(Scene_Object& object);
// Drops one portion of every food kind in stock: 0 or the first kind's error.
i16 Drop_Food();
// A click on the glass at the window point (vertical low half, horizontal high half).
void Tap_Tank(u32 point);
// Where young carried in the fish's mouth sit (tank coordinates).
Point16 Fish_Carry_Point(i16 carrier_fish);
