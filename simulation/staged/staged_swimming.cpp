// The staged fish's movers.
#include "simulation/staged/staged_swimming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/world.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/feeding.h"
#include "simulation/fish_life.h"
#include "simulation/fish_swimming.h"
#include "simulation/groups/aggression.h"
#include "simulation/groups/fight_moves.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/parental_care.h"
#include "simulation/numerics.h"
#include "simulation/staged/hunting.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/stage_table.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_targets.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/random.h"

namespace {

constexpr u16 kHiddenPose = 65535;

const Rect16& tank() {
    return world().aquarium.tank_rect;
}

Fish_Record& fish_of(const Scene_Object& object) {
    return world().fish[object.index];
}

bool grown(const Scene_Object& object) {
    return fish_of(object).growth_stage >= kFirstGrownStage;
}

bool faces_right(i16 heading) {
    return heading == 0 || heading == 1 || heading == 5;
}

void place_clamped(Scene_Object& object, const OffscreenRef& picture, Rect16& rect) {
    rect = Staged_Sprite_Rect(object, picture);
    Clamp_Sprite_To_Tank(tank(), rect, object.point, object.depth);
}

// The orientation an interrupted turn stands at.
i16 settled_orientation(const Scene_Object& object) {
    if (grown(object)) {
        const i32 quarter = object.turn_dir == 0 ? object.step % 32 : (32 - object.step % 32) % 32;
        return static_cast<i16>((quarter + 2) / 4 % 8);
    }
    return object.turn_dir == 0 ? static_cast<i16>(object.step % 8)
                                : static_cast<i16>((8 - object.step % 8) % 8);
}

void Pause_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    picture = Staged_Pause_Frame(object);
    object.point = Random_Nudge_Diagonal(object.point);
    place_clamped(object, picture, rect);
}

void Turn_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect, bool toward_target) {
    picture = Staged_Turn_Frame(object);
    Turn_Drift(object, toward_target);
    place_clamped(object, picture, rect);
}

// A grown fish on a level heading always covers its whole step (times its hunt, fight and food
// factors).
Point16 staged_move_step(Scene_Object& object) {
    if (!grown(object) || (object.heading != 0 && object.heading != 3)) {
        return Move_Fish_Step(object);
    }
    const i32 d = Social_Step_Distance(object);
    const i32 dh = object.heading == 3 ? -d : d;
    return {object.point.v, static_cast<i16>(object.point.h + dh)};
}

void Swim_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    const i16 style = object.step < 2 ? object.heading : Choose_Swim_Style(object);
    if (style != object.heading) {
        Start_Swim_Segment(object, picture, rect, style);
        return;
    }
    picture = Staged_Swim_Frame(object);
    object.point = staged_move_step(object);
    place_clamped(object, picture, rect);
}

// A dead staged fish rises, floats at the surface, sinks and lies on the floor.
void Float_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    picture = Staged_Float_Frame(object);
    Point16 point = object.point;
    switch (object.move_state) {
        case kSwimRising: {
            // The float frames advance only while there is a next one (the lists hold four).
            if (object.step < 3) {
                object.speed = static_cast<i16>(object.speed + 1);
                if (object.speed % 8 == 0) ++object.step;
            }
            object.point = Random_Nudge_Small(point);
            Rect16 moved = Staged_Sprite_Rect(object, picture);
            if (Rect_Hit_Tank_Edge(tank(), moved, object.depth) == kHitTop) {
                object.point = point;
                rect = object.rect;
                object.step_limit = Ranged_Random(30000, 32767);
                object.move_state = kFloatAtSurface;
                return;
            }
            Clamp_Sprite_To_Tank(tank(), moved, object.point, object.depth);
            rect = moved;
            return;
        }
        case kFloatAtSurface:
            object.point = Random_Nudge_Diagonal(point);
            place_clamped(object, picture, rect);
            if (--object.step_limit < 1) object.move_state = kFloatSinking;
            return;
        case kFloatSinking: {
            object.point = Random_Nudge_Horizontal(point);
            Rect16 moved = Staged_Sprite_Rect(object, picture);
            if (Rect_Hit_Tank_Edge(tank(), moved, object.depth) == kHitFloor) {
                object.point = point;
                rect = object.rect;
                object.active = 0;
                object.move_state = kFloatLying;
                return;
            }
            Clamp_Sprite_To_Tank(tank(), moved, object.point, object.depth);
            rect = moved;
            return;
        }
        default:
            object.point = Random_Nudge_Diagonal(point);
            place_clamped(object, picture, rect);
            return;
    }
}

