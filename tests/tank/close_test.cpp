// Closing an aquarium in-process: the last simulation run reaches the file.
#include <gtest/gtest.h>

#include "model/disk/tank_records.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/world.h"
#include "simulation/fish_traits.h"
#include "simulation/process_tick.h"
#include "tank/aquarium_file.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/clock.h"
#include "tools/lumarind_host/tank_info.h"

using toolbox::Clock_Seconds;
using toolbox::Get_Current_Seconds;

using namespace sim;

using namespace model;

using namespace tank;

namespace {

using CloseTest = OpenTankTest;

TEST_F(CloseTest, HourOldTank_StoresTheCloseTimeAndTheHoursMetabolism) {
    World& w = world();
    const Clock_Seconds hour_ago = Get_Current_Seconds() - 3600;
    Species_Record species;
    species.id = 600;
    species.live_water_effect[disk::kNitricAcid] = 1440;
    i16 species_index = -1;
    ASSERT_EQ(Add_Species_Record(species, species_index), 0);
    Fish_Record fish;
    fish.id = 500;
    fish.species = species_index;
    fish.size_v = 100;
    fish.size_h = 100;
    fish.condition.health = 80;
    fish.condition.health_max = 100;
    i16 fish_index = -1;
    ASSERT_EQ(Add_Fish_Record(fish, fish_index), 0);
    Process_Entry metabolism;
    Clear_Process_Entry(metabolism);
    metabolism.kind = kProcessFish;
    metabolism.sub_kind = kFishMetabolism;
    metabolism.index = fish_index;
    i16 entry = -1;
    ASSERT_EQ(Add_Process(metabolism, entry), 0);
    // The tank was last simulated an hour ago.
    w.aquarium.clock = hour_ago;
    for (i16 i = 0; i < w.processes.count(); ++i) w.processes[i].last_run = hour_ago;
    // 60 minutes x the factor 1440 x mass x 0.05 / 1440
    const double nitric_acid = w.water.nitric_acid + 60 * Fish_Mass(fish_index) * 0.05;

    const Clock_Seconds closed_from = Get_Current_Seconds();
    ASSERT_EQ(Close_Aquarium_File(), 0);
    const Clock_Seconds closed_by = Get_Current_Seconds();
    const auto info = driver::read_tank_info(tank_);
    ASSERT_TRUE(info && info->aquarium && info->water);
    EXPECT_GE(info->aquarium->clock, closed_from);
    EXPECT_LE(info->aquarium->clock, closed_by);
    EXPECT_NEAR(info->water->amounts[disk::kNitricAcid].stored / 1000.0, nitric_acid, 0.001);
}

}  // namespace
