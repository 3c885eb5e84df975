// Calendar seconds and dates, simulated minutes and the tick clock.
#include "toolbox/clock.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/clock.h"
#include "toolbox/context.h"

using toolbox::Date_Rec;
using toolbox::Elapsed_Sim_Minutes;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Now_Date;
using toolbox::Get_Now_Seconds;
using toolbox::Get_Ticks;
using toolbox::Is_At_Least;
using toolbox::Seconds_To_Date;
using toolbox::Set_Sim_Speed_Source;
using toolbox::SimSpeedSource;

namespace {

constexpr u32 kU32Max = std::numeric_limits<u32>::max();

// Puts a hand-set clock behind the platform's for the length of one test. TearDown unhooks it
// while manual_ still exists, as the platform holds only its address, and resets the toolbox's
// clock state so that nothing set by one test reaches the next.
class CalendarClock : public ::testing::Test {
  protected:
    void SetUp() override { plat::set_clock_source(&manual_); }
    void TearDown() override {
        plat::set_clock_source(nullptr);
        toolbox::context().clock = {};
    }
    plat::ManualClock manual_;
};

struct DateCase {
    u32 seconds;
    Date_Rec date;
};

TEST(CalendarDates, SecondsToDate_KnownDates) {
    // The figures are whole days of 86400 seconds from 1 January 1904. Day 59 (5097600) is 29
    // February, as January and 28 days of February come before it; 366 days (31622400) reach 1905,
    // and 1461 days (126230400) reach 1908. The 45296 seconds are 12 x 3600 + 34 x 60 + 56.
    const DateCase cases[] = {
        {0, {1904, 1, 1, 0, 0, 0}},
        {31535999, {1904, 12, 30, 23, 59, 59}},  // 1904 has 366 days
        {31622399, {1904, 12, 31, 23, 59, 59}},
        {31622400, {1905, 1, 1, 0, 0, 0}},
        {5097600, {1904, 2, 29, 0, 0, 0}},
        {5011200, {1904, 2, 28, 0, 0, 0}},
        {31622400 + 59 * 86400, {1905, 3, 1, 0, 0, 0}},  // 1905 has no 29 February
        {126230400 - 1, {1907, 12, 31, 23, 59, 59}},
        {126230400, {1908, 1, 1, 0, 0, 0}},
        {3034713600u - 86400, {2000, 2, 29, 0, 0, 0}},
        {3034713600u, {2000, 3, 1, 0, 0, 0}},
        {3034713600u + 45296, {2000, 3, 1, 12, 34, 56}},
        {kU32Max, {2040, 2, 6, 6, 28, 15}},  // the last second a record can hold
    };
    for (const auto& c : cases) {
        // No case expects a year, month or day of zero, so one of these left unwritten shows up.
        Date_Rec date{0, 0, 0, 0, 0, 0};
        Seconds_To_Date(c.seconds, &date);
        EXPECT_EQ(date.year, c.date.year) << c.seconds;
        EXPECT_EQ(date.month, c.date.month) << c.seconds;
        EXPECT_EQ(date.day, c.date.day) << c.seconds;
        EXPECT_EQ(date.hour, c.date.hour) << c.seconds;
        EXPECT_EQ(date.minute, c.date.minute) << c.seconds;
        EXPECT_EQ(date.second, c.date.second) << c.seconds;
    }
}

// Every day from 1904 to 2040 splits into a date that the calendar maps back to its seconds.
TEST(CalendarDates, SecondsToDate_RoundTripsEveryDay) {
    const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Starts at 01:02:03, so hour, minute and second are all non-zero and differ from each other
    // on every day tried. The counter has 64 bits because a u32 would wrap past kU32Max and the
    // loop would never end.
    for (u64 s = 3723; s <= kU32Max; s += 86400) {
        Date_Rec date;
        Seconds_To_Date(static_cast<u32>(s), &date);
        int year_day = date.day - 1;
        // Counts the days before this month from zero: 1 March 2000 gives 0 + 31 + 28 + 1 = 60.
        // Testing for a multiple of four is enough here, since 2000 is a leap year and the range
        // holds neither 1900 nor 2100.
        for (int m = 1; m < date.month; ++m)
            year_day += month_days[m - 1] + (m == 2 && date.year % 4 == 0);
        const plat::LocalTime t{date.year, year_day,    date.month, date.day,
                                date.hour, date.minute, date.second};
        ASSERT_EQ(plat::seconds_since_1904(t), s)
            << date.year << '-' << date.month << '-' << date.day;
    }
}

TEST_F(CalendarClock, NowSeconds_FromLocalTimeOrZeroOnFailure) {
    manual_.set_local(plat::LocalTime{2000, 60, 3, 1, 12, 34, 56});
    EXPECT_EQ(Get_Current_Seconds(), 3034713600u + 45296);
    Date_Rec date;
    Get_Now_Date(&date);
    EXPECT_EQ(date.year, 2000);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.second, 56);

