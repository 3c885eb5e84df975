// Feeding end to end through the engine library: a tank whose automatic feeder feeds its fish
// while it was closed comes back with fed fish and the ammonia of their waste (turned by the
// filter into nitric acid); the same tank without the feeder comes back with hungry, weakened
// fish and no waste.
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/lumarind_api.h"
#include "model/disk/codes.h"
#include "model/disk/stored_values.h"
#include "tests/common/fast_clock.h"
#include "tests/common/snapshot_folder.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

using toolbox::Get_Current_Seconds;

using lumarind_api::HOST_MSG_EVENT;

namespace host_test {
namespace {

constexpr u32 kLifeSpan = 1000 * 1440;
constexpr u32 kDay = 86400;
constexpr u32 kSixHours = 6 * 3600;
constexpr uintptr_t kFoodAdded = 2401;
// Indexes among the water amounts.
constexpr i16 kNitricAcid = 2;
constexpr i16 kAmmonia = 3;
// How much faster than real time the engine's clock runs where a test waits for the tank to live.
constexpr double kRate = 8.0;

class FeedingTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The English edition starts a tank with two food kinds.
        ASSERT_NE(register_engine("1.1", 32, 1), 0);
    }
    // From now on the engine's clocks (ticks and calendar) run `rate` times as fast, until the
    // fixture is gone (after the engine).
    void run_clock_faster(double rate) { fast_clock_.emplace(rate); }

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

