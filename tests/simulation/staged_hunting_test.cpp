// The staged species' hunting: what a grown fish may eat, the level and targets of a hunter, the
// hunt in the animation (spotting, chasing, catching by the mouth's band and depth), swallowing,
// the hunting chance, and predation while the closed time is caught up.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "model/fish_access.h"
#include "model/item_removal.h"
#include "model/scene_list.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/staged/hunting.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/staged_targets.h"
#include "simulation/swim_moves.h"
#include "tests/simulation/staged_fixture.h"

namespace {

using namespace stagedtest;
using toolbox::random_draw_for;

// A grown hunter and small fish of another species, with scene objects of their sizes; eaten
// fish leave the tables as the tank's removal takes them.
class Predation : public Staged {
  protected:
    static OsErr delete_fish(i16 f) { return StagedRemoval::remove(f); }
    static inline StagedRemoval removal_services;
    void TearDown() override {
        Set_Breeding_Services(nullptr);
        Staged::TearDown();
    }
    void SetUp() override {
        Staged::SetUp();
        Set_Breeding_Services(&removal_services);
        Scene_Object background;
        background.type = kSceneBackground;
        i16 at = -1;
        ASSERT_EQ(Insert_Sprite(background, at), 0);
        hunter = add_staged(800 * kDay);
        fish(hunter).growth_stage = 6;
        fish(hunter).hunting = 1;
        fish(hunter).condition.stomach_capacity = 60;
        fish(hunter).condition.eaten = 0;
        add_object(hunter, 150);
        prey = add_fish(species);
        add_object(prey, 20);
    }
    void add_object(i16 f, i16 height) {
        Scene_Object o;
        o.type = kSceneFish;
        o.index = f;
        o.depth = 10;
        o.rect = {100, 100, static_cast<i16>(100 + height), 200};
        i16 at = -1;
        ASSERT_EQ(Insert_Sprite(o, at), 0);
    }
    i16 hunter = -1, prey = -1;
};

TEST_F(Predation, OnlySmallerFishOfOtherSpeciesCanBeEaten) {
    EXPECT_TRUE(Can_Eat_Fish(hunter, prey));
    EXPECT_FALSE(Can_Eat_Fish(hunter, hunter));
    // Exactly 8/15 of the hunter's height is too big.
    const i16 big = add_fish(species);
    add_object(big, 80);
    EXPECT_FALSE(Can_Eat_Fish(hunter, big));
    world().scene[Find_Fish_Sprite(big)].rect.bottom = 179;
    EXPECT_TRUE(Can_Eat_Fish(hunter, big));
    fish(big).death_time = 5;
    EXPECT_FALSE(Can_Eat_Fish(hunter, big));
    const i16 kin = add_staged(10 * kDay);
    add_object(kin, 10);
    EXPECT_FALSE(Can_Eat_Fish(hunter, kin));
    // Nor a special creature, from the first of their species numbers on.
    for (const auto& [id, edible] : {std::pair<u16, bool>{9999, true}, {10000, false}}) {
        const i16 creature = add_fish(add_species(id));
        add_object(creature, 10);
        EXPECT_EQ(Can_Eat_Fish(hunter, creature), edible) << "species " << id;
    }
}

// A hunter without prey swims toward the level of the nearest fish it could eat, above or below
// (a tie goes up; of two on one side the nearer), at most 75 pixels at a time.
TEST_F(Predation, PreyLevel_TheNearestPreyUpOrDownAtMost75Away) {
    const i16 other = add_fish(species);
    add_object(other, 20);
    Scene_Object& me = *Find_Fish_Sprite_Handle(hunter);
    me.point.v = 200;
    struct Case {
        i16 first, second, level;
    } cases[] = {
        {150, 150, 150}, {260, 260, 260}, {160, 240, 160}, {170, 220, 220},
        {100, 100, 125}, {320, 320, 275}, {90, 250, 250},  {150, 180, 180},
        {260, 230, 230}, {200, 150, 200}, {150, 200, 200}, {200, 260, 200},
    };
    for (const Case& c : cases) {
        Find_Fish_Sprite_Handle(prey)->point.v = c.first;
        Find_Fish_Sprite_Handle(other)->point.v = c.second;
        EXPECT_EQ(Prey_Level(me), c.level) << c.first << " and " << c.second;
    }
    // With no fish it can eat, a level within 50 of its own is drawn.
    fish(prey).species = staged;
    fish(other).species = staged;
    for (const i16 level : {i16{150}, i16{250}}) {
        toolbox::script_random({random_draw_for(150, 250, level)});
        EXPECT_EQ(Prey_Level(me), level);
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
    }
}

// A grown staged fish's free target: across, the far side of the tank ahead of it or, one time
// in two with room to spare, 120 pixels or more behind it; up or down, within 50 pixels, or the
// level of its prey while it hunts with none in view.
TEST_F(Predation, FreeTarget_AheadOrBehindAndNearItsDepthOrItsPreysLevel) {
    Scene_Object& me = *Find_Fish_Sprite_Handle(hunter);  // 100..250 by 100..200
    me.point = {175, 150};
    Find_Fish_Sprite_Handle(prey)->point.v = 150;
    const Rect16 bounds{0, 0, 400, 640};
    struct Case {
        u16 orientation;
        u8 hunting;
        std::vector<i16> draws;  // values, each for the range the target is drawn from
        Point16 target;
    } cases[] = {
        {0, 0, {200, 125}, {125, 200}},  // facing right, no room behind: ahead from its right
        {7, 0, {640, 225}, {225, 640}},    {1, 0, {300, 125}, {125, 300}},
        {2, 0, {400, 125}, {125, 400}},    {3, 0, {2, 50, 125}, {125, 50}},
        {6, 0, {2, 0, 125}, {125, 0}},      // facing left: ahead, 0..100
        {4, 0, {1, 320, 225}, {225, 320}},  // behind it: 320..640
        {0, 1, {300}, {150, 300}},          // hunting: its prey's level
    };
    for (const Case& c : cases) {
        me.orientation = c.orientation;
        fish(hunter).hunting = c.hunting;
        const bool right =
            c.orientation == 0 || c.orientation == 1 || c.orientation == 2 || c.orientation == 7;
        std::vector<i16> raw;
        size_t i = 0;
        if (!right) raw.push_back(random_draw_for(1, 2, c.draws[i++]));
        if (right) {
            raw.push_back(random_draw_for(200, 640, c.draws[i++]));
        } else {
            const bool behind = c.draws[0] == 1;
            raw.push_back(behind ? random_draw_for(320, 640, c.draws[i++])
                                 : random_draw_for(0, 100, c.draws[i++]));
        }
        if (!c.hunting) raw.push_back(random_draw_for(125, 225, c.draws[i++]));
        for (i16 r : raw) toolbox::script_random({r});
        EXPECT_EQ(Guard_Egg_Target(me, bounds), c.target) << "orientation " << c.orientation;
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
        toolbox::context().random.scripted.clear();
    }
    // Facing right with room behind it (left of 180), one time in two it turns back.
    me.orientation = 0;
    fish(hunter).hunting = 0;
    me.rect = {100, 300, 250, 400};
    for (const auto& [side, h] : {std::pair<i16, i16>{1, 90}, {2, 500}}) {
        toolbox::script_random(
            {random_draw_for(1, 2, side),
             side == 1 ? random_draw_for(0, 180, 90) : random_draw_for(400, 640, 500),
             random_draw_for(125, 225, 125)});
        EXPECT_EQ(Guard_Egg_Target(me, bounds), (Point16{125, h})) << "draw " << side;
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
        toolbox::context().random.scripted.clear();
    }
    me.rect = {100, 100, 250, 200};
    // Exactly 120 pixels behind it are no room to spare: it swims ahead, drawing no side.
    me.orientation = 4;
    fish(hunter).hunting = 0;
    toolbox::script_random({random_draw_for(0, 100, 50), random_draw_for(125, 225, 125)});
    EXPECT_EQ(Guard_Egg_Target(me, Rect16{0, 0, 400, 320}), (Point16{125, 50}));
    EXPECT_TRUE(toolbox::context().random.scripted.empty());
    toolbox::context().random.scripted.clear();
}

TEST_F(Predation, CatchUpEatsOncePerHourAndAnnouncesTheEatenFish) {
    World& w = world();
    w.aquarium.speed = 1.0;
    Set_Predation_Time(now());
    w.run.Catch_Up_Flag = 1;
    Catch_Up_Predation(now() + 6 * 3600);
    w.run.Catch_Up_Flag = 0;
    EXPECT_EQ(w.fish.count(), 1);  // the prey is gone
    EXPECT_GT(fish(hunter).condition.eaten, 0);
    EXPECT_EQ(fish(hunter).prey_fish, kNoIndex);
    EXPECT_EQ(fish(hunter).hunt_phase, kNoIndex);  // no swallowing frames while catching up
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.back().code, -39);
    EXPECT_EQ(host.fish_ages, std::vector<i16>{prey});  // the notice tells the eaten fish's age
}

