// The heater, filter, automatic feeder and light lists (kinds 11-14) of an open aquarium held in
// the engine's own process.
#include <tuple>

#include "host/list_texts.h"
#include "list_files.h"
#include "model/world.h"
#include "toolbox/clock.h"
#include "toolbox/res/res_access.h"

using toolbox::Clock_Seconds;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Remove_Res_By_Id;
using toolbox::Res_Type;

using namespace model;

namespace {

using namespace lumarind_api;
using host_test::expect_reads;
using host_test::ListFiles;
using host_test::read;
using host_test::write;

// Each test starts with an open tank that holds a heater, a filter and a light description. The
// automatic feeder deliberately gets none, and MissingDescription relies on that gap.
class EquipmentLists : public ListFiles {
  protected:
    void SetUp() override {
        ListFiles::SetUp();
        tank_ = open_tank();
        for (const auto& [type, text] :
             std::vector<std::pair<Res_Type, const char*>>{{Four_CC("HtrH"), "A 100 W heater"},
                                                           {Four_CC("FltH"), "Sponge filter"},
                                                           {Four_CC("LigH"), "Daylight"}}) {
            disk::ItemHeaderDisk header;
            header.description = *disk::text_field<512>(text);
            // All three descriptions share id 400, so the type alone tells them apart;
            // MissingDescription removes the filter's by the same id and type.
            add(tank_, type, 400, disk::pack(header));
        }
        World& w = world();
        w.heater.minimum = 18.0;
        w.heater.maximum = 32.0;
        w.heater.setting = 26.0;
        // Two decimals, so a read rounded to "12.3" can be told from the stored value, which must
        // stay 12.34 after a refused write.
        w.filter.dirtiness = 12.34;
        // A running tank is a precondition for arming the feeder and the light timer; the tests
        // that want a refusal lower the speed themselves.
        w.aquarium.speed = 1.0;
    }

    i16 tank_ = -1;
};

TEST_F(EquipmentLists, HeaterAndFilter_ReadAndTheHeaterSettingWritten) {
    // Each row gives list, index, detail, expected answer and expected text. 26.0 Celsius reads as
    // 26 * 1.8 + 32 = 78.8 Fahrenheit. The heater also answers for index 3, while the feeder and
    // light lists below refuse index 1.
    expect_reads({
        {kListHeater, 0, kDetailMemo, 1, "A 100 W heater"},
        {kListHeater, 0, kDetailId, 1, "1100001"},
        {kListHeater, 0, kDetailHeaterCelsius, 1, "26.0"},
        {kListHeater, 0, kDetailHeaterFahrenheit, 1, "78.8"},
        {kListHeater, 3, kDetailHeaterCelsius, 1, "26.0"},
        {kListHeater, 0, kDetailName, 0, ""},
        {kListFilter, 0, kDetailMemo, 1, "Sponge filter"},
        {kListFilter, 0, kDetailId, 1, "1200001"},
        {kListFilter, 0, kDetailFilterDirtiness, 1, "12.3"},
        {kListFilter, 0, kDetailHeaterCelsius, 0, ""},
    });
    // (detail, text) -> the setting stored, held to the heater's range.
    const std::vector<std::tuple<int32_t, const char*, double>> writes = {
        {kDetailHeaterCelsius, "24.5", 24.5}, {kDetailHeaterFahrenheit, "82.4", 28.0},
        {kDetailHeaterCelsius, "40", 32.0},   {kDetailHeaterFahrenheit, "32", 18.0},
        {kDetailHeaterCelsius, "abc", 18.0},
    };
    // The rows run in order on one heater, so each starts from the setting the previous one left.
    // 82.4 Fahrenheit is (82.4 - 32) / 1.8 = 28.0; 32 Fahrenheit is 0 Celsius, which is raised to
    // the minimum of 18.0, and 40 Celsius is lowered to 32.0.
    for (const auto& [detail, text, setting] : writes) {
        EXPECT_EQ(write(kListHeater, 0, detail, text), 1) << text;
        EXPECT_DOUBLE_EQ(world().heater.setting, setting) << text;
    }
    // The description and the dirtiness can be read but not written: the answer is 0 and no alert
    // is raised.
    EXPECT_EQ(write(kListHeater, 0, kDetailMemo, "x"), 0);
    EXPECT_EQ(write(kListFilter, 0, kDetailFilterDirtiness, "0"), 0);
    EXPECT_DOUBLE_EQ(world().filter.dirtiness, 12.34);
    EXPECT_TRUE(take_alerts().empty());
}

TEST_F(EquipmentLists, MissingDescription_AlertsAndGivesNothing) {
    Remove_Res_By_Id(400, Four_CC("FltH"), tank_);
    EXPECT_EQ(read(0, kListFilter, 0, kDetailMemo), std::make_pair(0, std::string()));
    EXPECT_EQ(read(0, kListAutoFeeder, 0, kDetailMemo), std::make_pair(0, std::string()));
    // The alerts come in the order of the reads: first the filter whose description was just
    // removed, then the feeder that never had one.
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6000.28]", "[6000.5]"}));
}

