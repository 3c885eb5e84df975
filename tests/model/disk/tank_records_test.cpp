// Tank-wide records, the file record and version records: layouts, checks and the light conversion.
#include "model/disk/tank_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/disk/codes.h"
#include "tests/model/disk/layout_check.h"
#include "toolbox/result_codes.h"

using toolbox::kCodeStopped;

namespace {

using disk_test::Image;
using disk_test::round_trip;
using disk_test::same_bytes;

// Uses default records, so it tests offsets and sizes alone; the tests below tie those offsets to
// values. A field that is moved or resized shows up here as a byte claimed zero or several times.
TEST(TankRecords, LayoutsCoverEveryByteOnce) {
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::AquaDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::WaterDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::FoodTimerDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::HeaterDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::FilterDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::LightDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::OldLightDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::SicknessDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::GravelInfoDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::File_Record>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Version_Record>());
}

TEST(TankRecords, Aqua_RoundTripsAtItsOffsets) {
    Image image(24);
    // Two groups of four words start at 4 and 12, and the speed is stored in thousandths, 2500 for
    // 2.5. The -3 shows that a negative word keeps its sign.
    image.u32_at(0, 0xC0FFEE01).i16_at(4, 1).i16_at(6, 2).i16_at(8, 480).i16_at(10, 640);
    image.i16_at(12, -3).i16_at(14, 4).i16_at(16, 5).i16_at(18, 6).i32_at(20, 2500);
    const auto aqua = round_trip<disk::AquaDisk>(image);
    EXPECT_EQ(aqua.clock, 0xC0FFEE01u);
    EXPECT_EQ(aqua.tank, (disk::Rect16Disk{1, 2, 480, 640}));
    EXPECT_EQ(aqua.second, (disk::Rect16Disk{-3, 4, 5, 6}));
    EXPECT_DOUBLE_EQ(disk::milli_to_real(aqua.speed), 2.5);
    EXPECT_TRUE(disk_test::refuses_short<disk::AquaDisk>(image));
}

TEST(TankRecords, Water_FifteenValuesInOrder) {
    Image image(60);
    // Each value names its own position: index 0 holds 1000 and index 14 holds 15014, so a swapped
    // or shifted field gives a wrong number. The amounts begin at index 4, which is why the first
    // of them reads 5004.
    for (int i = 0; i < 15; ++i) image.i32_at(4 * i, (i + 1) * 1000 + i);
    const auto water = round_trip<disk::WaterDisk>(image);
    EXPECT_EQ(water.volume.stored, 1000);
    EXPECT_EQ(water.temperature.stored, 2001);
    EXPECT_EQ(water.ph.stored, 3002);
    EXPECT_EQ(water.gh.stored, 4003);
    EXPECT_EQ(water.amounts[disk::kOxygen].stored, 5004);
    EXPECT_EQ(water.amounts[disk::kVitamin].stored, 15014);
    EXPECT_TRUE(disk_test::refuses_short<disk::WaterDisk>(image));
}

TEST(TankRecords, FoodTimerHeaterSicknessGravel_RoundTrip) {
    // The fields are packed with no padding: the u32 at offset 2 directly follows a two-byte word,
    // where a plain struct would usually align it to 4.
    Image feeder(10);
    feeder.i16_at(0, 256).u32_at(2, 0x01020304).u32_at(6, 86400);
    const auto timer = round_trip<disk::FoodTimerDisk>(feeder);
    EXPECT_EQ(disk::bool_word_to_flag(timer.on), 1);
    EXPECT_EQ(timer.next_feeding, 0x01020304u);
    EXPECT_EQ(timer.interval, 86400u);

    Image heater_image(14);
    heater_image.i16_at(0, 350).i32_at(2, 32000).i32_at(6, 18000).i32_at(10, 25500);
    const auto heater = round_trip<disk::HeaterDisk>(heater_image);
    EXPECT_EQ(heater.power, 350);
    EXPECT_EQ(heater.maximum.stored, 32000);
    EXPECT_EQ(heater.minimum.stored, 18000);
    EXPECT_EQ(heater.setting.stored, 25500);

    Image sickness_image(8);
    // The 0xAB at offset 1 has no expectation of its own below, but the byte comparison inside
    // round_trip still requires it to be kept.
    sickness_image.u8_at(0, 7).u8_at(1, 0xAB).i16_at(2, -12).i16_at(4, 30).i16_at(6, 45);
    const auto sickness = round_trip<disk::SicknessDisk>(sickness_image);
    EXPECT_EQ(sickness.byte, 7);
    EXPECT_EQ(sickness.rate, -12);
    EXPECT_EQ(sickness.percent, 30);
    EXPECT_EQ(sickness.spread_chance, 45);

    Image gravel_image(8);
    gravel_image.i16_at(0, 60).i16_at(2, 12).u8_at(4, 1).u8_at(5, 2).u8_at(6, 3).u8_at(7, 4);
    const auto gravel = round_trip<disk::GravelInfoDisk>(gravel_image);
    EXPECT_EQ(gravel.height, 60);
    EXPECT_EQ(gravel.band, 12);
    EXPECT_EQ(gravel.kept, (std::array<u8, 4>{1, 2, 3, 4}));
}

