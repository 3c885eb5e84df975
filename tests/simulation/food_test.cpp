// Food: dropping portions as pieces, the automatic feeder, a piece's path through the water,
// fish eating, decay of uneaten food and the waste of eaten food.
#include <gtest/gtest.h>

#include "model/food_lists.h"
#include "model/process_list.h"
#include "model/tank_setters.h"
#include "simulation/catch_up.h"
#include "simulation/eating.h"
#include "simulation/food_decay.h"
#include "simulation/food_pieces.h"
#include "simulation/swim_bounds.h"
#include "tests/simulation/food_fixture.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace simtest {
namespace {

using Food = FoodTank;

// --- decay and waste ---

TEST_F(Food, DecayAmount_SixUnitsAnHourRoundingHalfUp_AtMostWhatLies) {
    struct Case {
        u32 minutes;
        i16 left;
        i16 expected;
    } cases[] = {{4, 10, 0}, {5, 10, 1}, {60, 10, 6}, {60, 4, 4}, {0, 10, 0}};
    // At six units an hour, 4 minutes make 0.4 and round to 0, while 5 minutes make 0.5 and round
    // up to 1. An hour would take 6, but only 4 lie there in the fourth case.
    for (const Case& c : cases) {
        EXPECT_EQ(Food_Decay_Amount(c.minutes, c.left), c.expected) << c.minutes << " min";
    }
}

TEST_F(Food, DecayToWater_AddsEachShareOfTheComposition) {
    const i16 food = add_food(0, 0, 1);
    // The fixture's composition holds percents, so 10 units give 10 x 40 / 100 = 4 of protein and
    // 0.5 each of calcium and magnesium. An amount of zero adds nothing and is reported as -1.
    EXPECT_EQ(Food_Decay_To_Water(10, world().foods[food].composition), 0);
    const Water_Record& water = world().water;
    EXPECT_DOUBLE_EQ(water.protein, 4);
    EXPECT_DOUBLE_EQ(water.calcium, 0.5);
    EXPECT_DOUBLE_EQ(water.magnesium, 0.5);
    EXPECT_DOUBLE_EQ(water.carbohydrate, 3);
    EXPECT_DOUBLE_EQ(water.fat, 1);
    EXPECT_DOUBLE_EQ(water.vitamin, 1);
    EXPECT_EQ(Food_Decay_To_Water(0, world().foods[food].composition), -1);
}

TEST_F(Food, FoodProcess_DecaysWhatLiesThenRemovesItself) {
    const i16 food = add_food(0, 0, 1);
    // Four minutes round to no unit at all, so the step is not due. The first hour takes 6 of the
    // 7; the second could take 6 again but finds 1, and with nothing left lying the process ends.
    world().foods[food].amount_lying = 7;
    const i16 entry = add_process(kProcessFood, kFoodProcessSubKind, food, now());
    EXPECT_EQ(Run_Process(4, entry), kStepNotDue);
    EXPECT_EQ(Run_Process(60, entry), kStepRan);
    EXPECT_EQ(world().foods[food].amount_lying, 1);
    EXPECT_DOUBLE_EQ(world().water.protein, 6 * 0.4);
    EXPECT_EQ(Run_Process(60, entry), kStepRemoved);
    EXPECT_EQ(world().foods[food].amount_lying, 0);
    EXPECT_FALSE(Process_Exists(kProcessFood, food));
}

TEST_F(Food, WasteProcess_ReleasesFiveUnitsPerHalfHourAsAmmonia) {
    // An hour is two half hours, so 10 of the 12 units go and raise the ammonia by 0.5, or 0.05 a
    // unit. The remaining 2 bring it to 0.6, and the emptied process removes itself.
    Queue_Waste(12);
    const i16 entry = Find_Process(kProcessWaste, kWasteProcessSubKind, 0);
    ASSERT_NE(entry, -1);
    EXPECT_EQ(world().processes[entry].last_run, world().aquarium.clock);
    EXPECT_EQ(Run_Process(2, entry), kStepNotDue);
    EXPECT_EQ(Run_Process(60, entry), kStepRan);
    EXPECT_NEAR(world().water.ammonia, 0.5, 1e-12);
    EXPECT_EQ(world().processes[entry].value, 2);
    EXPECT_EQ(Run_Process(60, entry), kStepRemoved);
    EXPECT_NEAR(world().water.ammonia, 0.6, 1e-12);
    EXPECT_FALSE(Process_Exists(kProcessWaste, 0));
}

TEST_F(Food, QueueWaste_AddsToTheOneProcessWithoutRestamping) {
    Queue_Waste(3);
    const i16 entry = Find_Process(kProcessWaste, kWasteProcessSubKind, 0);
    // The 5 is a mark that differs from the clock. If a later call stamped the process anew, the
    // minutes already passed since its last run would be lost and the waste would be released too
    // late.
    world().processes[entry].last_run = 5;
    Queue_Waste(4);
    Queue_Waste(0);
    EXPECT_EQ(world().processes.count(), 1);
    EXPECT_EQ(world().processes[entry].value, 7);
    EXPECT_EQ(world().processes[entry].last_run, 5u);
}

// --- dropping ---

TEST_F(Food, SplitPortion_LoweredToTheStock_PiecesOfAtMostTheSize) {
    // The portion of 25 meets a stock of 10, so 10 units fall as 4 + 4 + 2. The lowered portion is
    // written back to the food and holds for later feedings too.
    const i16 food = add_food(25, 10, 4);
    i16 made = 0;
    EXPECT_EQ(Drop_Food_Counted(made), 0);
    EXPECT_EQ(made, 3);
    ASSERT_EQ(world().food_pieces.count(), 3);
    EXPECT_EQ(piece(0).amount, 4);
    EXPECT_EQ(piece(1).amount, 4);
    EXPECT_EQ(piece(2).amount, 2);
    EXPECT_EQ(world().foods[food].stock, 0);
    EXPECT_EQ(world().foods[food].portion, 10);
    const Rect16& tank = world().aquarium.tank_rect;
    for (i16 i = 0; i < 3; ++i) {
        EXPECT_EQ(piece(i).position.v, tank.top + 4) << "at the top, half the picture down";
        // The place along the surface and the length of the drift are random, so only their bounds
        // can be checked.
        EXPECT_GE(piece(i).position.h, tank.left + 25);
        EXPECT_LE(piece(i).position.h, tank.right - 15);
        EXPECT_EQ(piece(i).phase, kFoodDrifting);
        EXPECT_GE(piece(i).step_limit, 130);
        EXPECT_LE(piece(i).step_limit, 230);
    }
}

// Two kinds of portions 3 and 1 with `free` places left among the 100 pieces.
class FoodLimit : public FoodTank {
  protected:
    // Appends blank pieces straight to the list, without touching any stock, so that only the
    // count stands in the way of a drop. The two foods are added in a fixed order, because the
    // drop goes through them in that order.
    void fill_to_leave(i16 free) {
        first = add_food(3, 100, 1);
        second = add_food(1, 100, 1);
        for (i16 i = 0; i < 100 - free; ++i) {
            Food_Piece p;
            i16 index = -1;
            ASSERT_EQ(Add_Food_Piece(p, index), 0);
        }
    }
    i16 first = -1, second = -1;
};

TEST_F(FoodLimit, PortionThatWouldPassAHundredPieces_DropsNothingAndStops) {
    fill_to_leave(2);
    i16 made = 0;
    // 98 pieces and a portion of 3 would make 101, so the portion is refused whole and not cut to
    // the 2 free places. The second kind needs only one place and would fit, yet the refusal ends
    // the feeding.
    EXPECT_EQ(Drop_Food_Counted(made), kErrFoodPiecesFull);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(world().foods[first].stock, 100) << "nothing of the first kind";
    EXPECT_EQ(world().foods[second].stock, 100) << "the second kind is not tried";
}

TEST_F(FoodLimit, PortionThatFillsTheHundred_Drops) {
    fill_to_leave(3);
    i16 made = 0;
    // 97 + 3 is exactly 100 and still allowed; the single piece of the second kind would be number
    // 101. An error can thus come with pieces already dropped, which is why the count is returned
    // separately.
    EXPECT_EQ(Drop_Food_Counted(made), kErrFoodPiecesFull) << "the second kind no longer fits";
    EXPECT_EQ(made, 3);
    EXPECT_EQ(world().food_pieces.count(), 100);
    EXPECT_EQ(world().foods[first].stock, 97);
}

TEST_F(Food, DropFood_NothingToDrop_MakesNoPieceAndNoDivision) {
    add_food(5, 0, 1);   // no stock
    add_food(0, 10, 1);  // no portion
    add_food(5, 10, 0);  // a piece size of 0 cannot split a portion
    // Starts at -1 so that the 0 below shows that the call writes the count even when nothing
    // falls.
    i16 made = -1;
    EXPECT_EQ(Drop_Food_Counted(made), 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Drop_Food(), kNothingDropped) << "a feeding that drops nothing is no success";
    EXPECT_EQ(world().food_pieces.count(), 0);
}

TEST_F(Food, SinkingFoods_StartInTheSinkingPhase) {
    // The type code decides the first phase: codes 3 and 10 sink at once, while the liked code 2
    // of the other tests drifts first. A sinking piece has no drift to count, hence the step limit
    // of 0.
    add_food(1, 5, 1, 3);
    add_food(1, 5, 1, 10);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    for (i16 i = 0; i < 2; ++i) {
        EXPECT_EQ(piece(i).phase, kFoodSinking);
        EXPECT_EQ(piece(i).step_limit, 0);
    }
}

// --- the feeder ---

TEST_F(Food, Feeder_NextFeedingOneSimulatedIntervalLater_OffAtSpeedZero) {
    add_food(1, 10, 1);
    world().aquarium.speed = 10;
    // The interval is in simulated time: 3600 at speed 10 passes in 360 units of the real clock.
    Set_Food_Timer(1, now(), 3600);
    Auto_Feeder_Step(now());
    EXPECT_EQ(world().food_timer.next_feeding, now() + 360);
    EXPECT_EQ(world().food_pieces.count(), 1);
    EXPECT_EQ(host.sent_events, std::vector<i32>{2401});

    Auto_Feeder_Step(now() + 359);
    EXPECT_EQ(world().food_pieces.count(), 1) << "not due yet";

    // The feeding is due exactly at its time, at 360 and not at 359. At speed zero no next time
    // can be worked out from the interval, so the feeder drops this portion and then switches
    // itself off.
    world().aquarium.speed = 0;
    Auto_Feeder_Step(now() + 360);
    EXPECT_EQ(world().food_pieces.count(), 2);
    EXPECT_EQ(world().food_timer.on, 0);
}

TEST_F(Food, Feeder_EmptyStock_KeepsItsTimeButSaysNothing) {
    // A portion is set but the stock is empty. The feeder still counts this as a feeding and moves
    // its time on, unlike in the next test, where no food has a portion and the time stays where
    // it was.
    add_food(5, 0, 1);
    Set_Food_Timer(1, now(), 60);
    Auto_Feeder_Step(now());
    EXPECT_TRUE(host.sent_events.empty()) << "nothing fell, so no 'food added'";
    EXPECT_EQ(world().food_timer.on, 1);
    EXPECT_EQ(world().food_timer.next_feeding, now() + 60);
}

TEST_F(Food, Feeder_NoPortionAnywhere_DoesNothingAndStaysOn) {
    add_food(0, 10, 1);
    Set_Food_Timer(1, now(), 60);
    Auto_Feeder_Step(now());
    EXPECT_EQ(world().food_timer.on, 1);
    EXPECT_EQ(world().food_timer.next_feeding, now());
}

// --- a piece's path ---

// Steps a piece as the animation does, keeping the rect it draws.
i16 step_piece(i16 index) {
    Food_Piece& p = world().food_pieces[index];
    OffscreenRef picture;
    Rect16 rect = p.rect;
    const i16 r = Move_Food_Piece(p, picture, rect, index);
    // A picture that stays null means nothing was drawn in this step, so the piece keeps its old
    // rect.
    if (picture) p.rect = rect;
    return r;
}

TEST_F(Food, Piece_DriftsSinksRestsShrinksAndHandsItsRestToDecay) {
    const i16 food = add_food(3, 3, 3);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    Food_Piece& p = piece(0);
    // Replaces the random drift of at least 130 steps. Two steps use up the limit and the third
    // turns the piece to sinking.
    p.step_limit = 2;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(step_piece(0), 0);
    EXPECT_EQ(p.phase, kFoodSinking) << "after its drift steps";

    const World& w = world();
    // The floor for this piece lies above the tank's bottom by the gravel height 20, the band 30
    // and the limit 5 that the test frames give for its depth.
    const i16 rest_v = static_cast<i16>(w.aquarium.tank_rect.bottom - 20 - 30 - 5);
    // A long sink dissolves a piece of sink value 20 on the way; this one starts near the floor.
    p.position.v = static_cast<i16>(rest_v - 10);
    int steps = 0;
    while (p.phase == kFoodSinking && steps++ < 10000) ASSERT_EQ(step_piece(0), 0);
    EXPECT_EQ(p.phase, kFoodResting);
    EXPECT_EQ(p.position.v, rest_v);
    EXPECT_EQ(p.step, 0);

    // Resting: a shrink step every sink value x 0.1 = 2 steps, one percent each.
    const i16 size = p.size_v;
    // Two steps only count up to the limit; the third does the shrinking and takes one percent.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(step_piece(0), 0);
    EXPECT_EQ(p.size_v, size - 1);
    EXPECT_EQ(p.size_h, p.size_v);

    // Skips the long shrinking by setting the size to nothing, with the rect brought in line. The
    // removal comes only with the next shrink step, so up to three steps are allowed, and the loop
    // stops at the first result other than 0 because the piece is then gone.
    p.size_v = p.size_h = 0;
    p.rect = Food_Piece_Rect(p.position, Food_Picture_Rect(p.picture), 0);
    i16 r = 0;
    for (int i = 0; i < 3 && r == 0; ++i) r = step_piece(0);
    EXPECT_EQ(r, kStepRemoved);
    EXPECT_EQ(world().foods[food].amount_lying, 3);
    EXPECT_TRUE(Process_Exists(kProcessFood, food)) << "its decay begins";
}

TEST_F(Food, SinkingPiece_AtTheSideGlass_StaysWhereItWas) {
    add_food(1, 1, 1, 3);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    Food_Piece& p = piece(0);
    // The point is given as height, then distance from the left, so the piece is 3 from the side,
    // less than half its width of 10.
    p.position = {100, 3};
    p.rect = Food_Piece_Rect(p.position, Food_Picture_Rect(p.picture), 100);
    const Rect16 before = p.rect;
    // Down by trunc(random(-30..70) x 0.03), left by 2 (sign roll 1, size roll 2).
    toolbox::script_random({toolbox::random_draw_for(-30, 70, 40),
                            toolbox::random_draw_for(1, 2, 1), toolbox::random_draw_for(1, 2, 2)});
    OffscreenRef picture;
    Rect16 rect;
    // The scripted rolls ask for trunc(40 x 0.03) = 1 down and 2 to the left. The glass refuses
    // the sideways part, and the whole step is dropped with it: the height stays at 100 too.
    EXPECT_EQ(Move_Food_Piece(p, picture, rect, 0), 0);
    EXPECT_EQ(picture, nullptr) << "nothing drawn this step";
    EXPECT_EQ(rect, before);
    EXPECT_EQ(p.position, (Point16{100, 3}));
}

TEST_F(Food, EmptyPieceThatNobodyEats_IsRemoved) {
    add_food(1, 1, 1);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    piece(0).amount = 0;
    piece(0).eaters = 0;
    // Starts with a picture so that the null below shows that the call cleared it.
    OffscreenRef picture = food_picture_8x10();
    Rect16 rect;
    EXPECT_EQ(Move_Food_Piece(piece(0), picture, rect, 0), kStepRemoved);
    EXPECT_EQ(picture, nullptr);
}

TEST_F(Food, AnimatedPiece_RestingShrinksOneTimeInFive) {
    add_food(1, 1, 1, 10);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    Food_Piece& p = piece(0);
    p.phase = kFoodResting;
    // The sink value of 20 allows 2 counting steps, so at 2 the very next step is a shrink step.
    // Only then is the roll from 1 to 5 made: a 2 leaves the size alone, a 1 takes one percent.
    // The step is set back to 2 for the second roll.
    p.step = 2;
    p.rect = Food_Piece_Rect(p.position, Food_Picture_Rect(p.picture), 100);
    toolbox::script_random({toolbox::random_draw_for(1, 5, 2)});
    step_piece(0);
    EXPECT_EQ(p.size_v, 100);
    p.step = 2;
    toolbox::script_random({toolbox::random_draw_for(1, 5, 1)});
    step_piece(0);
    EXPECT_EQ(p.size_v, 99);
}

// --- fish and pieces ---

TEST_F(Food, NewPiece_HungryFreeFishHeadForIt_FullAndCoupledFishDoNot) {
    // The fish have to be in the tank before the food, because the drop itself sends them to the
    // new piece.
    const i16 hungry = add_swimming_fish({100, 100});
    const i16 full = add_swimming_fish({100, 200});
    const i16 coupled = add_swimming_fish({100, 300});
    fish(full).condition.eaten = fish(full).condition.stomach_capacity;
    object_of(coupled).mover = kMoverCoupled;
    add_food(1, 1, 1);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    EXPECT_EQ(object_of(hungry).mover & kMoverFood, kMoverFood);
    EXPECT_EQ(object_of(hungry).held_piece, &piece(0));
    EXPECT_EQ(object_of(full).mover & kMoverFood, 0);
    EXPECT_EQ(object_of(coupled).mover & kMoverFood, 0);
    EXPECT_EQ(piece(0).eaters, 1);
}

TEST_F(Food, FishEat_TakesWhatFits_RestStaysInThePiece_WasteQueued) {
    const i16 f = add_swimming_fish({100, 100});
    // The stomach holds 10, so a fish with 8 in it takes 2 of the 5 and leaves 3. The 2 units
    // eaten are also what is queued as waste, and the fish gives up its place among the eaters
    // though food remains.
    fish(f).condition.eaten = 8;
    add_food(5, 5, 5);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    Scene_Object& o = object_of(f);
    ASSERT_EQ(o.held_piece, &piece(0));
    Packed_Sprite frame;
    Rect16 rect;
    Fish_At_Food_Piece(o, frame, rect);
    EXPECT_EQ(fish(f).condition.eaten, 10);
    EXPECT_EQ(piece(0).amount, 3);
    EXPECT_EQ(piece(0).eaters, 0);
    EXPECT_EQ(o.held_piece, nullptr);
    EXPECT_EQ(o.move_state, 1) << "the fish pauses at the piece";
    const i16 waste = Find_Process(kProcessWaste, kWasteProcessSubKind, 0);
    ASSERT_NE(waste, -1);
    EXPECT_EQ(world().processes[waste].value, 2);
}

// Food that reaches the tank unseen (the feeder's catch-up portions, the pieces settled at
// close) feeds the living fish that like it in table order and never a dead one; what nobody
// eats of a settled piece lies in the tank, up to the most a food can hold.
TEST_F(Food, UnseenFood_FeedsOnlyLivingFish_TheRestLies) {
    const i16 food = add_food(5, 100, 5);
    // The dead fish comes first in the table, so it would be served before the living one if it
    // were not passed over.
    const i16 dead = add_fish();
    fish(dead).death_time = now();
    const i16 alive = add_fish();
    i16 portion = 8;
    // The portion is lowered in place by what the fish eat; the living one has room for all 8.
    Feed_Fish_From_Portion(food, &portion);
    EXPECT_EQ(portion, 0);
    EXPECT_EQ(fish(alive).condition.eaten, 8);
    EXPECT_EQ(fish(dead).condition.eaten, 0);
    EXPECT_EQ(fish(dead).condition.health, 80);

    // The living fish has 8 of 10 and takes 2 of the piece's 6. The other 4 would make 32769, more
    // than the 16-bit amount can hold, so it stops at 32767.
    world().foods[food].amount_lying = 32765;
    Food_Piece lying;
    lying.food = food;
    lying.amount = 6;
    i16 at = -1;
    ASSERT_EQ(Add_Food_Piece(lying, at), 0);
    Settle_Food_Pieces();
    EXPECT_EQ(fish(alive).condition.eaten, 10);
    EXPECT_EQ(fish(dead).condition.eaten, 0);
    EXPECT_EQ(world().foods[food].amount_lying, 32767);  // 32765 + 4 held at the most
    EXPECT_EQ(host.progress, std::vector<i16>{10});
}

TEST_F(Food, FishEat_HealthGainByTheShareOfTheStomach) {
    const i16 f = add_swimming_fish({100, 100});
    // The result is what did not fit: 12 offered to an empty stomach of 10 leaves 2. The health
    // gain depends on the share of the stomach filled, which is why a capacity of zero has to be
    // caught before the division.
    fish(f).condition.stomach_capacity = 10;
    fish(f).condition.health = 50;
    // 10 of 10: 30 points / 20 = 1.5, times the power factor.
    EXPECT_EQ(Fish_Eat(f, 12), 2);
    EXPECT_GT(fish(f).condition.health, 50);
    fish(f).condition.stomach_capacity = 0;
    fish(f).condition.eaten = 0;
    EXPECT_EQ(Fish_Eat(f, 3), 3) << "no stomach: nothing taken, no division";
}

TEST_F(Food, FishAtAPieceItDoesNotLike_LeavesForALikedOne) {
    const i16 f = add_swimming_fish({100, 100});
    // Added first, so its piece is number 0 and draws the fish. Liking is checked only once the
    // fish is at the piece; it then moves to the liked piece 1, and the count of eaters moves with
    // it.
    add_food(1, 1, 1, 7);  // not liked
    add_food(1, 1, 1);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    Scene_Object& o = object_of(f);
    ASSERT_EQ(o.held_piece, &piece(0)) << "a hungry fish turns to the first new piece";
    Packed_Sprite frame;
    Rect16 rect;
    Fish_At_Food_Piece(o, frame, rect);
    EXPECT_EQ(o.held_piece, &piece(1));
    EXPECT_EQ(piece(0).eaters, 0);
    EXPECT_EQ(piece(1).eaters, 1);
    EXPECT_EQ(piece(0).amount, 1) << "nothing eaten";
    EXPECT_EQ(fish(f).condition.eaten, 0);
}

TEST_F(Food, DissolvingPiece_ReleasesItsEaters) {
    const i16 f = add_swimming_fish({100, 100});
    add_food(1, 1, 1);
    i16 made = 0;
    ASSERT_EQ(Drop_Food_Counted(made), 0);
    // The fish holds a pointer into the piece list, so its hold has to be cleared when the piece
    // goes; otherwise it would keep steering for a piece that is no longer there.
    EXPECT_EQ(Dissolve_Food_Piece(piece(0), 0), kStepRemoved);
    EXPECT_EQ(object_of(f).held_piece, nullptr);
    EXPECT_EQ(object_of(f).mover & kMoverFood, 0);
}

}  // namespace
}  // namespace simtest
