// The moves of a swimming fish, their steps and the state changes both swimmings share.
#include "simulation/swim_moves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/fish_access.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_traits.h"
#include "simulation/groups/fight_moves.h"
#include "simulation/groups/group_tables.h"
#include "simulation/numerics.h"
#include "simulation/swim_bounds.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/random.h"

namespace sim {

using model::Fish_Record;
using model::FishSpeedParams;
using model::Get_Fish_Scale;
using model::Get_Fish_Speed_Info;
using model::Get_Fish_Speed_Params;
using model::Get_Fish_Swim_Percent;
using model::Get_Species_Move_Percent;
using model::Is_Fish_Fighting;
using model::kMoverFree;
using model::kMoverWandering;
using model::Scene_Object;
using model::SpeedInfo;
using model::World;
using model::world;
using toolbox::Pack_Point;
using toolbox::Packed_Sprite;
using toolbox::Point16;
using toolbox::Point_To_Angle;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Moves fish through pausing, turning in place and swimming, and dead fish through their float
// cycle. The Enter functions set an object's state, the Begin functions add the first picture and
// rect, and the Step functions produce one later step. During a swim, Choose_Swim_Style compares
// the fish with its target and Start_Move_By_Style changes course when the answer differs from the
// current heading. Move_Fish_Step turns speed and swim angle into a displacement. The pause, turn
// and swim steps read the object's step counter without advancing it, so their caller has to
// count.
constexpr u32 kResting = 2;
constexpr i16 kSwimSteps = 64;

// Set during a fish's step when it was reached by the leader of its fight (the speed factor of
// its swim step); the step then ends with the leader's aggression.
bool g_aggression_mark = false;

// The vertical half of a heading; Choose_Swim_Style combines it with left or right.
enum Verdict { kLevel, kUp, kDown };

const Rect16& tank_rect() {
    return world().aquarium.tank_rect;
}

const Fish_Record& fish_of(const Scene_Object& object) {
    return world().fish[object.index];
}

bool resting(const Scene_Object& object) {
    return fish_of(object).special_state == kResting;
}

// Headings 0, 1 and 5 go right: level, up and down. Their mirror images to the left are 3, 2 and
// 4.
bool faces_right(i16 heading) {
    return heading == 0 || heading == 1 || heading == 5;
}

Rect16 scaled_rect(const Scene_Object& object, const Packed_Sprite& frame) {
    return Scale_Sprite_Rect(object.point, frame, Get_Fish_Scale(object.index));
}

// The rect scaled around the object's point, moved back into the tank with the point.
void place_clamped(Scene_Object& object, const Packed_Sprite& frame, Rect16& rect) {
    rect = scaled_rect(object, frame);
    Clamp_Sprite_To_Tank(tank_rect(), rect, object.point, object.depth);
}

// Rects that merely share an edge do not meet.
bool rects_meet(const Rect16& a, const Rect16& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Idle frames are chosen by `orientation`, one of eight facings, while swim_frame goes by
// `heading`, one of six courses. The two number ranges are not interchangeable.
void idle_frame(const Scene_Object& object, Packed_Sprite& frame, i16 step) {
    if (resting(object)) {
        Fish_Extra_Frame(frame, object.index, object.orientation, step);
    } else {
        Get_Fish_Frame(frame, object.index, object.orientation, step);
    }
}

void swim_frame(const Scene_Object& object, Packed_Sprite& frame, i16 step) {
    if (resting(object)) {
        Fish_Extra_Frame2(frame, object.index, object.heading, step);
    } else {
        Fish_Swim_Frame(frame, object.index, object.heading, step);
    }
}

}  // namespace

void Pause_Step(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    idle_frame(object, frame, static_cast<i16>(object.step));
    // A resting fish gets no nudge and so holds its place while its frames go on.
    if (!resting(object)) object.point = Random_Nudge_Diagonal(object.point);
    place_clamped(object, frame, rect);
}

// One step of a turn in place; toward a target the fish drifts sideways, else it is nudged.
void Turn_Step(Scene_Object& object, Packed_Sprite& frame, Rect16& rect, bool toward_target) {
    // A backward turn may begin at step 8 and turns can count past 7, so the remainder wraps the
    // counter to the eight turn frames.
    Fish_Turn_Frame(frame, object.index, object.turn_dir, static_cast<i16>(object.step % 8));
    Turn_Drift(object, toward_target);
    place_clamped(object, frame, rect);
}

void Swim_Step(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    // The first two steps keep the heading. This also ends the recursion: a new style can lead
    // through Begin_Turn back into Swim_Step, which then sees step 0 and does not choose again.
    const i16 style = object.step < 2 ? object.heading : Choose_Swim_Style(object);
    if (style != object.heading) {
        // The new move has already filled in the frame and rect, so going on would move the fish a
        // second time in one step.
        Start_Move_By_Style(object, frame, rect, style);
        return;
    }
    // The test uses the object's stored rect, from before this step's movement.
    if (rects_meet(object.rect, Filter_Picture_Rect())) object.need_move = 1;
    swim_frame(object, frame, static_cast<i16>(object.step));
    object.point = Move_Fish_Step(object);
    place_clamped(object, frame, rect);
}

bool Rising_Fish_At_Top(Point16 point, const Rect16& moved, i16 depth) {
    Rect16 filter = Filter_Picture_Rect();
    // Both sides move by 20, so the strip is shifted and not widened: a picture 80 wide covers 20
    // to 100 here. A fish whose point is inside it stops rising as if it had reached the top of
    // the tank.
    filter.left = static_cast<i16>(filter.left + 20);
    filter.right = static_cast<i16>(filter.right + 20);
    const bool under_filter = filter.top <= point.v && point.v < filter.bottom &&
                              filter.left <= point.h && point.h < filter.right;
    return under_filter || Rect_Hit_Tank_Edge(tank_rect(), moved, depth) == kHitTop;
}

// The float cycle of a dead fish: rise, float at the surface, sink, lie on the floor.
void Float_Step(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    Get_Fish_Move_Frame(frame, object.index, object.orientation, static_cast<i16>(object.step));
    Point16 point = object.point;
    switch (object.move_state) {
        case kSwimRising: {
            if (object.step < object.step_limit) {
                // `speed` serves as a tick counter while the fish rises: the frame advances when
                // it reaches a multiple of 8, until `step_limit` is met.
                object.speed = static_cast<i16>(object.speed + 1);
                if (object.speed % 8 == 0) ++object.step;
            }
            point = Random_Nudge_Small(point);
            Rect16 moved = Scale_Sprite_Rect(point, frame, Get_Fish_Scale(object.index));
            if (Rising_Fish_At_Top(point, moved, object.depth)) {
                // The nudged point is dropped and the stored rect drawn again, so the fish does
                // not pass the edge it has just met.
                rect = object.rect;
                // From here `step_limit` is a countdown of surface steps instead of a frame limit;
                // 32767 is the most an i16 holds.
                object.step_limit = Ranged_Random(30000, 32767);
                object.move_state = kFloatAtSurface;
                return;
            }
            // The top was handled above, so this corrects the floor and the two sides.
            if (Rect_Hit_Tank_Edge(tank_rect(), moved, object.depth) != kInsideTank)
                Clamp_Sprite_To_Tank(tank_rect(), moved, point, object.depth);
            object.point = point;
            rect = moved;
            return;
        }
        case kFloatAtSurface:
            object.point = Random_Nudge_Diagonal(point);
            place_clamped(object, frame, rect);
            if (--object.step_limit < 1) object.move_state = kFloatSinking;
            return;
        case kFloatSinking: {
            point = Random_Nudge_Horizontal(point);
            Rect16 moved = Scale_Sprite_Rect(point, frame, Get_Fish_Scale(object.index));
            const i16 edge = Rect_Hit_Tank_Edge(tank_rect(), moved, object.depth);
            // Reaching the floor ends the cycle: the last rect is kept, the object becomes
            // inactive and later steps fall to the default case.
            if (edge == kHitFloor) {
                rect = object.rect;
                object.active = 0;
                object.move_state = kFloatLying;
                return;
            }
            if (edge != kInsideTank) Clamp_Sprite_To_Tank(tank_rect(), moved, point, object.depth);
            object.point = point;
            rect = moved;
            return;
        }
        default:
            object.point = Random_Nudge_Diagonal(point);
            place_clamped(object, frame, rect);
            return;
    }
}

i32 Social_Step_Distance(Scene_Object& object) {
    i32 d = Fish_Step_Distance(object);
    if (Apply_Social_Speed(object, d)) g_aggression_mark = true;
    return d;
}

// Reading clears the mark. It is shared by all fish, so it must be taken within the step that set
// it, or the next fish would inherit it.
bool Take_Aggression_Mark() {
    const bool marked = g_aggression_mark;
    g_aggression_mark = false;
    return marked;
}

Point16 Random_Nudge_Diagonal(Point16 p) {
    auto nudge = [] {
        const i16 sign = Ranged_Random(1, 2) == 1 ? -1 : 1;
        // Two rolls give -1, 0, 0 or 1, so standing still is twice as likely as either direction.
        return static_cast<i16>(sign * (Ranged_Random(1, 2) - 1));
    };
    const i16 dv = nudge();
    const i16 dh = nudge();
    return {static_cast<i16>(p.v + dv), static_cast<i16>(p.h + dh)};
}

Point16 Random_Nudge_Small(Point16 p) {
    // The level changes by -1 or 0, so repeated nudges carry the fish upward; sideways it is -1, 0
    // or 1.
    const i16 dv = static_cast<i16>(Ranged_Random(1, 2) - 2);
    const i16 dh = static_cast<i16>(Ranged_Random(1, 3) - 2);
    return {static_cast<i16>(p.v + dv), static_cast<i16>(p.h + dh)};
}

Point16 Random_Nudge_Horizontal(Point16 p) {
    const i16 sign = Ranged_Random(1, 2) == 1 ? -1 : 1;
    const i16 dh = static_cast<i16>(sign * (Ranged_Random(1, 2) - 1));
    // One pixel down each time is what makes a dead fish sink; chance affects just the sideways
    // drift.
    return {static_cast<i16>(p.v + 1), static_cast<i16>(p.h + dh)};
}

void Begin_Pause(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    Enter_Pause(object);
    idle_frame(object, frame, 0);
    rect = scaled_rect(object, frame);
}

void Begin_Orientation_Turn(Scene_Object& object, Packed_Sprite& frame, Rect16& rect,
                            i16 orientation) {
    object.sideways = orientation == 0 || orientation == 4 ? 1 : 0;
    // Counts the forward steps around the circle of eight, with 8 added because the remainder may
    // be negative: from 1 to 0 gives 7.
    const i16 n = static_cast<i16>(((orientation - object.orientation) % 8 + 8) % 8);
    i16 steps = n;
    // The shorter way wins and a tie goes backward. From 0 to 4 that is four steps counted from 8
    // to 12; from 6 to 0 it is two forward steps, counted from 6 to 8. A backward turn counts from
    // 8 minus the old orientation, so its counter rises too.
    if (n >= 8 - n) {
        object.turn_dir = 1;
        steps = static_cast<i16>(8 - n);
        object.step = static_cast<u16>(8 - object.orientation);
    } else {
        object.turn_dir = 0;
        object.step = static_cast<u16>(object.orientation);
    }
    // This has to follow the lines above: it adds `steps` to the starting step just set and
    // overwrites the old orientation they are computed from.
    Enter_Orientation_Turn(object, orientation, steps);
    Fish_Turn_Frame(frame, object.index, object.turn_dir, static_cast<i16>(object.step % 8));
    rect = scaled_rect(object, frame);
}

// Starts a swim on the heading and takes its first step at once. Enter_Swim must run first to zero
// the step, and Aim_At_Target must precede Swim_Step, whose speed depends on the approach rect and
// the reset brake.
void Begin_Turn(Scene_Object& object, Packed_Sprite& frame, Rect16& rect, i16 heading) {
    Enter_Swim(object, heading);
    swim_frame(object, frame, 0);
    rect = scaled_rect(object, frame);
    Aim_At_Target(object, heading);
    Swim_Step(object, frame, rect);
}

// A fish changes course directly only when it is seen side-on and already faces the right way.
// Going from climb to dive or back passes through the level heading first; every other case turns
// the fish in place to orientation 0 or 4.
void Start_Move_By_Style(Scene_Object& object, Packed_Sprite& frame, Rect16& rect, i16 style) {
    const bool side = object.sideways != 0;
    const i16 h = object.heading;
    auto swim = [&](i16 heading) { Begin_Turn(object, frame, rect, heading); };
    auto face = [&](i16 heading, i16 orientation) {
        // Setting a level heading first means Enter_Orientation_Turn finds no climb or dive to
        // finish, so its one-pixel shift does not apply.
        object.heading = heading;
        Begin_Orientation_Turn(object, frame, rect, orientation);
    };
    switch (style) {
        case 0:
            return side && faces_right(h) ? swim(0) : face(0, 0);
        case 1:
            if (side && (h == 0 || h == 1)) return swim(1);
            // A diving fish (5) that should climb (1) levels out to 0 here; a later choice can
            // then start the climb.
            return side && h == 5 ? swim(0) : face(0, 0);
        case 5:
            if (side && (h == 0 || h == 5)) return swim(5);
            return side && h == 1 ? swim(0) : face(0, 0);
        case 3:
            return side && !faces_right(h) ? swim(3) : face(3, 4);
        case 2:
            if (side && (h == 2 || h == 3)) return swim(2);
            return side && h == 4 ? swim(3) : face(3, 4);
        case 4:
            if (side && (h == 3 || h == 4)) return swim(4);
            return side && h == 2 ? swim(3) : face(3, 4);
        default:
            // An unknown style becomes a pause with `need_move` raised.
            object.need_move = 1;
            Begin_Pause(object, frame, rect);
            return;
    }
}

i16 Choose_Swim_Style(Scene_Object& object) {
    const World& w = world();
    const Rect16& r = object.rect;
    const i16 height = static_cast<i16>(r.bottom - r.top);
    // The dead band around the target's level is half the fish's height, at most 20. A fish 30
    // high dives only when the target is more than 15 pixels below its point, which keeps it from
    // wavering between courses.
    const i16 half = height < 40 ? static_cast<i16>(height / 2) : 20;
    Verdict verdict = kLevel;
    if (object.level_only) {
        verdict = kLevel;
    } else if (object.target.v - half > object.point.v) {
        const i16 floor = static_cast<i16>(tank_rect().bottom - w.display.gravel.height -
                                           Bottom_Limit_For_Depth(object.depth) - 5);
        // A wandering fish may dive without room above the floor, because Set_Wander_Target puts
        // its target down at the gravel.
        if ((object.mover & kMoverWandering) || floor >= r.bottom) {
            verdict = kDown;
        } else {
            // With no room to dive or, below, to climb, the fish gives up the level. The flag is
            // not cleared here, so later choices skip the vertical test.
            object.level_only = 1;
        }
    } else if (object.target.v + half >= object.point.v) {
        verdict = kLevel;
    } else if (r.top >= tank_rect().top + 5) {
        verdict = kUp;
    } else {
        object.level_only = 1;
    }

    const Rect16 grown{static_cast<i16>(r.top - 5), r.left, static_cast<i16>(r.bottom + 5),
                       r.right};
    i16 a = 0;
    Point_To_Angle(&grown, Pack_Point(object.target), &a);
    SpeedInfo speed{};
    Get_Fish_Speed_Info(object.index, speed);
    const i16 s = speed.angle;
    bool right = faces_right(object.heading);
    // Angle 90 points right and 270 left. With a swim angle of 20, targets from 70 to 110 are swum
    // to rightward and those from 250 to 289 leftward, whatever the current facing.
    if (90 - s <= a && a <= 90 + s) {
        right = true;
    } else if (270 - s <= a && a < 270 + s) {
        right = false;
    } else if (verdict == kLevel) {
        // Outside both cones a level fish turns only if the target is on its other side; straight
        // above or below, at 0 or 180, it keeps its facing. A climbing or diving fish keeps its
        // side here.
        right = faces_right(object.heading) ? !(181 <= a && a < 360) : (1 <= a && a < 180);
    }
    switch (verdict) {
        case kUp:
            return right ? 1 : 2;
        case kDown:
            return right ? 5 : 4;
        default:
            return right ? 0 : 3;
    }
}

i16 Fish_Step_Distance(Scene_Object& object) {
    FishSpeedParams params{};
    Get_Fish_Speed_Params(object.index, params);
    const i32 lowest = params.lowest_speed;
    const i32 highest = params.highest_speed;
    const i32 step = object.step;
    // `brake_step` doubles as the flag for braking: below 1 the fish still accelerates.
    if (object.brake_step < 1) {
        if (!rects_meet(object.rect, object.approach_rect)) {
            // Speed grows with the square of the step: at step 3 and an acceleration of 0.5 it is
            // 16 * 0.5 = 8, before the limits. The lowest speed is applied last and wins if the
            // limits cross.
            const i32 speed = sim::trunc_i32((step + 1.0) * (step + 1.0) * params.acceleration);
            object.speed = static_cast<i16>(std::max(lowest, std::min(speed, highest)));
            return object.speed;
        }
        // Storing the step before this one makes the first braking step count as 1. At step 0 or 1
        // the result stays 0, so the approach test is repeated next time.
        object.brake_step = static_cast<i16>(std::max(step - 1, 0));
    }
    const double since = step - object.brake_step;
    // The loss is taken from the speed already reduced: from 20 with a deceleration of 1 it goes
    // 19, 15, 6, and stops falling at the lowest speed.
    const i32 speed = sim::trunc_i32(object.speed - since * since * params.deceleration);
    object.speed = static_cast<i16>(std::max(speed, lowest));
    return object.speed;
}

Point16 Move_Fish_Step(Scene_Object& object) {
    i32 d = Social_Step_Distance(object);
    SpeedInfo speed{};
    Get_Fish_Speed_Info(object.index, speed);
    const double angle = sim::radians_314(speed.angle);
    i32 dh = sim::trunc_i32(std::cos(angle) * d);
    i32 dv = sim::trunc_i32(std::sin(angle) * d);
    const i32 gap_v = std::abs(object.target.v - object.point.v);
    i32 gap_h = std::abs(object.target.h - object.point.h);
    const i32 height = object.rect.bottom - object.rect.top;
    const double slope = std::tan(angle);
    const i16 heading = object.heading;
    if (heading == 0 || heading == 3) {
        dh = d;
        dv = 0;
        // The gap is measured from the fish's leading edge rather than its middle. With a gap of
        // 50 and a width of 80, 10 pixels remain, so a step of 15 is cut to 10; this happens only
        // when the target's level is less than a body height away.
        gap_h -= (object.rect.right - object.rect.left) / 2;
        if (gap_h < dh && height > gap_v) dh = std::max(gap_h, 0);
        if (heading == 3) dh = -dh;
        return {object.point.v, static_cast<i16>(object.point.h + dh)};
    }
    // When the target is nearer than the step on both axes, the step shrinks to the remaining
    // climb or dive and the horizontal part follows from the slope. The slope cannot be zero here,
    // because `dv` had to exceed the gap.
    if (gap_h < dh && gap_v < dv) {
        dv = gap_v;
        dh = sim::trunc_i32(dv / slope);
        // A target already on the fish's level would leave no movement at all, so a minimal step
        // replaces it.
        if (dh == 0 && dv == 0) {
            dh = 1;
            dv = sim::trunc_i32(slope);
        }
    }
    // However flat the species' swim angle (0 too), a diagonal climbs or dives a pixel a step.
    dv = std::max(dv, 1);
    const bool up = heading == 1 || heading == 2;
    if (up) dv = -dv;
    if (heading == 2 || heading == 4) dh = -dh;
    const i32 to_target = object.target.v - object.point.v;
    // Only a target ahead cuts the step (one behind, in the first steps of a swim, does not).
    if ((up && to_target <= 0 && dv < to_target) || (!up && to_target >= 0 && dv > to_target)) {
        // Both parts shrink in proportion, keeping the course: a step of 12 across and 6 down with
        // 2 left to dive becomes 4 across and 2 down. The old `dv` is needed for this, so it is
        // replaced afterwards.
        dh = dv != 0 ? to_target * dh / dv : 0;
        dv = to_target;
    }
    return {static_cast<i16>(object.point.v + dv), static_cast<i16>(object.point.h + dh)};
}

void Turn_Drift(Scene_Object& object, bool toward_target) {
    if (toward_target) {
        const i16 w = Fish_Scaled_Width(object.index);
        // The drift is about a hundredth of the scaled width in the first part of a 16-step cycle
        // and a thousandth later, times 1 to 4. At width 200, step 3 gives 2 * 4 = 8 pixels and
        // step 10 gives none.
        i32 amount = object.step % 16 <= 8 ? sim::trunc_i32(w * 0.01) : sim::trunc_i32(w * 0.001);
        amount *= (object.step % 8) % 4 + 1;
        // `orientation` is already the goal of the turn, since Enter_Orientation_Turn stores it at
        // the start. These two cases drift left, the others right.
        const bool forward_right_half = object.turn_dir == 0 && object.orientation <= 3;
        const bool backward_left_half = object.turn_dir == 1 && object.orientation >= 4;
        const i32 gap = object.target.h - object.point.h;
        if (forward_right_half || backward_left_half) {
            // The cap applies only when the target lies in the drift's direction, so that the fish
            // does not slide past it.
            if (gap < 0) amount = std::min<i32>(amount, -gap);
            object.point.h = static_cast<i16>(object.point.h - amount);
        } else {
            if (gap > 0) amount = std::min<i32>(amount, gap);
            object.point.h = static_cast<i16>(object.point.h + amount);
        }
    } else {
        object.point = Random_Nudge_Diagonal(object.point);
    }
}

void Set_Wander_Target(Scene_Object& object) {
    const World& w = world();
    const Rect16& t = tank_rect();
    object.need_move = 0;
    object.wander_count = static_cast<u16>(Ranged_Random(1, 4));
    // Wandering and free exclude each other; Acts_Rather_Than_Wanders sets them the other way
    // round.
    object.mover = static_cast<i16>((object.mover | kMoverWandering) & ~kMoverFree);
    // The target's level is rolled near the bottom: with a tank from 0 to 400 and gravel 60 high
    // it lies between 340 and 400.
    const i16 top = static_cast<i16>(t.top + t.bottom - w.display.gravel.height);
    object.target = {Ranged_Random(top, std::max(top, t.bottom)),
                     Ranged_Random(t.left, std::max(t.left, t.right))};
}

void Enter_Pause(Scene_Object& object) {
    object.sideways = object.orientation == 0 || object.orientation == 4 ? 1 : 0;
    object.step = 0;
    object.move_state = kSwimPause;
    object.step_limit = Ranged_Random(6, 63);
}

void Enter_Orientation_Turn(Scene_Object& object, i16 orientation, i16 steps) {
    object.move_state = kSwimTurn;
    // The caller must have set `step` to the turn's starting frame, because the limit is relative
    // to it.
    object.step_limit = static_cast<i16>(object.step + steps);
    // The last pixel of a dive or climb is added before the heading is flattened to 0 or 3 below.
    if (object.heading == 4 || object.heading == 5) ++object.point.v;
    if (object.heading == 1 || object.heading == 2) --object.point.v;
    object.heading =
        orientation == 0 || orientation == 1 || orientation == 2 || orientation == 7 ? 0 : 3;
    object.orientation = orientation;
}

void Enter_Swim(Scene_Object& object, i16 heading) {
    object.move_state = kSwimMove;
    object.step_limit = kSwimSteps;
    object.heading = heading;
    object.step = 0;
}

void Aim_At_Target(Scene_Object& object, i16 heading) {
    object.orientation = faces_right(heading) ? 0 : 4;
    // The approach rect reaches half the present gap to each side of the target, so braking begins
    // about halfway: from 100 to a target at 300 it spans 200 to 400.
    const i16 half_v = static_cast<i16>(std::abs(object.target.v - object.point.v) / 2);
    const i16 half_h = static_cast<i16>(std::abs(object.target.h - object.point.h) / 2);
    object.approach_rect = {
        static_cast<i16>(object.target.v - half_v), static_cast<i16>(object.target.h - half_h),
        static_cast<i16>(object.target.v + half_v), static_cast<i16>(object.target.h + half_h)};
    object.speed = 0;
    object.brake_step = 0;
}

bool Acts_Rather_Than_Wanders(Scene_Object& object) {
    // A fighting fish has a percentage of 0, below any roll, and therefore acts every time. At 30
    // a fish wanders on rolls 1 to 30; `mover` is then left for the caller to set.
    const i32 p = Is_Fish_Fighting(object.index) ? 0 : Get_Species_Move_Percent(object.index);
    if (p >= Ranged_Random(1, 100)) return false;
    object.mover = static_cast<i16>((object.mover & ~kMoverWandering) | kMoverFree);
    return true;
}

FreeAction Choose_Free_Action(const Scene_Object& object, bool may_turn_around) {
    const Fish_Record& f = fish_of(object);
    // A paired fish that neither leads nor is caught turns away before any chance is rolled.
    if (f.paired && !f.leader && !f.caught) return FreeAction::TurnAway;
    // Vigour 80 and a swim percentage of 40 give 120 / 4 = 30, so 30 rolls in 100 send the fish
    // off. The floor of 1 leaves even a weak fish some chance.
    const i32 q = std::max(1, (f.condition.vigour + Get_Fish_Swim_Percent(object.index)) / 4);
    const i16 r = Ranged_Random(1, 100);
    const Care_Record* care = f.care_record.get();
    // A guard outside its area or chasing, and a fighting fish, always go somewhere.
    if ((care && care->guard_state != kGuardInside) || f.paired) return FreeAction::GoSomewhere;
    // A fish with a care record skips this chance, so while inside its area it settles, pauses or
    // turns around.
    if (r <= q && !care) return FreeAction::GoSomewhere;
    if (object.move_state == kSwimTurn) return FreeAction::Settle;
    // The roll is made whether or not the fish may turn around.
    if (Ranged_Random(1, 100) >= 40 && may_turn_around) return FreeAction::TurnAround;
    return FreeAction::Pause;
}

}  // namespace sim
