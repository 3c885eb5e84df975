// The staged species: stages by age and their sizes and speeds, the breeding rules of 3400 and
// 3600, guarding and carrying, the guard records, the mouth, the young in and outside it, and
// renumbering. Hunting and predation are in staged_hunting_test.cpp, the movers in
// staged_moves_test.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/aquarium_file_source.h"
#include "model/files/res_scope.h"
#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/scene_list.h"
#include "simulation/fish_health.h"
#include "simulation/fish_life.h"
#include "simulation/staged/breeding_rules.h"
#include "simulation/staged/growth_stages.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/staged_targets.h"
#include "simulation/swim_moves.h"
#include "tests/common/aquarium_file_in.h"
#include "tests/simulation/sim_fixture.h"
#include "tests/simulation/staged_fixture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

namespace fs = std::filesystem;
using namespace stagedtest;
using toolbox::random_draw_for;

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
        {26, 0, 1, 12, 10, 1000}, {26, 0, 1, 11, 10, 2000},  // dark : lit above 10 : 12 doubles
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
    // A species read with a negative living chance hatches none rather than a negative count.
    world().species[staged].breed.livingChance = -10;
    world().eggs[e].guard_state = kInMouth;
    EXPECT_EQ(Staged_Hatch_Count(e), 0);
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
    const Rect16 bounds{0, 0, 420, 640};
    // While the clutch has no sprite he swims free, his phase kept: ahead, within 50 up or down.
    fish(father).guard_phase = 1;
    toolbox::script_random(
        {random_draw_for(1, 2, 2), random_draw_for(500, 640, 500), random_draw_for(125, 225, 125)});
    EXPECT_EQ(Guard_Egg_Target(him, bounds), (Point16{125, 500}));
    EXPECT_EQ(fish(father).guard_phase, 1);
    fish(father).guard_phase = 0;
    i16 at = -1;
    ASSERT_EQ(Insert_Sprite(him, at), 0);
    ASSERT_EQ(Insert_Sprite(eggs, at), 0);
    Scene_Object& o = *Find_Fish_Sprite_Handle(father);
    toolbox::script_random({random_draw_for(1, 2, 2), random_draw_for(500, 640, 500)});
    EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{225, 500})) << "50 pixels down";
    EXPECT_EQ(fish(father).guard_phase, 0);
    o.rect.bottom = 390;  // level with the clutch's bottom: still down
    toolbox::script_random({random_draw_for(1, 2, 2), random_draw_for(500, 640, 500)});
    EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{225, 500})) << "level with its bottom";
    EXPECT_EQ(fish(father).guard_phase, 0);
    o.target.v = 420;  // its target on the bottom bound: no further down
    EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{390, 640})) << "target on the bottom bound";
    EXPECT_EQ(fish(father).guard_phase, 1);
    fish(father).guard_phase = 0;
    o.target.v = 200;
    o.rect.bottom = 400;
    EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{390, 640})) << "beside it, from the far side";
    EXPECT_EQ(fish(father).guard_phase, 1);
    // A clutch as far from either side is passed on its right; one nearer the right, on its left.
    Scene_Object& laid = world().scene[Find_Egg_Sprite(clutch)];
    for (const auto& [h, side] : {std::pair<i16, i16>{320, 640}, {321, 0}}) {
        laid.point.h = h;
        fish(father).guard_phase = 0;
        EXPECT_EQ(Guard_Egg_Target(o, bounds), (Point16{390, side})) << "clutch at " << h;
    }
    laid.point.h = 120;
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
    EXPECT_EQ(Find_Egg_Sprite(clutch), kNoIndex);
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.back(), (simtest::Event{clutch, -38, 0}));
}

// While the closed time is caught up there is no swim to the clutch: the father that has
// guarded it long enough takes it into his mouth at once, and that is announced.
TEST_F(StagedFamily, CatchingUp_AFatherTakesHisClutchIntoHisMouthAtOnce) {
    fish(father).condition.power = 50;
    fish(father).gather_count = 0;
    world().eggs[clutch].guard_state = kGuarded;
    world().run.Catch_Up_Flag = 1;
    Assign_Egg_To_Mother(clutch, 10);
    world().run.Catch_Up_Flag = 0;
    EXPECT_EQ(fish(father).mouth_clutch, clutch);
    EXPECT_EQ(fish(father).gathered_clutch, kNoIndex);
    EXPECT_EQ(world().eggs[clutch].guard_state, kInMouth);
    EXPECT_EQ(world().eggs[clutch].egg_carrier, father);
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.back(), (simtest::Event{clutch, -38, 0}));
}