    std::optional<test_support::FastClock> fast_clock_;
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

// The running tank: the worker's simulation step lets the feeder drop food, the program hears
// "food added" (2401), and the stock went into the water as pieces.
TEST_F(FeedingTest, RunningTank_TheFeederDropsFoodAndTellsTheProgram) {
    const std::string path = make_aquarium("running.lmn");
    ASSERT_EQ(put_fish(path, {stored_fish("Bob", 'M', 1, 30 * 1440)}, kLifeSpan), "");
    ASSERT_EQ(set_foods(path, 1, 1000, 40, 4), "");
    const u32 now = Get_Current_Seconds();
    ASSERT_EQ(set_feeder(path, now + 1, kSixHours), "");
    ASSERT_EQ(set_clock_and_speed(path, now, 600.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const auto fed = [&] {
        for (const auto& m : pictures_->messages()) {
            if (m.message == HOST_MSG_EVENT && m.code == kFoodAdded) return true;
        }
        return false;
    };
    EXPECT_TRUE(window_host_->pump_until(fed, test_support::kEventLimit));
    // As the program does: the write lock is tried for a moment while the worker may hold it.
    ASSERT_TRUE(window_host_->pump_until([&] { return api_.Close(aquarium_) == 1; },
                                         test_support::kEventLimit));
    const auto bob = read_fish(path, 500);
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->condition.eaten, bob->condition.stomach_capacity)
        << "the pieces still in the water are eaten when the tank closes";
}

// Feeding by hand in the running tank: `AddFood` drops the pieces and says so (2401); a hungry
// fish swims to them and eats while the tank is open (its eaten share, read through the fish
// list, rises), and the waste of what it ate reaches the water as ammonia (some of which the
// filter turns into nitric acid).
// The engine keeps the tank on a clock eight times as fast as the real one.
TEST_F(FeedingTest, AddFood_TheFishSwimsToThePiecesEatsAndItsWasteBecomesAmmonia) {
    const u32 real_start = Get_Current_Seconds();
    const auto real_start_steady = std::chrono::steady_clock::now();
    run_clock_faster(kRate);
    // A small tank and six hungry fish, so that one of them has not far to swim.
    const std::string path = make_aquarium("hand_fed.lmn", 250, 250);
    std::vector<disk::Fish_Info_Record> fish;
    for (u32 id = 1; id <= 6; ++id) {
        fish.push_back(stored_fish("Fish" + std::to_string(id), id % 2 ? 'M' : 'F', id, 30 * 1440));
        fish.back().condition.eaten = 0;
    }
    ASSERT_EQ(put_fish(path, fish, kLifeSpan), "");
    ASSERT_EQ(set_foods(path, 1, 1000, 40, 4), "");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 60.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    api_.ShowNormalTank(aquarium_, 1);
    // A detail read as a number; nothing while the worker holds the lock.
    const auto number = [&](int32_t kind, int32_t detail,
                            int32_t item = 0) -> std::optional<double> {
        std::array<char, lumarind_api::kListTextSize> text{};
        if (api_.List(aquarium_, 0, kind, item, detail, nullptr, text.data()) == 0) return {};
        return std::stod(text.data());
    };
    const auto wait_for = [&](int32_t kind, int32_t detail) {
        std::optional<double> value;
        EXPECT_TRUE(window_host_->pump_until(
            [&] { return (value = number(kind, detail)).has_value(); }, test_support::kEventLimit));
        return value.value_or(-1);
    };
    const auto nitrogen_now = [&]() -> std::optional<double> {
        const auto ammonia = number(lumarind_api::kListWater, 608);
        const auto nitric_acid = number(lumarind_api::kListWater, 607);
        if (!ammonia || !nitric_acid) return {};
        return *ammonia + *nitric_acid;
    };
    ASSERT_EQ(wait_for(lumarind_api::kListFish, lumarind_api::kDetailAte), 0) << "empty";
    std::optional<double> nitrogen_before;
    ASSERT_TRUE(window_host_->pump_until(
        [&] { return (nitrogen_before = nitrogen_now()).has_value(); }, test_support::kEventLimit));

    // As the program does: the write lock is tried again while the worker holds it.
    ASSERT_TRUE(window_host_->pump_until([&] { return api_.AddFood(aquarium_) == 1; }, test_support::kEventLimit));
    EXPECT_TRUE(saw(HOST_MSG_EVENT, kFoodAdded));
    const auto any_fish_ate = [&] {
        for (int32_t item = 0; item < 6; ++item) {
            if (number(lumarind_api::kListFish, lumarind_api::kDetailAte, item).value_or(0) > 0)
                return true;
        }
        return false;
    };
    // The fish reach the pieces wherever they are, drifting at the surface, sinking or resting
    // on the gravel, however slowly the worker gets to move them.
    EXPECT_TRUE(window_host_->pump_until(any_fish_ate, test_support::kEventLimit))
        << "a fish ate from the pieces";
    EXPECT_TRUE(window_host_->pump_until(
        [&] { return nitrogen_now().value_or(0) > *nitrogen_before; }, test_support::kEventLimit))
        << "its waste became ammonia";
    ASSERT_TRUE(window_host_->pump_until([&] { return api_.Close(aquarium_) == 1; },
                                         test_support::kEventLimit));
    // The engine kept the tank on the installed clock: the time it stored ran ahead of the real.
    const auto real_seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - real_start_steady);
    const auto info = driver::read_tank_info(path);
    ASSERT_TRUE(info && info->aquarium);
    EXPECT_GT(info->aquarium->clock - real_start, real_seconds.count() + 2);
}

// lumarind-host feeds a tank before its snapshot, so the falling pieces can be watched; the
// picture is kept in the build folder's snapshots.
TEST_F(FeedingTest, HostTool_FeedsBeforeTheSnapshot) {
    const std::string path = make_aquarium("snapshot.lmn");
    ASSERT_EQ(put_fish(path, {stored_fish("Bob", 'M', 1, 30 * 1440)}, kLifeSpan), "");
    ASSERT_EQ(set_foods(path, 1, 1000, 40, 4), "");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 1.0), "");
    unregister_engine();  // one engine per machine: the tool's
    const std::string folder = snapshot_folder().string();
    const std::string picture = folder + "/engine_feeding.png";
    std::filesystem::remove(picture);
    int status = -1;
    const std::string said =
        run_host_tool("--feed snapshot " + path + " " + picture + " 1", status, true);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("lumarind-host: food dropped"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(picture));
    // Without food in stock nothing falls, and the tool says so.
    ASSERT_EQ(set_foods(path, 1, 0, 40, 4), "");
    const std::string unfed = run_host_tool("--feed run " + path + " 0", status, true);
    EXPECT_EQ(status, 0) << unfed;
    EXPECT_NE(unfed.find("no food dropped"), std::string::npos) << unfed;
}

}  // namespace
}  // namespace host_test
