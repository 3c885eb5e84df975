// The staged species' movers: a beaten fighter, a fish heading for food or reaching it, a level
// swim, pauses and turns under way, a linked fish stopped in a turn, a dead fish floating, a
// fighter's targets, moves in a style, turns in place and the poses of stage 6.
#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <memory>

#include "model/fish_access.h"
#include "model/food_lists.h"
#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/social_groups.h"
#include "simulation/staged/growth_stages.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/staged_moves.h"
#include "simulation/staged/staged_swimming.h"
#include "simulation/swim_moves.h"
#include "tests/simulation/staged_fixture.h"

namespace {

using namespace stagedtest;
using toolbox::random_draw_for;

// The movers of a grown staged fish in a fight and on its way to food.
class StagedMoves : public Staged {
  protected:
    void SetUp() override {
        Staged::SetUp();
        world().aquarium.tank_rect = {0, 0, 800, 1200};
        Scene_Object background;
        background.type = kSceneBackground;
        i16 at = -1;
        ASSERT_EQ(Insert_Sprite(background, at), 0);
    }
    // A fish of the stage (grown by default) with its object at the point, facing `orientation`.
    i16 add_grown(Point16 point, i16 orientation, i16 stage = 4) {
        const i16 f = add_staged(100 * kDay);
        EXPECT_EQ(Set_Fish_Growth_Stage(f, stage), 0);
        Scene_Object o;
        o.type = kSceneFish;
        o.index = f;
        o.active = 1;
        o.depth = 10;
        o.mover = kMoverFree;
        o.point = point;
        o.target = point;
        o.orientation = orientation;
        o.rect = {static_cast<i16>(point.v - 15), static_cast<i16>(point.h - 50),
                  static_cast<i16>(point.v + 15), static_cast<i16>(point.h + 50)};
        i16 at = -1;
        EXPECT_EQ(Insert_Sprite(o, at), 0);
        return f;
    }
    // The object of a grown fish that died at the point, at the first step of `state`.
    Scene_Object& dead_fish(Point16 point, i16 state) {
        Scene_Object& o = *Find_Fish_Sprite_Handle(add_grown(point, 0));
        o.mover = kMoverDead;
        o.move_state = state;
        return o;
    }
    // The fish's object at the first of 64 steps of a swim on `heading` toward `target`, at
    // `speed` (0: its own).
    Scene_Object& swimming(i16 f, i16 heading, Point16 target, i16 speed = 0) {
        if (speed != 0) fish(f).speed.lowest_speed = fish(f).speed.highest_speed = speed;
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.need_move = 0;
        o.move_state = kSwimMove;
        o.heading = heading;
        o.step = 0;
        o.step_limit = 64;
        o.target = target;
        return o;
    }
    static void tick(i16 f) {
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        OffscreenRef picture;
        Rect16 rect = o.rect;
        Fish_Behaviour_Tick_Staged(o, picture, rect, 0);
    }
};

// A beaten fighter that has not been caught, choosing its next move, turns one orientation away
// from its opponent; facing away already, it pauses.
TEST_F(StagedMoves, ABeatenFighterTurnsOneStepAwayFromItsOpponent) {
    struct Case {
        i16 orientation, opponent_h;
        i16 state, orientation_after;
    };
    const Case cases[] = {
        {0, 1000, kSwimTurn, 1}, {3, 1000, kSwimTurn, 4},  {5, 1000, kSwimTurn, 4},
        {7, 1000, kSwimTurn, 6}, {4, 1000, kSwimPause, 4}, {4, 100, kSwimTurn, 3},
        {1, 100, kSwimTurn, 0},  {5, 100, kSwimTurn, 6},   {0, 100, kSwimPause, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.opponent_h);
        const i16 loser = add_grown({300, 600}, c.orientation);
        const i16 winner = add_grown({300, c.opponent_h}, 0);
        fish(loser).paired = 1;
        fish(loser).leader = 0;
        fish(loser).opponent = winner;
        fish(winner).paired = 1;
        fish(winner).leader = 1;
        fish(winner).opponent = loser;
        Scene_Object& o = *Find_Fish_Sprite_Handle(loser);
        o.need_move = 1;  // its swim has ended
        o.move_state = kSwimMove;
        tick(loser);
        EXPECT_EQ(o.move_state, c.state);
        EXPECT_EQ(o.orientation, c.orientation_after);
    }
}

// Heading level for a food piece, a grown staged fish covers five times the step it swims
// toward anything else.
TEST_F(StagedMoves, TowardFoodAGrownFishSwimsFiveTimesItsStep) {
    Food_Piece piece;
    piece.active = 1;
    piece.position = {300, 1100};
    i32 moved[2] = {};
    for (const bool to_food : {false, true}) {
        const i16 f = add_grown({300, 300}, 0);
        Scene_Object& o = swimming(f, 0, piece.position, 2);
        o.approach_rect = {290, 1090, 310, 1110};
        if (to_food) {
            o.mover = kMoverFood;
            o.held_piece = &piece;
        }
        tick(f);
        moved[to_food] = o.point.h - 300;
    }
    EXPECT_GT(moved[0], 0);
    EXPECT_EQ(moved[1], 5 * moved[0]);
}

// On a level heading a grown fish covers its whole step, to the right heading 0 and to the left
// heading 3.
TEST_F(StagedMoves, OnALevelHeadingAGrownFishCoversItsWholeStepEitherWay) {
    i32 moved[2] = {};
    for (const i16 heading : {0, 3}) {
        const i16 f = add_grown({300, 600}, heading == 0 ? 0 : 4);
        Scene_Object& o = swimming(f, heading, {300, heading == 0 ? i16{1100} : i16{100}}, 2);
        tick(f);
        moved[heading != 0] = o.point.h - 600;
    }
    EXPECT_GT(moved[0], 0);
    EXPECT_EQ(moved[1], -moved[0]);
    // ... also when its target lies ahead within its step (but outside where it arrives).
    for (const i16 heading : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "heading " << heading);
        const i16 sign = heading == 0 ? 1 : -1;
        i32 step[2] = {};
        for (const bool near : {false, true}) {
            const i16 f = add_grown({300, 600}, heading == 0 ? 0 : 4);
            const Rect16& r = Find_Fish_Sprite_Handle(f)->rect;
            const i32 ahead = near ? (r.right - r.left) / 2 + 10 : 500;
            Scene_Object& o = swimming(f, heading, {300, static_cast<i16>(600 + sign * ahead)}, 20);
            tick(f);
            step[near] = o.point.h - 600;
        }
        EXPECT_GT(sign * step[1], 10);
        EXPECT_EQ(step[1], step[0]);
    }
    // On a diagonal heading it rises or sinks on its way.
    for (const i16 heading : {1, 5}) {
        SCOPED_TRACE(testing::Message() << "heading " << heading);
        const i16 f = add_grown({300, 600}, 0);
        Scene_Object& o = swimming(f, heading, {heading == 1 ? i16{100} : i16{700}, 1100}, 20);
        tick(f);
        EXPECT_GT(o.point.h, 600);
        EXPECT_EQ(o.point.v < 300, heading == 1);
        EXPECT_EQ(o.point.v > 300, heading == 5);
    }
}