TEST_F(Predation, AFullHunterEatsNothingAndABackwardClockEndsAtOnce) {
    World& w = world();
    w.aquarium.speed = 1.0;
    fish(hunter).condition.eaten = 54;  // 90 %
    Set_Predation_Time(now());
    Catch_Up_Predation(now() + 6 * 3600);
    EXPECT_EQ(w.fish.count(), 2);
    fish(hunter).condition.eaten = 0;
    Set_Predation_Time(now() + 3600);
    Catch_Up_Predation(now());  // the clock went back an hour: no minutes, no endless loop
    EXPECT_EQ(w.fish.count(), 2);
    // A hunter whose capacity is not known yet counts as full.
    fish(hunter).condition.stomach_capacity = 0;
    Set_Predation_Time(now());
    Catch_Up_Predation(now() + 6 * 3600);
    EXPECT_EQ(w.fish.count(), 2);
    // An empty hunter with nothing it can eat (a fish of its own species) eats nothing.
    fish(hunter).condition.stomach_capacity = 60;
    fish(prey).species = staged;
    Set_Predation_Time(now());
    Catch_Up_Predation(now() + 6 * 3600);
    EXPECT_EQ(w.fish.count(), 2);
    EXPECT_EQ(fish(hunter).condition.eaten, 0);
}

