// The staged fish's moves and their steps.
#include "simulation/staged/staged_moves.h"

#include <algorithm>

#include "model/world.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/stage_table.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_moves.h"
#include "simulation/swim_targets.h"
#include "simulation/target_choice.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/random.h"

namespace sim {

using model::Fish_Record;
using model::kNoIndex;
using model::OffscreenRef;
using model::Scene_Object;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

const Rect16& tank_rect() {
    return world().aquarium.tank_rect;
}

Fish_Record& fish_of(const Scene_Object& object) {
    return world().fish[object.index];
}

bool grown(const Scene_Object& object) {
    return fish_of(object).growth_stage >= kFirstGrownStage;
}

// Headings 0, 1 and 5 count as right and 2, 3 and 4 as left. Start_Swim_Segment uses the same
// split when it picks orientation 0 or 4.
bool faces_right(i16 heading) {
    return heading == 0 || heading == 1 || heading == 5;
}

// The rect is built from the object's point as it stands, so a step must move the point before it
// calls this.
void place_clamped(Scene_Object& object, const OffscreenRef& picture, Rect16& rect) {
    rect = Staged_Sprite_Rect(object, picture);
    Clamp_Sprite_To_Tank(tank_rect(), rect, object.point, object.depth);
}

}  // namespace

void Staged_Pause_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    picture = Staged_Pause_Frame(object);
    object.point = Random_Nudge_Diagonal(object.point);
    place_clamped(object, picture, rect);
}

void Staged_Turn_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect, bool toward_target) {
    picture = Staged_Turn_Frame(object);
    Turn_Drift(object, toward_target);
    place_clamped(object, picture, rect);
}

// A grown fish on a level heading always covers its whole step (times its hunt, fight and food
// factors).
Point16 staged_move_step(Scene_Object& object) {
    // Young fish and slanted headings take the common step. The rest keep their height and move
    // sideways by the whole distance: from h 200 with a distance of 6, heading 3 gives 194 and
    // heading 0 gives 206.
    if (!grown(object) || (object.heading != 0 && object.heading != 3)) {
        return Move_Fish_Step(object);
    }
    const i32 d = Social_Step_Distance(object);
    const i32 dh = object.heading == 3 ? -d : d;
    return {object.point.v, static_cast<i16>(object.point.h + dh)};
}

void Staged_Swim_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // Start_Swim_Turn takes a first step through here at once, and a changed style leads back to
    // it through Start_Swim_Segment. Keeping the heading while step is below 2 stops the two from
    // calling each other in a chain.
    const i16 style = object.step < 2 ? object.heading : Choose_Swim_Style(object);
    if (style != object.heading) {
        // The new segment fills in picture and rect itself, so nothing more may be moved or drawn
        // in this step.
        Start_Swim_Segment(object, picture, rect, style);
        return;
    }
    picture = Staged_Swim_Frame(object);
    object.point = staged_move_step(object);
    place_clamped(object, picture, rect);
}

// A dead staged fish rises, floats at the surface, sinks and lies on the floor.
void Staged_Float_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // The picture is taken before step can advance below, so a new float frame shows one call
    // later.
    picture = Staged_Float_Frame(object);
    Point16 point = object.point;
    switch (object.move_state) {
        case kSwimRising: {
            // The float frames advance only while there is a next one (the lists hold four).
            if (object.step < 3) {
                object.speed = static_cast<i16>(object.speed + 1);
                // While rising, speed serves as a tick counter. Counting from 0, step goes up at
                // 8, 16 and 24; at step 3 both stop and the last frame stays.
                if (object.speed % 8 == 0) ++object.step;
            }
            object.point = Random_Nudge_Small(point);
            Rect16 moved = Staged_Sprite_Rect(object, picture);
            // The nudged position is only a trial. At the top the old point and rect are put back,
            // so the change to floating causes no jump.
            if (Rising_Fish_At_Top(object.point, moved, object.depth)) {
                object.point = point;
                rect = object.rect;
                // From here step_limit is a countdown instead of a limit for step: a value of
                // 30000 means 30000 calls at the surface before the fish sinks.
                object.step_limit = Ranged_Random(30000, 32767);
                object.move_state = kFloatAtSurface;
                return;
            }
            Clamp_Sprite_To_Tank(tank_rect(), moved, object.point, object.depth);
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
            // The floor is tested before clamping. On a hit the fish keeps its last point and
            // rect, becomes inactive and lies.
            if (Rect_Hit_Tank_Edge(tank_rect(), moved, object.depth) == kHitFloor) {
                object.point = point;
                rect = object.rect;
                object.active = 0;
                object.move_state = kFloatLying;
                return;
            }
            Clamp_Sprite_To_Tank(tank_rect(), moved, object.point, object.depth);
            rect = moved;
            return;
        }
        default:
            object.point = Random_Nudge_Diagonal(point);
            place_clamped(object, picture, rect);
            return;
    }
}