// A swim keeps its heading for its first step; from the second on, the fish takes the style its
// target asks for, here down and to the right for a target far below ahead.
TEST_F(StagedMoves, ASwimKeepsItsHeadingForItsFirstStep_ThenFollowsItsTarget) {
    const i16 f = add_grown({300, 600}, 0);
    Scene_Object& o = swimming(f, 0, {700, 1100}, 20);
    o.sideways = 1;
    tick(f);
    EXPECT_EQ(o.move_state, kSwimMove);
    EXPECT_EQ(o.heading, 0);
    EXPECT_EQ(o.step, 1);
    EXPECT_EQ(o.point.v, 300);
    EXPECT_GT(o.point.h, 600);
    tick(f);
    EXPECT_EQ(o.move_state, kSwimMove);
    EXPECT_EQ(o.heading, 5);
    EXPECT_EQ(o.step, 0);  // a new swim
}

// A pause or a turn in place that is under way goes on step by step even when its fish is due a
// new move, and so does a turn toward its target: each step shows the frame of that step, sized
// by the fish and centred on its point (a young fish pausing, a grown one turning).
TEST_F(StagedMoves, APauseOrTurnUnderWay_ShowsEachStepsFrameAroundThePoint) {
    struct Case {
        const char* what;
        i16 state;
        u8 need_move;
    };
    for (const Case& c : {Case{"pause", kSwimPause, 1}, Case{"turn in place", kSwimTurn, 1},
                          Case{"turn toward the target", kSwimTurn, 0}}) {
        SCOPED_TRACE(c.what);
        const i16 state = c.state;
        const i16 f = add_grown({400, 600}, 0, state == kSwimPause ? 2 : 4);
        fish(f).size_v = fish(f).size_h = 100;
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.need_move = c.need_move;
        o.move_state = state;
        o.turn_dir = 1;
        o.step = 5;
        o.step_limit = 20;
        o.target = {400, 1100};
        o.picture = nullptr;
        o.rect = {0, 0, 0, 0};
        OffscreenRef picture;
        Rect16 rect;
        Fish_Behaviour_Tick_Staged(o, picture, rect, 0);
        EXPECT_EQ(o.move_state, state);
        EXPECT_EQ(o.step, 6);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture, state == kSwimPause ? Staged_Pause_Frame(o) : Staged_Turn_Frame(o));
        const Rect16 frame = picture->port_rect;
        const i16 height = static_cast<i16>(frame.bottom - frame.top);
        const i16 width = static_cast<i16>(frame.right - frame.left);
        EXPECT_EQ(rect.bottom - rect.top, height);
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.top, o.point.v - height / 2);
        EXPECT_EQ(rect.left, o.point.h - width / 2);
    }
}

