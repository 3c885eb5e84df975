// The write-back of the open aquarium in-process: a record that cannot be written does not stop
// the others and keeps its changed flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "model/aquarium_file/aquarium_file.h"
#include "model/aquarium_file/aquarium_state.h"
#include "model/disk/tank_records.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/lumarind_host/tank_info.h"

namespace {

namespace fs = std::filesystem;

class WriteBackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumarind-write-back-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_EQ(fixtures::write_engine_rez((root_ / "lumarind.rez").string()), "");
        Init_Res_Manager();
        const i16 engine = Open_Res_File(std::string_view((root_ / "lumarind.rez").string()));
        ASSERT_GE(engine, 0);
        Set_Engine_Data_File(engine);
        tank_ = (root_ / "tank.lmn").string();
        Create_Res_File(std::string_view(tank_));
        ASSERT_EQ(Get_Res_Error(), 0);
        const i16 file = Open_Res_File(std::string_view(tank_));
        ASSERT_GT(file, 0);
        disk::File_Record record = disk::Reset_File_Record();
        record.path = *disk::Name256::from(tank_);
        record.file_ref = file;
        ASSERT_EQ(New_Aquarium_File(record, Point16{0, 0}, Point16{480, 640}), 0);
        ASSERT_EQ(Aquarium_File(), file);
    }
    void TearDown() override {
        Close_Tank_File();
        Dispose_World();
        Reset_Simulation();
        Close_Res_Manager();
        Set_Engine_Data_File(-1);
        fs::remove_all(root_);
    }
    void remove_from_tank(Res_Type type) {
        ASSERT_EQ(Remove_Res_By_Id(disk::kTankRecordId, type, Aquarium_File()), 0);
    }

    fs::path root_;
    std::string tank_;
};

TEST_F(WriteBackTest, MissingRecord_DoesNotStopTheOthersAndKeepsItsFlag) {
    World& w = world();
    remove_from_tank(Four_CC("Lig2"));
    remove_from_tank(Four_CC("Watr"));
    w.light.changed = 1;
    w.heater.changed = 1;
    w.heater.setting = 24.5;
    w.filter.changed = 1;
    w.filter.dirtiness = 12.0;
    w.aquarium.speed = 2.0;

    // 'Lig2' is written before the others and fails first: only the engine's file has one.
    EXPECT_EQ(Save_All_Records(), 66);
    EXPECT_EQ(w.light.changed, 1);  // tried again at the next write-back
    EXPECT_EQ(w.heater.changed, 0);
    EXPECT_EQ(w.filter.changed, 0);

    // Closed first: the reader starts the resource manager afresh.
    Close_Tank_File();
    const auto info = driver::read_tank_info(tank_);
    ASSERT_TRUE(info && info->heater && info->filter && info->aquarium);
    EXPECT_EQ(info->heater->setting.stored, 24500);
    EXPECT_EQ(info->filter->dirtiness.stored, 12000);
    EXPECT_EQ(info->aquarium->speed.stored, 2000);
    EXPECT_FALSE(info->light);
}

TEST_F(WriteBackTest, TemplatesOfTheEngineFile_AreNeverWritten) {
    remove_from_tank(Four_CC("HtrI"));  // the chain would now find the engine's template
    world().heater.changed = 1;
    world().heater.setting = 30.0;
    EXPECT_EQ(Save_All_Records(), 66);
    EXPECT_EQ(world().heater.changed, 1);
    Close_Tank_File();
    Close_Res_File(Get_Engine_Data_File());
    Get_Res_Error();
    // The engine's heater template still holds its own setting.
    const auto engine = driver::read_tank_info((root_ / "lumarind.rez").string());
    ASSERT_TRUE(engine && engine->heater);
    EXPECT_EQ(engine->heater->setting.stored, 26000);
}

}  // namespace
