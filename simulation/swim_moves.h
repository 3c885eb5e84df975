// The moves of a swimming fish and their steps: a pause, a turn in place, a swim toward the
// target and the float of a dead fish, with the speed, the drift and the nudges of each step, and
// the state changes that the ordinary and the staged swimming share.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Swim states (`move_state`).
constexpr i16 kSwimRising = 0;  // dead fish only
constexpr i16 kSwimPause = 1;
constexpr i16 kSwimMove = 2;
constexpr i16 kSwimTurn = 3;
// Float states of a dead fish.
constexpr i16 kFloatAtSurface = 1;
constexpr i16 kFloatSinking = 2;
constexpr i16 kFloatLying = 3;

// One step of each move (the frame drawn, the point moved, the rect placed in the tank).
void Pause_Step(model::Scene_Object& object, toolbox::Packed_Sprite& frame, toolbox::Rect16& rect);
// Toward a target the fish drifts sideways, else it is nudged.
void Turn_Step(model::Scene_Object& object, toolbox::Packed_Sprite& frame, toolbox::Rect16& rect,
               bool toward_target);
// A new heading (after the first two steps) starts a new move instead.
void Swim_Step(model::Scene_Object& object, toolbox::Packed_Sprite& frame, toolbox::Rect16& rect);
// The float cycle of a dead fish: rise, float at the surface, sink, lie on the floor.
void Float_Step(model::Scene_Object& object, toolbox::Packed_Sprite& frame, toolbox::Rect16& rect);
// A dead fish rising to `point` with its sprite at `moved` has reached the top: the tank's top
// edge, or the filter picture's rectangle moved 20 pixels to the right.
bool Rising_Fish_At_Top(toolbox::Point16 point, const toolbox::Rect16& moved, i16 depth);

// Starting moves.
void Begin_Pause(model::Scene_Object& object, toolbox::Packed_Sprite& frame, toolbox::Rect16& rect);
void Begin_Turn(model::Scene_Object& object, toolbox::Packed_Sprite& frame, toolbox::Rect16& rect,
                i16 heading);
void Begin_Orientation_Turn(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                            toolbox::Rect16& rect, i16 orientation);
void Start_Move_By_Style(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                         toolbox::Rect16& rect, i16 style);
// Heading 0..5 toward the target: level, up or down, facing right or left.
i16 Choose_Swim_Style(model::Scene_Object& object);

// One swim step's offset toward the target along the heading, as the new point.
toolbox::Point16 Move_Fish_Step(model::Scene_Object& object);
// The step distance times the fish's hunt, pair and fight factors; reaching a fleeing opponent
// marks the step's aggression.
i32 Social_Step_Distance(model::Scene_Object& object);
// Whether the fish's step marked an aggression (its opponent then attacks it); clears the mark.
bool Take_Aggression_Mark();
// The step distance with acceleration and, near the target, braking.
i16 Fish_Step_Distance(model::Scene_Object& object);

// Random nudges of one pixel: diagonal (-1, 0, +1 per axis, 0 half the time), small (up or
// still; left, still or right) and horizontal (one down, sideways as diagonal).
toolbox::Point16 Random_Nudge_Diagonal(toolbox::Point16 point);
toolbox::Point16 Random_Nudge_Small(toolbox::Point16 point);
toolbox::Point16 Random_Nudge_Horizontal(toolbox::Point16 point);

// The state changes that the ordinary and the staged swimming share (each draws its own frames).
// One step's drift of a fish turning in place: toward its target it drifts sideways by a part of
// its width, else it is nudged.
void Turn_Drift(model::Scene_Object& object, bool toward_target);
// Sets off to wander: 1-4 wanders toward a random point of the gravel band.
void Set_Wander_Target(model::Scene_Object& object);
// A pause of 6-63 steps begins.
void Enter_Pause(model::Scene_Object& object);
// A turn in place of `steps` steps to `orientation` begins (its direction and first step set).
void Enter_Orientation_Turn(model::Scene_Object& object, i16 orientation, i16 steps);
// A swim along `heading` begins.
void Enter_Swim(model::Scene_Object& object, i16 heading);
// Faces the heading and aims at the target: the approach rectangle, speed and braking afresh.
void Aim_At_Target(model::Scene_Object& object, i16 heading);
// Whether a free fish acts (and stays free) rather than wanders, by its species' move percentage.
bool Acts_Rather_Than_Wanders(model::Scene_Object& object);
// What a free fish does next: turn away from its opponent, go somewhere, settle its orientation
// and pause, turn around (when it may) or pause.
enum class FreeAction { TurnAway, GoSomewhere, Settle, TurnAround, Pause };
FreeAction Choose_Free_Action(const model::Scene_Object& object, bool may_turn_around);

}  // namespace sim
