// What an opening stores itself (here the light's new period and the default backdrop it paints
// for a tank without one) reaches the file together or not at all: a process killed at any write
// of the opening, a failing write or a disk that stays full never leave one without the other,
// and an opening whose own records were not stored says so and keeps them for the next
// write-back.
#include <gtest/gtest.h>

#include "model/lifecycle.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/stop_alerts_tank.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using namespace toolbox;
using namespace tank;

namespace {

const std::pair<Res_Type, u16> kLight{Four_CC("Lig2"), 400};
const std::pair<Res_Type, u16> kDefaultBackdrop{Four_CC("BAPC"), 4010};

class LoadFaults : public StopAlertsTankTest {
  protected:
    void SetUp() override {
        clock_.set_local(plat::LocalTime{2026, 100, 4, 10, 10, 0, 0});
        plat::set_clock_source(&clock_);
        StopAlertsTankTest::SetUp();
        // A tank without its default backdrop, opened a day later: the opening paints and stores
        // the backdrop and stores the light's new period.
        Remove_Res_By_Id(4010, kDefaultBackdrop.first, Aquarium_File());
        Close_Tank_File();
        model::Dispose_World();
        model::Reset_Simulation();
        clock_.set_local(plat::LocalTime{2026, 101, 4, 11, 10, 0, 0});
        original_ = *plat::read_file_bytes(tank_);
        const auto before = stored_resources(tank_);
        ASSERT_TRUE(before);
        ASSERT_EQ(before->count(kDefaultBackdrop), 0u);
        light_before_ = before->at(kLight);
    }
    void TearDown() override {
        plat::clear_file_faults();
        StopAlertsTankTest::TearDown();
        plat::set_clock_source(nullptr);
    }

    // Opens the tank with the disk failing as `faults` say: the opening's result.
    i16 open_with(const plat::FileFaults& faults) {
        const i16 file = Open_Res_File(std::string_view(tank_));
        EXPECT_GT(file, 0);
        plat::set_file_faults(faults);
        const i16 r = Open_Aquarium_File(record_of(file));
        writes_ = plat::file_writes_counted();
        plat::clear_file_faults();
        return r;
    }
    // Whether the file on disk holds both of the opening's records, or neither (`stored` tells
    // which); false when it holds one without the other or does not open.
    bool together(bool& stored) {
        const auto now = stored_resources(tank_);
        if (!now) return false;
        const bool backdrop = now->count(kDefaultBackdrop) == 1;
        stored = now->at(kLight) != light_before_;
        return backdrop == stored;
    }
    // The tank closed and its file as before the opening.
    void put_back() {
        if (Aquarium_File() > 0) Close_Tank_File();
        model::Dispose_World();
        model::Reset_Simulation();
        ASSERT_TRUE(
            plat::write_file_atomically(tank_, std::string(original_.begin(), original_.end())));
    }

    plat::ManualClock clock_;
    std::vector<u8> original_;
    std::vector<u8> light_before_;
    i64 writes_ = 0;
};

TEST_F(LoadFaults, AnOpeningWhoseWritesFail_StoresItsRecordsTogetherOrStopsWithAnAlert) {
    ASSERT_EQ(open_with({}), 0);
    const i64 writes = writes_;
    ASSERT_GT(writes, 0);
    put_back();
    for (const bool full_disk : {false, true}) {
        for (i64 at = 0; at < writes; ++at) {
            SCOPED_TRACE(testing::Message() << (full_disk ? "every write from " : "write ") << at);
            plat::FileFaults faults;
            (full_disk ? faults.fail_writes_from : faults.fail_write_at) = at;
            const int alerts = alerts_.shown;
            const int noted = alerts_.noted;
            const int asked = alerts_.asked;
            const i16 r = open_with(faults);
            if (r == 0) Finish_Load_Write_Back();
            bool stored = false;
            EXPECT_TRUE(together(stored));
            if (r != 0) {
                EXPECT_GT(alerts_.shown, alerts);
            }
            if (r == 0 && !stored) {
                // The opening's write-back failed, which the keeper is told (and not asked: the
                // tank opens either way); the next one stores what the opening derived.
                EXPECT_GT(alerts_.noted, noted) << "the failed write-back was not told";
                EXPECT_EQ(alerts_.asked, asked) << "asked what the answer does not change";
                EXPECT_EQ(Save_All_Records(), 0);
                EXPECT_TRUE(together(stored));
                EXPECT_TRUE(stored) << "opened, and what it derived is lost";
            }
            put_back();
        }
    }
}

TEST_F(LoadFaults, AnOpeningKilledAtAnyWrite_LeavesBothOfItsRecordsOrNeither) {
    for (i64 at = 0; at < 100; ++at) {
        SCOPED_TRACE(testing::Message() << "killed at write " << at);
        plat::FileFaults faults;
        faults.end_process_at_write = at;
        const test_support::ChildEnd end = test_support::run_in_child([&] {
            const i16 r = open_with(faults);
            if (r == 0) Close_Aquarium_File();
            return r == 0;
        });
        bool stored = false;
        EXPECT_TRUE(together(stored));
        if (end == test_support::ChildEnd::Done) {
            EXPECT_TRUE(stored);
            break;
        }
        ASSERT_EQ(end, test_support::ChildEnd::Killed);
        put_back();
    }
}

}  // namespace
