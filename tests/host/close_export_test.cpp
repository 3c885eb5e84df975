// Close tells the program whether the aquarium was closed: a tank whose save failed and whose
// keeper chose not to go on stays open, and Close says so. An opened tank's periodic write-back
// counts its five minutes from the opening. The engine is linked in, so that the test can make
// the disk fail and hold the clock.
#include <gtest/gtest.h>

#include "engine/lumarind_api.h"
#include "platform/file.h"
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