TEST_F(EquipmentLists, Feeder_SettingsWrittenAsOneTextAndReadAsTimeLeft) {
    const Clock_Seconds now = Get_Current_Seconds();
    // The fields are switch, minutes, hours and interval in hours. 90 minutes is held to 59 and
    // 150 hours to 99, so the first feeding lies 99 h 59 min ahead; the interval is 24 * 3600 =
    // 86400 seconds.
    EXPECT_EQ(write(kListAutoFeeder, 0, kDetailFeederSettings, "ON|90|150|24"), 1);
    // A reference, so the checks after later writes see the new values; the refused texts further
    // down are compared with a copy instead.
    const Food_Timer_Record& timer = world().food_timer;
    EXPECT_EQ(timer.on, 1);
    // The engine reads the clock itself after `now` was taken, hence the tolerance of two seconds.
    EXPECT_NEAR(static_cast<double>(timer.next_feeding), now + 99 * 3600 + 59 * 60, 2);
    EXPECT_EQ(timer.interval, 86400u);
    EXPECT_EQ(timer.changed, 1);
    // Built from the stored feeding time rather than from `now`, so a second passing in between
    // cannot change the expected text.
    const std::string date_and_time =
        host::padded_date(timer.next_feeding) + "  " + host::time_of_day(timer.next_feeding);
    // The time left starts at exactly 99 h 59 min, so one elapsed second already turns the minutes
    // to 58; the hours stay at 99 either way.
    const std::string minutes = read(0, kListAutoFeeder, 0, kDetailFeederMinutes).second;
    EXPECT_TRUE(minutes == "59" || minutes == "58") << minutes;
    expect_reads({
        {kListAutoFeeder, 0, kDetailId, 1, "1300001"},
        {kListAutoFeeder, 0, kDetailFeederOn, 1, "ON"},
        {kListAutoFeeder, 0, kDetailFeederHours, 1, "99"},
        {kListAutoFeeder, 0, kDetailFeederInterval, 1, "24"},
        {kListAutoFeeder, 0, kDetailFeederNext, 1, date_and_time},
        {kListAutoFeeder, 1, kDetailFeederOn, 0, ""},
    });

    EXPECT_EQ(write(kListAutoFeeder, 0, kDetailFeederSettings, "OFF|0|0|0"), 1);
    EXPECT_EQ(timer.on, 0);
    EXPECT_NEAR(static_cast<double>(timer.next_feeding), Get_Current_Seconds(), 2);
    EXPECT_EQ(timer.interval, 0u);
    // A feeding time already past leaves no time.
    expect_reads({{kListAutoFeeder, 0, kDetailFeederHours, 1, "0"},
                  {kListAutoFeeder, 0, kDetailFeederMinutes, 1, "0"},
                  {kListAutoFeeder, 0, kDetailFeederOn, 1, "OFF"}});

    // Refused texts change nothing.
    const Food_Timer_Record before = world().food_timer;
    // One text lacks a field; the other has its four fields but is stretched to 518 characters by
    // trailing spaces.
    for (const std::string& bad :
         {std::string("ON|5|2"), std::string("ON|1|1|1") + std::string(510, ' ')}) {
        EXPECT_EQ(write(kListAutoFeeder, 0, kDetailFeederSettings, bad.c_str()), 0);
    }
    EXPECT_EQ(write(kListAutoFeeder, 1, kDetailFeederSettings, "ON|1|1|1"), 0);
    EXPECT_EQ(write(kListAutoFeeder, 0, kDetailFeederOn, "ON"), 0);
    // The interval is still 0 from the "OFF" text; had a refused "ON|1|1|1" been taken, it would
    // be 3600.
    EXPECT_EQ(world().food_timer.interval, before.interval);
    EXPECT_EQ(world().food_timer.on, 0);
    EXPECT_TRUE(take_alerts().empty());

    // A paused tank keeps the feeder as it was but takes the times.
    world().aquarium.speed = 0.0;
    // An answer of 0 does not mean nothing was stored here: the interval becomes 2 * 3600 = 7200
    // although the switch stays off and an alert is raised.
    EXPECT_EQ(write(kListAutoFeeder, 0, kDetailFeederSettings, "ON|0|1|2"), 0);
    EXPECT_EQ(timer.on, 0);
    EXPECT_EQ(timer.interval, 7200u);
    EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6000.82]"});
}

