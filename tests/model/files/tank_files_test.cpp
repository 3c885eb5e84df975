// Tank records and version records read and written through real resource files.
#include "model/files/tank_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/disk/codes.h"
#include "model/files/version_files.h"
#include "tests/model/files/files_fixture.h"
#include "toolbox/memory.h"
#include "toolbox/result_codes.h"

using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::kCodeStopped;
using toolbox::kMsgResMissing;
using toolbox::Res_Type;
using toolbox::Use_Res_File;

namespace {

using filestest::Bytes;

constexpr Res_Type kLuVe = disk::kAquariumVersionType;
constexpr i16 kTank = disk::kTankRecordId;
// Larger than the greatest signed 32-bit number (2,147,483,647), so a clock compared as signed
// somewhere on the way would make the later and earlier cases below come out wrong.
constexpr u32 kNow = 3'900'000'000u;

// Two records built here from the same clock compare equal. The clock test relies on this to check
// a whole record that was read against one built from the expected clock.
disk::AquaDisk aqua(u32 clock) {
    disk::AquaDisk r;
    r.clock = clock;
    r.tank = {0, 0, 300, 600};
    r.second = {0, 0, 300, 600};
    r.speed = {1500};
    return r;
}

// An engine resource file opened first (its templates are found through the chain), then the
// aquarium file, which is current.
class TankFilesTest : public filestest::FilesTest {
  protected:
    // The opening order matters. The engine file comes first, so a search through the chain that
    // starts at the aquarium file can fall through to it. The aquarium file is opened last and is
    // thus the current one for calls that take no file number.
    void SetUp() override {
        FilesTest::SetUp();
        engine_ = fresh(path("engine.rez"));
        disk::WaterDisk water;
        // The engine's water record has the same id as a tank's own. A lookup not held to the
        // aquarium file would find it, and 25000 is the value that later shows it was left alone.
        water.temperature = {25000};
        put_record(engine_, kTank, water);
        // Read back by the sickness test: the third value, 5, is the rate and the last, 20, is the
        // spread chance.
        put_record(engine_, kTank, disk::SicknessDisk{1, 0, 5, 10, 20}, disk::SicknessDisk::kType);
        aquarium_ = fresh(path("tank.lmn"));
        // 170 is the highest version the checks accept. The light conversion test reads this
        // record again after the load and expects a new value in it.
        put_record(aquarium_, disk::kAquariumVersionId, disk::Version_Record{170}, kLuVe);
    }
    i16 engine_ = -1;
    i16 aquarium_ = -1;
};

// The cases sit on both sides of each bound: 149 fails and 150 passes, 170 passes and 171 fails. A
// missing record gives the same code as one that is too old.
TEST_F(TankFilesTest, VersionRecords_AcceptOnly150To170) {
    struct Case {
        // When empty, no record is written for the case's id.
        std::optional<i16> stored;
        i16 expected;
    };
    const std::vector<Case> cases = {
        {149, disk::kCodeVersionOld},          {150, 0}, {170, 0}, {171, disk::kCodeVersionNew},
        {std::nullopt, disk::kCodeVersionOld},
    };
    // Every case gets its own id, 2000 through 2004, so no case can read the record of an earlier
    // one. The case without a record therefore looks at 2004, where nothing was stored.
    i16 id = 2000;
    for (const Case& c : cases) {
        if (c.stored) put_record(aquarium_, id, disk::Version_Record{*c.stored}, kLuVe);
        EXPECT_EQ(files::Check_Version_Res(kLuVe, id), c.expected) << "version id " << id;
        ++id;
    }
    // A record too short to hold a version counts as missing.
    put(aquarium_, kLuVe, 3000, Bytes{1});
    EXPECT_EQ(files::Check_Version_Res(kLuVe, 3000), disk::kCodeVersionOld);
}

TEST_F(TankFilesTest, VersionRecord_OfAnOlderOpenFileIsNotTheFilesOwn) {
    // 160 is within the accepted range, so it can be refused for no reason but the file it lies
    // in.
    put_record(engine_, 2100, disk::Version_Record{160}, kLuVe);
    EXPECT_EQ(files::Check_Version_Res(kLuVe, 2100), disk::kCodeVersionOld);
}

// One item file is taken through its states in turn: no info record, an info record without a
// version, a version of 171, and then 165, which is accepted.
TEST_F(TankFilesTest, ItemFileVersion_TakesTheIdOfTheFirstInfoRecord) {
    const Res_Type kFsTI = Four_CC("FsTI");
    const Res_Type kFiVe = Four_CC("FiVe");
    const i16 item = fresh(path("item.fsh"));
    // The new item file was opened after the aquarium file. Making the aquarium file current again
    // gives the last check of this test something to prove: neither checking nor writing the item
    // file may leave another file current.
    Use_Res_File(aquarium_);
    EXPECT_EQ(files::Check_Item_File_Version(item, kFsTI, kFiVe), disk::kCodeNotAquariumFile);

    // The version is looked up under the id of this record, so the version records below must use
    // 2400 too.
    put(item, kFsTI, 2400, Bytes(210, 0));
    EXPECT_EQ(files::Check_Item_File_Version(item, kFsTI, kFiVe), disk::kCodeVersionOld);
    put_record(item, 2400, disk::Version_Record{171}, kFiVe);
    EXPECT_EQ(files::Check_Item_File_Version(item, kFsTI, kFiVe), disk::kCodeVersionNew);
    // Here the version record exists already and its 171 is replaced. The test after this one
    // covers a record that must first be created.
    ASSERT_EQ(files::Write_Version_Res(kFiVe, 2400, 165, item), 0);
    EXPECT_EQ(files::Check_Item_File_Version(item, kFsTI, kFiVe), 0);
    EXPECT_EQ(Get_Cur_Res_File(), aquarium_);
}

TEST_F(TankFilesTest, WriteVersion_CreatesAMissingRecordAndKeepsItOnDisk) {
    const i16 item = fresh(path("item.plt"));
    ASSERT_EQ(files::Write_Version_Res(Four_CC("PlVe"), 300, 170, item), 0);
    // The file is closed and opened again before reading, so the value has to come from disk and
    // not from a resource still held in memory.
    const i16 again = reopen(item, path("item.plt"));
    EXPECT_EQ(get_record<disk::Version_Record>(again, 300, Four_CC("PlVe"))->value, 170);
}

// The engine's water record can be reached through the chain under the same id. Reading must give
// an error and leave the caller's record at its defaults, and writing must not put the tank's
// values into the engine file: its temperature stays 25000 and does not become 30000.
TEST_F(TankFilesTest, TankRecordOnlyInTheEngineFile_IsRefusedAndNeverWritten) {
    disk::WaterDisk water;
    EXPECT_EQ(files::Read_Water_Res(aquarium_, water), disk::kCodeNotAquariumFile);
    EXPECT_EQ(water, disk::WaterDisk{});

    disk::WaterDisk changed;
    changed.temperature = {30000};
    EXPECT_EQ(files::Write_Water_Res(aquarium_, changed), disk::kCodeNotAquariumFile);
    EXPECT_EQ(get_record<disk::WaterDisk>(engine_, kTank)->temperature.stored, 25000);
}

TEST_F(TankFilesTest, TankRecords_RoundTripThroughTheFile) {
    disk::WaterDisk water;
    water.volume = {60000};
    water.amounts[disk::kAmmonia] = {125};
    // The two Add calls take no file number. They store into the current file, which is the
    // aquarium file since SetUp.
    ASSERT_EQ(files::Add_Water_Res(water), 0);
    ASSERT_EQ(files::Add_Aquarium_Res(aqua(kNow)), 0);

    disk::FoodTimerDisk timer{{disk::kBoolWordTrue}, 123, 3600};
    // A default timer record is stored first, so the write has a record of the tank's own to
    // replace. The values read back later differ from these defaults and must come from that
    // write.
    put_record(aquarium_, kTank, disk::FoodTimerDisk{});
    ASSERT_EQ(files::Write_Food_Timer_Res(aquarium_, timer), 0);

    const i16 again = reopen(aquarium_, path("tank.lmn"));
    disk::WaterDisk water_read;
    ASSERT_EQ(files::Read_Water_Res(again, water_read), 0);
    EXPECT_EQ(water_read, water);
    disk::FoodTimerDisk timer_read;
    ASSERT_EQ(files::Read_Food_Timer_Res(again, kTank, nullptr, 0, timer_read), 0);
    EXPECT_EQ(timer_read, timer);
    // Reading the fields back would not show extra or missing bytes, so the stored length is
    // compared as well.
    EXPECT_EQ(get(again, disk::AquaDisk::kType, kTank)->size(), disk::AquaDisk::kSize);
}

// The write functions take a whole record but store one field of it. The rest of the stored record
// must survive, whatever the caller's copy holds.
TEST_F(TankFilesTest, HeaterAndFilterWriteBack_ChangeOnlyTheirOneValue) {
    const disk::HeaterDisk heater{50, {32000}, {18000}, {24000}};
    put_record(aquarium_, kTank, heater);
    // Every field differs from the stored heater. Just the last, the setting, may reach the file:
    // 24000 becomes 26000, while 99, 1 and 2 are dropped.
    disk::HeaterDisk changed{99, {1}, {2}, {26000}};
    ASSERT_EQ(files::Write_Heater_Res(aquarium_, changed), 0);
    disk::HeaterDisk expected = heater;
    expected.setting = {26000};
    EXPECT_EQ(get_record<disk::HeaterDisk>(aquarium_, kTank), expected);

    disk::FilterDisk filter;
    filter.strength = 7;
    filter.first_picture = 5000;
    filter.picture_count = 3;
    put_record(aquarium_, kTank, filter);
    // Strength and first picture are left at their defaults here. If the write stored the whole
    // record, the 7 and the 5000 put in above would be lost.
    disk::FilterDisk dirty;
    dirty.dirtiness = {42000};
    ASSERT_EQ(files::Write_Filter_Res(aquarium_, dirty), 0);
    disk::FilterDisk read;
    ASSERT_EQ(files::Read_Filter_Res(aquarium_, kTank, nullptr, 0, read), 0);
    EXPECT_EQ(read.dirtiness.stored, 42000);
    EXPECT_EQ(read.strength, 7);
    EXPECT_EQ(read.first_picture, 5000);
}

TEST_F(TankFilesTest, ShortOrCorruptRecord_IsNotRead) {
    put(aquarium_, disk::WaterDisk::kType, kTank, Bytes(10, 0xFF));
    disk::WaterDisk water;
    // A marker value: after the failed read it must still be 7000, which shows that the output is
    // not filled with part of a short record.
    water.ph = {7000};
    EXPECT_EQ(files::Read_Water_Res(aquarium_, water), kMsgResMissing);
    EXPECT_EQ(water.ph.stored, 7000);
    // The write refuses the short record too and does not lengthen it, so it keeps its 10 bytes.
    // The code differs from the one given when the record lies in another file.
    EXPECT_EQ(files::Write_Water_Res(aquarium_, water), kMsgResMissing);
    EXPECT_EQ(get(aquarium_, disk::WaterDisk::kType, kTank)->size(), 10u);

    // This record has its full length and is refused for its content, unlike the water record
    // above.
    disk::FilterDisk filter;
    filter.picture_count = 33;  // more than a picture list holds
    put_record(aquarium_, kTank, filter);
    EXPECT_EQ(files::Read_Filter_Res(aquarium_, kTank, nullptr, 0, filter), kMsgResMissing);
}

// The question is asked just when the stored clock is strictly later than now. Stopping leaves the
// file as it was; going on stores now in its place. An equal or earlier clock passes unchanged and
// without a question.
TEST_F(TankFilesTest, AquaClockLaterThanNow_AsksAndStopsOrSetsNow) {
    struct Case {
        const char* what;
        u32 stored;
        // The cases that must not ask also answer with a stop, so a question asked by mistake
        // would show in the result as well as in the count.
        i16 answer;
        bool asks;
        i16 result;
        u32 clock_after;
    };
    const std::vector<Case> cases = {
        {"one second later, stop", kNow + 1, kCodeStopped, true, kCodeStopped, kNow + 1},
        {"one second later, go on", kNow + 1, 0, true, 0, kNow},
        {"equal to now", kNow, kCodeStopped, false, 0, kNow},
        {"earlier", kNow - 60, kCodeStopped, false, 0, kNow - 60},
    };
    for (const Case& c : cases) {
        put_record(aquarium_, kTank, aqua(c.stored));
        std::vector<std::pair<i16, i16>> asked;
        disk::AquaDisk out;
        const i16 result = files::Read_Aquarium_Res(
            aquarium_, kNow,
            [&](i16 question, i16 code) {
                asked.emplace_back(question, code);
                return c.answer;
            },
            out);
        EXPECT_EQ(result, c.result) << c.what;
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u) << c.what;
        if (c.asks) {
            EXPECT_EQ(asked[0], std::make_pair(disk::kQuestionClockSetBack, disk::kCodeClockLater));
        }
        // Read from the file and not from the output record, since the corrected clock must be
        // stored too.
        EXPECT_EQ(get_record<disk::AquaDisk>(aquarium_, kTank)->clock, c.clock_after) << c.what;
        if (result == 0) {
            EXPECT_EQ(out, aqua(c.clock_after)) << c.what;
        }
    }
}

