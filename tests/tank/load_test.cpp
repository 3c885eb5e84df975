// Loading an aquarium in-process: what the load itself writes back into the file.
#include <gtest/gtest.h>

#include "model/disk/item_records.h"
#include "model/world.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/clock.h"
#include "toolbox/context.h"
#include "toolbox/random.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"
#include "tools/lumarind_host/tank_info.h"

using toolbox::Clock_Seconds;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Restart_Random;
using toolbox::Update_Res_File;

using namespace model;

using namespace tank;

namespace {

using LoadTest = OpenTankTest;

TEST_F(LoadTest, Load_StoresTheOpeningTimeAsTheLightSwitchStamp) {
    World& w = world();
    w.light.switch_stamp = 1000;
    w.light.changed = 1;
    ASSERT_EQ(Save_Light(), 0);

    const Clock_Seconds opened_from = Get_Current_Seconds();
    reopen();
    const Clock_Seconds opened_by = Get_Current_Seconds();
    // Closed without a write-back: only what the load wrote is in the file.
    Close_Tank_File();
    const auto info = driver::read_tank_info(tank_);
    ASSERT_TRUE(info && info->light);
    EXPECT_GE(info->light->switch_stamp, opened_from);
    EXPECT_LE(info->light->switch_stamp, opened_by);
}

// Each opened aquarium draws a sequence of its own: the seed becomes the opening time.
TEST_F(LoadTest, Open_SeedsTheRandomSequenceWithTheOpeningTime) {
    Restart_Random(1);
    const Clock_Seconds opened_from = Get_Current_Seconds();
    reopen();
    const Clock_Seconds opened_by = Get_Current_Seconds();
    const u32 seed = toolbox::context().random.seed;
    EXPECT_GE(seed, opened_from);
    EXPECT_LE(seed, opened_by);
}

TEST_F(LoadTest, FilterAndFoodPictures_AreLoadedWithTheirRecords) {
    {
        CurrentResFile current(Aquarium_File());
        disk::FoodDisk food;
        food.picture_count = 2;
        add(disk::FoodDisk::kType, 900, "Flakes", disk::pack(food));
        for (i16 id : {900, 901}) ASSERT_TRUE(fixtures::add_picture(Four_CC("FDPC"), id, 4, 3));
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    reopen();
    const World& w = world();
    EXPECT_EQ(w.filter.pictures.count, 1);  // the engine file's one 'BAPC'
    ASSERT_EQ(w.foods.count(), 1);
    EXPECT_EQ(w.foods[0].id, 900);
    EXPECT_EQ(w.foods[0].pictures.count, 2);
    EXPECT_NE(w.foods[0].pictures.entries[1].picture, nullptr);
}

}  // namespace