// Without a hunter, or with the hunter alone in the tank, the passes are skipped: catching up
// draws no numbers, so the draws of the rest of the simulation stay as they were.
TEST_F(Predation, WithoutAHunterOrAnythingToEat_CatchingUpDrawsNothing) {
    world().aquarium.speed = 1.0;
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "the hunter alone" : "no hunter");
        fish(hunter).hunting = alone ? 1 : 0;
        if (alone) delete_fish(prey);
        Set_Predation_Time(now());
        toolbox::script_random({random_draw_for(1, 12, 1)});
        Catch_Up_Predation(now() + 12 * 60);
        EXPECT_EQ(toolbox::context().random.scripted.size(), 1u);
        toolbox::context().random.scripted.clear();
    }
}

TEST_F(Predation, ThreeSlotsHoldTheCatchesOfOnePassAndAFourthStaysInTheTank) {
    std::vector<i16> prey_list{prey};
    for (int i = 0; i < 3; ++i) {
        prey_list.push_back(add_fish(species));
        add_object(prey_list.back(), 20);
    }
    for (i16 p : prey_list) {
        fish(hunter).prey_fish = p;
        Swallow_Prey(hunter, p);
    }
    const auto slots = Eaten_Fish_Slots();
    EXPECT_EQ(slots[0], prey_list[0]);
    EXPECT_EQ(slots[1], prey_list[1]);
    EXPECT_EQ(slots[2], prey_list[2]);
    EXPECT_EQ(fish(hunter).hunt_phase, 2);
    // A caught fish taken out of the tank before the slots are emptied is forgotten; the later
    // ones follow their records down the table.
    delete_fish(prey_list[0]);
    const auto renumbered = Eaten_Fish_Slots();
    EXPECT_EQ(renumbered[0], kNoIndex);
    EXPECT_EQ(renumbered[1], prey_list[1] - 1);
    EXPECT_EQ(renumbered[2], prey_list[2] - 1);
}

