// Making a new aquarium file when the disk fails: the new tank is made whole or it fails openly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/disk/tank_records.h"
#include "model/lifecycle.h"
#include "platform/file.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/stop_alerts_tank.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"

using namespace toolbox;

using namespace tank;

namespace {

class NewTank : public StopAlertsTankTest {
  protected:
    // Closes the open tank and makes a new one in a file of its own, with the disk failing as
    // `faults` say and memory failing after `allocations` successful ones (never when negative):
    // the path and New_Aquarium_File's result. With `open` false only the file is made, as `new`
    // makes it before opening the tank, and closed again. memory_failed_ says whether the making
    // came to the allocation set to fail. The tank is `corner` (bottom, right) pixels.
    std::pair<std::string, i16> make_tank(const plat::FileFaults& faults, bool open = true,
                                          long allocations = -1, Point16 corner = {480, 640}) {
        if (Aquarium_File() > 0) Close_Tank_File();
        model::Dispose_World();
        model::Reset_Simulation();
        const std::string path = (root_ / ("new" + std::to_string(++made_) + ".lmn")).string();
        Create_Res_File(std::string_view(path));
        EXPECT_EQ(Get_Res_Error(), 0);
        const i16 file = Open_Res_File(std::string_view(path));
        EXPECT_GT(file, 0);
        disk::File_Record record = disk::Reset_File_Record();
        record.path = *disk::Name256::from(path);
        record.file_ref = file;
        plat::set_file_faults(faults);
        toolbox::pool().fail_after(allocations);
        const i16 e = open ? New_Aquarium_File(record, Point16{0, 0}, corner)
                           : Create_Aquarium_File(file, Point16{0, 0}, corner);
        memory_failed_ = allocations >= 0 && !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        writes_ = plat::file_writes_counted();
        plat::clear_file_faults();
        if (!open) Close_Res_File(file);
        return {path, e};
    }
    // The file on disk at `path` holds each record of a whole new tank once: its marker, version,
    // tank record, water, light and default backdrop.
    static void expect_whole_tank(const std::string& path) {
        const auto on_disk = stored_resources(path);
        ASSERT_TRUE(on_disk);
        for (const std::pair<Res_Type, u16>& resource :
             {std::pair{Four_CC("LMCh"), u16{128}}, std::pair{Four_CC("LuVe"), u16{128}},
              std::pair{Four_CC("AQUA"), u16{400}}, std::pair{Four_CC("Watr"), u16{400}},
              std::pair{Four_CC("Lig2"), u16{400}}, std::pair{Four_CC("BAPC"), u16{4010}}})
            EXPECT_EQ(on_disk->count(resource), 1u) << resource.second;
    }

    i64 writes_ = 0;              // by the last make_tank
    bool memory_failed_ = false;  // in the last make_tank
    int made_ = 0;
};

// With one write failing, or every write from one on (a full disk), `new` either fails and says
// so with a stop alert, or it succeeds and the file on disk holds the whole tank: its records,
// water and default backdrop.
TEST_F(NewTank, AWriteFailingAnywhere_FailsWithAnAlertOrGivesAWholeTank) {
    const auto [counted_path, counted] = make_tank({});
    ASSERT_EQ(counted, 0);
    const i64 writes = writes_;
    ASSERT_GT(writes, 0);
    int failed = 0;
    int made = 0;
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        const int alerts = alerts_.shown;
        const auto [path, e] = make_tank(faults);
        if (e != 0) {
            EXPECT_GT(alerts_.shown, alerts);
            ++failed;
            return;
        }
        ++made;
        expect_whole_tank(path);
    });
    EXPECT_GT(failed, 0);
    EXPECT_GT(made, 0);
}

// Memory running out at any one allocation while the new file is made: the making fails, or the
// file on disk holds the whole tank (a backdrop that could not be painted is no whole tank).
TEST_F(NewTank, MemoryRunningOutAtAnyAllocation_FailsOrGivesAWholeTank) {
    int failed = 0;
    // Until a making comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        const auto [path, e] = make_tank({}, false, after);
        if (e != 0) {
            ASSERT_TRUE(memory_failed_) << "failed with every allocation made, code " << e;
            ++failed;
            continue;
        }
        expect_whole_tank(path);
        if (HasFailure()) return;
        if (!memory_failed_) break;
    }
    EXPECT_GT(failed, 0);
}

// The new file holds the whole tank, its default backdrop included, before the tank is first
// opened: the opening does not have to add any of it.
TEST_F(NewTank, TheNewFileHoldsTheWholeTankBeforeItIsFirstOpened) {
    const auto [path, e] = make_tank({}, false);
    ASSERT_EQ(e, 0);
    expect_whole_tank(path);
    // The marker holds its one word, 5182, as every aquarium file's does.
    const auto on_disk = stored_resources(path);
    ASSERT_TRUE(on_disk);
    EXPECT_EQ(on_disk->at({Four_CC("LMCh"), 128}), (std::vector<u8>{0x3E, 0x14}));
}

// The new water fills the tank by whole units of 72 pixels, 0.254 each: twice the width, by the
// height, by the width again. Pixels past the last whole unit hold no water.
TEST_F(NewTank, TheNewWater_FillsWholeUnitsOf72Pixels) {
    struct Case {
        i16 width, height;
        double litres;
    } cases[] = {
        {640, 480, 12.5853},  // 8 x 6 units
        {250, 250, 0.8849},   // 3 x 3
        {359, 287, 1.5732},   // 4 x 3, as 288 x 216
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto [path, e] = make_tank({}, false, -1, Point16{c.height, c.width});
        ASSERT_EQ(e, 0);
        const auto on_disk = stored_resources(path);
        ASSERT_TRUE(on_disk);
        const auto water =
            disk::unpack<disk::WaterDisk>(on_disk->at({disk::WaterDisk::kType, 400}));
        ASSERT_TRUE(water);
        EXPECT_NEAR(water->volume.stored / 1000.0, c.litres, 0.001);
    }
}

}  // namespace