// The stored clock equals now, so there is nothing to correct or to ask, which is why no question
// function is passed. The read must write to the file all the same.
TEST_F(TankFilesTest, ReadingAqua_WritesItEvenWhenUnchanged) {
    put_record(aquarium_, kTank, aqua(kNow));
    plat::clear_file_faults();  // counts writes from here
    disk::AquaDisk out;
    ASSERT_EQ(files::Read_Aquarium_Res(aquarium_, kNow, nullptr, out), 0);
    EXPECT_GT(plat::file_writes_counted(), 0);
}

// Seconds become whole hours, rounded down: 7199 / 3600 gives 1 and 36000 / 3600 gives 10. The
// speed of 2.0 is stored as 20 tenths. The next switch is set to the time of loading, not taken
// from the old stamp of 1000, and the word is carried over.
TEST_F(TankFilesTest, OldLightRecord_IsConvertedAtItsFirstLoad) {
    disk::OldLightDisk old_light;
    old_light.lamp_on = {disk::kBoolWordTrue};
    old_light.switch_stamp = 1000;
    old_light.word = 77;
    old_light.lit_seconds = 7199;
    old_light.dark_seconds = 36000;
    put_record(aquarium_, kTank, old_light);

    disk::LightDisk light;
    ASSERT_EQ(files::Read_Light_Res(aquarium_, kNow, 2.0, light), 0);
    EXPECT_EQ(light.lit_hours, 1);
    EXPECT_EQ(light.dark_hours, 10);
    EXPECT_EQ(light.next_switch, kNow);
    EXPECT_EQ(light.speed_tenths, 20);
    EXPECT_EQ(light.word, 77);

    // The conversion must have reached the disk in full: the new record is there, the old one is
    // gone and the file's version has moved on.
    const i16 again = reopen(aquarium_, path("tank.lmn"));
    EXPECT_EQ(get(again, disk::LightDisk::kType, kTank)->size(), disk::LightDisk::kSize);
    EXPECT_FALSE(get(again, disk::OldLightDisk::kType, kTank));
    EXPECT_EQ(get_record<disk::Version_Record>(again, disk::kAquariumVersionId, kLuVe)->value,
              disk::kVersionAfterLightConversion);
    disk::LightDisk read;
    // The second load gets another time and speed on purpose. A conversion run again would give
    // kNow + 5 and 10 tenths, so equality with the first result shows that the stored record was
    // used.
    ASSERT_EQ(files::Read_Light_Res(again, kNow + 5, 1.0, read), 0);
    EXPECT_EQ(read, light);
}

