// The staged species: stages by age and their sizes and speeds, the breeding rules of 3400 and
// 3600, guarding and carrying, the young outside a mouth, renumbering, predation while the
// closed time is caught up, and the movers of a beaten fighter and of a fish heading for food.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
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
#include "simulation/staged/hunting.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/staged_moves.h"
#include "simulation/staged/staged_swimming.h"
#include "simulation/staged/staged_targets.h"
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

// A guard record asked for a clutch or a father that is not in the tank is a failure, and starts
// no guard.
TEST_F(StagedFamily, AGuardRecordForAClutchOrFatherNotInTheTankFails) {
    const std::pair<i16, i16> cases[] = {{static_cast<i16>(clutch + 1), father}, {clutch, 99}};
    fish(father).gather_count = 5;
    for (const auto& [egg, parent] : cases) {
        SCOPED_TRACE(testing::Message() << egg << " " << parent);
        EXPECT_EQ(Write_EgI3(egg, parent), 4001);
        EXPECT_EQ(world().eggs[clutch].guard_state, kNoIndex);
        EXPECT_EQ(fish(father).gather_count, 5);
    }
}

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

    // He swims to it: down while above it, then to its level beside it, then onto it, mouth open.
    Scene_Object him;
    him.type = kSceneFish;
    him.index = father;
    him.rect = {100, 300, 250, 500};
    him.point = {175, 400};
    him.target = {200, 400};
    Scene_Object eggs;
    eggs.type = kSceneEgg;
    eggs.index = clutch;
    eggs.rect = {380, 100, 390, 140};
    eggs.point = {385, 120};
    i16 at = -1;
    ASSERT_EQ(Insert_Sprite(him, at), 0);
    ASSERT_EQ(Insert_Sprite(eggs, at), 0);
    Scene_Object& o = *Find_Fish_Sprite_Handle(father);
    const Rect16 bounds{0, 0, 420, 640};
    toolbox::script_random({random_draw_for(1, 2, 2), random_draw_for(500, 640, 500)});
    EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{225, 500})) << "50 pixels down";
    EXPECT_EQ(fish(father).guard_phase, 0);
    o.rect.bottom = 400;
    EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{390, 640})) << "beside it, from the far side";
    EXPECT_EQ(fish(father).guard_phase, 1);
    fish(father).hunt_count = 3;
    EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{390, 120})) << "onto it";
    EXPECT_EQ(fish(father).guard_phase, 2);
    EXPECT_EQ(fish(father).hunt_count, 0);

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

    // His death frees it with a tenth of its health, and he carries none any more.
    fish(young).condition.health = 80;
    fish(young).condition.death_limit = 1;
    Release_Young_On_Death(father);
    EXPECT_EQ(fish(young).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(young).condition.health, 8);
    EXPECT_EQ(fish(father).young_count, 0);

    // Releasing all his young, two carried, takes each off his count once.
    const i16 sibling = add_young(10 * kDay);
    for (i16 y : {young, sibling}) ASSERT_EQ(Set_Carrier_Fish(y, father), 0);
    ASSERT_EQ(fish(father).young_count, 2);
    Release_All_Young(father);
    EXPECT_EQ(fish(young).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(sibling).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(father).young_count, 0);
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