// A tank closed with catches not yet taken out leaves none for the next tank.
TEST_F(Predation, TheSlotsAreEmptiedWithTheWorld) {
    fish(hunter).prey_fish = prey;
    Swallow_Prey(hunter, prey);
    Set_Eaten_Clutch(0);
    ASSERT_EQ(Eaten_Fish_Slots()[0], prey);
    Reset_Simulation();
    for (const i16 slot : Eaten_Fish_Slots()) EXPECT_EQ(slot, kNoIndex);
    EXPECT_EQ(Eaten_Clutch_Slot(), kNoIndex);
}

// The prey, 20 high against the hunter's 150, fills 60 x 20 / 150 = 8, a grown hunter's nine
// tenths of it 7: the swallow that fills the stomach ends the hunt, one short of full does not.
TEST_F(Predation, TheSwallowThatFillsTheStomachEndsTheHunt) {
    for (const auto& [eaten_before, hunting_after] : {std::pair<i16, u8>{52, 1}, {53, 0}}) {
        SCOPED_TRACE(testing::Message() << "eaten before " << eaten_before);
        fish(hunter).hunting = 1;
        fish(hunter).condition.eaten = eaten_before;
        fish(hunter).prey_fish = prey;
        Swallow_Prey(hunter, prey);
        EXPECT_EQ(fish(hunter).condition.eaten, eaten_before + 7);
        EXPECT_EQ(fish(hunter).hunting, hunting_after);
    }
}

// A hunter without a sprite has no height to measure its prey against: the prey is caught but
// fills nothing.
TEST_F(Predation, AHunterWithoutASpriteFillsNothing) {
    Remove_Sprite_At(Find_Fish_Sprite(hunter));
    fish(hunter).prey_fish = prey;
    Swallow_Prey(hunter, prey);
    EXPECT_EQ(fish(hunter).condition.eaten, 0);
    EXPECT_EQ(Eaten_Fish_Slots()[0], prey);
}

// A hungry fish hunts for certain below 30 % fill; fuller, its chance is what is left of the
// stomach times its courage. The roll only ever starts a hunt.
TEST_F(Predation, TheHuntStartsByFillAndCourage) {
    struct Case {
        i16 eaten, courage, roll;
        u8 before, after;
        i16 capacity = 60;
    };
    const Case cases[] = {
        {17, 0, 100, 0, 1},                        // 28 %: certain
        {18, 0, 1, 0, 0},                          // 30 %: by courage, here none
        {30, 60, 30, 0, 1},                        // 50 % at courage 60: 30 in 100
        {30, 60, 31, 0, 0},   {30, 60, 31, 1, 1},  // never cleared
        {60, 100, 1, 0, 0},                        // full
        {0, 0, 100, 0, 1, 1},                      // a stomach of 1, empty: certain
        {0, 100, 1, 0, 0, 0},                      // a capacity not known yet counts as full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eaten " << c.eaten << " of " << c.capacity
                                        << " courage " << c.courage << " roll " << c.roll);
        fish(hunter).condition.stomach_capacity = c.capacity;
        fish(hunter).condition.eaten = c.eaten;
        fish(hunter).condition.courage = c.courage;
        fish(hunter).hunting = c.before;
        toolbox::script_random({random_draw_for(1, 100, c.roll)});
        Roll_Hunting_Flag(hunter);
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(fish(hunter).hunting, c.after);
    }
}