// A paired fish whose turn is cut short pauses facing the orientation its turn had reached:
// forward by the steps taken, backward by as many the other way round. So does a free fish that
// settles rather than going somewhere.
TEST_F(StagedMoves, AFishStoppedInATurn_PausesFacingWhereTheTurnHadReached) {
    world().species[staged].move_percent = 0;  // a free fish acts rather than wanders
    struct Case {
        i16 mover, stage, turn_dir;
        u16 step;
        i16 orientation;
    };
    const Case cases[] = {
        {kMoverPaired, 2, 0, 3, 3},  {kMoverPaired, 2, 1, 3, 5},  {kMoverPaired, 2, 1, 6, 2},
        {kMoverPaired, 4, 0, 12, 3}, {kMoverPaired, 4, 1, 12, 5}, {kMoverFree, 2, 1, 3, 5},
        {kMoverFree, 4, 0, 12, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mover " << c.mover << " stage " << c.stage << " turn "
                                        << c.turn_dir << " step " << c.step);
        const i16 f = add_grown({400, 600}, 0, c.stage);
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.mover = c.mover;
        o.need_move = 1;
        o.move_state = kSwimTurn;
        o.turn_dir = c.turn_dir;
        o.step = static_cast<u16>(c.step - 1);
        o.step_limit = static_cast<i16>(c.step);  // the next step ends the turn
        // Acting, a roll of 100 sends a free fish nowhere.
        if (c.mover == kMoverFree)
            toolbox::script_random({random_draw_for(1, 100, 50), random_draw_for(1, 100, 100)});
        tick(f);
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(o.move_state, kSwimPause);
        EXPECT_EQ(o.orientation, c.orientation);
    }
}

// At its food piece a staged fish eats what it likes and leaves what it does not; either way it
// pauses there, and it may fight again.
TEST_F(StagedMoves, AtItsFoodPiece_ItEatsWhatItLikesLeavesTheRestAndPauses) {
    world().species[staged].preferred_foods.count = 1;
    world().species[staged].preferred_foods.codes[0] = 2;
    // A grown fish with room for 60 arriving at `piece`, 5 of `food` that it alone eats.
    const auto arriving_at = [&](Food_Piece& piece, i16 food) {
        piece.active = 1;
        piece.food = food;
        piece.amount = 5;
        piece.position = {400, 600};
        piece.eaters = 1;
        const i16 f = add_grown({400, 600}, 0);
        fish(f).condition.stomach_capacity = 60;
        fish(f).condition.eaten = 0;
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.mover = kMoverFood;
        o.held_piece = &piece;
        o.need_move = 0;
        o.move_state = kSwimMove;
        return f;
    };
    for (const i16 code : {2, 3}) {
        SCOPED_TRACE(code == 2 ? "liked" : "not liked");
        Food_Record food;
        food.type_code = code;
        i16 kind = -1;
        ASSERT_EQ(Add_Food_Record(food, kind), 0);
        Food_Piece piece;
        const i16 f = arriving_at(piece, kind);
        fish(f).fight_ready = 0;
        const Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        tick(f);
        const bool liked = code == 2;
        EXPECT_EQ(piece.amount, liked ? 0 : 5);
        EXPECT_EQ(fish(f).condition.eaten, liked ? 5 : 0);
        EXPECT_EQ(piece.eaters, 0);
        EXPECT_EQ(o.held_piece, nullptr);
        EXPECT_EQ(o.move_state, kSwimPause);
        EXPECT_EQ(fish(f).fight_ready, 1);
    }
    // Not yet full, it makes for another liked piece; 9 times in 100 it is due a new move at once.
    Food_Piece other;
    other.active = 1;
    other.food = 0;  // the liked food
    other.amount = 5;
    other.position = {300, 900};
    i16 other_index = -1;
    ASSERT_EQ(Add_Food_Piece(other, other_index), 0);
    {
        SCOPED_TRACE("not liked, a liked piece lying");
        Food_Piece piece;
        const i16 f = arriving_at(piece, 1);  // the food it does not like
        const Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        tick(f);
        EXPECT_EQ(piece.amount, 5);
        EXPECT_EQ(o.held_piece, &world().food_pieces[other_index]);
        EXPECT_EQ(o.need_move, 0);
        EXPECT_EQ(o.move_state, kSwimPause);
    }
    for (const i16 roll : {9, 10}) {
        SCOPED_TRACE(testing::Message() << "roll " << roll);
        Food_Piece piece;
        const i16 f = arriving_at(piece, 0);
        const Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        toolbox::context().random.scripted = {random_draw_for(1, 1, 1),
                                              random_draw_for(1, 100, roll)};
        tick(f);
        toolbox::context().random.scripted.clear();
        ASSERT_EQ(o.held_piece, &world().food_pieces[other_index]);
        EXPECT_EQ(o.need_move, roll < 10 ? 1 : 0);
        EXPECT_EQ(o.move_state, kSwimPause);
    }
}

