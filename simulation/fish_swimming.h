// Fish swimming in animation steps: when a move ends or the target is reached a fish chooses the
// next one by its mover flags, its species, its condition and chance; fights and care steer it.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// One step of one fish. On entry `rect` holds the object's current rect; on return `frame` and
// `rect` describe what to draw (the caller stores both in the object as it draws).
void Fish_Behaviour_Tick(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                         toolbox::Rect16& rect, i16 list_index);

// The fish's next move once it reached its target: by its mover flags, a new choice, eating
// at its piece or a meeting of its link.
void Fish_Behaviour_At_Target(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                              toolbox::Rect16& rect);

// The next move of a free fish: wander to the gravel band (by the species' move percentage) or
// act (pick a target, turn or pause).
void Choose_Wander_Or_Act(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                          toolbox::Rect16& rect);
void Choose_Action(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                   toolbox::Rect16& rect);
// A paired or coupled fish at its meeting point: a pause or a turn in place.
void Next_Move_Linked(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                      toolbox::Rect16& rect);

// The social and care step of a fish that heads for nothing: schooling, keeping to its care
// area, starting or going on with a fight.
void Social_Step(model::Scene_Object& object);

// The background editor's new swimming rectangle: the fish is kept inside it.
void Update_Fish_Target(model::Scene_Object& object, const toolbox::Rect16& rect);

}  // namespace sim