// While the closed time is caught up, a pass eats when a draw of 1..12 is at most the minutes
// left (certain from 12 on); a hunter eats only while its fill is below a draw of 60..85 %; a
// pass is made each hour and one more for what is left of the last.
TEST_F(Predation, CatchUp_APassEatsByTheMinutesLeftAndTheHuntersFill) {
    struct Case {
        const char* what;
        i32 minutes;
        i16 eaten, prey_count;
        std::vector<i16> draws;  // raw draws, in the order the passes take them
        i16 left;                // fish in the tank afterwards
        size_t untaken = 0;      // draws left over
        i16 capacity = 60;       // of the hunter's stomach
    };
    const auto d = [](i16 lo, i16 hi, i16 value) { return random_draw_for(lo, hi, value); };
    const Case cases[] = {
        {"12 minutes, a draw of 12",
         12,
         0,
         1,
         {d(1, 12, 12), d(0, 1, 0), d(60, 85, 60), d(0, 1, 1)},
         1},
        {"11 minutes, a draw of 12", 11, 0, 1, {d(1, 12, 12)}, 2},
        {"70 % full, a draw of 60 %", 12, 42, 1, {d(1, 12, 1), d(0, 1, 0), d(60, 85, 60)}, 2},
        {"70 % full, a draw of 70 %: full enough",
         12,
         42,
         1,
         {d(1, 12, 1), d(0, 1, 0), d(60, 85, 70)},
         2},
        {"70 % full, a draw of 71 %",
         12,
         42,
         1,
         {d(1, 12, 1), d(0, 1, 0), d(60, 85, 71), d(0, 1, 1)},
         1},
        {"61 minutes: an hour, then 1 minute with a draw of 1",
         61,
         0,
         2,
         {d(1, 12, 1), d(0, 2, 0), d(60, 85, 60), d(0, 2, 1),   // the hour eats one
          d(1, 12, 1), d(0, 1, 0), d(60, 85, 60), d(0, 1, 1)},  // the minute the other
         1},
        {"61 minutes, one prey: alone after the hour, the hunter draws nothing more",
         61,
         0,
         1,
         {d(1, 12, 1), d(0, 1, 0), d(60, 85, 60), d(0, 1, 1),  // the hour eats the prey
          d(1, 12, 1), d(0, 0, 0), d(60, 85, 85), d(0, 0, 0)},
         1,
         2},
        {"one pass, two prey: a hunter eats once a pass",
         12,
         0,
         2,
         {d(1, 12, 1), d(0, 2, 0), d(60, 85, 60), d(0, 2, 1)},
         2},
        {"70 % full, a draw of 60 %: not tried again in the pass",
         12,
         42,
         1,
         {d(1, 12, 1), d(0, 1, 0), d(60, 85, 60), d(60, 85, 85), d(0, 1, 1)},
         2,
         2},
        {"60 minutes: one pass",
         60,
         0,
         1,
         {d(1, 12, 1), d(0, 1, 0), d(60, 85, 60), d(0, 1, 1), d(1, 12, 12)},
         1,
         1},
        {"a stomach of 1, empty: the smallest hunter eats",
         12,
         0,
         1,
         {d(1, 12, 1), d(0, 1, 0), d(60, 85, 60), d(0, 1, 1)},
         1,
         0,
         1},
    };
    World& w = world();
    w.aquarium.speed = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (w.fish.count() > 1) delete_fish(static_cast<i16>(w.fish.count() - 1));
        for (i16 i = 0; i < c.prey_count; ++i) add_object(add_fish(species), 20);
        fish(hunter).hunting = 1;
        fish(hunter).condition.eaten = c.eaten;
        fish(hunter).condition.stomach_capacity = c.capacity;
        auto& scripted = toolbox::context().random.scripted;
        scripted.assign(c.draws.begin(), c.draws.end());
        Set_Predation_Time(now());
        Catch_Up_Predation(now() + static_cast<u32>(c.minutes) * 60);
        EXPECT_EQ(scripted.size(), c.untaken) << "draws not taken";
        scripted.clear();
        EXPECT_EQ(w.fish.count(), c.left);
    }
}

