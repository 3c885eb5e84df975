// Clock sources and the 1904-based calendar seconds.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

struct CalendarCase {
    plat::LocalTime time;
    uint64_t seconds;
};

bool same(const plat::LocalTime& a, const plat::LocalTime& b) {
    return a.year == b.year && a.year_day == b.year_day && a.month == b.month && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

TEST(Clock, SecondsSince1904_MatchKnownDatesBothWays) {
    const CalendarCase cases[] = {
        {{1904, 0, 1, 1, 0, 0, 0}, 0},
        {{1905, 0, 1, 1, 0, 0, 0}, 31622400},
        {{2000, 60, 3, 1, 0, 0, 0}, 3034713600},  // 2000-03-01: day 60 of a leap year
        {{2000, 59, 2, 29, 23, 59, 59}, 3034713599},
        {{2001, 59, 3, 1, 0, 0, 0}, 3066249600},  // not a leap year: 1 March is day 59
        {{1904, 365, 12, 31, 23, 59, 59}, 31622399},
        {{1907, 364, 12, 31, 23, 59, 59}, 126230399},  // the last day of a four-year round
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::seconds_since_1904(c.time), c.seconds) << "year " << c.time.year;
        EXPECT_TRUE(same(plat::local_time_since_1904(c.seconds), c.time)) << c.seconds;
    }
    EXPECT_FALSE(plat::seconds_since_1904({1903, 0, 1, 1, 0, 0, 0}));
    // Every day's last second up to 2099 reads back as itself.
    for (uint64_t s = 86399; s < 6'000'000'000; s += 86400) {
        ASSERT_EQ(plat::seconds_since_1904(plat::local_time_since_1904(s)), s);
    }
}

// A clock running ten times as fast as its base, from the moment it was made: milliseconds,
// ticks and the calendar, across a year's end; waits for it last a tenth as long.
TEST(Clock, ScaledSource_RunsItsBaseFaster) {
    plat::ManualClock base;
    base.set_ms(5000);
    base.set_local(plat::LocalTime{2026, 364, 12, 31, 23, 59, 50});
    plat::ScaledClock fast(10.0, &base);
    plat::set_clock_source(&fast);
    EXPECT_EQ(plat::monotonic_ms(), 5000u) << "no jump when installed";
    base.advance_ms(1550);
    EXPECT_EQ(plat::monotonic_ms(), 5000u + 15500u);
    EXPECT_EQ(plat::ticks60(), (5000u + 15500u) * 60 / 1000);
    const auto now = plat::local_now();
    ASSERT_TRUE(now);
    EXPECT_TRUE(same(*now, plat::LocalTime{2027, 0, 1, 1, 0, 0, 5}))
        << now->year << "-" << now->month << "-" << now->day << " " << now->second;
    EXPECT_EQ(plat::real_span(std::chrono::milliseconds(100)), std::chrono::milliseconds(10));
    plat::set_clock_source(nullptr);
    EXPECT_EQ(plat::real_span(std::chrono::milliseconds(100)), std::chrono::milliseconds(100));

    // A calendar unreadable when the clock was made stays unreadable.
    base.set_local(std::nullopt);
    plat::ScaledClock blind(10.0, &base);
    base.set_local(plat::LocalTime{});
    EXPECT_FALSE(blind.local_now());
}

TEST(Clock, ManualSource_DrivesMillisecondsAndTicks) {
    plat::ManualClock manual;
    plat::set_clock_source(&manual);
    manual.set_ms(1000);
    EXPECT_EQ(plat::monotonic_ms(), 1000u);
    EXPECT_EQ(plat::ticks60(), 60u);
    // Far past the 32-bit wrap of the millisecond clock the ticks keep counting up.
    manual.set_ms(uint64_t{1} << 33);
    EXPECT_EQ(plat::ticks60(), (uint64_t{1} << 33) * 60 / 1000);
    manual.set_local(std::nullopt);
    EXPECT_FALSE(plat::now_seconds_since_1904());
    plat::set_clock_source(nullptr);
    EXPECT_TRUE(plat::now_seconds_since_1904());
}

TEST(Clock, SystemMonotonic_NeverGoesBack) {
    const uint64_t a = plat::monotonic_ms();
    const uint64_t b = plat::monotonic_ms();
    EXPECT_LE(a, b);
}

}  // namespace
