// The staged fish's movers.
#include "simulation/staged/staged_swimming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/world.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/eating.h"
#include "simulation/feeding.h"
#include "simulation/fish_swimming.h"
#include "simulation/groups/aggression.h"
#include "simulation/groups/fight_moves.h"
#include "simulation/groups/fight_step.h"
#include "simulation/staged/hunting.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_table.h"
#include "simulation/staged/staged_moves.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_moves.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace sim {

using model::Fish_Likes_Food;
using model::Fish_Record;
using model::Food_Piece;
using model::kMoverCoupled;
using model::kMoverDead;
using model::kMoverFood;
using model::kMoverFree;
using model::kMoverPaired;
using model::kMoverWandering;
using model::OffscreenRef;
using model::Scene_Object;
using model::Set_Fish_Follow_Flag;
using model::world;

namespace {

using model::kHiddenPose;

Fish_Record& fish_of(const Scene_Object& object) {
    return world().fish[object.index];
}

bool grown(const Scene_Object& object) {
    return fish_of(object).growth_stage >= kFirstGrownStage;
}

// The orientation an interrupted turn stands at.
i16 settled_orientation(const Scene_Object& object) {
    if (grown(object)) {
        // Brings the step back to a forward position in 32nds, then rounds to the nearest
        // orientation. Backward at step 30 gives position 2 and orientation 1; position 31 rounds
        // up to 8 and wraps to 0.
        const i32 quarter = object.turn_dir == 0 ? object.step % 32 : (32 - object.step % 32) % 32;
        return static_cast<i16>((quarter + 2) / 4 % 8);
    }
    // One step is one orientation here, so a backward turn at step 9 stands at 7.
    return object.turn_dir == 0 ? static_cast<i16>(object.step % 8)
                                : static_cast<i16>((8 - object.step % 8) % 8);
}

void Choose_Wander_Or_Act(Scene_Object& object, OffscreenRef& picture, Rect16& rect);

void Next_Move_Linked(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // step tells the orientation only during a turn; in a pause or swim it merely counts ticks. It
    // must be read before the pause begins.
    if (object.move_state == kSwimTurn) object.orientation = settled_orientation(object);
    Start_Swim_Pause(object, picture, rect);
}

void Choose_Next_Move(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // A held food piece comes before a link, and a link before free behaviour. A food mover
    // without a piece falls through to the later branches.
    if ((object.mover & kMoverFood) && object.held_piece != nullptr) {
        object.need_move = 0;
        object.target = object.held_piece->position;
        Start_Swim_Segment(object, picture, rect, Choose_Swim_Style(object));
    } else if (object.mover & (kMoverPaired | kMoverCoupled)) {
        Next_Move_Linked(object, picture, rect);
    } else {
        Choose_Wander_Or_Act(object, picture, rect);
    }
}

// Runs while need_move is 1. Turns and pauses last until step reaches step_limit, but a swim is
// dropped at once for a new choice.
void Default_Mover_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    ++object.step;
    if (object.step < object.step_limit) {
        if (object.move_state == kSwimTurn) {
            Staged_Turn_Step(object, picture, rect, false);
            return;
        }
        if (object.move_state == kSwimPause) {
            Staged_Pause_Step(object, picture, rect);
            return;
        }
    }
    Choose_Next_Move(object, picture, rect);
}

void Swim_Dispatch(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // Dead is tested first, so no other mover bit can set a dead fish swimming.
    if (object.mover & kMoverDead) {
        Staged_Float_Step(object, picture, rect);
    } else if (object.mover & kMoverWandering) {
        Choose_Wander_Or_Act(object, picture, rect);
    } else {
        Default_Mover_Step(object, picture, rect);
    }
}

// Carries on toward the target while need_move is not 1. A turn or swim that reaches its limit
// gives way to a new segment, which is how a finished turn becomes a swim.
void Continue_Move(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    ++object.step;
    // A pause is never continued here, whatever its limit: the fish sets off on the next tick.
    if (object.step < object.step_limit && object.move_state != kSwimPause) {
        if (object.move_state == kSwimMove) {
            Staged_Swim_Step(object, picture, rect);
            return;
        }
        if (object.move_state == kSwimTurn) {
            Staged_Turn_Step(object, picture, rect, true);
            return;
        }
        // In other move states only the step is counted, and the picture and rect set at the start
        // of the tick stay.
        return;
    }
    Start_Swim_Segment(object, picture, rect, Choose_Swim_Style(object));
}

// A beaten fighter not yet caught turns one orientation away from its opponent; already facing
// away, level with it or without its sprite, it pauses.
void Turn_Away_From_Opponent(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    const i16 away = Orientation_Away_From_Opponent(object);
    if (away >= 0) {
        Start_Swim_Straight(object, picture, rect, away);
    } else {
        Start_Swim_Pause(object, picture, rect);
    }
}

// A grown fish never turns around in place.
void Choose_Action(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    switch (Choose_Free_Action(object, !grown(object))) {
        case FreeAction::TurnAway:
            Turn_Away_From_Opponent(object, picture, rect);
            break;
        case FreeAction::GoSomewhere:
            Choose_Staged_Target(object, picture, rect);
            break;
        case FreeAction::Settle:
            // Must come before the pause, which uses step for its own count and would lose the
            // position of the turn.
            object.orientation = settled_orientation(object);
            Start_Swim_Pause(object, picture, rect);
            break;
        case FreeAction::TurnAround:
            Start_Swim_Straight(object, picture, rect,
                                static_cast<i16>((object.orientation + Ranged_Random(1, 7)) % 8));
            break;
        case FreeAction::Pause:
            Start_Swim_Pause(object, picture, rect);
            break;
    }
}

