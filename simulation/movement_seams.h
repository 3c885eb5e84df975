// Built by the staged fish and the carrying of young: growth-stage fish's steps and where
// carried young sit.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

// One step of a fish of growth stages, drawn from a picture (none: nothing drawn).
void Fish_Behaviour_Tick_Staged(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                                i16 index);
// Where young carried in the fish's mouth sit (tank coordinates).
Point16 Fish_Carry_Point(i16 carrier_fish);