// The picture count is the one parameter because it is the field that decides whether the record
// is accepted. The bytes at 14 and 15 are set so that losing them would break the round trip.
Image filter_image(u16 picture_count) {
    Image image(20);
    image.i32_at(0, 42125).u16_at(4, 7).i16_at(6, -1).i16_at(8, 9).i16_at(10, 300).i16_at(12, 20);
    image.u8_at(14, 0xEE).u8_at(15, 0xDD).u16_at(16, 5000).u16_at(18, picture_count);
    return image;
}

// 32 is the largest count accepted and 0 is allowed. 65535 guards the unsigned reading: taken as a
// signed word it would be -1 and slip under a plain upper limit.
TEST(TankRecords, Filter_RoundTripsAndRefusesMorePicturesThanAListHolds) {
    const auto filter = round_trip<disk::FilterDisk>(filter_image(32));
    EXPECT_EQ(filter.dirtiness.stored, 42125);
    EXPECT_EQ(filter.strength, 7);
    EXPECT_EQ(filter.point, (std::array<i16, 2>{-1, 9}));
    EXPECT_EQ(filter.position_v, 300);
    EXPECT_EQ(filter.position_h, 20);
    EXPECT_EQ(filter.first_picture, 5000);
    EXPECT_EQ(filter.picture_count, 32);
    EXPECT_TRUE(disk::unpack<disk::FilterDisk>(filter_image(0).span()).has_value());
    EXPECT_FALSE(disk::unpack<disk::FilterDisk>(filter_image(33).span()).has_value());
    EXPECT_FALSE(disk::unpack<disk::FilterDisk>(filter_image(65535).span()).has_value());
}

// For these two types write_back is not the same as pack: it changes one field in the existing
// bytes and leaves the others as they were, even where the record in memory differs.
TEST(TankRecords, HeaterAndFilterWriteBack_StoreOnlySettingAndDirtiness) {
    Image heater_image(14);
    heater_image.i16_at(0, 350).i32_at(2, 32000).i32_at(6, 18000).i32_at(10, 25500);
    // Power, maximum and minimum are given values unlike the image's, so writing any of them would
    // show. The expected bytes still hold 350, 32000 and 18000, and just the setting at offset 10
    // becomes 26000.
    disk::HeaterDisk heater{1, {2}, {3}, {26000}};
    ASSERT_TRUE(disk::write_back(heater, std::span<u8>(heater_image.bytes())));
    Image expected_heater(14);
    expected_heater.i16_at(0, 350).i32_at(2, 32000).i32_at(6, 18000).i32_at(10, 26000);
    EXPECT_TRUE(same_bytes(expected_heater.bytes(), heater_image.bytes()));

    Image filter = filter_image(3);
    // Apart from dirtiness this record has its default values, so a full write would replace the
    // strength, position and pictures in the image.
    disk::FilterDisk changed;
    changed.dirtiness = disk::Milli_Value{99000};
    ASSERT_TRUE(disk::write_back(changed, std::span<u8>(filter.bytes())));
    Image expected = filter_image(3);
    expected.i32_at(0, 99000);
    EXPECT_TRUE(same_bytes(expected.bytes(), filter.bytes()));

    // One byte short of the 14 a heater needs. The refusal must come before any byte is written,
    // which the unchanged 0x55 pattern proves.
    std::vector<u8> short_data(13, 0x55);
    EXPECT_FALSE(disk::write_back(heater, std::span<u8>(short_data)));
    EXPECT_EQ(short_data, std::vector<u8>(13, 0x55));
}