// A hunter without prey swims toward the level of the nearest fish it could eat, above or below
// (a tie goes up), at most 75 pixels at a time.
TEST_F(Predation, PreyLevel_TheNearestPreyUpOrDownAtMost75Away) {
    const i16 other = add_fish(species);
    add_object(other, 20);
    Scene_Object& me = *Find_Fish_Sprite_Handle(hunter);
    me.point.v = 200;
    struct Case {
        i16 first, second, level;
    } cases[] = {
        {150, 150, 150}, {260, 260, 260}, {160, 240, 160}, {170, 220, 220},
        {100, 100, 125}, {320, 320, 275}, {90, 250, 250},
    };
    for (const Case& c : cases) {
        Find_Fish_Sprite_Handle(prey)->point.v = c.first;
        Find_Fish_Sprite_Handle(other)->point.v = c.second;
        EXPECT_EQ(Prey_Level(me), c.level) << c.first << " and " << c.second;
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
        {7, 0, {640, 225}, {225, 640}},
        {6, 0, {2, 0, 125}, {125, 0}},      // facing left: ahead, 0..100
        {4, 0, {1, 320, 225}, {225, 320}},  // behind it: 320..640
        {0, 1, {300}, {150, 300}},          // hunting: its prey's level
    };
    for (const Case& c : cases) {
        me.orientation = c.orientation;
        fish(hunter).hunting = c.hunting;
        const bool right = c.orientation == 0 || c.orientation == 7;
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
// bottom) within 150 pixels ahead.
TEST_F(Hunting, SwimmingSpotsAPreyAhead) {
    struct Case {
        i16 heading, left, v;
        bool spotted;
    };
    const Case cases[] = {
        {0, 621, 300, true}, {0, 620, 300, false}, {0, 769, 300, true},  {0, 770, 300, false},
        {0, 621, 369, true}, {0, 621, 370, false}, {0, 621, 200, false}, {0, 20, 300, false},
        {3, 39, 300, true},  {3, 40, 300, false},  {3, -109, 300, true}, {3, -110, 300, false},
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
// prey swims toward it) and gives up once the prey lies 60 pixels behind that edge.
TEST_F(Hunting, SwimmingCatchesOrGivesUp) {
    struct Case {
        i16 orientation, left, v;
        i16 prey_heading;  // -1: the prey pauses
        Outcome outcome;
    };
    const Case cases[] = {
        {0, 620, 300, -1, kCaught}, {0, 621, 300, -1, kChased}, {0, 640, 300, 3, kCaught},
        {0, 641, 300, 3, kChased},  {0, 640, 300, 0, kChased},  {0, 559, 300, -1, kFree},
        {0, 620, 350, -1, kChased}, {0, 620, 349, -1, kCaught}, {4, 40, 300, -1, kCaught},
        {4, 20, 300, 0, kCaught},   {4, 19, 300, 0, kChased},   {4, 101, 300, -1, kFree},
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
            const i32 late_catch = row.side == 1 ? base + row.xb + 20 : base + row.xa - 20;
            const i32 too_late = row.side == 1 ? base + row.xb + 21 : base + row.xa - 21;
            struct Case {
                bool chasing;
                i32 edge;
                Outcome outcome;
            };
            const Case cases[] = {
                {false, inside, kChased},  {false, outside, kFree}, {true, late_catch, kCaught},
                {true, too_late, kChased}, {true, outside, kFree},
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
    place_prey(600, 300);
    EXPECT_TRUE(hunt_step());
    EXPECT_EQ(outcome(), kFree);  // it moves to look; it does not chase yet
    // Not hunting, or not grown: no hunt at all.
    for (const auto& [hunting, stage] : {std::pair<u8, i16>{0, 6}, {1, 3}}) {
        fish(hunter).hunting = hunting;
        fish(hunter).growth_stage = stage;
        h.move_state = kSwimPause;
        EXPECT_FALSE(hunt_step());
        EXPECT_EQ(h.move_state, kSwimPause);
    }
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

// A dead staged fish rising under the filter floats there, as if it had reached the top.
TEST_F(StagedMoves, ADeadFishRisingUnderTheFilterFloatsThere) {
    for (const bool filter : {false, true}) {
        SCOPED_TRACE(filter ? "under the filter" : "open water");
        auto picture = std::make_shared<Offscreen_Port>();
        picture->port_rect = {0, 0, 400, 700};
        world().filter.working_picture = filter ? picture : nullptr;
        const i16 f = add_grown({350, 600}, 0);
        Scene_Object& o = *Find_Fish_Sprite_Handle(f);
        o.mover = kMoverDead;
        o.move_state = kSwimRising;
        o.step = 0;
        OffscreenRef frame;
        Rect16 rect;
        Staged_Float_Step(o, frame, rect);
        EXPECT_EQ(o.move_state, filter ? kFloatAtSurface : kSwimRising);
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

// Turning in place to a new orientation, a grown fish goes the shorter way round over four
// steps per orientation (a half turn either way, by chance) and shows one of its 32 turn frames
// at every step; a young one turns over one step per orientation.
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
        {1, 1, 1, 0, kSwimMove, 1, 0}, {1, 5, 1, 0, kSwimMove, 0, 0},
        {5, 5, 1, 0, kSwimMove, 5, 0}, {5, 1, 1, 0, kSwimMove, 0, 0},
        {3, 3, 1, 4, kSwimMove, 3, 4}, {3, 2, 1, 4, kSwimMove, 3, 4},
        {3, 3, 1, 5, kSwimTurn, 3, 4}, {3, 0, 1, 4, kSwimTurn, 3, 4},
        {2, 3, 1, 4, kSwimMove, 2, 4}, {2, 4, 1, 4, kSwimMove, 3, 4},
        {4, 4, 1, 4, kSwimMove, 4, 4}, {4, 2, 1, 4, kSwimMove, 3, 4},
        {4, 1, 1, 4, kSwimTurn, 3, 4}, {6, 0, 1, 0, kSwimPause, 0, 0},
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
    }
}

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
        {false, 6, false, 1, 5, 2}, {false, 6, false, 1, 6, 0}, {false, 6, false, 0, 0, 0},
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
