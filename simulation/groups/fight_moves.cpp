// Chase and flight targets and the swimming speed of fighting and hunting fish.
#include "simulation/groups/fight_moves.h"

#include <algorithm>

#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_fish.h"
#include "toolbox/random.h"

namespace sim {

using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::kMoverFood;
using model::kMoverPaired;
using model::Scene_Object;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace {

// Turns the pair, leader and opponent fields of a fish into a target point, a turning step and a
// speed factor. The leader aims at the trailing edge of its opponent's sprite, while the other
// fish turns away by orientation steps and then flees along the tank. Both targets are clamped to
// bounds computed from the tank, the gravel and the sprite's height. The speed step can also end a
// fight: it calls End_Chase when a leader without a chase count has its opponent within reach.
constexpr u16 kSpeciesStaged = 3400;

struct Bounds {
    i16 top, left, bottom, right;
    // Takes i32 so that a point moved by 800 pixels is limited before it is narrowed to i16.
    // std::clamp needs low <= high; in a tank too small for the margins the max collapses the
    // range to top or left.
    Point16 clamp(i32 v, i32 h) const {
        return {static_cast<i16>(std::clamp<i32>(v, top, std::max(top, bottom))),
                static_cast<i16>(std::clamp<i32>(h, left, std::max(left, right)))};
    }
};

i16 height_of(const Scene_Object& o) {
    return static_cast<i16>(o.rect.bottom - o.rect.top);
}

const Fish_Record& fish_of(const Scene_Object& o) {
    return world().fish[o.index];
}

}  // namespace

Point16 Chase_Target(const Scene_Object& o) {
    const World& w = world();
    const Fish_Record& f = fish_of(o);
    const Scene_Object* x = Find_Fish_Sprite_Handle(f.opponent);
    if (x == nullptr) return o.target;
    const Rect16& tank = w.aquarium.tank_rect;
    const Bounds bounds{static_cast<i16>(tank.top + height_of(o) / 2),
                        static_cast<i16>(tank.left + 15),
                        static_cast<i16>(tank.bottom - w.display.gravel.height -
                                         Bottom_Limit_For_Depth(o.depth) - height_of(o)),
                        static_cast<i16>(tank.right - 15)};
    const u16 opponent_species = groups::species_code_of(w.fish[f.opponent]);
    const bool hunts_parent = groups::species_code_of(f) == kSpeciesSchooling &&
                              groups::is_caring_species(opponent_species);
    // Vertical positions grow downward, so against a caring opponent a fish of species 2800 aims
    // halfway between its centre and its lower edge.
    const i32 v = hunts_parent ? (x->rect.bottom + x->point.v) / 2 : x->point.v;
    const bool faces_right = x->heading == 0 || x->heading == 1 || x->heading == 5;
    i32 h = faces_right ? x->rect.left : x->rect.right;
    // When the tail has fallen short of the old target but still lies ahead, the target goes one
    // pixel behind the chaser: at 300 with old target 500 and tail 400, h becomes 299. Heading 3
    // mirrors this.
    if (o.heading == 0 && h < o.target.h && o.point.h <= h) {
        h = o.point.h - 1;
    } else if (o.heading == 3 && o.target.h < h && o.point.h >= h) {
        h = o.point.h + 1;
    }
    return bounds.clamp(v, h);
}

Point16 Flight_Target(const Scene_Object& o) {
    const World& w = world();
    const Rect16& tank = w.aquarium.tank_rect;
    const Bounds bounds{static_cast<i16>(tank.top + height_of(o) / 2),
                        static_cast<i16>(tank.left + 15),
                        static_cast<i16>(tank.bottom - w.display.gravel.height - height_of(o) -
                                         Bottom_Limit_For_Depth(0) - 50),
                        static_cast<i16>(tank.right - 15)};
    const i32 width = o.rect.right - o.rect.left;
    // Gives -300 to -100 for r up to 200 and 101 to 400 above it, so a fish turning back from a
    // wall always gets a clear vertical shift, more often downward.
    const auto offset = [] {
        const i32 r = Ranged_Random(0, 500);
        return r <= 200 ? r - 300 : r - 100;
    };
    if (o.point.h > bounds.right - width)
        return bounds.clamp(o.point.v + offset(), o.point.h - 800);
    if (o.point.h < bounds.left + width) return bounds.clamp(o.point.v + offset(), o.point.h + 800);
    const bool faces_left = o.orientation >= 2 && o.orientation <= 5;
    return bounds.clamp(o.point.v, faces_left ? o.point.h - 800 : o.point.h + 800);
}

i16 Orientation_Away_From_Opponent(const Scene_Object& o) {
    // Each table moves one step toward its end orientation, 4 for left and 0 for right, the
    // shorter way round. With the opponent on the right, 6 goes to 5, then 4, and the next call
    // returns -1.
    static constexpr i16 kTowardLeft[8] = {1, 2, 3, 4, 4, 4, 5, 6};
    static constexpr i16 kTowardRight[8] = {0, 0, 1, 2, 3, 6, 7, 0};
    const Scene_Object* x = Find_Fish_Sprite_Handle(fish_of(o).opponent);
    const u16 orientation = o.orientation % 8;
    if (x != nullptr && x->point.h > o.point.h && orientation != 4) return kTowardLeft[orientation];
    if (x != nullptr && x->point.h < o.point.h && orientation != 0) return kTowardRight[orientation];
    return -1;
}

bool Apply_Social_Speed(Scene_Object& o, i32& distance) {
    const Fish_Record& f = fish_of(o);
    // This factor stacks with those below: an unpaired fish that also has prey moves 25 times the
    // distance.
    if ((o.mover & kMoverFood) && groups::species_code_of(f) == kSpeciesStaged) distance *= 5;
    if (!f.paired) {
        if (groups::species_code_of(f) == kSpeciesSchooling && (o.mover & kMoverPaired)) {
            distance *= 2;
        } else if (f.prey_fish >= 0) {
            distance *= 5;
        } else if (f.hunter_fish >= 0) {
            distance *= 2;
        }
        return false;
    }
    if (f.leader) {
        distance *= f.care_record ? 10 : 3;
        return false;
    }
    const Fish_Record* opponent = groups::fish_at(f.opponent);
    if (opponent == nullptr) return false;
    if (opponent->chase_count != 0) {
        distance *= 3;
        return false;
    }
    // A leader with chase count 0 is not counted down in Compute_Follow_Target, so its chase runs
    // until this reach test succeeds.
    if (!Opponent_Within_Reach(o.index, f.opponent, o.rect)) return false;
    distance *= 5;
    End_Chase(f.opponent, o.index);
    return true;
}

}  // namespace sim