// A clutch's guard record lives in the open aquarium's file (here the first file opened, number
// 0): added holding 1 when the clutch is laid, rewritten with the clutch's state when it is
// saved, read back with 2 as 1, and taken out when the guard ends.
TEST_F(StagedFamily, TheGuardRecordIsAddedSavedReadBackAndRemovedInTheAquariumFile) {
    const fs::path folder =
        fs::temp_directory_path() / ("lumarind-guard-records-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "tank").string();
    Create_Res_File(path);
    i16 file = Open_Res_File(path);
    ASSERT_GE(file, 0);
    AquariumFileIn source(file);
    Set_Open_Aquarium_File_Source(&source);
    world().eggs[clutch].id = 300;
    const auto stored = [] {
        Egg_Record e;
        e.id = 300;
        Read_EgI3(e);
        return e.guard_state;
    };
    ASSERT_EQ(Write_EgI3(clutch, father), 0);
    EXPECT_EQ(world().eggs[clutch].guard_state, kGuarded);
    EXPECT_EQ(fish(father).gather_count, 0);
    EXPECT_EQ(stored(), kGuarded);
    const std::pair<i16, i16> saves[] = {{kInMouth, kInMouth}, {kBeingTaken, kGuarded}};
    for (const auto& [state, read_back] : saves) {
        world().eggs[clutch].guard_state = state;
        EXPECT_EQ(Update_EgI3(clutch), 0);
        EXPECT_EQ(stored(), read_back) << "saved as " << state;
    }
    EXPECT_EQ(Remove_EgI3(300), 0);
    EXPECT_EQ(stored(), kNoIndex);
    // At a load, a guarded clutch whose father is gone loses its record too.
    ASSERT_EQ(Write_EgI3(clutch, father), 0);
    ASSERT_EQ(stored(), kGuarded);
    fish(father).own_id = 99;
    Relink_Egg_Guards();
    EXPECT_EQ(world().eggs[clutch].guard_state, kNoIndex);
    EXPECT_EQ(stored(), kNoIndex);
    // A guarded clutch taken out of the tank takes its record along.
    ASSERT_EQ(Write_EgI3(clutch, father), 0);
    ASSERT_EQ(stored(), kGuarded);
    Remove_Egg(clutch);
    EXPECT_EQ(stored(), kNoIndex);
    // A carried young's relation record is taken out of the same file; one not there is no error.
    const u8 relation[2] = {1, 0};
    const u8 no_name[1] = {0};
    ASSERT_EQ(
        Add_Res_To_File(files::new_handle_of(relation), kFishRelationType, 400, no_name, file), 0);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Remove_FsI3(400), 0);
        const CurrentResFile current(file);
        EXPECT_EQ(Res_Presence_In_Cur_File(400, kFishRelationType), kMsgResMissing);
    }
    // A guard record too short to hold a state leaves the clutch as it was.
    const u8 one_byte[1] = {3};
    ASSERT_EQ(Add_Res_To_File(files::new_handle_of(one_byte), kEggGuardType, 301, no_name, file),
              0);
    Egg_Record short_record;
    short_record.id = 301;
    EXPECT_EQ(Read_EgI3(short_record), 0);
    EXPECT_EQ(short_record.guard_state, kNoIndex);
    // Nor is it written over with a clutch's state.
    short_record.guard_state = kGuarded;
    i16 short_egg = -1;
    ASSERT_EQ(Add_Egg_Record(short_record, short_egg), 0);
    EXPECT_EQ(Update_EgI3(short_egg), 0);
    {
        const CurrentResFile current(file);
        files::LoadedRes res;
        ASSERT_EQ(Load_Cur_File_Res_By_Id(res.out(), kEggGuardType, 301), 0);
        ASSERT_EQ(res.bytes().size(), 1u);
        EXPECT_EQ(res.bytes()[0], 3);
    }
    Set_Open_Aquarium_File_Source(nullptr);
    Close_Res_File(file);
    fs::remove_all(folder);
}

