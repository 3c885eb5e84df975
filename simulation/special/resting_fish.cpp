// Resting special fish and the drop of the object of species 10400.
#include "simulation/special/resting_fish.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/special/visits.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"

namespace sim {

using model::Fish_Record;
using model::kMoverCoupled;
using model::kMoverFood;
using model::kMoverPaired;
using model::kNestMarkType;
using model::kSceneFish;
using model::Scene_Object;
using model::Set_Fish_Special_State;
using model::Species_Record;
using model::TankDisplayState;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Res_Exists;

namespace {

constexpr i16 kAdult = 3;
constexpr i16 kFrontDepth = 100;
constexpr i16 kWallGap = 5;
constexpr i16 kRestTolerance = 10;
constexpr i16 kRestMovers = kMoverFood | kMoverPaired | kMoverCoupled;

const Rect16& tank_rect() {
    return world().aquarium.tank_rect;
}

// Null for a scene object that is not a fish; callers test for it before touching the record.
Fish_Record* fish_of(const Scene_Object& object) {
    return object.type == kSceneFish ? world().fish.get(object.index) : nullptr;
}

// A fish without a species record gets 0, which matches neither of the species tested in this
// file.
u16 species_code(const Fish_Record& f) {
    const Species_Record* s = world().species.get(f.species);
    return s ? s->id : 0;
}

// Vertical coordinates grow downward, so the gravel and the limit for the object's depth are taken
// off the tank's bottom: 400 with gravel 40 and limit 10 gives a floor at 350.
i16 floor_of(const Scene_Object& object) {
    return static_cast<i16>(tank_rect().bottom - world().display.gravel.height -
                            Bottom_Limit_For_Depth(object.depth));
}

bool lamp_on() {
    return world().light.lamp_on != 0;
}

// An adult, living fish of species 10400 free of food, pair and coupling.
bool free_adult_10400(const Scene_Object& object, const Fish_Record& f) {
    return species_code(f) == 10400 && f.life_stage == kAdult && f.death_time == 0 &&
           (object.mover & kRestMovers) == 0;
}

// Moves the rect by (dv, dh) with dh reduced so that it stays inside the walls.
void move_along_floor(Scene_Object& o, i32 dh, i32 dv) {
    const Rect16& t = tank_rect();
    // The right wall is applied first and the left wall last, so the left wins when the fish is
    // too wide for both. In a tank from 0 to 500, a rect ending at 490 asked to move 20 moves only
    // 5.
    dh = std::min<i32>(dh, t.right - kWallGap - o.rect.right);
    dh = std::max<i32>(dh, t.left + kWallGap - o.rect.left);
    o.rect.left = static_cast<i16>(o.rect.left + dh);
    o.rect.right = static_cast<i16>(o.rect.right + dh);
    o.rect.top = static_cast<i16>(o.rect.top + dv);
    o.rect.bottom = static_cast<i16>(o.rect.bottom + dv);
    o.point = {static_cast<i16>((o.rect.top + o.rect.bottom) / 2),
               static_cast<i16>((o.rect.left + o.rect.right) / 2)};
}

}  // namespace

Point16 Rest_Point(const Scene_Object& object) {
    const Rect16& t = tank_rect();
    // Each call draws a new place, so two calls for one fish give different points. The max keeps
    // the range from turning over in a very narrow tank.
    const i16 h = Ranged_Random(static_cast<i16>(t.left + kWallGap),
                                std::max<i16>(t.left + kWallGap, t.right - kWallGap));
    return {floor_of(object), h};
}

bool At_Rest_Level(const Scene_Object& object) {
    // With the floor at 350, a bottom edge at 341 counts as resting and 340 does not. Anything
    // lower than the floor counts as well.
    return object.rect.bottom > floor_of(object) - kRestTolerance;
}

// For a fish at depth 100 or more, darkness leads from none to seeking, and to resting once it is
// at floor level; the lamp leads back to none. A resting fish is not tested for level again, and
// other states are left alone. The setter is called only on a real change.
void Update_Rest_State(Scene_Object& object) {
    Fish_Record* f = fish_of(object);
    if (f == nullptr) return;
    u32 state = f->special_state;
    if (object.depth < kFrontDepth) {
        state = kSpecialStateNone;
    } else if (state == kSpecialStateNone || state == kSpecialStateSeeking) {
        if (lamp_on()) {
            state = kSpecialStateNone;
        } else {
            state = At_Rest_Level(object) ? kSpecialStateResting : kSpecialStateSeeking;
        }
    } else if (state == kSpecialStateResting) {
        if (lamp_on()) state = kSpecialStateNone;
    }
    if (state != f->special_state) Set_Fish_Special_State(object.index, state);
}

bool Drop_Ready(const Scene_Object& object) {
    const Fish_Record* f = fish_of(object);
    return f != nullptr && f->grown == 1 && f->special_state == kSpecialStateResting;
}

void Place_Resting_Fish() {
    World& w = world();
    // The walk begins at 1, so the scene's entry 0 is never considered.
    for (i16 i = 1; i < w.scene.count(); ++i) {
        Scene_Object& o = w.scene[i];
        const Fish_Record* f = fish_of(o);
        if (f == nullptr) continue;
        const bool alive_adult = f->life_stage == kAdult && f->death_time == 0;
        const u16 code = species_code(*f);
        const bool rests_10400 = alive_adult && free_adult_10400(o, *f) && o.depth >= kFrontDepth &&
                                 !lamp_on();
        // Species 11000 rests on the strength of a stored mark under the fish's id, whatever the
        // lamp, the depth or its mover flags say.
        const bool rests_11000 =
            alive_adult && code == 11000 && Res_Exists(static_cast<i16>(f->id), kNestMarkType) != 0;
        if (!rests_10400 && !rests_11000) continue;
        Set_Fish_Special_State(o.index, kSpecialStateResting);
        const Point16 r = Rest_Point(o);
        // The sideways shift brings the rect's centre to the drawn place, as far as the walls
        // allow. The vertical shift sets the bottom edge one above the floor: 349 for a floor at
        // 350.
        move_along_floor(o, r.h - (o.rect.left + o.rect.right) / 2, r.v - 1 - o.rect.bottom);
        // A second draw, so the target usually lies to one side of the spot where the fish was
        // just put.
        o.target = Rest_Point(o);
        // Only species 11000 can get here with a depth under 100, since the other case already
        // requires it: 40 becomes 140.
        if (o.depth < kFrontDepth) o.depth = static_cast<i16>(o.depth + kFrontDepth);
    }
}

void Shift_Resting_Fish(Scene_Object& o, Point16 tap) {
    const Rect16& t = tank_rect();
    const i16 left_wall = static_cast<i16>(t.left + kWallGap);
    const i16 right_wall = static_cast<i16>(t.right - kWallGap);
    // The fish moves away from the tap, and a tap exactly on its centre sends it left. With the
    // left wall limit at 5, a rect starting at 60 draws from 5 to 55; one starting at 8 has no
    // room and gets 5 itself.
    if (tap.h >= o.point.h) {
        const i16 limit = static_cast<i16>(o.rect.left - kWallGap);
        o.target.h = limit > left_wall ? Ranged_Random(left_wall, limit) : left_wall;
    } else {
        const i16 limit = static_cast<i16>(o.rect.right + kWallGap);
        o.target.h = limit < right_wall ? Ranged_Random(limit, right_wall) : right_wall;
    }
    o.need_move = 0;
    o.move_state = 1;
}

// Marks the first fish that qualifies and stops, so each call prepares at most one. The value 1 in
// grown is what Drop_Ready looks for.
void Test_Mark_Special_Fish() {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        if (species_code(f) == 10400 && f.life_stage == kAdult && f.death_time == 0 &&
            f.grown == 0) {
            f.grown = 1;
            f.changed = 1;
            return;
        }
    }
}

