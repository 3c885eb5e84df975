// An aquarium of version 1.1 (rewritten by the test-only writer from a tank the engine made)
// converted by the data updater as its program runs it, then opened by the engine with every
// fish intact.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "platform/settings.h"
#include "stored_tank.h"
#include "tests/updater/updater_fixture.h"
#include "toolbox/res/picture.h"
#include "updater/fish_conversion.h"
#include "updater/rez_locator.h"
#include "updater/updater_commands.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Init_Res_Manager;
using toolbox::Is_Picture_Res_Type;
using toolbox::List_Res_Entries;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Release_Res;
using toolbox::Res_Type;

namespace host_test {
namespace {

// 1000 * 1440 is 1,440,000, far above the largest figure given to the fish below, 60 * 1440 =
// 86,400.
constexpr u32 kLifeSpan = 1000 * 1440;

// Asks the updater's own table which types changed layout, so a type added there is also rewritten
// here.
bool relaid(Res_Type type) {
    const auto layouts = updater::Old_Record_Layouts();
    return std::any_of(layouts.begin(), layouts.end(),
                       [type](const auto& l) { return l.type == type; });
}

// Rewrites a closed tank as a file of version 1.1: a format-1100 container, the old record
// layouts, fish and egg records without their parents block, 'LuVe' and 'FiVe' at 110.
void make_version_1_1(const std::string& tank) {
    // The ASSERT macros return from the enclosing function, so this helper has to return void.
    Init_Res_Manager();
    const i16 f = Open_Res_File(tank);
    ASSERT_GE(f, 0);
    std::vector<restest::OldEntry> entries;
    for (const auto& e : List_Res_Entries(f)) {
        Mem_Handle h = Get_Cur_File_Res(e.type, e.id);
        ASSERT_NE(h, nullptr);
        // Pictures go into the old file as BMP images; other types keep their bytes as stored.
        restest::Bytes data = Is_Picture_Res_Type(e.type)
                                  ? Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*h))
                                  : restest::data_of(h);
        // The resize keeps the front of the record and drops its tail, the parents block. It comes
        // before the relaying, so to_old_layout gets a record already cut to its old size.
        if (e.type == Four_CC("FshI")) data.resize(updater::kOldFishRecordSize);
        if (e.type == Four_CC("EggI")) data.resize(updater::kOldEggRecordSize);
        if (relaid(e.type)) data = updater_test::to_old_layout(e.type, data);
        // Replaces the data outright, whatever the steps above made of it.
        if (e.type == Four_CC("LuVe") || e.type == Four_CC("FiVe"))
            data = updater_test::version(110);
        entries.push_back({e.type, e.id, e.name, data});
        Release_Res(h);
    }
    // The entries hold all that the new image needs, so the file, the manager and the pool are
    // shut down before the same path is overwritten.
    Close_Res_File(f);
    Close_Res_Manager();
    Destroy_Memory_Pool();
    restest::write_file(tank, restest::old_format_image(entries, true));
}

TEST_F(EngineTest, AquariumOfVersion11_ConvertedByTheUpdater_OpensWithEveryFish) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("old.lmn");
    const std::vector<disk::Fish_Info_Record> fish = {stored_fish("Ann", 'F', 11, 40 * 1440),
                                                      stored_fish("Bob", 'M', 12, 50 * 1440),
                                                      stored_fish("Cid", 'M', 13, 60 * 1440)};
    ASSERT_EQ(put_fish(tank, fish, kLifeSpan), "");
    make_version_1_1(tank);

    // The updater's resource file and the machine setting naming its folder are both in place
    // before Register_Updater runs.
    const std::string rez_folder = path_in_work("updater");
    fs::create_directories(rez_folder);
    updater_test::write_updater_rez(rez_folder + "/Updater.rez");
    const auto key =
        plat::SettingsKey::create(plat::SettingsHive::LocalMachine, updater::kUpdaterKey);
    ASSERT_TRUE(key && key->write_text(updater::kHardDiskFolders, rez_folder));
    ASSERT_EQ(updater::Register_Updater(0), 1);
    ASSERT_EQ(updater::Open_User_File(tank.c_str()), 1);
    // EXPECT rather than ASSERT: a failed conversion still reaches the close and unregister calls
    // below.
    EXPECT_EQ(updater::Update_User_File(), 1);
    updater::Close_User_File();
    updater::Unregister_Updater();

    // Emptied so that the check after Open sees only boxes raised by the engine.
    dialogs_.boxes.clear();  // the updater's "done"
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_EQ(api_.Close(aquarium_), 1);
    // Read back after Close, in the order the fish were put: Ann at id 500, Bob at 501, Cid at
    // 502.
    for (size_t i = 0; i < fish.size(); ++i) {
        const auto stored = read_fish(tank, static_cast<i16>(500 + i));
        ASSERT_TRUE(stored) << i;
        EXPECT_EQ(stored->name, fish[i].name);
        EXPECT_EQ(stored->species_name, fish[i].species_name);
        EXPECT_EQ(stored->own_id, fish[i].own_id);
        EXPECT_EQ(stored->sex, fish[i].sex);
        // The old records had no parents, so these values must come from the conversion: a mother
        // named "none" and a father with id 0.
        EXPECT_EQ(stored->mother.name, *disk::Name34::from("none"));
        EXPECT_EQ(stored->father.own_id, 0u);
    }
}

}  // namespace
}  // namespace host_test