TEST(TankRecords, Light_RoundTripsAllNineFields) {
    Image image(22);
    // The word at 8 is 1 and those at 0 and 14 are 256, so the test tells a stored word that
    // merely isn't zero from one that reads as true.
    image.i16_at(0, 256).u32_at(2, 0xA0B0C0D0).u16_at(6, 0xBEEF).i16_at(8, 1).u16_at(10, 12);
    image.u16_at(12, 11).i16_at(14, 256).u32_at(16, 0x11223344).u16_at(20, 15);
    const auto light = round_trip<disk::LightDisk>(image);
    EXPECT_EQ(disk::bool_word_to_flag(light.lamp_on), 1);
    EXPECT_EQ(light.switch_stamp, 0xA0B0C0D0u);
    EXPECT_EQ(light.word, 0xBEEF);
    EXPECT_EQ(light.timer_on.stored, 1);  // kept as stored; reads as false
    EXPECT_EQ(light.lit_hours, 12);
    EXPECT_EQ(light.dark_hours, 11);
    EXPECT_EQ(disk::bool_word_to_flag(light.timer_phase), 1);
    EXPECT_EQ(light.next_switch, 0x11223344u);
    EXPECT_EQ(light.speed_tenths, 15);
    EXPECT_TRUE(disk_test::refuses_short<disk::LightDisk>(image));
}

// The old record is two bytes shorter than the new one and holds its lit and dark times as
// four-byte seconds at 10 and 14, where the new one has two-byte hours at 10 and 12.
Image old_light_image(u32 lit_seconds, u32 dark_seconds) {
    Image image(20);
    image.i16_at(0, 256).u32_at(2, 123456).u16_at(6, 77).i16_at(8, 256);
    image.u32_at(10, lit_seconds).u32_at(14, dark_seconds).i16_at(18, 1);
    return image;
}

