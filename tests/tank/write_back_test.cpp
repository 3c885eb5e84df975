// The write-back of the open aquarium in-process: a record that cannot be written does not stop
// the others and keeps its changed flag; a write-back whose file replacement fails leaves the file
// as it was and gives the changed flags back, and one left to the background loses nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "model/disk/tank_records.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "platform/file.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/tank_res.h"
#include "tests/common/stored_resources.h"
#include "tests/tank/linked_tank.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/context.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/lumarind_host/tank_info.h"

using toolbox::Close_Res_File;
using toolbox::Four_CC;
using toolbox::Get_Res_Error;

using namespace model;

using namespace tank;

namespace {

using WriteBackTest = OpenTankTest;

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

// Each tank-wide record written into the aquarium file reads back as written, into a record
// whose fields all held something else; the fields the write leaves alone (the heater's power and
// range, the filter's strength and places) read as the file held them at the opening.
TEST_F(WriteBackTest, EachTankWideRecord_ReadsBackAsWritten) {
    const World& w = world();

    Aquarium_Record aquarium = w.aquarium;
    aquarium.speed = 2.5;
    aquarium.second_rect = {1, 2, 30, 40};
    ASSERT_EQ(Write_Aquarium_Res(aquarium), 0);
    Aquarium_Record read_aquarium{};
    read_aquarium.speed = -1;
    ASSERT_EQ(Read_Aquarium_Res(read_aquarium), 0);
    EXPECT_EQ(read_aquarium.clock, aquarium.clock);
    EXPECT_EQ(read_aquarium.tank_rect, aquarium.tank_rect);
    EXPECT_EQ(read_aquarium.second_rect, aquarium.second_rect);
    EXPECT_EQ(read_aquarium.speed, 2.5);

    Water_Record water;
    water.volume = 60.5;
    water.temperature = 25.25;
    water.ph = 6.5;
    water.gh = 4.125;
    double amount = 0.5;
    for (double* a : {&water.oxygen, &water.carbon_dioxide, &water.nitric_acid, &water.ammonia,
                      &water.chlorine, &water.calcium, &water.magnesium, &water.protein,
                      &water.carbohydrate, &water.fat, &water.vitamin}) {
        *a = amount;
        amount += 0.25;
    }
    ASSERT_EQ(Write_Water_Res(water), 0);
    Water_Record read_water;
    ASSERT_EQ(Read_Water_Res(read_water), 0);
    EXPECT_EQ(read_water.volume, water.volume);
    EXPECT_EQ(read_water.temperature, water.temperature);
    EXPECT_EQ(read_water.ph, water.ph);
    EXPECT_EQ(read_water.gh, water.gh);
    const auto amounts = [](const Water_Record& r) {
        return std::vector<double>{
            r.oxygen,    r.carbon_dioxide, r.nitric_acid,  r.ammonia, r.chlorine, r.calcium,
            r.magnesium, r.protein,        r.carbohydrate, r.fat,     r.vitamin};
    };
    EXPECT_EQ(amounts(read_water), amounts(water));

    const Food_Timer_Record feeder{1, 123'456, 480, 1};
    ASSERT_EQ(Write_Food_Timer_Res(feeder), 0);
    Food_Timer_Record read_feeder{0, 7, 7, 1};
    ASSERT_EQ(Read_Food_Timer_Res(read_feeder), 0);
    EXPECT_EQ(read_feeder.on, 1);
    EXPECT_EQ(read_feeder.next_feeding, 123'456u);
    EXPECT_EQ(read_feeder.interval, 480u);
    EXPECT_EQ(read_feeder.changed, 0);

    ASSERT_GT(w.heater.power, 0);
    Heater_Record heater = w.heater;
    heater.setting = 24.5;
    ASSERT_EQ(Write_Heater_Res(heater), 0);
    Heater_Record read_heater;
    read_heater.power = -1;
    read_heater.maximum = read_heater.minimum = read_heater.setting = -1;
    read_heater.changed = 1;
    ASSERT_EQ(Read_Heater_Res(read_heater), 0);
    EXPECT_EQ(read_heater.power, w.heater.power);
    EXPECT_EQ(read_heater.maximum, w.heater.maximum);
    EXPECT_EQ(read_heater.minimum, w.heater.minimum);
    EXPECT_EQ(read_heater.setting, 24.5);
    EXPECT_EQ(read_heater.changed, 0);

    Filter_Record filter;
    filter.dirtiness = 12.5;
    ASSERT_EQ(Write_Filter_Res(filter), 0);
    Filter_Record read_filter;
    read_filter.strength = -1;
    read_filter.changed = 1;
    ASSERT_EQ(Read_Filter_Res(read_filter), 0);
    EXPECT_EQ(read_filter.dirtiness, 12.5);
    EXPECT_EQ(read_filter.strength, w.filter.strength);
    EXPECT_EQ(read_filter.point, w.filter.point);
    EXPECT_EQ(read_filter.position, w.filter.position);
    EXPECT_EQ(read_filter.pictures.count, w.filter.pictures.count);
    EXPECT_EQ(read_filter.changed, 0);

    Light_Record light = w.light;
    light.lamp_on = 1;
    light.timer_on = 1;
    light.lit_hours = 9;
    light.dark_hours = 15;
    light.timer_phase = 1;
    light.next_switch = light.switch_stamp + 3600;
    light.speed_tenths = 25;
    ASSERT_EQ(Write_Light_Res(light), 0);
    Light_Record read_light;
    ASSERT_EQ(Read_Light_Res(read_light), 0);
    EXPECT_EQ(read_light.lamp_on, 1);
    EXPECT_EQ(read_light.switch_stamp, light.switch_stamp);
    EXPECT_EQ(read_light.timer_on, 1);
    EXPECT_EQ(read_light.lit_hours, 9);
    EXPECT_EQ(read_light.dark_hours, 15);
    EXPECT_EQ(read_light.timer_phase, 1);
    EXPECT_EQ(read_light.next_switch, light.next_switch);
    EXPECT_EQ(read_light.speed_tenths, 25);
}

using WriteBackMemoryTest = linked_tank::LinkedTankTest;

// The load's write-back loads the fish and clutch records to write them; once written they are
// released, so a tank closed and opened again and again holds no more handles each time.
TEST_F(WriteBackMemoryTest, ReopeningTheTank_LeavesNoWrittenRecordsLoaded) {
    fill_tank();
    reopen();
    ASSERT_EQ(world().fish.count(), 2);
    reopen();
    const size_t held = toolbox::context().memory.handles.size();
    for (int round = 0; round < 3; ++round) reopen();
    EXPECT_EQ(toolbox::context().memory.handles.size(), held);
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

using WriteBackFaultTest = linked_tank::LinkedTankTest;

TEST_F(WriteBackFaultTest, FailedFileReplacement_KeepsTheFileAndTheChangedFlags) {
    fill_tank();
    reopen();
    World& w = world();
    ASSERT_GE(w.fish.count(), 1);
    ASSERT_GE(w.eggs.count(), 1);
    const auto original = plat::read_file_bytes(tank_);
    ASSERT_TRUE(original);
    w.fish[0].changed = 1;
    w.eggs[0].changed = 1;
    w.heater.changed = 1;
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "failed rename" : "failed sync");
        plat::FileFaults faults;
        (which == 0 ? faults.fail_rename : faults.fail_sync) = true;
        plat::set_file_faults(faults);
        EXPECT_EQ(Save_All_Records(), 47);  // the disk-full code of a failed write
        plat::clear_file_faults();
        EXPECT_EQ(plat::read_file_bytes(tank_), original);
        EXPECT_EQ(w.fish[0].changed, 1);
        EXPECT_EQ(w.eggs[0].changed, 1);
        EXPECT_EQ(w.heater.changed, 0);  // the equipment loses its flag whatever the write gave
    }
    EXPECT_EQ(Save_All_Records(), 0);
    EXPECT_EQ(w.fish[0].changed, 0);
    EXPECT_EQ(w.eggs[0].changed, 0);
}

// A clutch's guard record is stored with the clutch's: a write-back that says it saved stored it,
// and one that could not store it says so and keeps the clutch's changed byte. Tried with the
// least room on the disk that the write-back says it saved with, where the guard record is the
// last one that has to fit.
TEST_F(WriteBackFaultTest, AGuardRecordThatCannotBeStored_IsReportedAndTriedAgain) {
    fill_tank();
    reopen();
    Finish_Load_Write_Back();
    World& w = world();
    ASSERT_GE(w.eggs.count(), 1);
    const i16 clutch = 0;
    const u16 id = w.eggs[clutch].id;
    const toolbox::Res_Type guard_type = Four_CC("EgI3");
    // The stored record says guarded; the clutch has gone into its father's mouth since.
    const std::vector<u8> guarded = {1, 0}, in_mouth = {3, 0};
    const auto stored_guard = [&]() -> std::vector<u8> {
        const auto stored = stored_resources(tank_);
        if (!stored || !stored->contains({guard_type, id})) return {};
        return stored->at({guard_type, id});
    };
    const auto save_with_room = [&](u64 room) {
        toolbox::Mem_Handle h = toolbox::New_Handle(2);
        std::copy(guarded.begin(), guarded.end(), *h);
        const u8 no_name[1] = {0};
        EXPECT_EQ(
            toolbox::Add_Res_To_File(h, guard_type, static_cast<i16>(id), no_name, Aquarium_File()),
            0);
        toolbox::Release_Res(h);
        w.eggs[clutch].guard_state = 3;
        w.eggs[clutch].changed = 1;
        plat::FileFaults faults;
        faults.free_space = room;
        plat::set_file_faults(faults);
        const i16 saved = Save_All_Records();
        plat::clear_file_faults();
        return saved;
    };
    u64 short_of = 0, enough = u64{1} << 24;
    ASSERT_EQ(save_with_room(enough), 0);
    ASSERT_EQ(stored_guard(), in_mouth);
    while (short_of + 1 < enough) {
        const u64 room = (short_of + enough) / 2;
        (save_with_room(room) == 0 ? enough : short_of) = room;
    }
    ASSERT_EQ(save_with_room(enough), 0);
    EXPECT_EQ(stored_guard(), in_mouth) << "said saved with " << enough << " bytes free";
    EXPECT_NE(save_with_room(short_of), 0);
    EXPECT_EQ(w.eggs[clutch].changed, 1);
}

// The load's and the worker's write-backs leave the new file's sync running; a replacement that
// then fails keeps the file as it was, and the next write-back stores what the failed one held.
TEST_F(WriteBackFaultTest, BackgroundWriteBack_FailedReplacementIsStoredByTheNextWriteBack) {
    fill_tank();
    reopen();
    Finish_Load_Write_Back();
    World& w = world();
    const auto original = plat::read_file_bytes(tank_);
    ASSERT_TRUE(original);
    w.heater.changed = 1;
    w.heater.setting = 27.5;
    plat::FileFaults faults;
    faults.fail_rename = true;
    plat::set_file_faults(faults);
    EXPECT_EQ(Start_Save_All_Records(), 0);
    EXPECT_EQ(Finish_Save_All_Records(), 47);
    plat::clear_file_faults();
    EXPECT_EQ(plat::read_file_bytes(tank_), original);
    EXPECT_EQ(w.heater.changed, 0);  // its record is in the new content, not yet in the file
    EXPECT_EQ(Save_All_Records(), 0);
    Close_Tank_File();
    const auto info = driver::read_tank_info(tank_);
    ASSERT_TRUE(info && info->heater);
    EXPECT_EQ(info->heater->setting.stored, 27500);
}

}  // namespace