void Start_Swim_Pause(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    Enter_Pause(object);
    const Fish_Record& f = fish_of(object);
    // Only stage 6 gets a new pose here: pose 1 in 8 of 100 pauses with a clutch in the mouth or
    // young, else in 2 of 100. It is set before the frame is fetched from the object.
    if (f.growth_stage == 6) {
        const bool carrying = f.mouth_clutch != kNoIndex || f.young_count >= 1;
        object.pose = Ranged_Random(1, 100) <= (carrying ? 8 : 2) ? 1 : 0;
    }
    picture = Staged_Pause_Frame(object);
    rect = Staged_Sprite_Rect(object, picture);
}

// Starts a turn in place to one of eight orientations, going the shorter way round. sideways
// describes the orientation being turned to, not the present one, and is set for 0 and 4 only.
void Start_Swim_Straight(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                         i16 orientation) {
    object.sideways = orientation == 0 || orientation == 4 ? 1 : 0;
    i16 steps = 0;
    if (grown(object)) {
        // Grown fish turn in 32 steps a circle, four to an orientation. From 1 to 7, n is 24 and m
        // is 8, so the turn runs backward for 8 steps. An exact half turn, 16 against 16, picks
        // its direction at random.
        const i16 n = static_cast<i16>((((orientation - object.orientation) * 4) % 32 + 32) % 32);
        const i16 m = static_cast<i16>(32 - n);
        const bool backward = n > m || (n == m && Ranged_Random(1, 100) < 51);
        object.turn_dir = backward ? 1 : 0;
        steps = backward ? m : n;
        // step always counts up, so a backward turn starts from the mirrored position: orientation
        // 1 gives 28. This must be worked out while object.orientation still holds the old value.
        // settled_orientation reverses the mapping.
        object.step =
            static_cast<u16>(backward ? 32 - object.orientation * 4 : object.orientation * 4);
    } else {
        const i16 n = static_cast<i16>(((orientation - object.orientation) % 8 + 8) % 8);
        // Young fish have one step per orientation. From 1 to 7, n is 6, so they go backward 2
        // steps starting at 7; a half turn, n being 4, always goes backward.
        const bool backward = n >= 8 - n;
        object.turn_dir = backward ? 1 : 0;
        steps = backward ? static_cast<i16>(8 - n) : n;
        object.step = static_cast<u16>(backward ? 8 - object.orientation : object.orientation);
    }
    Enter_Orientation_Turn(object, orientation, steps);
    picture = Staged_Turn_Frame(object);
    rect = Staged_Sprite_Rect(object, picture);
}

// Begins swimming on a heading and takes the first step in the same call, so the picture and rect
// handed back are those after that step.
void Start_Swim_Turn(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16 heading) {
    Enter_Swim(object, heading);
    const Fish_Record& f = fish_of(object);
    if (f.growth_stage == 6) {
        object.pose = 0;
        // Pose 2 comes up in 5 of 100 swims of a stage 6 fish that has young; otherwise its pose
        // goes back to 0.
        if (f.young_count > 0 && Ranged_Random(1, 100) < 6) object.pose = 2;
    }
    picture = Staged_Swim_Frame(object);
    rect = Staged_Sprite_Rect(object, picture);
    Aim_At_Target(object, heading);
    Staged_Swim_Step(object, picture, rect);
}

// Turns a wanted heading into a move. The fish swims only when already side-on to the right side;
// otherwise it first turns there, and a later call starts the swim.
void Start_Swim_Segment(Scene_Object& object, OffscreenRef& picture, Rect16& rect, i16 style) {
    const i16 h = object.heading;
    const bool right_side = object.sideways != 0 && object.orientation == 0;
    const bool left_side = object.sideways != 0 && object.orientation == 4;
    auto swim = [&](i16 heading) { Start_Swim_Turn(object, picture, rect, heading); };
    auto face = [&](i16 heading, i16 orientation) {
        // The heading becomes the level one of the new side before the turn, so once the turn is
        // done the tests below let the fish swim level or slanted.
        object.heading = heading;
        Start_Swim_Straight(object, picture, rect, orientation);
    };
    switch (style) {
        case 0:
            return right_side && faces_right(h) ? swim(0) : face(0, 0);
        case 1:
            if (right_side && (h == 0 || h == 1)) return swim(1);
            // A change between the two slants of one side goes through the level heading: from 5
            // to 1 the fish first swims on 0.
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
            // With need_move at 1 the pause runs to its step limit and a new move is then chosen.
            // At 0, Continue_Move would break off the pause on the next tick.
            object.need_move = 1;
            Start_Swim_Pause(object, picture, rect);
            return;
    }
}

void Choose_Staged_Target(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    // Cleared first, because Start_Swim_Segment may set it again when the style is not a swim
    // heading.
    object.need_move = 0;
    object.target = Choose_Target_Point(object);
    Start_Swim_Segment(object, picture, rect, Choose_Swim_Style(object));
}

void Start_Staged_Sprite(Scene_Object& object) {
    OffscreenRef picture;
    Rect16 rect;
    Start_Swim_Pause(object, picture, rect);
    // The mover hands its results back through parameters, so they are stored here; the float
    // steps and the tick read the object's rect as the last one shown.
    object.picture = picture;
    object.rect = rect;
}

}  // namespace sim
