// The staged species: stages by age and their sizes and speeds, the breeding rules of 3400 and
// 3600, guarding and carrying, the young outside a mouth, renumbering, predation while the
// closed time is caught up, and the movers of a beaten fighter and of a fish heading for food.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/item_removal.h"
#include "model/scene_list.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/catch_up.h"
#include "simulation/fish_health.h"
#include "simulation/fish_life.h"
#include "simulation/staged/breeding_rules.h"
#include "simulation/staged/growth_stages.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/staged_swimming.h"
#include "simulation/swim_moves.h"
#include "tests/simulation/sim_fixture.h"
#include "toolbox/res/res_file.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

using toolbox::random_draw_for;
constexpr u32 kDay = 1440;

class Staged : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        Init_Res_Manager();
        Bind_Staged_Fish(std::string(LUMARIND_PATTERN_DIR) + "/");  // the built frame files
        staged = add_species(3400);
        world().species[staged].breed.livingChance = 50;
    }
    void TearDown() override {
        Unbind_Staged_Fish();
        SimTank::TearDown();
        Close_Res_Manager();
    }
    i16 add_staged(u32 age, u8 sex = 'M') {
        const i16 f = add_fish(staged);
        fish(f).age = age;
        fish(f).sex = sex;
        return f;
    }
    i16 staged = -1;
};

TEST(GrowthStages, StageSizeAndPercentFollowTheAge) {
    // {age in minutes, stage, size percent}
    const std::tuple<u32, i16, i16> cases[] = {
        {0, 1, 100},        {25919, 1, 100},       {25920, 2, 100},       {40320, 3, 100},
        {38 * kDay, 4, 36}, {184 * kDay, 4, 100},  {187 * kDay, 5, 68},   {737 * kDay, 6, 90},
        {1061280, 6, 90},   {1114 * kDay, 6, 100}, {1200 * kDay, 6, 102},
    };
    for (const auto& [age, stage, percent] : cases) {
        EXPECT_EQ(Stage_From_Age(0, age), stage) << age;
        EXPECT_EQ(Staged_Size_Percent(0, age), percent) << age;
    }
    const std::tuple<i16, i16, i16> rects[] = {{0, 25, 21},   {1, 27, 40},    {4, 97, 300},
                                               {6, 150, 520}, {-1, 150, 520}, {9, 150, 520}};
    for (const auto& [stage, height, width] : rects) {
        EXPECT_EQ(Get_Stage_Value(stage), (Rect16{0, 0, height, width})) << stage;
    }
}

TEST_F(Staged, SpeedBlockIsTheStagesForTheFishsAge) {
    world().species[staged].speed = {45, 9.0, 8.0};
    const std::tuple<u32, i16, double, double> cases[] = {{0, 20, 0.12, 0.08},
                                                          {30 * kDay, 20, 0.11, 0.07},
                                                          {40 * kDay, 10, 0.022, 0.022},
                                                          {800 * kDay, 10, 0.02, 0.02}};
    for (const auto& [age, angle, high, low] : cases) {
        const i16 f = add_staged(age);
        SpeedInfo info;
        Get_Fish_Speed_Info(f, info);
        EXPECT_EQ(info.angle, angle) << age;
        EXPECT_DOUBLE_EQ(info.speed_factor_max, high) << age;
        EXPECT_DOUBLE_EQ(info.speed_factor_min, low) << age;
    }
    // Other species keep their own block.
    SpeedInfo info;
    Get_Fish_Speed_Info(add_fish(species), info);
    EXPECT_EQ(info.angle, world().species[species].speed.angle);
}

TEST_F(Staged, AgeingSetsTheStageTheSizeAndTheLifeStageByAge) {
    world().species[staged].grow.lifeSpan = 4204800;
    const i16 f = add_staged(38 * kDay);
    fish(f).size_v = fish(f).size_h = 0;
    Age_Fish(f, 0);
    EXPECT_EQ(fish(f).growth_stage, 4);
    EXPECT_EQ(fish(f).size_v, 36);
    EXPECT_EQ(fish(f).size_h, 36);
    EXPECT_EQ(fish(f).life_stage, 3);
    const i16 young = add_staged(10 * kDay);
    Age_Fish(young, 0);
    EXPECT_EQ(fish(young).growth_stage, 1);
    EXPECT_EQ(fish(young).life_stage, 2);
    EXPECT_EQ(fish(young).condition.eaten, fish(young).condition.stomach_capacity);
}

TEST_F(Staged, CrowdedAdultsBreedMoreSlowly) {
    // 640 x 480 leaves room for none: no adult x 1.5, one x 2, two x 4, three no breeding.
    const u32 expected[] = {1500, 2000, 4000, 0, 0};
    for (u32 want : expected) {
        u32 interval = 1000;
        Staged_Breeding_Interval(interval);
        EXPECT_EQ(interval, want);
        const i16 f = add_staged(800 * kDay);
        fish(f).life_stage = 3;
    }
    // Dead adults do not count.
    for (i16 i = 0; i < world().fish.count(); ++i) world().fish[i].death_time = 1;
    u32 interval = 1000;
    Staged_Breeding_Interval(interval);
    EXPECT_EQ(interval, 1500u);
}

