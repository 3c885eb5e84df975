// Closing an aquarium in-process: the last simulation run reaches the file, what is still in
// flight is settled into it, and a clutch that cannot be laid never keeps the tank open.
#include <gtest/gtest.h>

#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "model/food_lists.h"
#include "model/lifecycle.h"
#include "model/lookups.h"
#include "model/process_list.h"
#include "model/world.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/fish_traits.h"
#include "simulation/process_registry.h"
#include "simulation/process_tick.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/tank/answering_host.h"
#include "tests/tank/family_tank.h"
#include "tests/tank/linked_tank.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/clock.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"
#include "tools/lumarind_host/tank_info.h"

using toolbox::Clock_Seconds;
using toolbox::CurrentResFile;
using toolbox::Get_Current_Seconds;
using toolbox::Open_Res_File;
using toolbox::Update_Res_File;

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

// A process entry that the close-time pass finds already run up to now.
Process_Entry run_now(i16 kind, i16 sub_kind, i16 index, i16 value) {
    Process_Entry entry;
    Clear_Process_Entry(entry);
    entry.kind = kind;
    entry.sub_kind = sub_kind;
    entry.index = index;
    entry.value = value;
    entry.last_run = Get_Current_Seconds();
    return entry;
}

TEST_F(CloseTest, FoodStillInTheWaterAndPendingWaste_AreSettledIntoTheFile) {
    {
        CurrentResFile current(tank::Aquarium_File());
        disk::FoodDisk flakes;
        flakes.picture_count = 1;
        add(disk::FoodDisk::kType, 900, "Flakes", disk::pack(flakes));
        ASSERT_TRUE(fixtures::add_picture(toolbox::Four_CC("FDPC"), 900, 4, 3));
        ASSERT_EQ(Update_Res_File(tank::Aquarium_File()), 1);
    }
    reopen();
    World& w = world();
    ASSERT_EQ(w.foods.count(), 1);
    Food_Piece piece;
    piece.food = 0;
    piece.amount = 7;
    i16 at = -1;
    ASSERT_EQ(Add_Food_Piece(piece, at), 0);  // nobody eats it: it comes to lie in the tank
    w.water.ammonia = 12.7;
    ASSERT_EQ(Add_Process(run_now(kProcessWaste, 0, 0, 10), at), 0);

    ASSERT_EQ(Close_Aquarium_File(), 0);
    const i16 file = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(file, 0);
    CurrentResFile current(file);
    const auto food = linked_tank::stored<disk::FoodDisk>(disk::FoodDisk::kType, 900);
    ASSERT_TRUE(food);
    EXPECT_EQ(food->amount_lying, 7);
    // Both the old amount and the sum are cut to whole units: trunc(12 + 10 x 0.05).
    const auto water = linked_tank::stored<disk::WaterDisk>(disk::WaterDisk::kType, 400);
    ASSERT_TRUE(water);
    EXPECT_EQ(water->amounts[disk::kAmmonia].stored, 12'000);
    toolbox::Close_Res_File(file);
}

// Mama is due to lay her clutch by Papa, but the egg table is full. Whatever the user answers,
// the tank closes, and the pair is saved as it was so that the laying comes again.
TEST_F(CloseTest, AClutchThatCannotBeLaid_StaysPendingAndTheTankCloses) {
    {
        CurrentResFile current(tank::Aquarium_File());
        add_family();
        ASSERT_EQ(Update_Res_File(tank::Aquarium_File()), 1);
    }
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "answered stop" : "answered go on");
        reopen();
        World& w = world();
        i16 mama = -1, papa = -1;
        for (i16 i = 0; i < w.fish.count(); ++i) {
            if (w.fish[i].id == kMamaId) mama = i;
            if (w.fish[i].id == kPapaId) papa = i;
        }
        ASSERT_GE(mama, 0);
        ASSERT_GE(papa, 0);
        w.fish[mama].mate = papa;
        w.fish[papa].mate = mama;
        w.fish[mama].mating_time = Get_Current_Seconds() - 300 * 60;
        w.fish[mama].changed = w.fish[papa].changed = 1;
        Process_Entry pregnancy = run_now(kProcessFish, kFishPregnancy, mama, 0);
        pregnancy.link = New_Pair_Link({200, 300});
        i16 at = -1;
        ASSERT_EQ(Add_Process(pregnancy, at), 0);
        Egg_Record filler;
        Init_Egg_Record(filler);
        filler.changed = 0;
        while (!w.eggs.full()) ASSERT_EQ(Add_Egg_Record(filler, at), 0);
        AnsweringHost host;
        if (stop) host.stop_at.insert(2018);

        ASSERT_EQ(Close_Aquarium_File(), 0);
        EXPECT_LE(tank::Aquarium_File(), 0);
        EXPECT_EQ(host.shown, (std::vector<ShownAlert>{{2018, 35}}));
        const i16 file = Open_Res_File(std::string_view(tank_));
        ASSERT_GT(file, 0);
        CurrentResFile current(file);
        const auto saved =
            linked_tank::stored<disk::Fish_Info_Record>(disk::Fish_Info_Record::kType, kMamaId);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->mate_id, kPapaId);
        toolbox::Close_Res_File(file);
    }
}

}  // namespace
