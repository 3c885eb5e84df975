// Fish swimming: the choice of the next move.
#include "simulation/fish_swimming.h"

#include "model/fish_links.h"
#include "model/fish_setters.h"
#include "model/food_lists.h"
#include "model/world.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/eating.h"
#include "simulation/groups/aggression.h"
#include "simulation/groups/fight_moves.h"
#include "simulation/groups/fight_step.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/guard_behaviour.h"
#include "simulation/special/resting_fish.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_moves.h"
#include "simulation/swim_targets.h"
#include "simulation/target_choice.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/random.h"

namespace sim {

using model::Fish_Record;
using model::Grab_Food_Piece_At;
using model::kMoverCoupled;
using model::kMoverDead;
using model::kMoverFood;
using model::kMoverFree;
using model::kMoverPaired;
using model::kMoverWandering;
using model::Scene_Object;
using model::Set_Fish_Follow_Flag;
using model::Species_Record;
using model::Undo_Fish_Links;
using model::world;
using toolbox::Packed_Sprite;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

constexpr u16 kSchoolingSpecies = 2800;

const Fish_Record& fish_of(const Scene_Object& object) {
    return world().fish[object.index];
}

// A species that cannot be looked up gives false, so callers need no check of their own.
bool is_species(const Scene_Object& object, u16 id) {
    const Species_Record* species = world().species.get(fish_of(object).species);
    return species && species->id == id;
}

// Reads `paired` in the fish record, which is separate from the kMoverPaired flag in the scene
// object's mover bits.
bool fighting(const Scene_Object& object) {
    return fish_of(object).paired != 0;
}

bool paired_schooler(const Scene_Object& object) {
    return (object.mover & kMoverPaired) && is_species(object, kSchoolingSpecies);
}

// The orientation a turn stands at after `step`.
i16 settled_orientation(const Scene_Object& object) {
    // A turn passes through eight orientations and `step` counts them, upwards for turn_dir 0 and
    // downwards otherwise. Step 3 gives 3 or 5. The outer modulo turns the 8 of step 0 or 8 back
    // into 0.
    return object.turn_dir == 0 ? static_cast<i16>(object.step % 8)
                                : static_cast<i16>((8 - object.step % 8) % 8);
}

// A fleeing fish not yet caught turns one step away from its opponent, or pauses when it
// already faces away.
void Turn_Away_From_Opponent(Scene_Object& o, Packed_Sprite& frame, Rect16& rect) {
    const i16 away = Orientation_Away_From_Opponent(o);
    if (away >= 0) {
        Begin_Orientation_Turn(o, frame, rect, away);
    } else {
        Begin_Pause(o, frame, rect);
    }
}

void Choose_Next_Move(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    // A food mover whose piece is gone fails this test and falls through to the linked or free
    // choice, so the null piece is never read.
    if ((object.mover & kMoverFood) && object.held_piece != nullptr) {
        object.need_move = 0;
        object.target = object.held_piece->position;
        Start_Move_By_Style(object, frame, rect, Choose_Swim_Style(object));
    } else if (object.mover & (kMoverPaired | kMoverCoupled)) {
        Next_Move_Linked(object, frame, rect);
    } else {
        Choose_Wander_Or_Act(object, frame, rect);
    }
}

// Lets a running turn or pause play out before anything new is chosen. With a step_limit of 5,
// step 4 still continues it and step 5 picks the next move. A swim in progress is not continued
// here: it is replaced at once.
void Default_Mover_Step(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    ++object.step;
    if (object.step < object.step_limit) {
        if (object.move_state == kSwimTurn) {
            Turn_Step(object, frame, rect, false);
            return;
        }
        if (object.move_state == kSwimPause) {
            Pause_Step(object, frame, rect);
            return;
        }
    }
    Choose_Next_Move(object, frame, rect);
}

void Swim_Dispatch(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    if (object.mover & kMoverDead) {
        Float_Step(object, frame, rect);
    } else if (object.mover & kMoverWandering) {
        Choose_Wander_Or_Act(object, frame, rect);
    } else {
        Default_Mover_Step(object, frame, rect);
    }
    // This runs after whichever branch was taken and overrides its outcome. The new target is also
    // stored in the link, because the tick reads the meeting point back from there. With need_move
    // at 0 the next tick tests the target instead of dispatching again, and the pause state makes
    // Continue_Move start a fresh swim.
    if (paired_schooler(object)) {
        object.target = Choose_Swim_Target(object, 0);
        Set_Link_Meeting_Point(object.link, object.target);
        object.move_state = kSwimPause;
        object.need_move = 0;
    }
}

// Carries on a swim or turn that is below its limit. A finished move, a pause or a paired schooler
// instead starts a new move towards the target it already has; no new target is picked here.
void Continue_Move(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    ++object.step;
    if (object.step < object.step_limit && object.move_state != kSwimPause &&
        !paired_schooler(object)) {
        switch (object.move_state) {
            case kSwimMove:
                Swim_Step(object, frame, rect);
                return;
            case kSwimTurn:
                Turn_Step(object, frame, rect, true);
                return;
            // Leaves frame and rect as the tick preset them, so the fish is drawn unchanged.
            default:
                return;
        }
    }
    Start_Move_By_Style(object, frame, rect, Choose_Swim_Style(object));
}

void Pick_Target_And_Move(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    // Cleared so that the following ticks head for this target; left at 1, they would go to
    // Swim_Dispatch and choose again.
    object.need_move = 0;
    object.target = Choose_Target_Point(object);
    Start_Move_By_Style(object, frame, rect, Choose_Swim_Style(object));
}

void Start_Wander(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    Set_Wander_Target(object);
    Start_Move_By_Style(object, frame, rect, Choose_Swim_Style(object));
}

}  // namespace