// An eaten fish held in a pair link takes its partner out of the link; one that is not linked
// (a male whose mate carries their young) leaves its mate's mating as it was.
TEST_F(Predation, AnEatenFishUndoesItsLinksOnlyWhenLinked) {
    for (const bool paired : {false, true}) {
        SCOPED_TRACE(paired ? "paired" : "not linked");
        World& w = world();
        while (w.fish.count() > 1) delete_fish(static_cast<i16>(w.fish.count() - 1));
        const i16 male = add_fish(species);
        add_object(male, 20);
        const i16 female = add_fish(species);
        fish(male).sex = 'M';
        fish(female).sex = 'F';
        fish(male).mate = female;
        fish(female).mate = male;
        fish(female).mating_state = 3;
        fish(female).pregnancy.pregnant = paired ? 0 : 1;
        if (paired) Find_Fish_Sprite_Handle(male)->mover = kMoverPaired;
        fish(hunter).prey_fish = male;
        Swallow_Prey(hunter, male);
        Remove_Eaten_Fish();
        ASSERT_EQ(w.fish.count(), 2);
        const i16 mate = static_cast<i16>(female - 1);  // the male before her left the table
        EXPECT_EQ(fish(mate).mating_state, paired ? 0 : 3);
        EXPECT_EQ(fish(mate).mate == kNoIndex, paired);
    }
}

// The hunt in the animation: a hunter 200 high and 520 wide at (200, 100) and one small prey.
class Hunting : public Predation {
  protected:
    void SetUp() override {
        Predation::SetUp();
        Scene_Object& h = hunter_object();
        h.rect = {200, 100, 400, 620};
        h.point = {300, 360};
        h.active = 1;
    }
    Scene_Object& hunter_object() { return *Find_Fish_Sprite_Handle(hunter); }
    Scene_Object& prey_object() { return *Find_Fish_Sprite_Handle(prey); }
    // The prey 20 high and 60 wide, its left edge at `left` and its middle at `v`.
    void place_prey(i16 left, i16 v) {
        Scene_Object& p = prey_object();
        p.rect = {static_cast<i16>(v - 10), left, static_cast<i16>(v + 10),
                  static_cast<i16>(left + 60)};
        p.point = {v, static_cast<i16>(left + 30)};
    }
    void chase() {
        fish(hunter).prey_fish = prey;
        fish(hunter).hunt_phase = 1;
        fish(prey).hunter_fish = hunter;
    }
    bool hunt_step() {
        OffscreenRef picture;
        Rect16 rect = hunter_object().rect;
        return Hunt_Step(hunter_object(), picture, rect);
    }
    // Where the prey stands after a step: free (never chased, or given up), chased, or caught.
    enum Outcome { kFree, kChased, kCaught };
    Outcome outcome() {
        const auto eaten = Eaten_Fish_Slots();
        if (fish(hunter).hunt_phase == 2) {
            EXPECT_NE(std::find(eaten.begin(), eaten.end(), prey), eaten.end());
            EXPECT_EQ(fish(hunter).prey_fish, kNoIndex);
            return kCaught;
        }
        if (fish(hunter).prey_fish == prey && fish(prey).hunter_fish == hunter) return kChased;
        EXPECT_EQ(fish(hunter).prey_fish, kNoIndex);
        EXPECT_EQ(fish(prey).hunter_fish, kNoIndex);
        return kFree;
    }
    // A hungry hunter again, with nothing chased or eaten.
    void reset_hunt() {
        Reset_Hunt(hunter);
        fish(prey).hunter_fish = kNoIndex;
        fish(hunter).hunting = 1;
        fish(hunter).condition.eaten = 0;
    }
};

// Swimming, the hunter spots a prey level with it (strictly between its top and 30 above its
// bottom) within 150 pixels ahead; rising or sinking, ahead the way it faces.
TEST_F(Hunting, SwimmingSpotsAPreyAhead) {
    struct Case {
        i16 heading, left, v;
        bool spotted;
    };
    const Case cases[] = {
        {0, 621, 300, true}, {0, 620, 300, false}, {0, 769, 300, true},  {0, 770, 300, false},
        {0, 621, 369, true}, {0, 621, 370, false}, {0, 621, 200, false}, {0, 20, 300, false},
        {3, 39, 300, true},  {3, 40, 300, false},  {3, -109, 300, true}, {3, -110, 300, false},
        {1, 621, 300, true}, {5, 621, 300, true},  {2, 39, 300, true},   {4, 39, 300, true},
        {1, 39, 300, false}, {2, 621, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.left << " " << c.v);
        reset_hunt();
        hunter_object().move_state = kSwimMove;
        hunter_object().heading = c.heading;
        place_prey(c.left, c.v);
        EXPECT_FALSE(hunt_step());
        EXPECT_EQ(outcome(), c.spotted ? kChased : kFree);
        if (c.spotted) {
            EXPECT_EQ(fish(hunter).hunt_phase, 1);
        }
    }
}

