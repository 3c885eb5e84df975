// Loading an aquarium in-process: what the load itself writes back into the file.
#include <gtest/gtest.h>

#include "model/world.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/clock.h"
#include "tools/lumarind_host/tank_info.h"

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

}  // namespace