TEST_F(Staged, Species3600BreedsByTemperatureAndLight) {
    World& w = world();
    // {temperature, lamp, timer, lit hours, dark hours, interval}
    const std::tuple<double, u8, u8, i16, i16, u32> cases[] = {
        {20, 0, 1, 14, 10, 2500}, {30, 0, 1, 14, 10, 1600}, {26, 0, 1, 14, 10, 1000},
        {18, 1, 0, 0, 0, 0},      {35, 1, 0, 0, 0, 0},      {26, 0, 1, 12, 12, 2000},
        {26, 0, 1, 10, 14, 0},    {26, 1, 0, 0, 0, 2000},   {26, 0, 0, 0, 0, 0},
    };
    for (const auto& [t, lamp, timer, lit, dark, want] : cases) {
        w.water.temperature = t;
        w.light.lamp_on = lamp;
        w.light.timer_on = timer;
        w.light.lit_hours = lit;
        w.light.dark_hours = dark;
        u32 interval = 1000;
        Breeding_Temperature_Factor(interval);
        EXPECT_EQ(interval, want) << t << " " << int{lamp} << int{timer} << " " << lit << "/"
                                  << dark;
    }
}

TEST_F(Staged, AClutchInAMouthHatchesTwiceAsMany) {
    Egg_Record egg;
    egg.species = staged;
    egg.count = 10;
    i16 e = -1;
    ASSERT_EQ(Add_Egg_Record(egg, e), 0);
    world().eggs[e].guard_state = kInMouth;
    EXPECT_EQ(Staged_Hatch_Count(e), 5);
    world().eggs[e].guard_state = kGuarded;
    EXPECT_EQ(Staged_Hatch_Count(e), 3);  // 2.5 rounds up; no crowding among two fish or none
}

class StagedFamily : public Staged {
  protected:
    void SetUp() override {
        Staged::SetUp();
        father = add_staged(800 * kDay, 'M');
        mother = add_staged(800 * kDay, 'F');
        fish(father).growth_stage = 6;
        set_name(father, "Aro", 8);
        set_name(mother, "Wana", 7);
        Egg_Record egg;
        egg.species = staged;
        egg.count = 10;
        egg.father = {fish(father).name, 8};
        egg.mother = {fish(mother).name, 7};
        ASSERT_EQ(Add_Egg_Record(egg, clutch), 0);
    }
    void set_name(i16 f, const char* name, u32 own_id) {
        Name33& n = fish(f).name;
        n[0] = static_cast<u8>(std::strlen(name));
        std::memcpy(n.data() + 1, name, n[0]);
        fish(f).own_id = own_id;
    }
    // A young of the pair.
    i16 add_young(u32 age) {
        const i16 y = add_staged(age);
        fish(y).father = {fish(father).name, 8};
        fish(y).mother = {fish(mother).name, 7};
        fish(y).growth_stage = 1;
        return y;
    }
    i16 father = -1, mother = -1, clutch = -1;
};

TEST_F(StagedFamily, AFatherOfPower50TakesHisClutchAfterTenGuardedMinutes) {
    fish(father).condition.power = 50;
    fish(father).gather_count = 0;
    world().eggs[clutch].guard_state = kGuarded;
    Assign_Egg_To_Mother(clutch, 9);
    EXPECT_EQ(fish(father).gathered_clutch, kNoIndex);
    EXPECT_EQ(world().eggs[clutch].guard_state, kGuarded);
    Assign_Egg_To_Mother(clutch, 1);
    EXPECT_EQ(fish(father).gathered_clutch, clutch);
    EXPECT_EQ(fish(father).guard_phase, 0);
    EXPECT_EQ(world().eggs[clutch].guard_state, kBeingTaken);

    // Reaching the clutch with the mouth open takes it in; its sprite goes at the next tick,
    // announced with the father and the clutch.
    Take_Clutch_Into_Mouth(father);
    EXPECT_EQ(fish(father).mouth_clutch, clutch);
    EXPECT_EQ(fish(father).gather_count, kNoIndex);
    EXPECT_EQ(world().eggs[clutch].guard_state, kInMouth);
    EXPECT_EQ(world().eggs[clutch].egg_carrier, father);
    EXPECT_EQ(Eaten_Clutch_Slot(), clutch);
    Remove_Eaten_Egg();
    EXPECT_EQ(Eaten_Clutch_Slot(), kNoIndex);
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.back(), (simtest::Event{clutch, -38, 0}));
}

TEST_F(StagedFamily, WithoutItsFatherAClutchLosesItsGuard) {
    world().eggs[clutch].guard_state = kGuarded;
    fish(father).own_id = 99;
    Assign_Egg_To_Mother(clutch, 30);
    EXPECT_EQ(world().eggs[clutch].guard_state, kNoIndex);
}