// A free fish swimming for its target arrives where the target lies within its rectangle (and 5
// pixels round it), or only across when it set out level; there it sets out somewhere else. Short
// of its target it keeps it.
TEST_F(StagedMoves, AtItsTarget_AFreeFishSetsOutAgain_ArrivingAcrossOnlyWhenItSetOutLevel) {
    world().species[staged].move_percent = 0;  // it acts rather than wanders
    struct Case {
        const char* what;
        Point16 target;
        u8 level_only;
        bool arrived;
    };
    const Case cases[] = {
        {"at its point", {300, 600}, 0, true},
        {"below it", {600, 600}, 0, false},
        {"below it, set out level", {600, 600}, 1, true},
        {"ahead of it, set out level", {300, 900}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 f = add_grown({300, 600}, 0);
        Scene_Object& o = swimming(f, 0, c.target);
        o.level_only = c.level_only;
        fish(f).hunt_phase = 2;  // swallowing: arriving ends it
        fish(f).hunt_count = 0;
        // Acting, a roll of 1 makes it go somewhere.
        toolbox::script_random({random_draw_for(1, 100, 50), random_draw_for(1, 100, 1)});
        tick(f);
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(fish(f).hunt_phase, c.arrived ? 0 : 2);
        if (c.arrived) {
            EXPECT_EQ(o.need_move, 0);
            EXPECT_EQ(o.level_only, 0);
            EXPECT_NE(o.target, c.target);
        } else {
            EXPECT_EQ(o.target, c.target);
            EXPECT_EQ(o.level_only, c.level_only);
        }
    }
}

// A wandering fish is due a new move once its count of steps has run out, also when the count
// stood at 0 already (a hunter that looked around as its wander ended), and at once when it
// reaches its target: it wanders anew, setting out for a new target.
TEST_F(StagedMoves, AWanderingFishWhoseCountRanOutOrAtItsTarget_WandersAnew) {
    world().species[staged].move_percent = 100;  // wanders rather than acts
    struct Case {
        u16 count;
        Point16 target;
    };
    for (const Case& c : {Case{1, {300, 1100}}, Case{0, {300, 1100}}, Case{3, {300, 600}}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", target h " << c.target.h);
        const i16 f = add_grown({300, 600}, 0);
        Scene_Object& o = swimming(f, 0, c.target);
        o.mover = kMoverWandering;
        o.wander_count = c.count;
        tick(f);
        EXPECT_NE(o.target, c.target);
        EXPECT_GE(o.wander_count, 1);
        EXPECT_LE(o.wander_count, 4);
        // Set out: turning to face it, or swimming with its approach area around it.
        if (o.move_state != kSwimTurn) {
            EXPECT_EQ(o.move_state, kSwimMove);
            EXPECT_EQ((o.approach_rect.top + o.approach_rect.bottom) / 2, o.target.v);
            EXPECT_EQ((o.approach_rect.left + o.approach_rect.right) / 2, o.target.h);
        }
    }
}

// A dead fish floating at the surface stays there until its time runs out, then sinks.
TEST_F(StagedMoves, ADeadFishAtTheSurfaceSinksWhenItsTimeThereRunsOut) {
    Scene_Object& o = dead_fish({350, 600}, kFloatAtSurface);
    o.step_limit = 2;
    OffscreenRef frame;
    Rect16 rect;
    Staged_Float_Step(o, frame, rect);
    EXPECT_EQ(o.move_state, kFloatAtSurface);
    Staged_Float_Step(o, frame, rect);
    EXPECT_EQ(o.move_state, kFloatSinking);
}

// A dead fish rising shows the next of its four float frames every eight steps, and the last one
// from then on.
TEST_F(StagedMoves, ARisingDeadFishTurnsItsFloatFramesEveryEightSteps) {
    Scene_Object& o = dead_fish({350, 600}, kSwimRising);
    o.speed = 0;
    OffscreenRef frame;
    Rect16 rect;
    for (int n = 1; n <= 40; ++n) {
        Staged_Float_Step(o, frame, rect);
        ASSERT_EQ(o.move_state, kSwimRising) << n;
        EXPECT_EQ(o.step, std::min(n / 8, 3)) << "after " << n << " steps";
    }
}

// Its pause over, a fish holding a food piece sets out for the piece.
TEST_F(StagedMoves, ItsPauseOver_AFishHoldingAFoodPieceSetsOutForIt) {
    Food_Piece piece;
    piece.active = 1;
    piece.position = {350, 900};
    const i16 f = add_grown({300, 600}, 0);
    Scene_Object& o = *Find_Fish_Sprite_Handle(f);
    o.mover = kMoverFood;
    o.held_piece = &piece;
    o.need_move = 1;  // due a new move once its pause is over
    o.move_state = kSwimPause;
    o.step = 0;
    o.step_limit = 1;
    tick(f);
    EXPECT_EQ(o.target, piece.position);
    EXPECT_NE(o.move_state, kSwimPause);
    EXPECT_EQ(o.need_move, 0);
}

// A dead staged fish rising under the filter floats there, as if it had reached the top.
TEST_F(StagedMoves, ADeadFishRisingUnderTheFilterFloatsThere) {
    for (const bool filter : {false, true}) {
        SCOPED_TRACE(filter ? "under the filter" : "open water");
        auto picture = std::make_shared<Offscreen_Port>();
        picture->port_rect = {0, 0, 400, 700};
        world().filter.working_picture = filter ? picture : nullptr;
        Scene_Object& o = dead_fish({350, 600}, kSwimRising);
        OffscreenRef frame;
        Rect16 rect;
        Staged_Float_Step(o, frame, rect);
        EXPECT_EQ(o.move_state, filter ? kFloatAtSurface : kSwimRising);
    }
    // It floats there for 30000 to 32767 steps.
    for (const i16 steps : {i16{30000}, i16{32767}}) {
        Scene_Object& o = dead_fish({350, 600}, kSwimRising);
        toolbox::script_random({toolbox::random_draw_for(1, 2, 2),
                                toolbox::random_draw_for(1, 3, 2),
                                toolbox::random_draw_for(30000, 32767, steps)});
        OffscreenRef frame;
        Rect16 rect;
        Staged_Float_Step(o, frame, rect);
        EXPECT_EQ(o.move_state, kFloatAtSurface);
        EXPECT_EQ(o.step_limit, steps);
    }
}

// A fish pausing, setting out or swimming into a side of the tank or rising dead against it, or
// lying dead there, is moved back inside, its frame whole within it.
TEST_F(StagedMoves, AFishAtTheTanksSideIsKeptInside) {
    struct Kind {
        const char* what;
        i16 state, mover;
        bool sets_out = false;
    };
    const Kind kinds[] = {{"pausing", kSwimPause, kMoverFree},
                          {"setting out", kSwimMove, kMoverFree, true},
                          {"swimming", kSwimMove, kMoverFree},
                          {"rising dead", kSwimRising, kMoverDead},
                          {"floating dead", kFloatAtSurface, kMoverDead},
                          {"sinking dead", kFloatSinking, kMoverDead},
                          {"lying dead", kFloatLying, kMoverDead}};
    for (const Kind& k : kinds) {
        for (const i16 h : {i16{10}, i16{1190}}) {
            SCOPED_TRACE(testing::Message() << k.what << " at " << h);
            const bool left = h < 600;
            const i16 f = add_grown({400, h}, left ? 4 : 0);
            Scene_Object& o = *Find_Fish_Sprite_Handle(f);
            o.move_state = k.state;
            o.mover = k.mover;
            o.heading = left ? 3 : 0;  // swimming into the side
            o.step = 0;
            OffscreenRef picture;
            Rect16 rect;
            if (k.mover == kMoverDead) {
                Staged_Float_Step(o, picture, rect);
            } else if (k.state == kSwimPause) {
                Staged_Pause_Step(o, picture, rect);
            } else if (k.sets_out) {
                o.target = {400, left ? i16{0} : i16{1200}};
                Start_Swim_Turn(o, picture, rect, o.heading);
            } else {
                Staged_Swim_Step(o, picture, rect);
            }
            ASSERT_GT(rect.right - rect.left, 0);
            EXPECT_GT(rect.left, 0);
            EXPECT_LT(rect.right, 1200);
            EXPECT_GT(o.point.h - rect.left, 0);
            EXPECT_GT(rect.right - o.point.h, 0);
        }
    }
}

// Turning in place toward a target on its left (backward to face left), a grown fish drifts
// left, no further than the target.
TEST_F(StagedMoves, TurningTowardATargetDriftsTowardIt) {
    const i16 f = add_grown({400, 600}, 4);
    Scene_Object& o = *Find_Fish_Sprite_Handle(f);
    o.move_state = kSwimTurn;
    o.turn_dir = 1;
    o.step = 17;
    o.step_limit = 32;
    o.target = {400, 590};
    OffscreenRef picture;
    Rect16 rect;
    Staged_Turn_Step(o, picture, rect, true);
    EXPECT_LT(o.point.h, 600);
    EXPECT_GE(o.point.h, 590);
}

// A dead fish sinking goes on sinking, held inside the tank, till its frame reaches the floor;
// there it lies still.
TEST_F(StagedMoves, ADeadFishSinksTillItReachesTheFloor) {
    for (const Point16 at : {Point16{350, 600}, Point16{350, 1195}, Point16{790, 600}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.v << ", " << at.h);
        const bool at_floor = at.v == 790;
        Scene_Object& o = dead_fish(at, kFloatSinking);
        OffscreenRef frame;
        Rect16 rect;
        Staged_Float_Step(o, frame, rect);
        EXPECT_EQ(o.move_state, at_floor ? kFloatLying : kFloatSinking);
        EXPECT_EQ(o.active, at_floor ? 0 : 1);
        if (!at_floor) {
            EXPECT_LT(rect.right, 1200);
        }
    }
}

// A free fish that acts but goes nowhere turns around in place (a young fish, on a roll of 40 or
// more) or pauses; a grown fish never turns around.
TEST_F(StagedMoves, AFreeFishGoingNowhere_TurnsAroundOrPauses_AGrownOneOnlyPauses) {
    world().species[staged].move_percent = 0;  // it acts rather than wanders
    struct Case {
        i16 stage, roll, state;
    };
    for (const Case& c :
         {Case{2, 40, kSwimTurn}, Case{2, 39, kSwimPause}, Case{4, 40, kSwimPause}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " roll " << c.roll);
        const i16 f = add_grown({400, 600}, 0, c.stage);
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.need_move = 1;
        o.move_state = kSwimMove;
        o.step = 63;
        o.step_limit = 64;  // its swim ends at this step
        toolbox::script_random({random_draw_for(1, 100, 50), random_draw_for(1, 100, 100),
                                random_draw_for(1, 100, c.roll)});
        tick(f);
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(o.move_state, c.state);
    }
}

// On its way to food a fish starts no fight, even beside a ready member of its group: it makes
// for its piece.
TEST_F(StagedMoves, OnItsWayToFood_AFishStartsNoFight) {
    Food_Piece piece;
    piece.active = 1;
    piece.position = {300, 100};
    const i16 f = add_grown({300, 300}, 0);
    const i16 other = add_grown({300, 420}, 0);  // in reach
    for (const i16 g : {f, other}) {
        Join_Adult_Group(g);
        fish(g).fight_ready = 1;
    }
    Scene_Object& o = *Find_Fish_Sprite_Handle(f);
    o.mover = kMoverFood;
    o.held_piece = &piece;
    o.need_move = 0;
    o.move_state = kSwimMove;
    o.step = 0;
    o.step_limit = 64;
    tick(f);
    EXPECT_EQ(o.target, piece.position);
    EXPECT_EQ(fish(f).paired, 0);
    EXPECT_EQ(fish(other).paired, 0);
}

// A free fish of a group meeting a fight-ready fellow in its reach starts a fight with it.
TEST_F(StagedMoves, AFreeFishStartsAFightWithAFellowInItsReach) {
    const i16 f = add_grown({300, 300}, 0);
    const i16 other = add_grown({300, 420}, 0);  // in reach
    for (const i16 g : {f, other}) Join_Adult_Group(g);
    swimming(f, 0, {300, 1000});
    tick(f);
    EXPECT_EQ(fish(f).paired, 1);
    EXPECT_EQ(fish(other).paired, 1);
    EXPECT_EQ(fish(f).opponent, other);
    EXPECT_EQ(fish(other).opponent, f);
}

// A pausing fish of no group is woken by a fight whose chaser lies within its reach: it swims on.
// Not woken, its pause ends and it sets out anew, turning first (it does not lie sideways).
TEST_F(StagedMoves, APausingFishOfNoGroupIsWokenByAChaserInItsReach) {
    for (const bool near : {true, false}) {
        SCOPED_TRACE(near);
        const i16 v = near ? 380 : 520;  // its reach: 100 up or down
        const i16 chaser = add_grown({v, 300}, 0);
        const i16 chased = add_grown({v, 400}, 0);
        Start_Fight(chaser, chased, *Find_Fish_Sprite_Handle(chaser), Find_Fish_Sprite(chased));
        ASSERT_EQ(fish(chaser).paired, 1);
        const i16 f = add_grown({300, 300}, 0);
        Scene_Object& o = swimming(f, 0, {300, 1000});
        o.move_state = kSwimPause;
        o.sideways = 0;
        tick(f);
        EXPECT_EQ(o.move_state == kSwimMove, near) << o.move_state;
        Break_Chase(chaser);
    }
}

// Arriving with its mouth open over its clutch (guard phase 2), a father takes the clutch into
// his mouth; still on his way to it (phase 1) he does not.
TEST_F(StagedMoves, AtItsTarget_AFatherWithItsMouthOpenTakesItsClutch) {
    Egg_Record egg;
    egg.species = staged;
    egg.count = 10;
    egg.guard_state = kBeingTaken;
    i16 e = -1;
    ASSERT_EQ(Add_Egg_Record(egg, e), 0);
    for (const i16 phase : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "guard phase " << phase);
        const i16 f = add_grown({300, 600}, 0, 6);
        fish(f).gathered_clutch = e;
        fish(f).guard_phase = phase;
        swimming(f, 0, {300, 600});  // at its target
        tick(f);
        EXPECT_EQ(fish(f).mouth_clutch, phase == 2 ? e : kNoIndex);
        EXPECT_EQ(world().eggs[e].guard_state, phase == 2 ? kInMouth : kBeingTaken);
    }
}

