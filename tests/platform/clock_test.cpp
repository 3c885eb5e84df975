// Clock sources and the 1904-based calendar seconds.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

struct CalendarCase {
    plat::LocalTime time;
    uint64_t seconds;
};

TEST(Clock, SecondsSince1904_MatchKnownDates) {
    const CalendarCase cases[] = {
        {{1904, 0, 1, 1, 0, 0, 0}, 0},
        {{1905, 0, 1, 1, 0, 0, 0}, 31622400},
        {{2000, 60, 3, 1, 0, 0, 0}, 3034713600},  // 2000-03-01: day 60 of a leap year
        {{1904, 365, 12, 31, 23, 59, 59}, 31622399},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::seconds_since_1904(c.time), c.seconds) << "year " << c.time.year;
    }
    EXPECT_FALSE(plat::seconds_since_1904({1903, 0, 1, 1, 0, 0, 0}));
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