// The first ten bytes carry over unchanged. 7199 seconds become 1 hour and 43200 become 12,
// 999'000 is stored as the next switch, and speed 2.25 gives 22.5 tenths, rounded to 23. The old
// word at 18 is 1, yet the new timer phase is 0.
TEST(TankRecords, OldLight_ConvertsToTheNewRecord) {
    const auto old_light = round_trip<disk::OldLightDisk>(old_light_image(7199, 43200));
    const disk::LightDisk light = disk::convert_old_light(old_light, 999'000, 2.25);

    Image expected(22);
    expected.i16_at(0, 256).u32_at(2, 123456).u16_at(6, 77).i16_at(8, 256).u16_at(10, 1);
    expected.u16_at(12, 12).i16_at(14, 0).u32_at(16, 999'000).u16_at(20, 23);
    EXPECT_TRUE(same_bytes(expected.bytes(), disk::pack(light)));
}

TEST(TankRecords, OldLight_HoursRoundDownAndSpeedRounds) {
    struct Case {
        u32 seconds;
        u16 hours;
    };
    // 3599 seconds is still 0 hours and 7199 still 1. The largest input is 1193046 hours, too many
    // for a u16, so it is held at 0xFFFF; a bare cast would wrap to 13398.
    for (const Case& c : {Case{0, 0}, Case{3599, 0}, Case{3600, 1}, Case{7199, 1}, Case{7200, 2},
                          Case{0xFFFFFFFF, 0xFFFF}}) {
        const auto old_light =
            disk::unpack<disk::OldLightDisk>(old_light_image(c.seconds, 0).span());
        ASSERT_TRUE(old_light);
        EXPECT_EQ(disk::convert_old_light(*old_light, 0, 1.0).lit_hours, c.hours) << c.seconds;
    }
    struct Speed {
        double speed;
        u16 tenths;
    };
    const disk::OldLightDisk old_light;
    // Speeds round to the nearest tenth with halves going up: 0.04 gives 0 and 0.05 gives 1. A
    // negative speed is held at 0, since the field is unsigned.
    for (const Speed& s : {Speed{1.0, 10}, Speed{0.0, 0}, Speed{0.04, 0}, Speed{0.05, 1},
                           Speed{100.0, 1000}, Speed{-3.0, 0}}) {
        EXPECT_EQ(disk::convert_old_light(old_light, 0, s.speed).speed_tenths, s.tenths) << s.speed;
    }
}

TEST(TankRecords, FileRecord_RoundTripsAndResets) {
    Image image(536);
    // The path field runs from 10 to 266, a length byte and room for 255 characters, and the
    // 255-letter name at 276 fills a field of that size completely. The 0x5A bytes and the numbers
    // after them must survive the round trip too.
    image.i16_at(0, 7).u16_at(2, 0).u8_at(4, 'L').u8_at(5, 'M').u8_at(6, 'N').u8_at(7, '1');
    image.u16_at(8, 3).text_at(10, "/home/user/Tanks/Home.lmn").fill(266, 4, 0x5A);
    image.u16_at(270, 0x1234).u32_at(272, 0xDEADBEEF).text_at(276, std::string(255, 'n'));
    const auto record = round_trip<disk::File_Record>(image);
    EXPECT_EQ(record.file_ref, 7);
    EXPECT_EQ(record.path.view(), "/home/user/Tanks/Home.lmn");
    EXPECT_EQ(record.second_name.size(), 255u);
    EXPECT_EQ(record.long_272, 0xDEADBEEFu);

    Image reset(536);
    // A reset record has file_ref -1 and four 'X' bytes; both names and all the remaining bytes
    // are zero.
    reset.i16_at(0, -1).u8_at(4, 'X').u8_at(5, 'X').u8_at(6, 'X').u8_at(7, 'X');
    EXPECT_TRUE(same_bytes(reset.bytes(), disk::pack(disk::Reset_File_Record())));
}

TEST(VersionRecords, AcceptedRangeIs150To170) {
    struct Case {
        std::optional<i16> stored;
        i16 status;
    };
    // Both ends of the range are inclusive, so 149 and 171 are the first values refused on either
    // side. An absent version counts as old, and so does a negative one.
    const Case cases[] = {{std::nullopt, disk::kCodeVersionOld},
                          {149, disk::kCodeVersionOld},
                          {150, 0},
                          {164, 0},
                          {170, 0},
                          {171, disk::kCodeVersionNew},
                          {-1, disk::kCodeVersionOld}};
    for (const Case& c : cases) {
        // The -999 just labels the absent version in a failure message; the check itself receives
        // the empty optional.
        EXPECT_EQ(disk::version_status(c.stored), c.status) << c.stored.value_or(-999);
    }
    Image image(2);
    image.i16_at(0, 170);
    EXPECT_EQ(round_trip<disk::Version_Record>(image).value, 170);
    EXPECT_FALSE(disk::unpack<disk::Version_Record>(image.span().first(1)));
}

// The two numbers must be equal for status 0; any difference tried here gives the code for a
// foreign file.
TEST(TankRecords, RecordFromAnotherFile_IsRefusedWith66) {
    EXPECT_EQ(disk::home_file_status(5, 5), 0);
    EXPECT_EQ(disk::home_file_status(1, 5), disk::kCodeNotAquariumFile);
}

// Stands in for the user: the callback records each question with its code and returns the answer
// the test chose. GoogleTest builds a new fixture for each test, so asked starts empty.
class AquaClock : public ::testing::Test {
  protected:
    i16 check(u32 stored, u32 now, i16 answer) {
        aqua.clock = stored;
        // The record is passed to be changed in place, so a test reads aqua.clock afterwards to
        // see whether the check replaced it.
        return disk::check_aqua_clock(aqua, now, [&](i16 question, i16 code) {
            asked.push_back({question, code});
            return answer;
        });
    }
    disk::AquaDisk aqua;
    std::vector<std::pair<i16, i16>> asked;
};

TEST_F(AquaClock, EqualToNow_AsksNothing) {
    // The prepared answer is stop, so a question asked by mistake would change the result as well
    // as the list.
    EXPECT_EQ(check(1000, 1000, kCodeStopped), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(aqua.clock, 1000u);
}

TEST_F(AquaClock, OneSecondLater_AnsweredStop_LeavesTheClock) {
    // A stored clock just one second ahead of now is enough to raise the question. On stop that
    // code is handed back as the status, and the clock stays at 1001 because nothing was agreed.
    EXPECT_EQ(check(1001, 1000, kCodeStopped), kCodeStopped);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<i16, i16>{disk::kQuestionClockSetBack, disk::kCodeClockLater}));
    EXPECT_EQ(aqua.clock, 1001u);
}

TEST_F(AquaClock, OneSecondLater_AnsweredYes_StoresNow) {
    // Answer 1 accepts the earlier time: the status is 0 and the stored clock drops from 1001 to
    // 1000, so a second check at that same time would find them equal and ask nothing.
    EXPECT_EQ(check(1001, 1000, 1), 0);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(aqua.clock, 1000u);
}

}  // namespace