// A linked fish makes for its link's meeting point: reaching it, it is counted there and pauses;
// the point moved away, it swims on toward it.
TEST_F(StagedMoves, ALinkedFishAtItsMeetingPoint_IsCountedAndPauses) {
    for (const i16 meeting : {i16{600}, i16{900}}) {
        SCOPED_TRACE(meeting);
        const i16 f = add_grown({300, 600}, 0);
        Scene_Object& o = swimming(f, 0, {300, 600});
        o.mover = kMoverPaired;
        o.link = New_Pair_Link({300, meeting});
        ASSERT_NE(o.link, nullptr);
        tick(f);
        EXPECT_EQ(o.target, (Point16{300, meeting}));
        EXPECT_EQ(o.link->arrivals, meeting == 600 ? 1 : 0);
        EXPECT_EQ(o.move_state, meeting == 600 ? kSwimPause : kSwimMove);
    }
}

// A swim goes on step by step till its last, which ends it: the fish sets out anew (turning
// first, as it does not lie sideways).
TEST_F(StagedMoves, ASwimsLastStepEndsIt) {
    for (const u16 step : {u16{62}, u16{63}}) {
        SCOPED_TRACE(step);
        const i16 f = add_grown({400, 300}, 0);
        Scene_Object& o = swimming(f, 0, {400, 1000});
        o.step = step;
        o.sideways = 0;
        tick(f);
        EXPECT_EQ(o.move_state == kSwimMove, step == 62) << o.move_state;
    }
}

