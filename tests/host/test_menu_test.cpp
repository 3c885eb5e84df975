// TestMenu's commands on a tank held in the engine's own process: each picks its fish or clutch
// by the fixed rule and causes the simulation's event.
#include "list_files.h"
#include "model/fish_access.h"
#include "model/process_list.h"
#include "model/world.h"

namespace {

using namespace lumarind_api;
using host_test::ListFiles;

class TestMenuCommands : public ListFiles {
  protected:
    void SetUp() override {
        ListFiles::SetUp();
        open_tank();
        World& w = world();
        Species_Record species;
        species.susceptibilities.count = 1;
        species.susceptibilities.sickness_ids[0] = 400;
        i16 index = 0;
        ASSERT_EQ(w.species.append(species, index), 0);
        w.sicknesses[0].id = 400;
        w.sicknesses[0].percent = 20;
        w.sickness_count = 1;
        // Three adult fish; the first is dead.
        for (int i = 0; i < 3; ++i) {
            Fish_Record fish;
            fish.id = static_cast<u16>(500 + i);
            fish.species = 0;
            fish.condition.health = 90;
            fish.condition.health_max = 100;
            fish.condition.sick_threshold = 40;
            fish.condition.death_limit = 0;
            fish.condition.vigour = 50;
            fish.condition.power = 50;
            fish.death_time = i == 0 ? 1000 : 0;
            ASSERT_EQ(w.fish.append(fish, index), 0);
        }
    }
    void TearDown() override {
        World& w = world();
        while (w.processes.count() > 0) Remove_Process_At(0);
        while (w.fish.count() > 0) w.fish.remove(0);
        ListFiles::TearDown();
    }

    // The notification codes of the events shown since the last call.
    std::vector<uintptr_t> take_events() {
        std::vector<uintptr_t> codes;
        for (const auto& r : received_copy()) {
            if (r.message == HOST_MSG_EVENT) codes.push_back(r.wparam);
        }
        std::lock_guard guard(received_mutex);
        received.clear();
        return codes;
    }
};

TEST_F(TestMenuCommands, KillSicknessAndCure_TakeTheFirstFishThatQualifies) {
    const World& w = world();
    EXPECT_EQ(TestMenu(0, kTestMakeFishSick), 1);
    EXPECT_FALSE(Is_Fish_Sick(0));
    EXPECT_TRUE(Is_Fish_Sick(1));
    EXPECT_EQ(w.fish.get(1)->condition.health, 39);
    EXPECT_GE(Find_Process(kProcessFish, 7, 1), 0);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2408});

    EXPECT_EQ(TestMenu(0, kTestCureSick), 1);
    EXPECT_FALSE(Is_Fish_Sick(1));
    EXPECT_EQ(Find_Process(kProcessFish, 7, 1), -1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2414});
    // Nobody sick: nothing to cure.
    EXPECT_EQ(TestMenu(0, kTestCureSick), 1);
    EXPECT_TRUE(take_events().empty());

    EXPECT_EQ(TestMenu(0, kTestKillFish), 1);
    EXPECT_EQ(w.fish.get(0)->death_time, 1000u);
    EXPECT_NE(w.fish.get(1)->death_time, 0u);
    EXPECT_EQ(w.fish.get(1)->death_cause, 3);
    EXPECT_EQ(w.fish.get(2)->death_time, 0u);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2405});
    EXPECT_EQ(TestMenu(0, kTestKillFish), 1);
    EXPECT_EQ(TestMenu(0, kTestKillFish), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2405});
    // Only living fish fall ill.
    EXPECT_EQ(TestMenu(0, kTestMakeFishSick), 1);
    EXPECT_TRUE(take_events().empty());
}

TEST_F(TestMenuCommands, EggDead_OnlyALaidClutchWithItsProcess) {
    World& w = world();
    i16 index = 0;
    Egg_Record egg;
    egg.id = 600;
    egg.count = 30;
    egg.laid_time = 0;
    ASSERT_EQ(w.eggs.append(egg, index), 0);
    EXPECT_EQ(TestMenu(0, kTestEggDead), 1);
    EXPECT_EQ(w.eggs.get(0)->count, 30);
    w.eggs[0].laid_time = 5;
    EXPECT_EQ(TestMenu(0, kTestEggDead), 1);
    EXPECT_EQ(w.eggs.get(0)->count, 30);
    Process_Entry entry;
    Clear_Process_Entry(entry);
    entry.kind = kProcessEgg;
    entry.sub_kind = 4;
    entry.index = 0;
    ASSERT_EQ(Add_Process(entry, index), 0);
    EXPECT_EQ(TestMenu(0, kTestEggDead), 1);
    ASSERT_GT(w.eggs.count(), 0);
    EXPECT_EQ(w.eggs.get(0)->count, 0);
    EXPECT_EQ(w.Process_Cursor, index);
}

TEST_F(TestMenuCommands, OtherCommands_RefusedAndNothingChanges) {
    for (const int32_t command : {kTestStartCoupling, kTestStartPregnant, kTestStartEggOut,
                                  kTestStartLayEgg, kTestGiveBirth, kTestGiveBirthFromPregnant,
                                  kTestMiscarriage, 2411, 2412, 2413, 2414, 2419, 2399, 2420, 0}) {
        EXPECT_EQ(TestMenu(0, command), 0) << command;
    }
    EXPECT_TRUE(take_events().empty());
    EXPECT_EQ(world().processes.count(), 0);
}

}  // namespace