TEST_F(EquipmentLists, Light_LampHoursAndTimer) {
    World& w = world();
    // Different lit and dark hours, so mixing up the two would show in the reads and in the next
    // switching time.
    w.light.lit_hours = 12;
    w.light.dark_hours = 10;
    expect_reads({
        {kListLight, 0, kDetailMemo, 1, "Daylight"},
        {kListLight, 0, kDetailId, 1, "1400001"},
        {kListLight, 0, kDetailLamp, 1, "OFF"},
        {kListLight, 0, kDetailLitHours, 1, "12"},
        {kListLight, 0, kDetailDarkHours, 1, "10"},
        {kListLight, 0, kDetailLightTimer, 1, "OFF"},
        {kListLight, 0, kDetailTimerNextAction, 1, ""},
        {kListLight, 0, kDetailTimerNextDate, 1, ""},
        {kListLight, 0, kDetailTimerNextTime, 1, ""},
        {kListLight, 0, kDetailTimerState, 1, "[128.1]"},
        {kListLight, 0, kDetailSpeed, 1, "1.0"},
        {kListLight, 1, kDetailLamp, 0, ""},
    });
    // Only "OFF" switches the lamp off.
    for (const auto& [text, lamp] : std::vector<std::pair<const char*, u8>>{
             {"on", 1}, {"OFF", 0}, {"", 1}, {"off", 1}, {"OFF", 0}, {"ON", 1}}) {
        // The comparison is exact: "off" and the empty text light the lamp. The last row leaves it
        // lit, which the timer check below builds on.
        EXPECT_EQ(write(kListLight, 0, kDetailLamp, text), 1) << text;
        EXPECT_EQ(w.light.lamp_on, lamp) << "'" << text << "'";
    }

    const Clock_Seconds now = Get_Current_Seconds();
    EXPECT_EQ(write(kListLight, 0, kDetailLightTimer, "ON"), 1);
    EXPECT_EQ(w.light.timer_on, 1);
    // The lamp is lit, so the next switch comes after the 12 lit hours, 12 * 3600 = 43200 seconds,
    // and the next action reads "OFF".
    EXPECT_NEAR(static_cast<double>(w.light.next_switch), now + 43200, 2);
    // The tank now runs at 2.0, yet with the timer on the light list is still expected to show a
    // speed of 1.0.
    w.aquarium.speed = 2.0;
    expect_reads({
        {kListLight, 0, kDetailLightTimer, 1, "ON"},
        {kListLight, 0, kDetailTimerNextAction, 1, "OFF"},
        {kListLight, 0, kDetailTimerNextDate, 1, host::padded_date(w.light.next_switch)},
        {kListLight, 0, kDetailTimerNextTime, 1, host::time_of_day(w.light.next_switch)},
        {kListLight, 0, kDetailTimerState, 1, "[128.2]"},
        {kListLight, 0, kDetailSpeed, 1, "1.0"},
    });
    // An hour value below 1 disarms the timer; above 99 is held to 99.
    EXPECT_EQ(write(kListLight, 0, kDetailLitHours, "150"), 1);
    EXPECT_EQ(w.light.lit_hours, 99);
    EXPECT_EQ(w.light.timer_on, 1);
    EXPECT_EQ(write(kListLight, 0, kDetailDarkHours, "0"), 1);
    EXPECT_EQ(w.light.timer_on, 0);
    expect_reads({{kListLight, 0, kDetailLightTimer, 1, "OFF"},
                  {kListLight, 0, kDetailTimerNextAction, 1, ""},
                  {kListLight, 0, kDetailTimerNextDate, 1, ""},
                  {kListLight, 0, kDetailTimerNextTime, 1, ""}});
    // With an hour value of 0 "ON" leaves the timer off.
    EXPECT_EQ(write(kListLight, 0, kDetailLightTimer, "ON"), 1);
    EXPECT_EQ(w.light.timer_on, 0);
    EXPECT_TRUE(take_alerts().empty());

    // Paused, or so slow that the speed shows as 0.0, the timer is refused.
    w.light.dark_hours = 5;
    // Both hour values are at least 1 again (99 and 5), so only the speed can cause the refusal;
    // 0.04 shows as 0.0 with one decimal.
    for (const double speed : {0.0, 0.04}) {
        w.aquarium.speed = speed;
        EXPECT_EQ(write(kListLight, 0, kDetailLightTimer, "ON"), 0) << speed;
        EXPECT_EQ(w.light.timer_on, 0);
        EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6000.89]"});
    }
    // Switching the timer off is accepted even at the speed that has just refused switching it on.
    EXPECT_EQ(write(kListLight, 0, kDetailLightTimer, "OFF"), 1);
    EXPECT_EQ(write(kListLight, 0, 517, "1"), 0);
}

}  // namespace