// The schooling species is handled first, so care and fights do not alter its step. A fish with a
// care record keeps to Follow_Target, except while it fights and Can_Follow allows the chase; one
// without a record always computes its follow target.
void Social_Step(Scene_Object& object) {
    if (object.mover & kMoverDead) return;
    const i16 f = object.index;
    if (is_species(object, kSchoolingSpecies)) {
        School_Step(object);
    } else if (!Has_Care_Record(f)) {
        Compute_Follow_Target(object);
    } else if (!fighting(object)) {
        Follow_Target(object);
    } else if (Can_Follow(object, f)) {
        Compute_Follow_Target(object);
    } else {
        Follow_Target(object);
    }
}

void Next_Move_Linked(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    // A finished turn is followed by a pause, so two turns never come back to back. From any other
    // state the chance of a pause or a turn is even.
    if (object.move_state == kSwimTurn) {
        object.orientation = settled_orientation(object);
        Begin_Pause(object, frame, rect);
    } else if (Ranged_Random(1, 2) == 1) {
        Begin_Pause(object, frame, rect);
    } else {
        // The offset of 1 to 7 modulo 8 can never yield the present orientation: from 6, an offset
        // of 5 gives 11 % 8 = 3.
        Begin_Orientation_Turn(object, frame, rect,
                               static_cast<i16>((object.orientation + Ranged_Random(1, 7)) % 8));
    }
}

void Choose_Action(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    switch (Choose_Free_Action(object, true)) {
        case FreeAction::TurnAway:
            Turn_Away_From_Opponent(object, frame, rect);
            break;
        case FreeAction::GoSomewhere:
            Pick_Target_And_Move(object, frame, rect);
            break;
        case FreeAction::Settle:
            // Must be worked out before the pause begins, because `step` counts pauses as well as
            // turns.
            object.orientation = settled_orientation(object);
            Begin_Pause(object, frame, rect);
            break;
        case FreeAction::TurnAround:
            Begin_Orientation_Turn(object, frame, rect,
                                   static_cast<i16>((object.orientation + Ranged_Random(1, 7)) % 8));
            break;
        case FreeAction::Pause:
            Begin_Pause(object, frame, rect);
            break;
    }
}

void Choose_Wander_Or_Act(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    if (Acts_Rather_Than_Wanders(object)) {
        Choose_Action(object, frame, rect);
    } else {
        Start_Wander(object, frame, rect);
    }
}

void Fish_Behaviour_At_Target(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    // Compares the whole mover value, so only a fish without other flags matches. After that food
    // takes precedence over a link, and whatever remains, such as a wandering fish, chooses like a
    // free one.
    if (object.mover == kMoverFree) {
        Choose_Wander_Or_Act(object, frame, rect);
    } else if (object.mover & kMoverFood) {
        Fish_At_Food_Piece(object, frame, rect);
    } else if (object.mover & (kMoverPaired | kMoverCoupled)) {
        Count_Link_Meeting(object.link, 1);
        Next_Move_Linked(object, frame, rect);
    } else {
        Choose_Wander_Or_Act(object, frame, rect);
    }
}