// A staged fish in a fight takes its targets from the fight: the chaser makes for the side of
// its opponent it faces, the chased fish flees 800 pixels ahead (held inside the tank).
TEST_F(StagedMoves, AFighterTakesItsTargetFromTheFight) {
    const i16 chaser = add_grown({300, 300}, 0);
    const i16 chased = add_grown({300, 900}, 0);
    fish(chaser).paired = fish(chased).paired = 1;
    fish(chaser).leader = 1;
    fish(chased).leader = 0;
    fish(chaser).opponent = chased;
    fish(chased).opponent = chaser;
    fish(chaser).chase_count = 0;
    Find_Fish_Sprite_Handle(chased)->heading = 0;
    const std::pair<i16, Point16> cases[] = {{chaser, {300, 850}}, {chased, {300, 1185}}};
    for (const auto& [f, target] : cases) {
        SCOPED_TRACE(f);
        fish(chaser).chase_count = 0;  // its chase has not counted yet: the chased fish flees
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        OffscreenRef picture;
        Rect16 rect;
        Choose_Staged_Target(o, picture, rect);
        EXPECT_EQ(o.target, target);
    }
}

// A move in a style swims on when the fish lies sideways facing the style's side and is on a
// heading the style may follow; a diagonal passes to the opposite one through the level heading;
// otherwise it turns to face the style's side first. An unknown style pauses.
TEST_F(StagedMoves, AMoveInAStyleSwimsOnOrTurnsToItsSideFirst) {
    struct Case {
        i16 style, heading;
        u8 sideways;
        i16 orientation;
        i16 state, heading_after, orientation_after;
    } cases[] = {
        {0, 0, 1, 0, kSwimMove, 0, 0}, {0, 1, 1, 0, kSwimMove, 0, 0},
        {0, 5, 1, 0, kSwimMove, 0, 0}, {0, 3, 1, 0, kSwimTurn, 0, 0},
        {0, 0, 0, 0, kSwimTurn, 0, 0}, {0, 0, 1, 1, kSwimTurn, 0, 0},
        {3, 3, 0, 4, kSwimTurn, 3, 4},  // facing left, but not from a side view
        {1, 1, 1, 0, kSwimMove, 1, 0}, {1, 5, 1, 0, kSwimMove, 0, 0},
        {5, 5, 1, 0, kSwimMove, 5, 0}, {5, 1, 1, 0, kSwimMove, 0, 0},
        {3, 3, 1, 4, kSwimMove, 3, 4}, {3, 2, 1, 4, kSwimMove, 3, 4},
        {3, 3, 1, 5, kSwimTurn, 3, 4}, {3, 0, 1, 4, kSwimTurn, 3, 4},
        {2, 3, 1, 4, kSwimMove, 2, 4}, {2, 4, 1, 4, kSwimMove, 3, 4},
        {2, 2, 1, 4, kSwimMove, 2, 4}, {4, 4, 1, 4, kSwimMove, 4, 4},
        {4, 2, 1, 4, kSwimMove, 3, 4}, {4, 1, 1, 4, kSwimTurn, 3, 4},
        {4, 3, 1, 4, kSwimMove, 4, 4}, {6, 0, 1, 0, kSwimPause, 0, 0},
        {1, 0, 1, 0, kSwimMove, 1, 0}, {2, 1, 1, 4, kSwimTurn, 3, 4},
    };
    for (const Case& c : cases) {
        const i16 f = add_grown({400, 600}, c.orientation);
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.heading = static_cast<u16>(c.heading);
        o.sideways = c.sideways;
        o.target = {400, c.orientation == 4 ? i16{100} : i16{1100}};
        OffscreenRef picture;
        Rect16 rect;
        Start_Swim_Segment(o, picture, rect, c.style);
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", heading " << c.heading
                                        << ", orientation " << c.orientation);
        EXPECT_EQ(o.move_state, c.state);
        EXPECT_EQ(o.heading, c.heading_after);
        if (c.state == kSwimTurn) {
            EXPECT_EQ(o.orientation, c.orientation_after);
        }
        if (c.state == kSwimPause) {
            EXPECT_EQ(o.need_move, 1);
        }
        if (c.state == kSwimMove) {  // it brakes within half the way to its target, either side
            const i16 h = o.target.h;
            EXPECT_EQ(o.approach_rect,
                      (Rect16{400, static_cast<i16>(h - 250), 400, static_cast<i16>(h + 250)}));
        }
    }
}

