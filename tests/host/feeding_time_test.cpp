// The feeder dialog's preview of the next feeding: the fields it reads and the text it gives.
#include "host/feeding_time.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

using toolbox::Clock_Seconds;

namespace {

// 2026-12-13 10:00:00 as clock seconds since 1904 (every fourth year a leap year).
Clock_Seconds december_13_at_ten() {
    const plat::LocalTime t{.year = 2026, .year_day = 346, .month = 12, .day = 13, .hour = 10};
    return static_cast<Clock_Seconds>(*plat::seconds_since_1904(t));
}

TEST(NextFeedingTime, ReadsMinutesAndHoursWithinTheirLimits) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"75|3", "2026 / 12 / 13  1:59 PM"},   // minutes lowered to 59
        {"5|150", "2026 / 12 / 17  1:05 PM"},  // hours lowered to 99
        {"0|0", "2026 / 12 / 13  10:00 AM"},
        {"30|2|7", "2026 / 12 / 13  12:30 PM"},  // a third field is not read
        {"x|", "2026 / 12 / 13  10:00 AM"},      // not digits, or empty: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(host::Next_Feeding_Time_Text(c.input, december_13_at_ten()), c.expected);
    }
}

TEST(NextFeedingTime, WithoutTwoFieldsOrWithTooLongAnInput_GivesNothing) {
    EXPECT_FALSE(host::Next_Feeding_Time_Text("30", december_13_at_ten()));
    EXPECT_FALSE(host::Next_Feeding_Time_Text("", december_13_at_ten()));
    const std::string long_input = "1|" + std::string(510, '2');
    EXPECT_FALSE(host::Next_Feeding_Time_Text(long_input, december_13_at_ten()));
    EXPECT_TRUE(host::Next_Feeding_Time_Text(long_input.substr(1), december_13_at_ten()));
}

}  // namespace