// Swimming after its prey, the hunter catches it at its mouth edge (20 pixels sooner when the
// prey swims toward it, never when it swims away, on a diagonal too) and gives up once the prey
// lies 60 pixels behind that edge.
TEST_F(Hunting, SwimmingCatchesOrGivesUp) {
    struct Case {
        i16 orientation, left, v;
        i16 prey_heading;  // -1: the prey pauses
        Outcome outcome;
    };
    const Case cases[] = {
        {0, 620, 300, -1, kCaught}, {0, 621, 300, -1, kChased},
        {0, 640, 300, 3, kCaught},  {0, 641, 300, 3, kChased},
        {0, 640, 300, 0, kChased},  {0, 559, 300, -1, kFree},
        {0, 560, 300, -1, kCaught}, {4, 100, 300, -1, kCaught},
        {0, 620, 350, -1, kChased}, {0, 620, 349, -1, kCaught},
        {0, 620, 190, -1, kChased}, {0, 620, 191, -1, kCaught},
        {4, 40, 300, -1, kCaught},  {4, 20, 300, 0, kCaught},
        {4, 19, 300, 0, kChased},   {4, 101, 300, -1, kFree},
        {6, 620, 300, -1, kCaught},  // orientations 6, 7, 0 and 1 face right
        {7, 620, 300, -1, kCaught}, {1, 620, 300, -1, kCaught},
        {5, 40, 300, -1, kCaught},  // and 2 to 5 left
        {2, 40, 300, -1, kCaught},  {0, 640, 300, 2, kCaught},
        {0, 640, 300, 4, kCaught},  {4, 20, 300, 5, kCaught},
        {4, 20, 300, 1, kCaught},   {0, 640, 300, 1, kChased},
        {0, 640, 300, 5, kChased},  {4, 20, 300, 2, kChased},
        {4, 20, 300, 3, kChased},   {4, 20, 300, 4, kChased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.orientation << " " << c.left << " " << c.v << " " << c.prey_heading);
        reset_hunt();
        chase();
        Scene_Object& h = hunter_object();
        h.move_state = kSwimMove;
        h.orientation = c.orientation;
        place_prey(c.left, c.v);
        prey_object().move_state = c.prey_heading < 0 ? kSwimPause : kSwimMove;
        prey_object().heading = c.prey_heading < 0 ? 0 : c.prey_heading;
        hunt_step();
        EXPECT_EQ(outcome(), c.outcome);
        if (c.outcome == kFree) {
            EXPECT_EQ(fish(hunter).hunt_phase, 0);
        }
    }
}

// Turning, the hunter's mouth sweeps the band its turn step gives: a prey in the band is
// spotted; once chased it is caught up to 20 pixels past the band and given up behind it.
TEST_F(Hunting, TurningSpotsAndCatchesInTheBandOfItsMouth) {
    for (const i16 turn_dir : {0, 1}) {
        for (i16 step = 0; step < 32; ++step) {
            const MouthRow row = Mouth_Offset(step, turn_dir, 6);
            if (row.depth != 3) continue;
            SCOPED_TRACE(testing::Message() << "turn " << turn_dir << " step " << step);
            const i16 base = hunter_object().rect.left;
            // The tested edge of the prey at `edge`: its left edge on side 1, its right on side 2.
            auto place_edge = [&](i32 edge) {
                place_prey(static_cast<i16>(row.side == 1 ? edge : edge - 60), 300);
            };
            const i32 inside = row.side == 1 ? base + row.xa : base + row.xb;
            const i32 outside = row.side == 1 ? base + row.xa - 1 : base + row.xb + 1;
            // Spotting, the band reaches on to the hunter's far edge.
            const Rect16& r = hunter_object().rect;
            const i32 far_inside = row.side == 1 ? r.right : r.left;
            const i32 far_outside = row.side == 1 ? r.right + 1 : r.left - 1;
            const i32 late_catch = row.side == 1 ? base + row.xb + 20 : base + row.xa - 20;
            const i32 too_late = row.side == 1 ? base + row.xb + 21 : base + row.xa - 21;
            struct Case {
                bool chasing;
                i32 edge;
                Outcome outcome;
            };
            const Case cases[] = {
                {false, inside, kChased},     {false, outside, kFree},
                {false, far_inside, kChased}, {false, far_outside, kFree},
                {true, late_catch, kCaught},  {true, too_late, kChased},
                {true, outside, kFree},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.chasing << " edge " << c.edge);
                reset_hunt();
                if (c.chasing) chase();
                Scene_Object& h = hunter_object();
                h.move_state = kSwimTurn;
                h.turn_dir = turn_dir;
                h.step = static_cast<u16>(step);
                place_edge(c.edge);
                hunt_step();
                EXPECT_EQ(outcome(), c.outcome);
            }
        }
    }
}

