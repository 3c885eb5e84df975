// The moves of staged fish and their steps: the movers of every fish with the frames of the
// growth stages, the finer turns of grown fish and the poses of a stage-6 father.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// One step of each move (the picture and rect to draw; null: nothing to draw).
void Staged_Pause_Step(model::Scene_Object& object, model::OffscreenRef& picture,
                       toolbox::Rect16& rect);
void Staged_Turn_Step(model::Scene_Object& object, model::OffscreenRef& picture,
                      toolbox::Rect16& rect, bool toward_target);
// A new heading (after the first two steps) starts a new segment instead.
void Staged_Swim_Step(model::Scene_Object& object, model::OffscreenRef& picture,
                      toolbox::Rect16& rect);
// A dead staged fish rises, floats at the surface, sinks and lies on the floor.
void Staged_Float_Step(model::Scene_Object& object, model::OffscreenRef& picture,
                       toolbox::Rect16& rect);

// Starting moves (twins of the common movers).
void Start_Swim_Segment(model::Scene_Object& object, model::OffscreenRef& picture,
                        toolbox::Rect16& rect, i16 style);
void Start_Swim_Turn(model::Scene_Object& object, model::OffscreenRef& picture,
                     toolbox::Rect16& rect, i16 heading);
void Start_Swim_Straight(model::Scene_Object& object, model::OffscreenRef& picture,
                         toolbox::Rect16& rect, i16 orientation);
void Start_Swim_Pause(model::Scene_Object& object, model::OffscreenRef& picture,
                      toolbox::Rect16& rect);
// A new target and the segment toward it.
void Choose_Staged_Target(model::Scene_Object& object, model::OffscreenRef& picture,
                          toolbox::Rect16& rect);

// A new staged fish's object starts with a pause: its picture and rect.
void Start_Staged_Sprite(model::Scene_Object& object);

}  // namespace sim
