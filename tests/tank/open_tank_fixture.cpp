/*
 * Builds a real engine file and tank file in a temporary folder and drives the tank layer through
 * them. SetUp starts the resource manager and binds the services before it opens the engine file
 * and makes the tank; TearDown closes the tank first and deletes the folder last. The world and
 * the simulation are global state shared by all tests, so both are reset on closing and on
 * reopening.
 */
#include "tests/tank/open_tank_fixture.h"

#include <cstdlib>
#include <cstring>

#include "model/aquarium_file_source.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "simulation/staged/stage_frames.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/presentation_binding.h"
#include "tests/common/temp_folder.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/fixtures/tank_items.h"

using namespace sim;

using namespace model;
using namespace toolbox;

using namespace tank;

namespace fs = std::filesystem;

void OpenTankTest::SetUp() {
    root_ = test_support::make_temp_folder("lumarind-tank-");
    ASSERT_FALSE(root_.empty());
    ASSERT_EQ(fixtures::write_engine_rez((root_ / "lumarind.rez").string()), "");
    Init_Res_Manager();
    // As registration binds them.
    Set_Open_Aquarium_File_Source(&Tank_Aquarium_File_Source());
    Bind_Tank_Presentation();
    Bind_Staged_Fish(LUMARIND_PATTERN_DIR "/");  // the growth stages' frame files
    engine_ = Open_Res_File(std::string_view((root_ / "lumarind.rez").string()));
    ASSERT_GE(engine_, 0);
    Set_Engine_Data_File(engine_);
    tank_ = (root_ / "tank.lmn").string();
    Create_Res_File(std::string_view(tank_));
    ASSERT_EQ(Get_Res_Error(), 0);
    const i16 file = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(file, 0);
    // The corners are given vertical first, so the tank is 480 pixels high and 640 wide.
    ASSERT_EQ(New_Aquarium_File(record_of(file), Point16{0, 0}, Point16{480, 640}), 0);
    ASSERT_EQ(Aquarium_File(), file);
}

void OpenTankTest::TearDown() {
    // TearDown runs even when an assertion has cut SetUp short, so there may be no open tank to
    // close.
    if (Aquarium_File() > 0) Close_Tank_File();
    Dispose_World();
    Reset_Simulation();
    Close_Res_Manager();
    Set_Engine_Data_File(-1);
    Set_Open_Aquarium_File_Source(nullptr);
    Unbind_Staged_Fish();
    fs::remove_all(root_);
}

disk::File_Record OpenTankTest::record_of(i16 file) const {
    disk::File_Record record = disk::Reset_File_Record();
    record.path = *disk::Name256::from(tank_);
    record.file_ref = file;
    return record;
}

// Indices and references into the world taken before this call must be looked up again. The file
// gets a new reference number, so its record is built afresh.
void OpenTankTest::reopen() {
    Close_Tank_File();
    Dispose_World();
    Reset_Simulation();
    const i16 file = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(file, 0);
    ASSERT_EQ(Open_Aquarium_File(record_of(file)), 0);
}

void OpenTankTest::add(Res_Type type, i16 id, const std::string& name,
                       const std::vector<u8>& data) {
    // A failed assertion leaves just this helper; the calling test carries on, though it is marked
    // as failed.
    ASSERT_TRUE(fixtures::add_record(type, id, name, data));
}

void OpenTankTest::remove_from_tank(Res_Type type) {
    ASSERT_EQ(Remove_Res_By_Id(disk::kTankRecordId, type, Aquarium_File()), 0);
}
