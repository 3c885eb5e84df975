// A hatching and a birth store their young and the clutch's leaving in one change of the
// aquarium file: a write failing anywhere, a disk that stays full or a process killed at any
// write leave the tank reopening with the clutch and none of its young (it hatches again later)
// or with all of its young and no clutch, never young beside a clutch that hatches once more;
// young that were not stored are asked about, never passed over as born.
#include <gtest/gtest.h>

#include <string>

#include "model/disk/fish_records.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/world.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/hatching.h"
#include "simulation/process_registry.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/linked_tank.h"
#include "toolbox/host_services.h"
#include "toolbox/res/res_file.h"

using namespace model;
using namespace tank;

namespace {

using linked_tank::LinkedTankTest;

// Names each newborn "Fry <n>".
class CountingNamer : public sim::FishNamer {
  public:
    i16 ask_fish_name(const Fish_Record&, i16, Name33& name) override {
        const std::string text = "Fry " + std::to_string(++named_);
        name = {};
        name[0] = static_cast<u8>(text.size());
        std::copy(text.begin(), text.end(), name.begin() + 1);
        return 0;
    }

  private:
    int named_ = 0;
};

// Answers every question "go on" (for young that were not stored: try again later).
class GoOnHost : public toolbox::HostServices {
  public:
    int questions = 0;
    bool ask_user(toolbox::AlertBox, const char*) override {
        ++questions;
        return true;
    }
};

// The clutch laid in the tank and the brood Ann carries.
struct Brood {
    const char* what;
    u16 clutch_id;
    bool carried;
};
constexpr Brood kBroods[] = {{"hatching", 601, false}, {"birth", 600, true}};

// What a tank holds of one brood: whether the clutch is there, and how many fish beyond the
// parents (500 and 501).
struct Held {
    bool clutch = false;
    int young = 0;
};

class HatchFaults : public LinkedTankTest {
  protected:
    void SetUp() override {
        LinkedTankTest::SetUp();
        fill_tank();
        reopen();
        sim::Set_Fish_Namer(&namer_);
        toolbox::set_host_services(&host_);
        toolbox::Settle_Res_File(Aquarium_File());
        original_ = *plat::read_file_bytes(tank_);
    }
    void TearDown() override {
        plat::clear_file_faults();
        toolbox::set_host_services(nullptr);
        sim::Set_Fish_Namer(nullptr);
        LinkedTankTest::TearDown();
    }

    static i16 clutch_index(u16 id) {
        const World& w = world();
        for (i16 i = 0; i < w.eggs.count(); ++i)
            if (w.eggs[i].id == id) return i;
        return kNoIndex;
    }
    static i16 fish_index(u16 id) {
        const World& w = world();
        for (i16 i = 0; i < w.fish.count(); ++i)
            if (w.fish[i].id == id) return i;
        return kNoIndex;
    }
    static Held in_tables(u16 clutch_id) {
        return {clutch_index(clutch_id) != kNoIndex, world().fish.count() - 2};
    }

    // Hatches the clutch, or has Ann give birth to her brood, now.
    static void hatch(const Brood& b, i16 living_chance = 50) {
        const i16 egg = clutch_index(b.clutch_id);
        ASSERT_NE(egg, kNoIndex);
        world().species[world().eggs[egg].species].breed.livingChance = living_chance;
        if (!b.carried) {
            sim::Hatch_Egg(egg);
            return;
        }
        const i16 ann = fish_index(500);
        const i16 entry = Find_Process(kProcessFish, sim::kFishCarriedBrood, ann);
        ASSERT_GE(entry, 0);
        sim::Give_Birth(world().processes[entry], egg);
    }

    // What the file on disk holds; nothing when it does not open.
    std::optional<Held> on_disk(u16 clutch_id) const {
        const auto now = stored_resources(tank_);
        if (!now) return std::nullopt;
        Held held;
        held.clutch = now->count({disk::Egg_Info_Record::kType, clutch_id}) == 1;
        for (const auto& [key, bytes] : *now)
            if (key.first == disk::Fish_Info_Record::kType) ++held.young;
        held.young -= 2;
        return held;
    }