// Refreshes the target first, then does exactly one of three things: choose a move, react to a
// reached target, or continue the current move. Frame and rect are preset from the object so that
// a path which draws nothing new still returns valid values.
void Fish_Behaviour_Tick(Scene_Object& object, Packed_Sprite& frame, Rect16& rect, i16) {
    frame = object.sprite;
    rect = object.rect;
    // Has to come before the helpers below, since fish_of indexes the record without checking that
    // it exists.
    if (object.pose == model::kHiddenPose || world().fish.get(object.index) == nullptr) return;
    if (object.mover & kMoverFood) {
        // Read again on each tick so that the fish tracks a piece that moves.
        if (object.held_piece != nullptr) object.target = object.held_piece->position;
        if (fighting(object)) Compute_Follow_Target(object);
    } else if (object.mover & (kMoverCoupled | kMoverPaired)) {
        Link_Meeting_Point(object.link, object.target);
        // Scatters paired schoolers around the shared point, by up to 20 vertically and 60
        // horizontally. Only the object's own target is shifted, not the point kept in the link.
        if ((object.mover & kMoverPaired) && !(object.mover & kMoverCoupled) &&
            is_species(object, kSchoolingSpecies)) {
            object.target.v = static_cast<i16>(object.target.v + Ranged_Random(-20, 20));
            object.target.h = static_cast<i16>(object.target.h + Ranged_Random(-60, 60));
        }
        if (fighting(object)) Compute_Follow_Target(object);
    } else {
        if (object.mover & kMoverWandering) {
            // A count of 1 drops to 0 and asks for a new move in the same tick; a count already at
            // 0 asks again each tick.
            if (object.wander_count > 0) --object.wander_count;
            if (object.wander_count == 0) object.need_move = 1;
        }
        Social_Step(object);
    }
    // The result is dropped on purpose: it discards a mark left by the steps above, so the check
    // at the end answers only for the movement chosen below.
    Take_Aggression_Mark();

    if (object.need_move == 1) {
        Swim_Dispatch(object, frame, rect);
    } else if (Target_Reached(object.rect, object.target, object.level_only != 0)) {
        // Reset only now, because the target test just above depends on it.
        object.level_only = 0;
        Special_Fish_At_Target(object);
        Set_Fish_Follow_Flag(object.index, 1);
        // Set before the behaviour call, which may pick a new target and clear it again. Setting
        // it afterwards would discard that target. If it stays at 1, as after a pause or turn, the
        // next tick goes through Swim_Dispatch, which plays that move out.
        object.need_move = 1;
        Fish_Behaviour_At_Target(object, frame, rect);
    } else {
        Continue_Move(object, frame, rect);
    }
    if (Take_Aggression_Mark()) Aggression(fish_of(object).opponent, object.index, 0);
}

// Links are undone first, then the target and finally the rect are brought inside the new bounds.
// A dead fish keeps its target and need_move, but its rect is still clamped.
void Update_Fish_Target(Scene_Object& object, const Rect16& r) {
    if ((object.mover & kMoverFood) && Grab_Food_Piece_At(object, r) && object.held_piece)
        object.target = object.held_piece->position;
    if (object.mover & kMoverCoupled) Undo_Fish_Links(object.index, 13);
    if (object.mover & kMoverPaired) Undo_Fish_Links(object.index, 14);
    if (!(object.mover & kMoverDead)) {
        object.need_move = 0;
        // Bottom and right are exclusive for a point: with r.bottom at 100, a target at 100 is
        // outside and is replaced. The rect test below lets edges touch the bounds.
        const bool inside = r.top <= object.target.v && object.target.v < r.bottom &&
                            r.left <= object.target.h && object.target.h < r.right;
        if (!inside) object.target = Pick_Free_Swim_Point(object.index, r, object.point, object);
    }
    const bool rect_inside = r.top <= object.rect.top && object.rect.bottom <= r.bottom &&
                             r.left <= object.rect.left && object.rect.right <= r.right;
    if (!rect_inside) Clamp_Rect_Into(r, object.rect, object.point);
    // Abandons a turn in progress. With the state no longer a turn, the dispatch forced by
    // need_move chooses a new move instead of resuming the old one.
    if (object.move_state == kSwimTurn) {
        object.need_move = 1;
        object.active = 1;
        object.move_state = kSwimMove;
    }
}

}  // namespace sim