// Pausing, a hunter with a prey gives it up; without one, a small fish touching it makes it
// start a new move at once.
TEST_F(Hunting, PausingGivesUpOrLooksAround) {
    Scene_Object& h = hunter_object();
    chase();
    h.move_state = kSwimPause;
    place_prey(300, 300);
    EXPECT_FALSE(hunt_step());
    EXPECT_EQ(outcome(), kFree);
    place_prey(700, 300);
    h.move_state = kSwimPause;
    EXPECT_FALSE(hunt_step());
    EXPECT_EQ(h.move_state, kSwimPause);
    // Touching its right, left, bottom or top edge only.
    for (const auto& [left, v] :
         {std::pair<i16, i16>{620, 300}, {40, 300}, {300, 410}, {300, 190}}) {
        place_prey(left, v);
        EXPECT_FALSE(hunt_step()) << left << ", " << v;
        EXPECT_EQ(h.move_state, kSwimPause);
    }
    place_prey(600, 300);
    EXPECT_TRUE(hunt_step());
    EXPECT_EQ(outcome(), kFree);  // it moves to look; it does not chase yet
    EXPECT_NE(h.move_state, kSwimPause);
    // Not hunting, or not grown: no hunt at all; grown from stage 4 on.
    for (const auto& [hunting, stage, hunts] :
         {std::tuple<u8, i16, bool>{0, 6, false}, {1, 3, false}, {1, 4, true}}) {
        SCOPED_TRACE(testing::Message() << "hunting " << int{hunting} << " stage " << stage);
        fish(hunter).hunting = hunting;
        fish(hunter).growth_stage = stage;
        h.move_state = kSwimPause;
        EXPECT_EQ(hunt_step(), hunts);
        if (!hunts) {
            EXPECT_EQ(h.move_state, kSwimPause);
        }
    }
}

// Turning, a hunter catches only at the depth its mouth allows at that step: a deeper prey where
// the rule is 1, a shallower one where it is 2, never one at its own depth (10).
TEST_F(Hunting, TurningCatchesOnlyAtTheDepthItsMouthAllows) {
    struct Case {
        u16 step;
        i16 left;  // of the prey: inside the mouth's band at that step
        i16 depth;
        Outcome outcome;
    };
    // Turning backward, step 1 is row 1 (the prey's left edge in 100 + 464 .. 100 + 520 + 20,
    // deeper prey), step 17 row 17 (its right edge in 100 + 0 - 20 .. 100 + 35, shallower prey).
    const Case cases[] = {
        {1, 564, 11, kCaught}, {1, 564, 10, kChased}, {1, 564, 9, kChased},
        {17, 75, 9, kCaught},  {17, 75, 10, kChased}, {17, 75, 11, kChased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " prey depth " << c.depth);
        reset_hunt();
        chase();
        Scene_Object& h = hunter_object();
        h.move_state = kSwimTurn;
        h.turn_dir = 1;
        h.step = c.step;
        place_prey(c.left, 300);
        prey_object().depth = c.depth;
        hunt_step();
        EXPECT_EQ(outcome(), c.outcome);
    }
}

}  // namespace
