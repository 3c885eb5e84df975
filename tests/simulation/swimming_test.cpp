// Fish swimming: style and heading choice, the start of moves, turns, steps toward a target,
// target choice, the float cycle of a dead fish, whole fish going for food, and couples meeting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/process_list.h"
#include "model/tank_setters.h"
#include "simulation/breeding/mating.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/feeding.h"
#include "simulation/fish_swimming.h"
#include "simulation/food_decay.h"
#include "simulation/food_pieces.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_moves.h"
#include "simulation/swim_targets.h"
#include "tests/simulation/food_fixture.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace simtest {
namespace {

using toolbox::random_draw_for;
using Swimming = FoodTank;

// Drives fish swimming from single decisions up to whole tanks. The early tests set a scene
// object's fields by hand and call one function: style choice, start of a move, turn, step length
// or target choice. The later ones run Fish_Behaviour_Tick over many steps and store the frame and
// rectangle it returns, since the next step starts from them. Headings and styles share one
// numbering: 0 right, 1 up-right, 2 up-left, 3 left, 4 down-left, 5 down-right. Points are written
// down first, then across.
TEST_F(Swimming, ChooseSwimStyle_ByWhereTheTargetLies) {
    struct Case {
        const char* what;
        Point16 target;
        i16 heading;
        i16 style;
    } cases[] = {
        {"straight above, facing right: up-right", {40, 300}, 0, 1},
        {"straight below, facing right: down-right", {300, 300}, 0, 5},
        {"straight above, facing left: up-left", {40, 300}, 3, 2},
        {"level to the right", {200, 500}, 3, 0},
        {"level to the left", {200, 100}, 0, 3},
        {"below on the left, facing right: down-left", {215, 100}, 0, 4},
        {"far below on the left, facing right: keeps right", {300, 100}, 0, 5},
        {"just above within half the height: level", {195, 500}, 0, 0},
    };
    // Seen from (200, 300), a target 15 down and 200 to the left turns the fish to the left, while
    // one 100 down and 200 to the left keeps it facing right. A difference of 5 counts as level.
    const i16 f = add_swimming_fish({200, 300});
    for (const Case& c : cases) {
        Scene_Object& o = object_of(f);
        o.target = c.target;
        o.heading = c.heading;
        // The choice itself can set this flag, so a value left by one case would change the next.
        o.level_only = 0;
        EXPECT_EQ(Choose_Swim_Style(o), c.style) << c.what;
    }
}

TEST_F(Swimming, TargetBelowTheFloor_SwimsLevelFromThenOn) {
    const i16 f = add_swimming_fish({200, 300});
    Scene_Object& o = object_of(f);
    // The floor of depth 200: 480 - 20 - 5; a fish already at it cannot go lower.
    o.point = {445, 300};
    o.rect = {435, 280, 455, 320};
    // The fish's bottom edge is already at the floor, 455, and the target lies at 470. Diving is
    // impossible, so the level style is chosen and the flag keeps later steps from waiting for a
    // depth the fish cannot reach.
    o.target = {470, 500};
    EXPECT_EQ(Choose_Swim_Style(o), 0);
    // The flag matters below: 470 is 15 under the rectangle's bottom edge, well outside the
    // margin, and counts as reached only because depth is ignored.
    EXPECT_EQ(o.level_only, 1);
    EXPECT_TRUE(Target_Reached(Rect16{435, 480, 455, 520}, o.target, true))
        << "only the horizontal test counts";
}

// A fish seen from the side swims at once if the style is on the side it faces, but takes a
// diagonal only when already on that heading: style 1 from heading 5 first swims level, heading 0.
// A style for the other side, or a fish not seen from the side, needs a turn first, to orientation
// 0 for right or 4 for left. An unknown style such as 9 ends in a pause.
TEST_F(Swimming, StartMoveByStyle_NeverSwimsDiagonallyAgainstItsSide) {
    struct Case {
        i16 style;
        u8 sideways;
        i16 heading;
        i16 state;   // 2 swim, 3 turn, 1 pause
        i16 result;  // the heading swum, or the orientation turned to
    } cases[] = {
        {0, 1, 5, 2, 0}, {0, 0, 0, 3, 0}, {0, 1, 3, 3, 0}, {1, 1, 1, 2, 1}, {1, 1, 5, 2, 0},
        {5, 1, 5, 2, 5}, {5, 1, 1, 2, 0}, {3, 1, 4, 2, 3}, {3, 1, 0, 3, 4}, {2, 1, 2, 2, 2},
        {2, 1, 4, 2, 3}, {4, 1, 3, 2, 4}, {4, 1, 2, 2, 3}, {4, 0, 4, 3, 4}, {9, 1, 0, 1, -1},
    };
    const i16 f = add_swimming_fish({200, 300});
    for (const Case& c : cases) {
        Scene_Object& o = object_of(f);
        o.sideways = c.sideways;
        o.heading = c.heading;
        // Neither 0 nor 4, so an orientation changed by a turn shows whichever way it goes.
        o.orientation = 2;
        o.target = {200, 600};
        // Cleared so that the 1 expected after a pause can only come from the call.
        o.need_move = 0;
        Packed_Sprite frame;
        Rect16 rect;
        Start_Move_By_Style(o, frame, rect, c.style);
        const std::string what = "style " + std::to_string(c.style) + " sideways " +
                                 std::to_string(c.sideways) + " heading " +
                                 std::to_string(c.heading);
        if (c.state == 2) {
            EXPECT_EQ(o.move_state, 2) << what;
            EXPECT_EQ(o.heading, c.result) << what;
        } else if (c.state == 3) {
            EXPECT_EQ(o.move_state, 3) << what;
            EXPECT_EQ(o.orientation, c.result) << what;
        } else {
            EXPECT_EQ(o.move_state, 1) << what;
            EXPECT_EQ(o.need_move, 1) << what;
        }
    }
}

// Orientations form a ring of eight, and step runs to step_limit along it. In direction 0 both are
// the orientations themselves: 0 to 2 gives steps 0 to 2. In direction 1 they are counted back
// from 8: from 6 to 5 gives 2 to 3. When that limit would fall below the start, 8 is added: from 1
// to 7 starts at 7 and ends at 1 + 8 = 9, two steps instead of six.
TEST_F(Swimming, OrientationTurn_TakesTheShorterWay_HalfTurnsGoBackward) {
    struct Case {
        i16 from, to, dir, step, limit, heading;
    } cases[] = {
        {0, 4, 1, 8, 12, 3}, {0, 2, 0, 0, 2, 0}, {1, 7, 1, 7, 9, 0},
        {6, 5, 1, 2, 3, 3},  {3, 3, 0, 3, 3, 3},
    };
    const i16 f = add_swimming_fish({200, 300});
    for (const Case& c : cases) {
        Scene_Object& o = object_of(f);
        o.orientation = c.from;
        // Starting from heading 0, the 3 expected for goals 3, 4 and 5 must come from the turn.
        o.heading = 0;
        Packed_Sprite frame;
        Rect16 rect;
        Begin_Orientation_Turn(o, frame, rect, c.to);
        const std::string what = std::to_string(c.from) + " -> " + std::to_string(c.to);
        EXPECT_EQ(o.turn_dir, c.dir) << what;
        EXPECT_EQ(o.step, c.step) << what;
        EXPECT_EQ(o.step_limit, c.limit) << what;
        // The goal is stored as soon as the turn begins; only step tells how far the turn has
        // come.
        EXPECT_EQ(o.orientation, c.to) << what;
        EXPECT_EQ(o.heading, c.heading) << what;
        EXPECT_EQ(o.sideways, c.to == 0 || c.to == 4 ? 1 : 0) << what;
    }
}

TEST_F(Swimming, TargetReached_WithinFivePixels_Strictly) {
    // The edges at 100 and 140 reach out by less than five pixels: 96 and 144 count as reached, 95
    // and 145 do not. The last case lies 180 below the rectangle and passes by its horizontal
    // position alone.
    const Rect16 r{100, 100, 120, 140};
    struct Case {
        Point16 target;
        bool level_only, reached;
    } cases[] = {{{110, 95}, false, false},  {{110, 96}, false, true},  {{110, 144}, false, true},
                 {{110, 145}, false, false}, {{95, 120}, false, false}, {{96, 120}, false, true},
                 {{300, 120}, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Target_Reached(r, c.target, c.level_only), c.reached)
            << c.target.v << "," << c.target.h;
    }
}

TEST_F(Swimming, StepDistance_AcceleratesToTheHighestSpeed_ThenBrakesNearTheTarget) {
    const i16 f = add_swimming_fish({200, 100});
    Scene_Object& o = object_of(f);
    // In order: lowest speed, highest speed, acceleration and braking.
    fish(f).speed = {2, 10, 0.5, 1.0};
    o.approach_rect = {190, 500, 210, 600};
    const i16 expected_speeds[] = {2, 2, 4, 8, 10, 10};  // trunc((step + 1)^2 x 0.5) in 2..10
    for (u16 step = 0; step < 6; ++step) {
        // The speed follows from the step number, so the test can set the step without moving the
        // fish.
        o.step = step;
        EXPECT_EQ(Fish_Step_Distance(o), expected_speeds[step]) << "step " << step;
    }
    o.rect = {190, 490, 210, 530};  // now meets the approach rectangle
    // The first step that meets the approach rectangle stores the step before it, 5, as the start
    // of braking. The loss grows with the square of the distance from there: (6 - 5)^2 x 1.0 = 1.
    o.step = 6;
    EXPECT_EQ(Fish_Step_Distance(o), 9) << "braking from step 5: 10 - 1";
    EXPECT_EQ(o.brake_step, 5);
    // Three steps after braking began the loss is 3 x 3 x 1.0 = 9. The result depends on the
    // brake_step stored by the call above, so the two calls cannot change places.
    o.step = 8;
    EXPECT_EQ(Fish_Step_Distance(o), 2) << "9 - 9, at least the lowest speed";
}

TEST_F(Swimming, MoveFishStep_ALevelSwimStopsAtTheTarget) {
    const i16 f = add_swimming_fish({200, 100});
    Scene_Object& o = object_of(f);
    // With the lowest and highest speed equal, a full step is 10 pixels whatever the step number
    // or braking says.
    fish(f).speed = {10, 10, 1.0, 1.0};
    o.heading = 0;
    o.target = {200, 126};
    o.approach_rect = {};
    EXPECT_EQ(Move_Fish_Step(o), (Point16{200, 106})) << "26 - half the width 20";
    o.heading = 3;
    // The target is 100 away, 80 from the fish's side, so nothing is cut and the full 10 pixels
    // are swum.
    o.target = {200, 0};
    EXPECT_EQ(Move_Fish_Step(o), (Point16{200, 90}));
}

TEST_F(Swimming, MoveFishStep_DiagonalAlongTheSwimAngle_CutAtTheTargetDepth) {
    const i16 f = add_swimming_fish({200, 100});
    Scene_Object& o = object_of(f);
    fish(f).speed = {10, 10, 1.0, 1.0};
    o.approach_rect = {};
    o.heading = 5;
    o.target = {300, 400};
    // 30 degrees (x 3.14 / 180): dh = trunc(cos x 10) = 8, dv = trunc(sin x 10) = 4.
    EXPECT_EQ(Move_Fish_Step(o), (Point16{204, 108}));
    o.heading = 2;
    // Only 2 of the 4 pixels of climb are left, so the way across is halved too, from 8 to 4.
    // Cutting both keeps the fish on its slope instead of flattening the last step.
    o.target = {198, 0};
    EXPECT_EQ(Move_Fish_Step(o), (Point16{198, 96})) << "cut: dh = -2 x 8 / -4";
}

// A species whose swim angle is 0 still climbs and dives: its diagonals go the full step across
// and one pixel up or down (a fish limited to level moves never reaches food above or below it).
TEST_F(Swimming, MoveFishStep_SwimAngleZero_DiagonalsClimbOrDiveAPixelWithoutDividingByTheSlope) {
    const i16 f = add_swimming_fish({200, 100});
    Scene_Object& o = object_of(f);
    world().species[species].speed.angle = 0;
    fish(f).speed = {10, 10, 1.0, 1.0};
    o.approach_rect = {};
    // The usual cut scales the way across by the slope, and a slope of 0 would mean a division by
    // zero. A diagonal therefore gets one pixel of depth. In the fifth case the target is only 4
    // across, yet the full 10 are swum because depth is still missing. In the last no depth is
    // missing, so the pixel and the way across both become 0.
    struct Case {
        const char* what;
        i16 heading;
        Point16 target, expected;
    } cases[] = {
        {"up-right", 1, {20, 400}, {199, 110}},
        {"up-left", 2, {20, 0}, {199, 90}},
        {"down-left", 4, {240, 0}, {201, 90}},
        {"down-right", 5, {240, 400}, {201, 110}},
        {"close across, far above: no slope to divide by", 1, {20, 104}, {199, 110}},
        {"already level with the target: the step is cut to nothing", 2, {200, 0}, {200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        o.heading = c.heading;
        o.target = c.target;
        EXPECT_EQ(Move_Fish_Step(o), c.expected);
    }
}

TEST_F(Swimming, PickLevel_ByTheSpeciesWeights_ASickFishStaysLow) {
    const i16 f = add_fish();
    world().species[species].sprites.adult_swim_area = {20, 60, 20};
    struct Case {
        // Here the weights do add up, unlike in the choice of a zone: rolls below 20 take the top
        // band, below 20 + 60 = 80 the middle one, the rest the lowest. Between 100 and 200 the
        // bands meet at 125 and 190, a quarter and nine tenths of the way down.
        i16 roll, lo, hi;
    } cases[] = {{19, 100, 125}, {20, 125, 190}, {79, 125, 190}, {80, 190, 199}};
    for (const Case& c : cases) {
        toolbox::script_random(
            {random_draw_for(1, 100, c.roll), random_draw_for(c.lo, c.hi, c.hi)});
        EXPECT_EQ(Pick_Level(100, 200, f), c.hi) << "roll " << c.roll;
    }
    // At 0 the species' weights no longer decide: the draws, now unscripted, must all stay in the
    // lowest 40 of the 100 pixels.
    fish(f).condition.sickness = 0;
    for (int i = 0; i < 50; ++i) EXPECT_GE(Pick_Level(100, 200, f), 160);
}

TEST_F(Swimming, PickFreeSwimPoint_AllInTheFilterArea_TakesTheCentreWithin80Pixels) {
    const i16 f = add_swimming_fish({400, 300});
    auto filter = std::make_shared<Offscreen_Port>();
    filter->port_rect = {0, 0, 400, 600};
    world().filter.working_picture = filter;
    world().filter.position = {0, 0};
    // The limit on distance outranks the requested rectangle. The fish is at 400, so the centre's
    // 50 becomes 400 - 80 = 320, far below the rectangle's bottom edge of 100. Across, 100 is near
    // enough to 300 to stay.
    const Point16 p = Pick_Free_Swim_Point(f, Rect16{0, 0, 100, 200}, {}, object_of(f));
    EXPECT_EQ(p, (Point16{320, 100})) << "the centre (50, 100), held 80 above the fish";
}

TEST_F(Swimming, ChooseSwimTarget_StaysInTheSwimmingArea) {
    const i16 f = add_swimming_fish({200, 300});
    Scene_Object& o = object_of(f);
    const Rect16 bounds = Swim_Bounds(o.depth);
    // The fish is not ticked between choices, so all 200 targets are measured from the same place.
    for (int i = 0; i < 200; ++i) {
        const Point16 t = Choose_Swim_Target(o, 1);
        EXPECT_GE(t.h, bounds.left);
        EXPECT_LE(t.h, bounds.right);
        EXPECT_LE(t.v, bounds.bottom - 20) << "its height above its floor";
        EXPECT_LE(std::abs(t.v - o.point.v), 80);
    }
}

TEST_F(Swimming, WanderingFish_DivesToTheGravelBand_ChoosesAgainAfterItsCount) {
    const i16 f = add_swimming_fish({200, 300});
    // At 100 percent the choice must fall on wandering, whatever is rolled.
    world().species[species].move_percent = 100;
    Scene_Object& o = object_of(f);
    o.need_move = 0;
    o.target = o.point;  // reached: the next choice is made
    Packed_Sprite frame;
    Rect16 rect;
    Fish_Behaviour_Tick(o, frame, rect, 1);
    EXPECT_EQ(o.mover, kMoverWandering);
    // The tank is 480 high with 20 of gravel, so the band begins at 460.
    EXPECT_GE(o.target.v, 460) << "in the gravel band";
    EXPECT_GE(o.wander_count, 1);
    EXPECT_LE(o.wander_count, 4);
    world().species[species].move_percent = 0;  // the next choice is to act
    // Four is the largest count allowed above, so four more ticks must be enough to use it up.
    for (int i = 0; i < 4 && o.mover == kMoverWandering; ++i) {
        o.rect = rect;
        o.sprite = frame;
        Fish_Behaviour_Tick(o, frame, rect, 1);
    }
    EXPECT_EQ(o.mover, kMoverFree) << "its count ran out and it chose again";
}

TEST_F(Swimming, DeadFish_RisesFloatsSinksAndLiesStill) {
    const i16 f = add_swimming_fish({300, 300});
    Scene_Object& o = object_of(f);
    // The test starts the cycle by hand in the rising state; from here on the ticks make each
    // change of state.
    o.mover = kMoverDead;
    o.need_move = 1;
    o.move_state = kSwimRising;
    o.step = 0;
    o.step_limit = 3;
    Packed_Sprite frame;
    Rect16 rect;
    int steps = 0;
    // The bound turns a fish that never arrives into a failed check instead of an endless loop.
    while (o.move_state == kSwimRising && steps++ < 5000) {
        Fish_Behaviour_Tick(o, frame, rect, 1);
        o.rect = rect;
    }
    EXPECT_EQ(o.move_state, kFloatAtSurface);
    EXPECT_LE(o.rect.top, 10);
    EXPECT_GE(o.step_limit, 30000);
    // The float lasts at least 30000 steps, so it is shortened to let two ticks reach the sinking
    // state.
    o.step_limit = 2;
    for (int i = 0; i < 2; ++i) {
        Fish_Behaviour_Tick(o, frame, rect, 1);
        o.rect = rect;
    }
    EXPECT_EQ(o.move_state, kFloatSinking);
    steps = 0;
    while (o.move_state == kFloatSinking && steps++ < 5000) {
        Fish_Behaviour_Tick(o, frame, rect, 1);
        o.rect = rect;
    }
    EXPECT_EQ(o.move_state, kFloatLying);
    // A fish lying still leaves the animation: animate below skips inactive objects.
    EXPECT_EQ(o.active, 0);
    EXPECT_GE(o.rect.bottom, Sprite_Floor(o.depth) - 1);
}

// Runs `steps` animation steps of every fish and every food piece as the tank animation does,
// storing what it would draw.
void animate(int steps) {
    // Fish move before food, so a piece eaten in this step is already changed when its own turn
    // comes.
    World& w = world();
    for (int s = 0; s < steps; ++s) {
        for (i16 i = 1; i < w.scene.count(); ++i) {
            Scene_Object& o = w.scene[i];
            if (o.type != kSceneFish || !o.active) continue;
            Packed_Sprite frame;
            Rect16 rect;
            Fish_Behaviour_Tick(o, frame, rect, i);
            o.sprite = frame;
            o.rect = rect;
        }
        for (i16 i = 0; i < w.food_pieces.count(); ++i) {
            Food_Piece& p = w.food_pieces[i];
            OffscreenRef picture;
            Rect16 rect = p.rect;
            if (Move_Food_Piece(p, picture, rect, i) == kStepRemoved) {
                // The next piece moves into the freed index; without stepping back it would miss
                // its turn.
                Remove_Food_Piece_At(i--);
            } else if (picture) {
                // Stored only when there is a picture to draw; otherwise the piece keeps its old
                // rectangle.
                p.rect = rect;
            }
        }
    }
}

TEST_F(Swimming, FedFish_SwimToThePiecesAndEatThem) {
    world().aquarium.speed = 0;
    const i16 a = add_swimming_fish({300, 100});
    const i16 b = add_swimming_fish({150, 500});
    world().species[species].move_percent = 20;
    add_food(20, 20, 4);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    // 20 units in pieces of 4 make five pieces.
    ASSERT_EQ(made, 5);
    animate(3000);
    // Nothing is lost: the 20 units dropped end up as 10 in each fish, and the waste process below
    // holds the same 20.
    EXPECT_EQ(fish(a).condition.eaten, 10);
    EXPECT_EQ(fish(b).condition.eaten, 10);
    const i16 waste = Find_Process(kProcessWaste, kWasteProcessSubKind, 0);
    ASSERT_NE(waste, -1);
    EXPECT_EQ(world().processes[waste].value, 20);
    for (i16 i = 1; i < world().scene.count(); ++i) {
        const Scene_Object& o = world().scene[i];
        EXPECT_LE(o.rect.bottom, Sprite_Floor(o.depth)) << "stays above its floor";
        EXPECT_GE(o.rect.top, 0);
        EXPECT_GE(o.rect.left, 0);
        EXPECT_LE(o.rect.right, 640);
    }
}

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

// A seeded day of a small tank at speed 600: every wall-clock second the simulation ticks
// through its list and the animation takes 30 steps; the feeder drops food every six simulated
// hours. The water and each fish's stomach and health at the end are compared with a golden run.
TEST_F(Swimming, GoldenDay_FeederFishWasteAndWater) {
    World& w = world();
    Restart_Random(1234);
    // One second of the calendar is 600 simulated seconds, so the 144 rounds below make 86,400,
    // exactly one day.
    w.aquarium.speed = 600;
    w.species[species].move_percent = 20;
    const i16 fish_a = add_swimming_fish({300, 100});
    const i16 fish_b = add_swimming_fish({150, 500});
    const i16 fish_c = add_swimming_fish({200, 300});
    fish(fish_c).condition.stomach_capacity = 14;
    for (i16 f : {fish_a, fish_b, fish_c}) ASSERT_EQ(Add_Fish_Processes(f), 0);
    add_food(12, 500, 3);
    Set_Food_Timer(1, now(), 6 * 3600);
    for (int second = 0; second < 144; ++second) {
        calendar.seconds += 1;
        // The count is read again on each pass, so a process added by a tick still gets a turn in
        // the same second. The extra pass goes one beyond the list.
        for (i16 n = 0; n < w.processes.count() + 1; ++n) ASSERT_EQ(Simulation_Tick(), 0);
        animate(30);
    }
    struct Golden {
        const char* what;
        // The stock checks the feedings: 500 - 5 x 12 = 440. The water values fit the units named
        // below: 22 x 0.05 = 1.1 ammonia and 16 x 0.4 = 6.4 protein.
        double value, expected;
    } golden[] = {
        {"ammonia", w.water.ammonia, 1.1},
        {"protein", w.water.protein, 6.4},
        {"fish a eaten", double(fish(fish_a).condition.eaten), 1},
        {"fish a health", double(fish(fish_a).condition.health), 85},
        {"fish b eaten", double(fish(fish_b).condition.eaten), 2},
        {"fish b health", double(fish(fish_b).condition.health), 86},
        {"fish c eaten", double(fish(fish_c).condition.eaten), 1},
        {"fish c health", double(fish(fish_c).condition.health), 85},
        {"food pieces", double(w.food_pieces.count()), 8},
        {"food stock", double(w.foods[0].stock), 440},
    };
    // Five feedings of 12 dropped 60 units: fed fish are healthier than the 80 they began with,
    // 22 waste units became ammonia, 16 units that lay on the gravel decayed.
    for (const Golden& g : golden) EXPECT_NEAR(g.value, g.expected, 1e-9) << g.what;
}

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

TEST_F(Swimming, ChooseSwimTarget_ATimidFishOfAZoneSpeciesKeepsToItsZone) {
    const i16 f = add_swimming_fish({200, 300});
    fish(f).condition.courage = 0;  // the roll 1..22000 always beats 0 x 0
    Species_Record& s = world().species[species];
    s.zone_flag = 1;
    s.zone = Group_Area{};
    // The zone lies wholly to the right of the fish at 300 and is only 40 high, so fifty free
    // choices would hardly all fall inside it by chance.
    s.zone->rect = {180, 320, 220, 400};
    for (int i = 0; i < 50; ++i) {
        const Point16 t = Choose_Swim_Target(object_of(f), 1);
        EXPECT_GE(t.v, 180);
        EXPECT_LE(t.v, 220);
        EXPECT_GE(t.h, 320);
        EXPECT_LE(t.h, 400);
    }
}

TEST_F(Swimming, UpdateFishTarget_KeepsTheFishAndItsTargetInTheNewRectangle) {
    const i16 f = add_swimming_fish({200, 300});
    Scene_Object& o = object_of(f);
    o.target = {50, 600};
    o.move_state = kSwimTurn;
    // The fish is 40 wide around 300 and reaches to 320, past the new right edge of 290, and its
    // target at (50, 600) is outside as well. Both must be brought in.
    const Rect16 r{100, 100, 300, 290};
    Update_Fish_Target(o, r);
    EXPECT_GE(o.target.h, r.left);
    EXPECT_LT(o.target.h, r.right);
    EXPECT_LE(o.rect.right, r.right);
    EXPECT_EQ(o.point.h, (o.rect.left + o.rect.right) / 2) << "the point moved with the rect";
    // The turn is given up: it was begun for a target that no longer holds, so the fish goes back
    // to moving and is asked for a new move.
    EXPECT_EQ(o.move_state, kSwimMove);
    EXPECT_EQ(o.need_move, 1);
}

// A couple in the running tank meets by swimming alone: both partners reach the point the link
// gives them and are counted once each (conception outside a catch-up waits for exactly two
// arrivals), for a courting pair and for a pregnant pair heading for the egg place.
TEST_F(Swimming, LinkedFish_SwimToTheirMeetingPointAndAreCountedOnceEach) {
    world().aquarium.speed = 0;
    const i16 her = add_swimming_fish({300, 100});
    const i16 him = add_swimming_fish({150, 500});
    fish(her).sex = 'F';
    fish(her).mate = him;
    // The arrival counts seen over 1000 steps; each partner must come close to the link's point
    // (it stops when its side is at the target).
    const auto arrivals_after = [&](const LinkRef& link) {
        std::vector<int> counts;
        int closest[2] = {1000, 1000};
        for (int s = 0; s < 1000; ++s) {
            // One step at a time; a larger stride could hide the moment when just one partner has
            // arrived.
            animate(1);
            if (counts.empty() || counts.back() != link->arrivals) counts.push_back(link->arrivals);
            for (int k = 0; k < 2; ++k) {
                const Point16 at = object_of(k == 0 ? her : him).point;
                // The distance is down plus across, and the smallest value is kept, because a fish
                // may swim on after it has arrived.
                closest[k] = std::min(
                    closest[k], std::abs(at.v - link->point.v) + std::abs(at.h - link->point.h));
            }
        }
        EXPECT_LE(closest[0], 40);
        EXPECT_LE(closest[1], 40);
        return counts;
    };
    LinkRef courting;
    ASSERT_EQ(Link_Pair(her, him, courting), 0);
    EXPECT_EQ(arrivals_after(courting), (std::vector<int>{0, 1, 2}));
    {
        // This entry exists only to hand the link over for clearing. The courting link has to go
        // before the pregnancy makes its own, so that the fish no longer follow the old meeting
        // point.
        Process_Entry entry;
        entry.index = her;
        entry.link = courting;
        Clear_Pair_Links(entry, him);
    }

    Process_Entry pregnancy;
    pregnancy.index = her;
    ASSERT_EQ(Start_Pregnancy(pregnancy, 0), 0);
    // Starting the pregnancy has to fill in the link. The count expected next begins at 0 again,
    // which shows that the 2 arrivals of the courtship are not carried over.
    ASSERT_TRUE(pregnancy.link);
    EXPECT_EQ(arrivals_after(pregnancy.link), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace simtest