// A staged fish's new sprite (a hatchling's) starts pausing, its pause frame around its point.
TEST_F(StagedMoves, ANewSpriteStartsPausingWithItsFrameAroundItsPoint) {
    const i16 f = add_staged(0);
    ASSERT_EQ(Set_Fish_Growth_Stage(f, 1), 0);
    fish(f).size_v = fish(f).size_h = 100;
    Scene_Object o;
    o.type = kSceneFish;
    o.index = f;
    o.mover = kMoverFree;
    o.need_move = 1;
    o.point = {400, 600};
    Start_Staged_Sprite(o);
    EXPECT_EQ(o.move_state, kSwimPause);
    ASSERT_NE(o.picture, nullptr);
    const Rect16 frame = o.picture->port_rect;
    const i16 height = static_cast<i16>(frame.bottom - frame.top);
    const i16 width = static_cast<i16>(frame.right - frame.left);
    ASSERT_GT(width, 0);
    const i16 top = static_cast<i16>(400 - height / 2);
    const i16 left = static_cast<i16>(600 - width / 2);
    EXPECT_EQ(o.rect,
              (Rect16{top, left, static_cast<i16>(top + height), static_cast<i16>(left + width)}));
}

// Turning in place to a new orientation, a grown fish goes the shorter way round over four
// steps per orientation (a half turn either way, by chance) and shows one of its 32 turn frames
// at every step; a young one turns over one step per orientation.
TEST_F(StagedMoves, TurningInPlaceTakesTheShorterWay) {
    struct Case {
        i16 stage, from, to;
        i16 roll;  // the chance draw of a half turn, else 0
        i16 turn_dir;
        u16 step;
        i16 step_limit;
    };
    const Case cases[] = {
        {4, 0, 1, 0, 0, 0, 4},   {4, 0, 7, 0, 1, 32, 36},  {4, 2, 1, 0, 1, 24, 28},
        {4, 6, 1, 0, 0, 24, 36}, {4, 0, 4, 50, 1, 32, 48}, {4, 0, 4, 51, 0, 0, 16},
        {6, 3, 5, 0, 0, 12, 20}, {2, 0, 4, 0, 1, 8, 12},   {2, 1, 3, 0, 0, 1, 3},
        {4, 1, 0, 0, 1, 28, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " " << c.from << " to " << c.to);
        const i16 f = add_grown({300, 600}, c.from, c.stage);
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        if (c.roll != 0) toolbox::context().random.scripted = {random_draw_for(1, 100, c.roll)};
        OffscreenRef picture;
        Rect16 rect;
        Start_Swim_Straight(o, picture, rect, c.to);
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(o.move_state, kSwimTurn);
        EXPECT_EQ(o.orientation, c.to);
        EXPECT_EQ(o.sideways, c.to == 0 || c.to == 4 ? 1 : 0);  // lying on its side to 0 or 4
        EXPECT_EQ(o.turn_dir, c.turn_dir);
        EXPECT_EQ(o.step, c.step);
        EXPECT_EQ(o.step_limit, c.step_limit);
        for (; o.step < o.step_limit; ++o.step) EXPECT_NE(Staged_Turn_Frame(o), nullptr) << o.step;
    }
}

