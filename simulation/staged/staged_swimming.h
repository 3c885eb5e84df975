// The swimming of staged fish: the movers of every fish with the frames of the growth stages,
// the finer turns of grown fish, the poses of a stage-6 father and the hunt woven into the step.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

// One step of a staged fish. On entry `rect` holds the object's rect; on return `picture` (null:
// nothing to draw) and `rect` describe what to draw.
void Fish_Behaviour_Tick_Staged(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                                i16 list_index);

// Starting moves (twins of the common movers).
void Start_Swim_Segment(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16 style);
void Start_Swim_Turn(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16 heading);
void Start_Swim_Straight(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                         i16 orientation);
void Start_Swim_Pause(Scene_Object& object, OffscreenRef& picture, Rect16& rect);
// A new target and the segment toward it.
void Choose_Staged_Target(Scene_Object& object, OffscreenRef& picture, Rect16& rect);

// A new staged fish's object starts with a pause: its picture and rect.
void Start_Staged_Sprite(Scene_Object& object);
// The rect of the picture at the fish's size, centred on the object's point; without a picture
// the stage's frame rectangle stands for it.
Rect16 Staged_Sprite_Rect(const Scene_Object& object, const OffscreenRef& picture);
