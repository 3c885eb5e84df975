// The care of the water as the program drives it through the engine library: the filter
// cleaning export and the water's change notices from the running tank.
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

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

// The tank process of the running engine lets chlorine escape through the water's setter, which
// tells the program: change notice 2708 with the water's identifier and detail 609.
TEST_F(CareTest, EscapingChlorine_PostsTheWaterChangeNotice) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = make_aquarium("chlorine.lmn");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 600.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    pictures_->clear_messages();
    EXPECT_TRUE(window_host_->pump_until(
        [&] { return count(kRefresh, kChangeWater, "1500000|609") > 0; }, 10s));
}

}  // namespace
}  // namespace host_test
