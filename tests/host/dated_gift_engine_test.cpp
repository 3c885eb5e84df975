// The English edition's dated gift through the engine's exports with the built English data: an
// aquarium opened on 9 September 1997 finds the gift egg in its tank, the installation remembers
// it, and neither that aquarium's next opening nor another aquarium brings a second one. The
// engine is linked in, so that the test can hold the clock at the gift's week; its folder is the
// test's own, where the build places the English edition's data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/lumarind_api.h"
#include "host/aquarium_exports.h"
#include "model/files/ledger_files.h"
#include "model/world.h"
#include "platform/clock.h"
#include "platform/window/headless_host.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/lumarind_host/host_pictures.h"

#include "tests/common/temp_folder.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Four_CC;
using toolbox::Init_Res_Manager;
using toolbox::Open_Res_File;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Use_Res_File;

using namespace model;

namespace {

namespace fs = std::filesystem;
using namespace lumarind_api;

constexpr i32 kEnglish = 1;

class DatedGiftEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test_support::make_temp_folder("lumarind-gift-");
        ASSERT_FALSE(root_.empty());
        fs::create_directories(root_ / "system");
        fs::create_directories(root_ / "install");
        setenv("LUMARIND_SYSTEM_ROOT", (root_ / "system").c_str(), 1);
        ASSERT_EQ(fixtures::set_up_system((root_ / "install").string()), "");
        clock_.set_local(
            plat::LocalTime{.year = 1997, .year_day = 251, .month = 9, .day = 9, .hour = 10});
        plat::set_clock_source(&clock_);
        window_host_ = std::make_unique<plat::HeadlessHost>();
        pictures_ = std::make_unique<driver::HostPictures>(driver::AnswerPolicy{}, nullptr);
        aquarium_ = Register(pictures_->tank_picture(), pictures_->full_screen_picture(), "1.1", 32,
                             kEnglish);
        ASSERT_NE(aquarium_, 0);
    }
    void TearDown() override {
        if (aquarium_ != 0) UnRegister(aquarium_);
        pictures_.reset();
        window_host_.reset();
        plat::set_clock_source(nullptr);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string new_tank(const std::string& name) {
        const std::string path = (root_ / name).string();
        EXPECT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
        EXPECT_EQ(Close(aquarium_), 1);
        return path;
    }

    // The species codes of the tank's clutches: as many as the egg list counts.
    std::vector<u16> clutches() {
        std::vector<u16> species;
        const World& w = world();
        for (i16 i = 0; i < w.eggs.count(); ++i) species.push_back(w.species[w.eggs[i].species].id);
        EXPECT_EQ(ListCount(aquarium_, 0, kListEgg), static_cast<i32>(species.size()));
        return species;
    }

    // Whether the installation's global data file holds the gift's marker (the engine is not
    // registered).
    static bool installation_marked() {
        Init_Res_Manager();
        const auto path = files::Global_Data_File_Path();
        const i16 file = path ? Open_Res_File(*path) : i16{-1};
        bool marked = false;
        if (file >= 0) {
            Use_Res_File(file);
            marked = Res_Exists_In_Cur_File(128, Four_CC("****")) != 0;
            Close_Res_File(file);
        }
        Close_Res_Manager();
        return marked;
    }

    fs::path root_;
    plat::ManualClock clock_;
    std::unique_ptr<plat::HeadlessHost> window_host_;
    std::unique_ptr<driver::HostPictures> pictures_;
    i32 aquarium_ = 0;
};

TEST_F(DatedGiftEngineTest, InItsWeek_OneGiftEggPerInstallation) {
    const std::string first = new_tank("first.lmn");
    const std::string second = new_tank("second.lmn");

    ASSERT_EQ(Open(aquarium_, first.c_str()), 1);
    EXPECT_EQ(clutches(), std::vector<u16>{10300});
    // The egg list shows the clutch by the name its header holds.
    char name[kListTextSize] = {};
    EXPECT_EQ(List(aquarium_, 0, kListEgg, 0, kDetailName, nullptr, name), 1);
    EXPECT_EQ(std::string(name), "Gift Egg");
    ASSERT_EQ(Close(aquarium_), 1);

    // Opened again the same day: the one egg, no second.
    ASSERT_EQ(Open(aquarium_, first.c_str()), 1);
    EXPECT_EQ(clutches(), std::vector<u16>{10300});
    EXPECT_EQ(List(aquarium_, 0, kListEgg, 0, kDetailName, nullptr, name), 1);
    EXPECT_EQ(std::string(name), "Gift Egg");
    ASSERT_EQ(Close(aquarium_), 1);

    // Another aquarium of this installation, later in the week: none.
    clock_.set_local(
        plat::LocalTime{.year = 1997, .year_day = 257, .month = 9, .day = 15, .hour = 10});
    ASSERT_EQ(Open(aquarium_, second.c_str()), 1);
    EXPECT_TRUE(clutches().empty());
    ASSERT_EQ(Close(aquarium_), 1);

    UnRegister(aquarium_);
    aquarium_ = 0;
    EXPECT_TRUE(installation_marked());
}

}  // namespace