void Choose_Wander_Or_Act(Scene_Object& object, OffscreenRef& picture, Rect16& rect);

void Next_Move_Linked(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    if (object.move_state == kSwimTurn) object.orientation = settled_orientation(object);
    Start_Swim_Pause(object, picture, rect);
}

void Choose_Next_Move(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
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

void Default_Mover_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    ++object.step;
    if (object.step < object.step_limit) {
        if (object.move_state == kSwimTurn) {
            Turn_Step(object, picture, rect, false);
            return;
        }
        if (object.move_state == kSwimPause) {
            Pause_Step(object, picture, rect);
            return;
        }
    }
    Choose_Next_Move(object, picture, rect);
}

void Swim_Dispatch(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    if (object.mover & kMoverDead) {
        Float_Step(object, picture, rect);
    } else if (object.mover & kMoverWandering) {
        Choose_Wander_Or_Act(object, picture, rect);
    } else {
        Default_Mover_Step(object, picture, rect);
    }
}

void Continue_Move(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    ++object.step;
    if (object.step < object.step_limit && object.move_state != kSwimPause) {
        if (object.move_state == kSwimMove) {
            Swim_Step(object, picture, rect);
            return;
        }
        if (object.move_state == kSwimTurn) {
            Turn_Step(object, picture, rect, true);
            return;
        }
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
        object.need_move = (object.mover & kMoverFood) && Ranged_Random(1, 100) < 10 ? 1 : 0;
    } else {
        Leave_Food_Piece(object);
        Go_To_Random_Food_Piece(object);
        object.need_move = 0;
    }
    Start_Swim_Pause(object, picture, rect);
}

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

}  // namespace

Rect16 Staged_Sprite_Rect(const Scene_Object& object, const OffscreenRef& picture) {
    const Fish_Record& f = fish_of(object);
    const Rect16 frame =
        picture ? picture->port_rect : Get_Stage_Value(Stage_From_Age(object.index, f.age));
    const i32 height = (frame.bottom - frame.top) * i32{f.size_v} / 100;
    const i32 width = (frame.right - frame.left) * i32{f.size_h} / 100;
    const i16 top = static_cast<i16>(object.point.v - height / 2);
    const i16 left = static_cast<i16>(object.point.h - width / 2);
    return {top, left, static_cast<i16>(top + height), static_cast<i16>(left + width)};
}

void Start_Swim_Pause(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    Enter_Pause(object);
    const Fish_Record& f = fish_of(object);
    if (f.growth_stage == 6) {
        const bool carrying = f.mouth_clutch != kNoIndex || f.young_count >= 1;
        object.pose = Ranged_Random(1, 100) <= (carrying ? 8 : 2) ? 1 : 0;
    }
    picture = Staged_Pause_Frame(object);
    rect = Staged_Sprite_Rect(object, picture);
}

void Start_Swim_Straight(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                         i16 orientation) {
    object.sideways = orientation == 0 || orientation == 4 ? 1 : 0;
    i16 steps = 0;
    if (grown(object)) {
        const i16 n = static_cast<i16>((((orientation - object.orientation) * 4) % 32 + 32) % 32);
        const i16 m = static_cast<i16>(32 - n);
        const bool backward = n > m || (n == m && Ranged_Random(1, 100) < 51);
        object.turn_dir = backward ? 1 : 0;
        steps = backward ? m : n;
        object.step =
            static_cast<u16>(backward ? 32 - object.orientation * 4 : object.orientation * 4);
    } else {
        const i16 n = static_cast<i16>(((orientation - object.orientation) % 8 + 8) % 8);
        const bool backward = n >= 8 - n;
        object.turn_dir = backward ? 1 : 0;
        steps = backward ? static_cast<i16>(8 - n) : n;
        object.step = static_cast<u16>(backward ? 8 - object.orientation : object.orientation);
    }
    Enter_Orientation_Turn(object, orientation, steps);
    picture = Staged_Turn_Frame(object);
    rect = Staged_Sprite_Rect(object, picture);
}

