/*
 * Lets a grown staged fish look for prey, chase it and swallow it, one step of its movement at a
 * time. Without prey, a swimming or turning hunter searches the fish ahead of its mouth and links
 * itself to the first match; with prey, the same movements test whether the mouth has reached it,
 * has missed it or must wait. The link is held on both fish records, and the sprites' rectangles
 * decide the distances. A pause ends a running chase, or picks a new swimming target when edible
 * prey overlaps the hunter.
 */
#include "simulation/staged/hunting.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_table.h"
#include "simulation/staged/staged_moves.h"
#include "simulation/swim_moves.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace sim {

using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::kNoIndex;
using model::OffscreenRef;
using model::Scene_Object;
using model::world;

namespace {

constexpr i16 kChasing = 1;

Fish_Record& fish_of(const Scene_Object& object) {
    return world().fish[object.index];
}

// The comparisons are strict, so rectangles that merely share an edge do not meet.
bool rects_meet(const Rect16& a, const Rect16& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first fish from a random start that the hunter can eat and that passes the test.
i16 find_candidate(const Scene_Object& hunter,
                   const std::function<bool(const Scene_Object&)>& test) {
    const i16 count = world().fish.count();
    if (count < 2) return kNoIndex;
    // Starting at a random fish and wrapping round keeps low table indexes from being preferred:
    // with 5 fish and a start of 3 the order is 3, 4, 0, 1, 2.
    const i16 start = Ranged_Random(0, static_cast<i16>(count - 1));
    for (i16 k = 0; k < count; ++k) {
        const i16 candidate = static_cast<i16>((start + k) % count);
        const Scene_Object* sprite = Find_Fish_Sprite_Handle(candidate);
        if (sprite == nullptr || !Can_Eat_Fish(hunter.index, candidate)) continue;
        if (test(*sprite)) return candidate;
    }
    return kNoIndex;
}

// Hunter and prey point at each other, so the two links must be set together; a link on one side
// alone would leave the records disagreeing about the chase.
void start_chase(const Scene_Object& hunter, i16 prey) {
    Fish_Record& f = fish_of(hunter);
    f.prey_fish = prey;
    world().fish[prey].hunter_fish = hunter.index;
    f.hunt_phase = kChasing;
    f.hunt_count = 0;
}

// The lowest 30 units of the hunter do not count: for a rectangle from 100 to 200 the prey's point
// must lie from 101 to 169.
bool level_with(const Scene_Object& hunter, const Scene_Object& prey) {
    return prey.point.v > hunter.rect.top && prey.point.v < hunter.rect.bottom - 30;
}

void spot_while_swimming(const Scene_Object& hunter) {
    const Rect16& r = hunter.rect;
    // Headings 0, 1 and 5 count as swimming right, the others as left. Prey must be wholly ahead
    // and less than 150 units away: with the hunter's right edge at 300, the prey's left edge must
    // lie from 301 to 449.
    const bool right = hunter.heading == 0 || hunter.heading == 1 || hunter.heading == 5;
    const i16 prey = find_candidate(hunter, [&](const Scene_Object& c) {
        if (!level_with(hunter, c)) return false;
        return right ? c.rect.left > r.right && c.rect.left < r.right + 150
                     : c.rect.right < r.left && c.rect.right > r.left - 150;
    });
    if (prey != kNoIndex) start_chase(hunter, prey);
}

// The mouth moves during a turn, so its row is looked up by turn step, direction and growth stage.
// The row's xa and xb are offsets from the left edge of the hunter's rectangle.
MouthRow mouth_of(const Scene_Object& hunter) {
    return Mouth_Offset(static_cast<i16>(hunter.step), hunter.turn_dir,
                        fish_of(hunter).growth_stage);
}

void spot_while_turning(const Scene_Object& hunter) {
    const MouthRow row = mouth_of(hunter);
    const Rect16& r = hunter.rect;
    const i16 prey = find_candidate(hunter, [&](const Scene_Object& c) {
        if (!level_with(hunter, c)) return false;
        return row.side == 1 ? r.left + row.xa <= c.rect.left && c.rect.left <= r.right
                             : r.left <= c.rect.right && c.rect.right <= r.left + row.xb;
    });
    if (prey != kNoIndex) start_chase(hunter, prey);
}

// Facing right with its right edge at 300, the hunter gives up when the prey's left edge is below
// 240, catches it from 240 to 300, and as far as 320 if the prey is swimming towards it. Facing
// left mirrors this. Farther prey is left for a later step.
void catch_while_swimming(const Scene_Object& hunter) {
    const i16 prey_index = fish_of(hunter).prey_fish;
    const Scene_Object* prey = Find_Fish_Sprite_Handle(prey_index);
    if (prey == nullptr) return;
    const Rect16& r = hunter.rect;
    const Rect16& p = prey->rect;
    const bool prey_swims = prey->move_state == kSwimMove;
    const bool left = hunter.orientation >= 2 && hunter.orientation <= 5;
    if (left ? p.right > r.left + 60 : p.left < r.right - 60) {
        Reset_Hunt(hunter.index);
        return;
    }
    // Prey too high or too low is not caught, but the chase goes on, since the two may come level
    // later.
    if (!(prey->point.v > r.top - 10 && prey->point.v < r.bottom - 50)) return;
    const bool caught =
        left
            ? p.right >= r.left ||
                  (prey_swims && (prey->heading == 0 || prey->heading == 1 || prey->heading == 5) &&
                   p.right >= r.left - 20)
            : p.left <= r.right || (prey_swims && (prey->heading >= 2 && prey->heading <= 4) &&
                                    p.left <= r.right + 20);
    if (caught) Swallow_Prey(hunter.index, prey_index);
}

void catch_while_turning(const Scene_Object& hunter) {
    const i16 prey_index = fish_of(hunter).prey_fish;
    const Scene_Object* prey = Find_Fish_Sprite_Handle(prey_index);
    if (prey == nullptr) return;
    const MouthRow row = mouth_of(hunter);
    // Depth 3 allows prey at any depth; 1 needs the hunter's depth value below the prey's, and 2
    // needs it above.
    const bool depth_allows = row.depth == 3 || (row.depth == 1 && hunter.depth < prey->depth) ||
                              (row.depth == 2 && hunter.depth > prey->depth);
    if (!depth_allows || !level_with(hunter, *prey)) return;
    const Rect16& r = hunter.rect;
    // With the hunter's left edge at 200, xa 100 and xb 140, a prey's left edge below 300 ends the
    // hunt, 300 to 360 is a catch, and anything beyond waits for a later turn step. The other side
    // mirrors this with the prey's right edge.
    if (row.side == 1) {
        if (prey->rect.left < r.left + row.xa) {
            Reset_Hunt(hunter.index);
        } else if (prey->rect.left <= r.left + row.xb + 20) {
            Swallow_Prey(hunter.index, prey_index);
        }
    } else {
        if (prey->rect.right > r.left + row.xb) {
            Reset_Hunt(hunter.index);
        } else if (prey->rect.right >= r.left + row.xa - 20) {
            Swallow_Prey(hunter.index, prey_index);
        }
    }
}

}  // namespace

// Returns true only when it has chosen a new swimming target itself. Spotting, catching and giving
// up all return false, so the caller cannot tell from the result that the chase has changed.
bool Hunt_Step(Scene_Object& object, OffscreenRef& picture, Rect16& rect) {
    Fish_Record& f = fish_of(object);
    if (f.hunting != 1 || f.growth_stage < kFirstGrownStage) return false;
    if (f.prey_fish == kNoIndex) {
        switch (object.move_state) {
            case kSwimPause:
                // The candidate is only tested for here and no chase is started; the hunter links
                // itself to prey later, while swimming or turning.
                if (find_candidate(object, [&](const Scene_Object& c) {
                        return rects_meet(c.rect, object.rect);
                    }) != kNoIndex) {
                    Choose_Staged_Target(object, picture, rect);
                    return true;
                }
                return false;
            case kSwimMove:
                spot_while_swimming(object);
                return false;
            case kSwimTurn:
                spot_while_turning(object);
                return false;
            default:
                return false;
        }
    }
    switch (object.move_state) {
        case kSwimPause:
            Reset_Hunt(object.index);
            break;
        case kSwimMove:
            catch_while_swimming(object);
            break;
        case kSwimTurn:
            catch_while_turning(object);
            break;
        default:
            break;
    }
    return false;
}

}  // namespace sim
