// Close tells the program whether the aquarium was closed: a tank whose save failed and whose
// keeper chose not to go on stays open, and Close says so. New makes tanks from 250 to 32767
// pixels a side, fits the tank window and leaves nothing behind when it cannot replace the file;
// an opened tank's periodic write-back counts its five minutes from the opening. The engine is
// linked in, so that the test can make the disk fail and hold the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/lumarind_api.h"
#include "platform/file.h"
#include "platform/window/window.h"
#include "tank/aquarium_state.h"
#include "tests/host/linked_engine_fixture.h"

namespace {

class CloseExport : public host_test::LinkedEngineTest {
  protected:
    CloseExport() : LinkedEngineTest("lumarind-close-") {}
};

TEST_F(CloseExport, ATankWhoseSaveFailedAndWasNotGivenUp_StaysOpenAndCloseSaysSo) {
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    plat::FileFaults full;
    full.fail_writes_from = 0;
    plat::set_file_faults(full);
    pictures_->policy().yes = false;  // question 2012: do not go on without the save
    const int32_t refused = Close(aquarium_);
    plat::clear_file_faults();
    EXPECT_EQ(refused, 0);
    EXPECT_GT(tank::Aquarium_File(), 0) << "the tank was closed without its save";

    pictures_->policy().yes = true;
    EXPECT_EQ(Close(aquarium_), 1);
    EXPECT_LE(tank::Aquarium_File(), 0);
}

// New makes tanks from 250 to 32767 pixels a side; one pixel beyond is refused.
TEST_F(CloseExport, New_MakesTanksFrom250To32767PixelsASide) {
    const struct {
        int32_t width, height, made;
    } cases[] = {{249, 250, 0}, {250, 249, 0}, {250, 250, 1}, {32768, 250, 0}, {32767, 250, 1}};
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const std::string path = (root_ / (size + ".lmn")).string();
        EXPECT_EQ(New(aquarium_, path.c_str(), c.width, c.height), c.made);
        EXPECT_EQ(std::filesystem::exists(path), c.made == 1);
    }
    EXPECT_EQ(Close(aquarium_), 1);
}

// New fits the tank window to the program's picture it lies in, whatever size that has taken.
TEST_F(CloseExport, New_FitsTheTankWindowToThePictureItLiesIn) {
    const plat::Window parent = pictures_->tank_picture();
    const auto tank = plat::children_of(parent);
    ASSERT_EQ(tank.size(), 1u);
    ASSERT_TRUE(plat::set_bounds(parent, plat::Bounds{0, 0, 700, 500}));
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    EXPECT_EQ(plat::bounds_of(tank[0]), (plat::Bounds{0, 0, 700, 500}));
    EXPECT_EQ(Close(aquarium_), 1);
}

// A New at a path naming a folder is refused with its alert: the folder stays as it was and no
// file of the New is left beside it.
TEST_F(CloseExport, ANewOverAFolder_LeavesNothingBehind) {
    const std::filesystem::path folder = root_ / "tank.lmn";
    std::filesystem::create_directory(folder);
    const auto listing = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = listing();
    pictures_->clear_messages();
    EXPECT_EQ(New(aquarium_, folder.c_str(), 640, 480), 0);
    const auto& shown = pictures_->messages();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const driver::HostMessage& m) {
        return m.message == lumarind_api::HOST_MSG_ALERT && m.code == lumarind_api::kAlertBoxStop;
    })) << "the New was not said to have failed";
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Ten minutes with no tank open, then an Open: the first turn writes nothing, the write-back
// comes once five minutes have passed since the opening.
TEST_F(CloseExport, AnOpenedTank_IsWrittenBackFiveMinutesAfterTheOpening) {
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    ASSERT_EQ(Close(aquarium_), 1);
    clock_.advance_ms(600000);
    ASSERT_EQ(Open(aquarium_, path.c_str()), 1);
    plat::set_file_faults(plat::FileFaults{});  // counts the writes from here on
    ApplLoop_LM();
    EXPECT_EQ(plat::file_writes_counted(), 0) << "written back in the opening's first turn";
    clock_.advance_ms(300017);
    ApplLoop_LM();
    EXPECT_GT(plat::file_writes_counted(), 0) << "no write-back five minutes after the opening";
    plat::clear_file_faults();
    EXPECT_EQ(Close(aquarium_), 1);
}

}  // namespace