void Start_Swim_Turn(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16 heading) {
    Enter_Swim(object, heading);
    const Fish_Record& f = fish_of(object);
    if (f.growth_stage == 6) {
        object.pose = 0;
        if (f.young_count > 0 && Ranged_Random(1, 100) < 6) object.pose = 2;
    }
    picture = Staged_Swim_Frame(object);
    rect = Staged_Sprite_Rect(object, picture);
    Aim_At_Target(object, heading);
    Swim_Step(object, picture, rect);
}

void Start_Swim_Segment(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16 style) {
    const i16 h = object.heading;
    const bool right_side = object.sideways != 0 && object.orientation == 0;
    const bool left_side = object.sideways != 0 && object.orientation == 4;
    auto swim = [&](i16 heading) { Start_Swim_Turn(object, picture, rect, heading); };
    auto face = [&](i16 heading, i16 orientation) {
        object.heading = heading;
        Start_Swim_Straight(object, picture, rect, orientation);
    };
    switch (style) {
        case 0:
            return right_side && faces_right(h) ? swim(0) : face(0, 0);
        case 1:
            if (right_side && (h == 0 || h == 1)) return swim(1);
            return right_side && h == 5 ? swim(0) : face(0, 0);
        case 5:
            if (right_side && (h == 0 || h == 5)) return swim(5);
            return right_side && h == 1 ? swim(0) : face(0, 0);
        case 3:
            return left_side && !faces_right(h) ? swim(3) : face(3, 4);
        case 2:
            if (left_side && (h == 2 || h == 3)) return swim(2);
            return left_side && h == 4 ? swim(3) : face(3, 4);
        case 4:
            if (left_side && (h == 3 || h == 4)) return swim(4);
            return left_side && h == 2 ? swim(3) : face(3, 4);
        default:
            object.need_move = 1;
            Start_Swim_Pause(object, picture, rect);
            return;
    }
}

void Choose_Staged_Target(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    object.need_move = 0;
    object.target = Choose_Swim_Target(object, 1);
    Start_Swim_Segment(object, picture, rect, Choose_Swim_Style(object));
}

void Start_Staged_Sprite(Scene_Object& object) {
    OffscreenRef picture;
    Rect16 rect;
    Start_Swim_Pause(object, picture, rect);
    object.picture = picture;
    object.rect = rect;
}

namespace {

// The step after the targets: the hunt, or the move (a new one at the target).
void Staged_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    if (!(object.mover & (kMoverFood | kMoverPaired | kMoverCoupled | kMoverDead)) &&
        Hunt_Step(object, picture, rect)) {
        return;
    }
    if (object.need_move == 1) {
        Swim_Dispatch(object, picture, rect);
    } else if (Target_Reached(object.rect, object.target, object.level_only != 0)) {
        object.level_only = 0;
        Reset_Hunt(object.index);
        if (fish_of(object).guard_phase == 2) Take_Clutch_Into_Mouth(object.index);
        Set_Fish_Follow_Flag(object.index, 1);
        object.need_move = 1;
        Behaviour_At_Target(object, picture, rect);
    } else {
        Continue_Move(object, picture, rect);
    }
}

}  // namespace

void Fish_Behaviour_Tick_Staged(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16) {
    picture = object.picture;
    rect = object.rect;
    if (object.pose == kHiddenPose || world().fish.get(object.index) == nullptr) {
        picture = nullptr;
        return;
    }
    const bool fighting = fish_of(object).paired != 0;
    if (object.mover & kMoverFood) {
        if (object.held_piece != nullptr) object.target = object.held_piece->position;
        if (fighting) Compute_Follow_Target(object);
    } else if (object.mover & (kMoverCoupled | kMoverPaired)) {
        Link_Meeting_Point(object.link, object.target);
        if (fighting) Compute_Follow_Target(object);
    } else {
        if (object.mover & kMoverWandering) {
            if (object.wander_count > 0) --object.wander_count;
            if (object.wander_count == 0) object.need_move = 1;
        }
        Social_Step(object);
    }
    Take_Aggression_Mark();
    Staged_Step(object, picture, rect);
    // Reached by the leader of its fight while fleeing: the leader's aggression.
    if (Take_Aggression_Mark()) Aggression(fish_of(object).opponent, object.index, 0);
}