// At a load a clutch held in a mouth is linked to its father again, and a guarded clutch whose
// father is no longer in the tank loses its guard.
TEST_F(StagedFamily, AtALoad_AClutchInAMouthFindsItsFather_AnOrphanedOneLosesItsGuard) {
    Egg_Record orphaned = world().eggs[clutch];
    orphaned.father.own_id = 99;
    orphaned.guard_state = kGuarded;
    i16 other = -1;
    ASSERT_EQ(Add_Egg_Record(orphaned, other), 0);
    world().eggs[clutch].guard_state = kInMouth;
    Relink_Egg_Guards();
    EXPECT_EQ(world().eggs[clutch].egg_carrier, father);
    EXPECT_EQ(fish(father).mouth_clutch, clutch);
    EXPECT_EQ(world().eggs[clutch].guard_state, kInMouth);
    EXPECT_EQ(world().eggs[other].guard_state, kNoIndex);
}

// While the staged fish are bound, a clutch leaving the tank takes itself off its father's mouth
// and a staged fish swims at its stage's speeds; once they are unbound, a clutch's removal touches
// no fish and a fish swims at its species' speeds.
TEST_F(StagedFamily, AClutchLeavingIsTakenOffItsFather_OnlyWhileTheStagedFishAreBound) {
    world().species[staged].speed.angle = 33;
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "unbound");
        if (!bound) Unbind_Staged_Fish();
        SpeedInfo speed;
        Get_Fish_Speed_Info(father, speed);
        EXPECT_EQ(speed.angle, bound ? 10 : 33);
        Egg_Record carried = world().eggs[clutch];
        carried.guard_state = kInMouth;
        i16 egg = -1;
        ASSERT_EQ(Add_Egg_Record(carried, egg), 0);
        fish(father).mouth_clutch = egg;
        fish(father).guard_phase = 2;
        fish(father).gather_count = 5;
        Remove_Egg(egg);
        EXPECT_EQ(fish(father).mouth_clutch, bound ? kNoIndex : egg);
        EXPECT_EQ(fish(father).guard_phase, bound ? 0 : 2);
        EXPECT_EQ(fish(father).gather_count, bound ? kNoIndex : 5);
    }
}

