// Feeding end to end through the engine library: a tank whose automatic feeder feeds its fish
// while it was closed comes back with fed fish and the ammonia of their waste (turned by the
// filter into nitric acid); the same tank without the feeder comes back with hungry, weakened
// fish and no waste.
#include "engine/lumarind_api.h"
#include "model/disk/codes.h"
#include "model/disk/stored_values.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

namespace host_test {
namespace {

constexpr u32 kLifeSpan = 1000 * 1440;
constexpr u32 kDay = 86400;
constexpr u32 kSixHours = 6 * 3600;
// Indexes among the water amounts.
constexpr i16 kNitricAcid = 2;
constexpr i16 kAmmonia = 3;

class FeedingTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The English edition starts a tank with two food kinds.
        ASSERT_NE(register_engine("1.1", 32, 1), 0);
    }

    // Two adult fish, half full, in a tank closed a day ago; its foods liked, in stock, 40 a
    // portion in pieces of 4; the feeder every six hours when `fed`.
    std::string closed_tank(const std::string& name, bool fed) {
        const std::string path = make_aquarium(name);
        EXPECT_EQ(
            put_fish(path,
                     {stored_fish("Bob", 'M', 1, 30 * 1440), stored_fish("Ann", 'F', 2, 30 * 1440)},
                     kLifeSpan),
            "");
        const u32 closed_at = Get_Current_Seconds() - kDay;
        EXPECT_EQ(set_foods(path, 1, 1000, 40, 4), "");
        if (fed) {
            EXPECT_EQ(set_feeder(path, closed_at + 60, kSixHours), "");
        }
        EXPECT_EQ(set_clock_and_speed(path, closed_at, 1.0), "");
        return path;
    }

    // Opens (the day is caught up) and closes the tank.
    void open_and_close(const std::string& path) {
        ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        ASSERT_EQ(api_.Close(aquarium_), 1);
    }

    // Ammonia and what the filter made of it.
    static double nitrogen(const std::string& path) {
        const auto info = driver::read_tank_info(path);
        if (!info || !info->water) return -1;
        return disk::milli_to_real(info->water->amounts[kAmmonia]) +
               disk::milli_to_real(info->water->amounts[kNitricAcid]);
    }
};

TEST_F(FeedingTest, ADayWithTheFeeder_FishAteAndTheirWasteBecameAmmonia) {
    const std::string fed = closed_tank("fed.lmn", true);
    const std::string unfed = closed_tank("unfed.lmn", false);
    const double before = nitrogen(fed);
    ASSERT_EQ(before, nitrogen(unfed));

    open_and_close(fed);
    open_and_close(unfed);

    for (i16 id : {i16{500}, i16{501}}) {
        const auto with_food = read_fish(fed, id);
        const auto without = read_fish(unfed, id);
        ASSERT_TRUE(with_food && without);
        EXPECT_GT(with_food->condition.eaten, 0) << "the last feeding is still being digested";
        EXPECT_EQ(without->condition.eaten, 0) << "the stomach ran empty";
        EXPECT_GT(with_food->condition.health, without->condition.health)
            << "hunger weakened only the unfed fish";
        EXPECT_EQ(with_food->death_time, 0u);
    }
    EXPECT_GT(nitrogen(fed), before) << "the eaten food's waste";
    EXPECT_DOUBLE_EQ(nitrogen(unfed), before);
}

}  // namespace
}  // namespace host_test