    // The tank opened afresh from what its file holds now; it is left open as it was before the
    // hatching.
    Held reopened(u16 clutch_id) {
        const auto left = plat::read_file_bytes(tank_);
        put_back(*left);
        const Held held = in_tables(clutch_id);
        put_back(original_);
        return held;
    }
    // The tank closed, its file given `bytes` and opened again.
    void put_back(const std::vector<u8>& bytes) {
        if (Aquarium_File() > 0) Close_Tank_File();
        Dispose_World();
        Reset_Simulation();
        ASSERT_TRUE(plat::write_file_atomically(tank_, std::string(bytes.begin(), bytes.end())));
        reopen();
        // The opening's write-back finishes here, not in a forked child that lacks its thread.
        toolbox::Settle_Res_File(Aquarium_File());
    }

    // The clutch and no young, or all `young` and no clutch.
    static testing::AssertionResult whole(const Held& held, int young) {
        if (held.clutch ? held.young == 0 : held.young == young) return testing::AssertionSuccess();
        return testing::AssertionFailure() << (held.clutch ? "the clutch and " : "no clutch and ")
                                           << held.young << " of " << young << " young";
    }

    CountingNamer namer_;
    GoOnHost host_;
    std::vector<u8> original_;
};

// A clutch or a brood of which none live leaves the aquarium file as it leaves the tank: the
// tank reopens without it and without young.
TEST_F(HatchFaults, ABroodOfWhichNoneLive_LeavesTheFileToo) {
    for (const Brood& b : kBroods) {
        SCOPED_TRACE(b.what);
        hatch(b, 0);
        EXPECT_FALSE(in_tables(b.clutch_id).clutch);
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        const auto disk = on_disk(b.clutch_id);
        ASSERT_TRUE(disk) << "the file does not open";
        EXPECT_FALSE(disk->clutch);
        EXPECT_EQ(disk->young, 0);
        const Held held = reopened(b.clutch_id);
        EXPECT_FALSE(held.clutch);
        EXPECT_EQ(held.young, 0);
        put_back(original_);
    }
}

TEST_F(HatchFaults, AWriteFailingAnywhere_StoresTheYoungWithTheClutchsLeavingOrAsks) {
    for (const Brood& b : kBroods) {
        SCOPED_TRACE(b.what);
        const int64_t writes = test_support::count_writes([&] { hatch(b); });
        const int young = world().fish.count() - 2;
        ASSERT_GT(writes, 0);
        ASSERT_GT(young, 0);
        ASSERT_FALSE(on_disk(b.clutch_id)->clutch);
        put_back(original_);
        test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
            const int asked = host_.questions;
            plat::set_file_faults(faults);
            hatch(b);
            plat::clear_file_faults();
            const auto disk = on_disk(b.clutch_id);
            ASSERT_TRUE(disk) << "the file does not open";
            EXPECT_TRUE(whole(*disk, young));
            // The tank goes on as its file holds it: young not stored were asked about.
            const Held tables = in_tables(b.clutch_id);
            EXPECT_EQ(tables.clutch, disk->clutch);
            EXPECT_EQ(tables.young, disk->young);
            EXPECT_EQ(host_.questions > asked, disk->clutch);
            EXPECT_TRUE(whole(reopened(b.clutch_id), young)) << "reopened";
        });
    }
}

TEST_F(HatchFaults, AProcessKilledAtAnyWrite_LeavesTheClutchOrAllOfItsYoung) {
    for (const Brood& b : kBroods) {
        SCOPED_TRACE(b.what);
        const int64_t writes = test_support::count_writes([&] { hatch(b); });
        const int young = world().fish.count() - 2;
        put_back(original_);
        test_support::for_each_killed_write(
            writes,
            [&](const plat::FileFaults& faults) {
                plat::set_file_faults(faults);
                hatch(b);
                return true;
            },
            [&](test_support::ChildEnd end) {
                ASSERT_EQ(end, test_support::ChildEnd::Killed) << "the hatching made fewer writes";
                const auto disk = on_disk(b.clutch_id);
                ASSERT_TRUE(disk) << "the file does not open";
                EXPECT_TRUE(whole(*disk, young));
                EXPECT_TRUE(whole(reopened(b.clutch_id), young)) << "reopened";
            });
    }
}

}  // namespace