// The order of the tests is the priority: a special state beats food, pair and coupling, which in
// turn beat both object targets. On false the target is left unwritten.
bool Special_Swim_Target(const Scene_Object& object, Point16& target) {
    const Fish_Record* f = fish_of(object);
    if (f == nullptr) return false;
    if (f->special_state != kSpecialStateNone) {
        target = Rest_Point(object);
        return true;
    }
    if ((object.mover & kRestMovers) != 0) return false;
    if (f->special_target_a >= 0) {
        target = Object_A_Target_Point(object);
        return true;
    }
    if (f->visiting == 1) {
        target = Object_B_Target_Point(object);
        return true;
    }
    return false;
}

void Special_Fish_At_Target(Scene_Object& object) {
    Fish_Record* f = fish_of(object);
    if (f == nullptr) return;
    const u16 code = species_code(*f);
    if (code == 10400 && f->life_stage == kAdult && (object.mover & kRestMovers) == 0) {
        // The state is brought up to date first because Drop_Ready reads it; a fish that has just
        // reached the floor can therefore drop in the same call.
        Update_Rest_State(object);
        TankDisplayState& d = world().display;
        // A request still waiting blocks another, so drop_left is not overwritten. Clearing grown
        // keeps this fish from dropping again until it is set anew.
        if (Drop_Ready(object) && !d.drop_requested) {
            d.drop_requested = true;
            d.drop_left = object.rect.left;
            f->grown = 0;
            f->changed = 1;
        }
    } else if (code == 11000 && f->special_state == kSpecialStateSeeking && At_Rest_Level(object)) {
        Set_Fish_Special_State(object.index, kSpecialStateResting);
    }
}

}  // namespace sim