TEST_F(TankFilesTest, LightRecord_MissingBothGives3AndOtherFilesDoNotCount) {
    disk::LightDisk light;
    EXPECT_EQ(files::Read_Light_Res(aquarium_, kNow, 1.0, light), kMsgResMissing);
    // The engine file now holds a light record with the tank's id, yet the result stays the same
    // because the record must be in the aquarium file itself.
    put_record(engine_, kTank, disk::LightDisk{});
    EXPECT_EQ(files::Read_Light_Res(aquarium_, kNow, 1.0, light), kMsgResMissing);
}

// Only a tank without a 'Lig2' gets one from its old light record. One that is stored but cannot
// be read (too short here) is kept, also when memory runs out at any allocation of the read,
// where the look that tells it from a missing one would otherwise take it for none.
TEST_F(TankFilesTest, AStoredLightRecordThatCannotBeRead_IsNeverReplacedByTheOldOnesConversion) {
    put_record(aquarium_, kTank, disk::OldLightDisk{});
    const Bytes damaged(disk::LightDisk::kSize - 1, 0x5A);
    put(aquarium_, disk::LightDisk::kType, kTank, damaged);
    // Each round makes a later allocation fail. The loop ends with the first round in which the
    // read finishes before reaching the chosen allocation, so every failure point has been tried
    // by then.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        // An upper bound, so the test fails instead of running on if the read never gets through
        // without a failure.
        ASSERT_LT(after, 20000);
        disk::LightDisk light;
        toolbox::pool().fail_after(after);
        const i16 r = files::Read_Light_Res(aquarium_, kNow, 1.0, light);
        // Must be asked before the next line switches the failure off. A failure still pending
        // means the read never reached it.
        const bool failed = !toolbox::pool().failure_pending();
        // Switched off before the checks, which read resources and need memory themselves.
        toolbox::pool().fail_after(-1);
        EXPECT_NE(r, 0);
        ASSERT_EQ(get(aquarium_, disk::LightDisk::kType, kTank), damaged);
        ASSERT_TRUE(get(aquarium_, disk::OldLightDisk::kType, kTank));
        if (!failed) break;  // the read made every allocation
    }
}

// Unlike the tank's own records, a sickness may come from any open file: 400 is found in the
// engine file while the aquarium file is current. 401 is stored nowhere and counts as missing.
TEST_F(TankFilesTest, Sickness_IsReadFromWhicheverFileHoldsIt) {
    disk::SicknessDisk sickness;
    ASSERT_EQ(files::Read_Sickness_Res(400, sickness), 0);
    EXPECT_EQ(sickness.rate, 5);
    EXPECT_EQ(sickness.spread_chance, 20);
    EXPECT_EQ(files::Read_Sickness_Res(401, sickness), kMsgResMissing);
}

}  // namespace