    // Starts at 1 so that the expected zero must have been written by the call. An absent local
    // time and a year before 1904 both give zero.
    u32 seconds = 1;
    manual_.set_local(std::nullopt);
    Get_Now_Seconds(&seconds);
    EXPECT_EQ(seconds, 0u);
    manual_.set_local(plat::LocalTime{1903, 0, 1, 1, 0, 0, 0});
    EXPECT_EQ(Get_Current_Seconds(), 0u);
    // Past the 32-bit field the clock holds at its last second instead of going back to 1904.
    manual_.set_local(plat::LocalTime{2041, 0, 1, 1, 0, 0, 0});
    EXPECT_EQ(Get_Current_Seconds(), kU32Max);
}

TEST_F(CalendarClock, ElapsedSimMinutes_ScaledWithoutWrapping) {
    struct Case {
        u32 start, end;
        double speed;
        u32 minutes;
    };
    // Minutes are the elapsed seconds times the speed, divided by 60 and rounded down: 119 seconds
    // at 1.0 give 1, and 240 at 0.5 give 2. An end before the start, or a speed that is zero,
    // negative or not a number, gives 0; a result too large for a u32 stops at kU32Max.
    const Case cases[] = {
        {100, 50, 1.0, 0},
        {0, 119, 1.0, 1},
        {0, 240, 0.5, 2},
        {0, 59, 1.0, 0},
        {1000, 1000 + 3600, 10.0, 600},
        {0, 50000000, 100.0, 83333333},  // 5e9 scaled seconds: past 32 bits
        {0, kU32Max, 1.0, 71582788},
        {0, kU32Max, 100.0, kU32Max},  // more minutes than a u32 holds
        {0, 3600, 0.0, 0},
        {0, 3600, -1.0, 0},
        {0, 3600, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Elapsed_Sim_Minutes(c.start, c.end, c.speed), c.minutes)
            << c.start << ".." << c.end << " at " << c.speed;
    }

    EXPECT_EQ(Elapsed_Sim_Minutes(0, 119), 1u);  // no speed source: the reset speed 1.0
    struct HalfSpeed : SimSpeedSource {
        double sim_speed() override { return 0.5; }
    };
    // Static because only its address is handed over, and the object has to outlive its use as the
    // speed source.
    static HalfSpeed half;
    Set_Sim_Speed_Source(&half);
    EXPECT_EQ(Elapsed_Sim_Minutes(0, 240), 2u);
}

TEST_F(CalendarClock, Ticks_SixtyPerSecondWithoutWrap) {
    manual_.set_ms(1000);
    EXPECT_EQ(Get_Ticks(), 60u);
    // Ticks round down: 1999 x 60 / 1000 is 119.94, which gives 119.
    manual_.set_ms(1999);
    EXPECT_EQ(Get_Ticks(), 119u);
    // Twenty hours: a 32-bit count of milliseconds x 60 would have wrapped after 19.9.
    manual_.set_ms(u64{20} * 3600 * 1000);
    EXPECT_EQ(Get_Ticks(), u64{20} * 3600 * 60);
}

// Asks whether the second argument is at least the first, compared as unsigned: read as signed,
// kU32Max would be -1 and the last two answers would swap.
TEST(CalendarDates, IsAtLeast) {
    EXPECT_EQ(Is_At_Least(5, 5), 1);
    EXPECT_EQ(Is_At_Least(5, 4), 0);
    EXPECT_EQ(Is_At_Least(0, kU32Max), 1);
    EXPECT_EQ(Is_At_Least(kU32Max, 0), 0);
}

}  // namespace
