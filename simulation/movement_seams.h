// Built by the special creatures and the carrying of young: growth-stage fish's steps, special
// objects touched by special fish, and where carried young sit.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

// One step of a fish of growth stages, drawn from a picture (none: nothing drawn).
void Fish_Behaviour_Tick_Staged(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                                i16 index);
// Switches a special accessory's animation on while a special fish touches it.
void Step_Special_Object_Contact(Scene_Object& object);
// Where young carried in the fish's mouth sit (tank coordinates).
Point16 Fish_Carry_Point(i16 carrier_fish);