// In a tank without fish the guarding step leaves a clutch as it is.
TEST_F(Staged, InATankWithoutFish_AGuardedClutchKeepsItsGuard) {
    Egg_Record egg;
    egg.species = staged;
    egg.count = 10;
    egg.guard_state = kGuarded;
    i16 e = -1;
    ASSERT_EQ(Add_Egg_Record(egg, e), 0);
    Assign_Egg_To_Mother(e, 30);
    EXPECT_EQ(world().eggs[e].guard_state, kGuarded);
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

    // A count short of the young he carries (as a file may hold it) stops at 0.
    for (i16 y : {young, sibling}) fish(y).carrier_fish = father;
    fish(father).young_count = 1;
    Release_All_Young(father);
    EXPECT_EQ(fish(father).young_count, 0);
    fish(young).carrier_fish = father;
    Young_Leaves_Mouth(young);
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
    fish(young).hunter_fish = other;
    fish(other).prey_fish = young;
    world().eggs[clutch].egg_carrier = other;
    Renumber_Fish_Relations(mother);  // the mother (index 1) leaves: later indexes move down
    EXPECT_EQ(fish(young).carrier_fish, other - 1);
    EXPECT_EQ(fish(young).hunter_fish, other - 1);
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

// The fish's sprite, 150 high and 520 wide at (100, 100), facing right, behind the background
// that the scene starts with.
Scene_Object& add_sprite_of(i16 f, i16 depth = 10) {
    i16 at = -1;
    if (world().scene.count() == 0) {
        Scene_Object background;
        background.type = kSceneBackground;
        EXPECT_EQ(Insert_Sprite(background, at), 0);
    }
    Scene_Object o;
    o.type = kSceneFish;
    o.index = f;
    o.depth = depth;
    o.rect = {100, 100, 250, 620};
    o.point = {175, 360};
    EXPECT_EQ(Insert_Sprite(o, at), 0);
    return *Find_Fish_Sprite_Handle(f);
}

// A grown fish's mouth: at a turn step, the band of the mouth table (turning forward, the row
// half a turn on, mirrored), narrower in stages 4 and 5; otherwise near the front of the sprite
// on the side it faces, 6/15 of its height down. Clutches and young sit there.
TEST_F(StagedFamily, TheMouthFollowsTheTurnStepOrTheSideTheFishFaces) {
    struct Row {
        i16 step, turn_dir, stage;
        MouthRow row;
    };
    const Row rows[] = {
        {4, 1, 6, {435, 488, 25, 80, 2, 1}},
        {4, 0, 6, {390, 430, 45, 80, 2, 2}},  // row 20 mirrored: 520 - 130 .. 520 - 90, side 1 -> 2
        {36, 1, 6, {435, 488, 25, 80, 2, 1}},
        {0, 1, 4, {272, 300, 25, 51, 1, 3}},
        {0, 1, 5, {426, 470, 40, 80, 1, 3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "step " << r.step << " turn " << r.turn_dir << " stage " << r.stage);
        const MouthRow m = Mouth_Offset(r.step, r.turn_dir, r.stage);
        EXPECT_EQ(std::tie(m.xa, m.xb, m.ya, m.yb, m.side, m.depth),
                  std::tie(r.row.xa, r.row.xb, r.row.ya, r.row.yb, r.row.side, r.row.depth));
    }
    Scene_Object& o = add_sprite_of(father);
    // 520 x 6 / 52 = 60 from the left facing left, 520 x 46 / 52 = 460 facing right.
    const std::pair<u16, i16> sides[] = {{0, 560}, {1, 560}, {2, 160}, {4, 160},
                                         {5, 160}, {6, 560}, {7, 560}};
    for (const auto& [orientation, h] : sides) {
        o.orientation = orientation;
        EXPECT_EQ(Mouth_Point(o), (Point16{160, h})) << "orientation " << orientation;
        EXPECT_EQ(Fish_Carry_Point(father), (Point16{160, h})) << "orientation " << orientation;
    }
    // Turning backward: at step 4 the mouth's right end (side 2), at step 28 its left end.
    o.move_state = kSwimTurn;
    o.turn_dir = 1;
    o.step = 4;
    EXPECT_EQ(Fish_Carry_Point(father), (Point16{100 + (25 + 80) / 2, 100 + 488}));
    o.step = 28;
    EXPECT_EQ(Fish_Carry_Point(father), (Point16{100 + (45 + 80) / 2, 100 + 350}));
}

// A young fish hatched in its father's mouth starts at his mouth and depth; without his sprite
// the hatching there fails and the clutch is no longer guarded.
TEST_F(StagedFamily, AHatchlingStartsAtItsFathersMouth) {
    world().eggs[clutch].guard_state = kInMouth;
    Point16 point{};
    i16 depth = 0;
    EXPECT_EQ(Place_Hatchling_At_Father(clutch, point, depth), -1);
    EXPECT_EQ(world().eggs[clutch].guard_state, kNoIndex);
    world().eggs[clutch].guard_state = kInMouth;
    add_sprite_of(father, 120);
    EXPECT_EQ(Place_Hatchling_At_Father(clutch, point, depth), 0);
    EXPECT_EQ(point, (Point16{160, 560}));
    EXPECT_EQ(depth, 120);
    EXPECT_EQ(world().eggs[clutch].guard_state, kInMouth);
}

// A young fish old enough to leave the mouth, or released at its father's death, appears at his
// mouth, keeping its size; at a load, a carried young whose father is no longer in the tank is
// shown at once, one whose father is there stays hidden in his mouth.
TEST_F(StagedFamily, AYoungFishLeavesTheMouthAtItAndIsShownWhenItsFatherIsGone) {
    add_sprite_of(father);
    const auto hidden_young = [&](bool ours) {
        const i16 y = add_young(10 * kDay);
        if (!ours) fish(y).father.own_id = 99;
        Scene_Object o;
        o.type = kSceneFish;
        o.index = y;
        o.pose = 65535;
        o.rect = {300, 300, 320, 340};
        o.point = {310, 320};
        i16 at = -1;
        EXPECT_EQ(Insert_Sprite(o, at), 0);
        return y;
    };
    const i16 young = hidden_young(true);
    ASSERT_EQ(Set_Carrier_Fish(young, father), 0);
    Young_Leaves_Mouth(young);
    const Scene_Object& out = *Find_Fish_Sprite_Handle(young);
    EXPECT_EQ(out.pose, 0);
    EXPECT_EQ(out.point, (Point16{160, 560}));
    EXPECT_EQ(out.rect, (Rect16{150, 540, 170, 580}));
    EXPECT_EQ(out.target, out.point);
    EXPECT_EQ(Find_Fish_Sprite_Handle(father)->pose, 0);
    EXPECT_EQ(Find_Fish_Sprite_Handle(father)->point, (Point16{175, 360}));

    // At his death the young he carries likewise come out at his mouth.
    const i16 released = hidden_young(true);
    ASSERT_EQ(Set_Carrier_Fish(released, father), 0);
    Release_Young_On_Death(father);
    EXPECT_EQ(Find_Fish_Sprite_Handle(released)->pose, 0);
    EXPECT_EQ(Find_Fish_Sprite_Handle(released)->point, (Point16{160, 560}));
    EXPECT_EQ(Find_Fish_Sprite_Handle(father)->point, (Point16{175, 360}));

    const i16 carried = hidden_young(true);
    const i16 orphan = hidden_young(false);
    fish(carried).carrier_fish = fish(orphan).carrier_fish = 1;  // as loaded
    Relink_Guarding_Fish();
    EXPECT_EQ(fish(carried).carrier_fish, father);
    EXPECT_EQ(Find_Fish_Sprite_Handle(carried)->pose, 65535);
    EXPECT_EQ(fish(orphan).carrier_fish, kNoIndex);
    EXPECT_EQ(Find_Fish_Sprite_Handle(orphan)->pose, 0);
}

// The clutch taken into a mouth is announced with the fish that took it and the clutch.
TEST_F(StagedFamily, AClutchTakenIntoAMouthIsAnnouncedWithItsCarrier) {
    Egg_Record second = world().eggs[clutch];
    i16 later = -1;
    ASSERT_EQ(Add_Egg_Record(second, later), 0);
    fish(father).gathered_clutch = later;
    Take_Clutch_Into_Mouth(father);
    Remove_Eaten_Egg();
    ASSERT_FALSE(host.fish_eggs.empty());
    EXPECT_EQ(host.fish_eggs.back(), (std::pair<i16, i16>{father, later}));
    EXPECT_EQ(host.events.back(), (simtest::Event{later, -38, 0}));
}

// An imported young that was carried in a mouth (its relation record's flag 1) is carried by its
// father again and counted; one swimming free stays free.
TEST_F(StagedFamily, AnImportedCarriedYoungFindsItsFather_AFreeOneStaysFree) {
    const i16 carried = add_young(10 * kDay);
    fish(carried).carrier_fish = 1;
    Join_Imported_Staged_Fish(carried);
    EXPECT_EQ(fish(carried).carrier_fish, father);
    EXPECT_EQ(fish(father).young_count, 1);
    const i16 free = add_young(10 * kDay);
    Join_Imported_Staged_Fish(free);
    EXPECT_EQ(fish(free).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(father).young_count, 1);
}

// An imported grown staged fish may start hunting at once while time runs; a young one, or any
// while the simulation is paused, does not.
TEST_F(StagedFamily, AnImportedGrownFishRollsForTheHuntWhileTimeRuns) {
    struct Case {
        i16 stage;
        double speed;
        u8 hunting;
    };
    for (const Case& c : {Case{4, 1.0, 1}, Case{3, 1.0, 0}, Case{6, 0.0, 0}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " speed " << c.speed);
        const i16 f = add_staged(800 * kDay);
        fish(f).growth_stage = c.stage;
        fish(f).hunting = 0;
        fish(f).condition.stomach_capacity = 60;
        fish(f).condition.eaten = 0;  // empty: the hunt is certain
        world().aquarium.speed = c.speed;
        Join_Imported_Staged_Fish(f);
        EXPECT_EQ(fish(f).hunting, c.hunting);
    }
}

}  // namespace
