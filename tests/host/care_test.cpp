// The care of the water as the program drives it through the engine library: the filter
// cleaning export, the water's change notices from the running tank, and the feeder's preview.
#include <cstdio>
#include <string>

#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

using toolbox::Clock_Seconds;
using toolbox::Date_Rec;
using toolbox::Get_Current_Seconds;
using toolbox::Seconds_To_Date;

using lumarind_api::kFeedingTimeOutputSize;

namespace host_test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kEvent = 1025;
constexpr uint32_t kRefresh = 1033;
constexpr uintptr_t kFilterCleaned = 2404;
constexpr uintptr_t kChangeWater = 2708;

class CareTest : public EngineTest {
  protected:
    size_t count(uint32_t message, uintptr_t code, const std::string& text = "") const {
        size_t n = 0;
        for (const auto& m : pictures_->messages()) {
            n += m.message == message && m.code == code && (text.empty() || m.text == text);
        }
        return n;
    }
};

// Each cleaning takes 5 points of dirt off (not below 0), is announced with care notice 2404 and
// is written back with the tank.
TEST_F(CareTest, CleanFilter_LowersTheDirtinessByFiveAndAnnouncesIt) {
    ASSERT_NE(register_engine(), 0);
    struct Case {
        double before, after;
    };
    for (const Case c : {Case{12.5, 7.5}, Case{4.9, 0.0}, Case{5.0, 0.0}}) {
        SCOPED_TRACE(c.before);
        const std::string path = make_aquarium("filter.lmn");
        ASSERT_EQ(set_filter_dirtiness(path, c.before), "");
        ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        pictures_->clear_messages();
        EXPECT_EQ(api_.CleanFilter(aquarium_), 1);
        EXPECT_EQ(count(kEvent, kFilterCleaned), 1u);
        ASSERT_EQ(api_.Close(aquarium_), 1);
        const auto stored = read_filter_dirtiness(path);
        ASSERT_TRUE(stored);
        EXPECT_NEAR(*stored, c.after, 1e-3);
    }
    // Without a tank there is nothing to clean and nothing is announced.
    pictures_->clear_messages();
    EXPECT_EQ(api_.CleanFilter(aquarium_), 0);
    EXPECT_EQ(count(kEvent, kFilterCleaned), 0u);
}

// "minutes|hours" from now as the feeder dialog shows it: the date, two spaces, the time on a
// 12-hour clock; the output stays as it was without both fields.
TEST_F(CareTest, NextFeedingTime_IsTextOfTheMomentAhead) {
    char output[kFeedingTimeOutputSize] = "unchanged";
    EXPECT_EQ(api_.Calculate_Next_Feeding_Time("30", output), 0);
    EXPECT_STREQ(output, "unchanged");

    auto text_at = [](Clock_Seconds seconds) {
        Date_Rec d;
        Seconds_To_Date(seconds + 3 * 3600 + 59 * 60, &d);
        const int hour = d.hour > 12 ? d.hour - 12 : d.hour;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d / %02d / %02d  %d:%02d %s", d.year, d.month, d.day,
                      hour, d.minute, d.hour >= 12 ? "PM" : "AM");
        return std::string(buffer);
    };
    const Clock_Seconds before = Get_Current_Seconds();
    EXPECT_EQ(api_.Calculate_Next_Feeding_Time("75|3", output), 1);
    const Clock_Seconds after = Get_Current_Seconds();
    // The minute may turn between the readings.
    EXPECT_TRUE(output == text_at(before) || output == text_at(after)) << output;
}

// The tank process of the running engine lets chlorine escape through the water's setter, which
// tells the program: change notice 2708 with the water's identifier and detail 609.
TEST_F(CareTest, EscapingChlorine_PostsTheWaterChangeNotice) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = make_aquarium("chlorine.lmn");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 600.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    pictures_->clear_messages();
    EXPECT_TRUE(window_host_->pump_until(
        [&] { return count(kRefresh, kChangeWater, "1500000|609") > 0; }, test_support::kEventLimit));
}

}  // namespace
}  // namespace host_test