void Start_Wander(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // The target has to be set before the style is chosen, since the segment is meant to lead to
    // the new point.
    Set_Wander_Target(object);
    Start_Swim_Segment(object, picture, rect, Choose_Swim_Style(object));
}

void Choose_Wander_Or_Act(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    if (Acts_Rather_Than_Wanders(object)) {
        Choose_Action(object, picture, rect);
    } else {
        Start_Wander(object, picture, rect);
    }
}

void At_Food_Piece(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    const Food_Piece* piece = object.held_piece;
    if (piece != nullptr && Fish_Likes_Food(object.index, piece->food)) {
        Fish_Eat_Food_Piece(object);
        // The food bit is looked at again after eating. In 9 of 100 cases a fish still after food
        // rests for the whole pause; otherwise need_move is 0 and it leaves on the next tick.
        object.need_move = (object.mover & kMoverFood) && Ranged_Random(1, 100) < 10 ? 1 : 0;
    } else {
        // Also taken when there is no piece at all, so both calls must cope with an empty
        // held_piece.
        Leave_Food_Piece(object);
        Go_To_Random_Food_Piece(object);
        object.need_move = 0;
    }
    Start_Swim_Pause(object, picture, rect);
}

// need_move is already 1 on entry, so a branch that wants the fish to move on without a full pause
// has to clear it.
void Behaviour_At_Target(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    if (object.mover == kMoverFree) {
        Choose_Wander_Or_Act(object, picture, rect);
    } else if (object.mover & kMoverFood) {
        At_Food_Piece(object, picture, rect);
    } else if (object.mover & (kMoverPaired | kMoverCoupled)) {
        Count_Link_Meeting(object.link, 1);
        Next_Move_Linked(object, picture, rect);
    } else {
        Choose_Wander_Or_Act(object, picture, rect);
    }
}

// The step after the targets: the hunt, or the move (a new one at the target).
void Staged_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // Fish that are after food, linked or dead never reach Hunt_Step. When it returns true the
    // hunt has used up this tick and no other move may follow.
    if (!(object.mover & (kMoverFood | kMoverPaired | kMoverCoupled | kMoverDead)) &&
        Hunt_Step(object, picture, rect)) {
        return;
    }
    // The target is not even tested while need_move is 1, so a resting fish cannot arrive a second
    // time at the point it stands on.
    if (object.need_move == 1) {
        Swim_Dispatch(object, picture, rect);
    } else if (Target_Reached(object.rect, object.target, object.level_only != 0)) {
        // level_only holds for one arrival only; left set, it would also loosen the test for the
        // next target.
        object.level_only = 0;
        Reset_Hunt(object.index);
        if (fish_of(object).guard_phase == 2) Take_Clutch_Into_Mouth(object.index);
        Set_Fish_Follow_Flag(object.index, 1);
        // Set before the behaviour is chosen, because At_Food_Piece and Choose_Staged_Target clear
        // it again; afterwards it would undo their choice.
        object.need_move = 1;
        Behaviour_At_Target(object, picture, rect);
    } else {
        Continue_Move(object, picture, rect);
    }
}

}  // namespace

// One tick of a staged fish: the target is brought up to date first, then the hunt or move runs on
// it, and an aggression raised by that move is settled last.
void Fish_Behaviour_Tick_Staged(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16) {
    // Starting from the last picture and rect lets a step that changes nothing leave the fish as
    // it was.
    picture = object.picture;
    rect = object.rect;
    // The record must be checked before fish_of is used, since that indexes without a check. A
    // null picture means nothing is drawn.
    if (object.pose == kHiddenPose || world().fish.get(object.index) == nullptr) {
        picture = nullptr;
        return;
    }
    const bool fighting = fish_of(object).paired != 0;
    if (object.mover & kMoverFood) {
        // The piece's position is copied every tick, so the fish follows a piece that moves.
        if (object.held_piece != nullptr) object.target = object.held_piece->position;
        if (fighting) Compute_Follow_Target(object);
    } else if (object.mover & (kMoverCoupled | kMoverPaired)) {
        Link_Meeting_Point(object.link, object.target);
        if (fighting) Compute_Follow_Target(object);
    } else {
        if (object.mover & kMoverWandering) {
            // A count of 1 drops to 0 and sets need_move in the same tick, so the fish chooses
            // anew at once; a count already at 0 does so every tick.
            if (object.wander_count > 0) --object.wander_count;
            if (object.wander_count == 0) object.need_move = 1;
        }
        Social_Step(object);
    }
    // The result is dropped on purpose: this clears a mark left by earlier work, Social_Step
    // included, so the test below sees only one made by Staged_Step.
    Take_Aggression_Mark();
    Staged_Step(object, picture, rect);
    // Reached by the leader of its fight while fleeing: the leader's aggression.
    if (Take_Aggression_Mark()) Aggression(fish_of(object).opponent, object.index, 0);
}

}  // namespace sim