TEST_F(StagedFamily, CarriedYoungAreCountedReleasedAndRelinked) {
    const i16 young = add_young(10 * kDay);
    EXPECT_EQ(Set_Carrier_Fish(young, 999), 0);
    EXPECT_EQ(fish(young).carrier_fish, father);
    EXPECT_EQ(fish(father).young_count, 1);
    Young_Leaves_Mouth(young);
    EXPECT_EQ(fish(young).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(father).young_count, 0);

    // A loaded young carries the flag 1 from its relation record: its father is found again, not
    // the fish at index 1 (the mother here).
    fish(young).carrier_fish = 1;
    Relink_Guarding_Fish();
    EXPECT_EQ(fish(young).carrier_fish, father);
    EXPECT_EQ(fish(father).young_count, 1);
    EXPECT_EQ(fish(mother).young_count, 0);

    // His death frees it with a tenth of its health.
    fish(young).condition.health = 80;
    fish(young).condition.death_limit = 1;
    Release_Young_On_Death(father);
    EXPECT_EQ(fish(young).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(young).condition.health, 8);
}

TEST_F(StagedFamily, YoungOutsideAMouthAreHurt) {
    const i16 young = add_young(10 * kDay);
    // 60 minutes: hurt by 3.0 with chance 9 in 240.
    const i16 before = fish(young).condition.health;
    toolbox::context().random.scripted = {random_draw_for(1, 240, 10)};
    EXPECT_EQ(Unguarded_Young_Check(young, 60), 0);
    EXPECT_EQ(fish(young).condition.health, before);
    toolbox::context().random.scripted = {random_draw_for(1, 240, 9)};
    EXPECT_EQ(Unguarded_Young_Check(young, 60), 0);
    EXPECT_LT(fish(young).condition.health, before);
    const i16 hurt = fish(young).condition.health;
    EXPECT_EQ(Unguarded_Young_Check(young, 1441), 0);  // a little over 3 for certain
    EXPECT_LT(fish(young).condition.health, hurt);
    // Carried or grown: not this check's business.
    fish(young).carrier_fish = father;
    EXPECT_EQ(Unguarded_Young_Check(young, 1441), -1);
    EXPECT_EQ(Unguarded_Young_Check(father, 1441), -1);
}

TEST_F(StagedFamily, RemovingAFishOrClutchKeepsEveryRelationOnItsPartner) {
    const i16 young = add_young(10 * kDay);
    const i16 other = add_staged(800 * kDay);
    fish(young).carrier_fish = other;
    fish(other).prey_fish = young;
    world().eggs[clutch].egg_carrier = other;
    Renumber_Fish_Relations(mother);  // the mother (index 1) leaves: later indexes move down
    EXPECT_EQ(fish(young).carrier_fish, other - 1);
    EXPECT_EQ(fish(other).prey_fish, young - 1);
    EXPECT_EQ(world().eggs[clutch].egg_carrier, other - 1);
    Renumber_Fish_Relations(other - 1);
    EXPECT_EQ(fish(young).carrier_fish, kNoIndex);

    Egg_Record second;
    second.species = staged;
    i16 later = -1;
    ASSERT_EQ(Add_Egg_Record(second, later), 0);
    fish(father).mouth_clutch = later;
    fish(other).gathered_clutch = clutch;
    Set_Eaten_Clutch(later);
    Renumber_Egg_Relations(clutch);
    EXPECT_EQ(fish(father).mouth_clutch, later - 1);
    EXPECT_EQ(fish(other).gathered_clutch, kNoIndex);
    EXPECT_EQ(Eaten_Clutch_Slot(), later - 1);
}

// A grown hunter and small fish of another species, with scene objects of their sizes; eaten
// fish leave the tables as the tank's removal takes them.
class Predation : public Staged {
  protected:
    static OsErr delete_fish(i16 f) {
        Remove_Sprite_At(Find_Fish_Sprite(f));
        world().fish.remove(f);
        Renumber_Scene_Objects(kSceneFish, f);
        Renumber_Fish_Relations(f);
        return 0;
    }
    struct Removal : BreedingServices {
        OsErr delete_fish(i16 f) override { return Predation::delete_fish(f); }
    };
    static inline Removal removal_services;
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
}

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
    // A grown fish (stage 4) with its object at the point, facing `orientation`.
    i16 add_grown(Point16 point, i16 orientation) {
        const i16 f = add_staged(100 * kDay);
        EXPECT_EQ(Set_Fish_Growth_Stage(f, 4), 0);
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
        {0, 1000, kSwimTurn, 1}, {3, 1000, kSwimTurn, 4}, {5, 1000, kSwimTurn, 4},
        {7, 1000, kSwimTurn, 6}, {4, 1000, kSwimPause, 4}, {4, 100, kSwimTurn, 3},
        {1, 100, kSwimTurn, 0},  {5, 100, kSwimTurn, 6},  {0, 100, kSwimPause, 0},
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
        o.need_move = 1;  // its move has ended
        o.move_state = kSwimPause;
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
        fish(f).speed.lowest_speed = 2;
        fish(f).speed.highest_speed = 2;
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.need_move = 0;
        o.move_state = kSwimMove;
        o.heading = 0;
        o.step = 0;
        o.step_limit = 64;
        o.target = piece.position;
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

}  // namespace