// A stage-6 fish holds its mouth open in a pause 8 times in 100 while it carries a clutch or
// young, 2 times in 100 otherwise; with young in its mouth it shakes them in 5 swims in 100.
// Other stages leave the pose as it was.
TEST_F(StagedMoves, AStage6FishTakesItsPosesByChance) {
    struct Case {
        bool pause;
        i16 stage;
        bool clutch;
        u16 young;
        i16 roll;  // 0: no chance drawn
        u16 pose;
    };
    const Case cases[] = {
        {true, 6, false, 1, 8, 1},  {true, 6, false, 1, 9, 0},  {true, 6, true, 0, 8, 1},
        {true, 6, false, 0, 2, 1},  {true, 6, false, 0, 3, 0},  {true, 5, false, 1, 0, 0},
        {false, 6, false, 1, 5, 2}, {false, 6, false, 1, 6, 0}, {false, 6, false, 0, 5, 0},
        {false, 5, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pause ? "pause" : "swim") << " stage " << c.stage
                                        << " young " << c.young << " roll " << c.roll);
        const i16 f = add_grown({300, 600}, 0, c.stage);
        fish(f).young_count = c.young;
        if (c.clutch) fish(f).mouth_clutch = 0;
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.pose = 7;
        o.target = {300, 900};
        std::deque<i16> draws;
        if (c.pause) draws.push_back(random_draw_for(6, 63, 20));
        if (c.roll != 0) draws.push_back(random_draw_for(1, 100, c.roll));
        toolbox::context().random.scripted = draws;
        OffscreenRef picture;
        Rect16 rect;
        if (c.pause) {
            Start_Swim_Pause(o, picture, rect);
        } else {
            Start_Swim_Turn(o, picture, rect, 0);
        }
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(o.pose, c.stage == 6 ? c.pose : 7);
        if (c.pose == 2) {
            EXPECT_NE(picture, nullptr);  // a mouth frame, shaking the young
        }
    }
}

}  // namespace
