// A tank with fish running in the registered engine: what the worker's turns change reaches the
// program and the files, and UnRegister stops the worker wherever it is.
#include <atomic>

#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

using toolbox::Get_Current_Seconds;

using lumarind_api::kAlertBoxStop;

namespace host_test {
namespace {

constexpr uint32_t kEvent = 1025;
constexpr uint32_t kAlert = 1027;
constexpr uint32_t kRefresh = 1033;
constexpr uintptr_t kChangeFish = 2700;
constexpr uintptr_t kFishDied = 2405;
constexpr u32 kLifeSpan = 100 * 1440;
constexpr u32 kBobAge = 30 * 1440;
// Simulated minutes per wall-clock second: ageing runs every 11 simulated minutes, about every
// 1.1 s at this speed.
constexpr double kFastSpeed = 600.0;

class RunningTankTest : public EngineTest {
  protected:
    // A tank holding Bob (young) and, when `ann_minutes_left` is given, Ann, who dies of age at the
    // first ageing step after that many simulated minutes; stored at the fast speed, clock now.
    std::string tank_with_fish(std::optional<u32> ann_minutes_left) {
        const std::string path = make_aquarium("running.lmn");
        std::vector<disk::Fish_Info_Record> fish{stored_fish("Bob", 'M', 2, kBobAge)};
        if (ann_minutes_left) {
            // At her death limit: the first damage of old age ends her.
            disk::Fish_Info_Record ann = stored_fish("Ann", 'F', 1, kLifeSpan - *ann_minutes_left);
            ann.condition.health = ann.condition.death_limit;
            fish.push_back(ann);
        }
        EXPECT_EQ(put_fish(path, fish, kLifeSpan), "");
        EXPECT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), kFastSpeed), "");
        return path;
    }
    bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        return window_host_->pump_until(done, limit);
    }
    // The messages seen of that kind and code.
    std::vector<driver::HostMessage> seen(uint32_t message, uintptr_t code) const {
        std::vector<driver::HostMessage> found;
        for (const auto& m : pictures_->messages()) {
            if (m.message == message && m.code == code) found.push_back(m);
        }
        return found;
    }
    // The change notices of Bob's age: one when Open loads him, one at every ageing step.
    int bob_age_notices() const {
        int count = 0;
        for (const auto& m : seen(kRefresh, kChangeFish)) count += m.text == "200500|205";
        return count;
    }
};

// A fish value that the engine changes reaches the program as change notice 1033 with its text:
// Bob (object id 500) ages, "200500|205", once when Open loads him and again at every ageing step
// of the worker's turns (every 11 simulated minutes).
TEST_F(RunningTankTest, ChangedFishValue_PostsChangeNotice1033WithItsText) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish(std::nullopt);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_TRUE(pump_until([&] { return bob_age_notices() >= 2; }, test_support::kEventLimit));
}

// Fish that die while the tank catches up on opening are named in notice 2405 with their species
// and age in days; one whose header is gone raises stop alert 1068 and goes unnamed.
TEST_F(RunningTankTest, DeathInTheOpeningCatchUp_SendsNotice2405WithNameSpeciesAndAge) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = make_aquarium("closed.lmn");
    std::vector<disk::Fish_Info_Record> fish;
    for (const char* name : {"Ann", "Cid"}) {
        disk::Fish_Info_Record f = stored_fish(name, 'F', fish.size() + 1, kLifeSpan - 15);
        f.condition.health = f.condition.death_limit;
        fish.push_back(f);
    }
    ASSERT_EQ(put_fish(path, fish, kLifeSpan), "");
    ASSERT_EQ(remove_res(path, disk::Fish_Header_Record::kFishType, 501), "");  // Cid's 'FshH'
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds() - 86400, 1.0), "");
    pictures_->clear_messages();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const auto deaths = seen(kEvent, kFishDied);
    ASSERT_EQ(deaths.size(), 2u);
    // The fixture's engine file has no notice texts: only the three parameters show. Both died in
    // the first six-hour step, in their 101st day.
    const std::string species = kStoredSpecies;
    EXPECT_EQ(deaths[0].text, "\nAnn\n" + species + "\n100");
    EXPECT_EQ(deaths[1].text, "\n\n" + species + "\n100");
    EXPECT_EQ(seen(kAlert, kAlertBoxStop).size(), 1u);
}

// The worker waits in its send of the death notice while the program, inside its handler of
// that very message, unregisters: the worker is answered, stops, and everything is freed.
TEST_F(RunningTankTest, UnRegisterInsideTheHandlerOfTheWorkersSend_StopsAndFreesEverything) {
    const size_t windows_before = plat::window_count();
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish(15);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    std::optional<int32_t> unregistered;
    pictures_->policy().on_message = [&](const driver::HostMessage& m) {
        if (m.message != kEvent || m.code != kFishDied || unregistered) return;
        unregistered = api_.UnRegister(aquarium_);
        aquarium_ = 0;
    };
    ASSERT_TRUE(pump_until([&] { return unregistered.has_value(); }, test_support::kEventLimit));
    pictures_->policy().on_message = nullptr;
    EXPECT_EQ(*unregistered, 1);
    EXPECT_EQ(plat::window_count(), windows_before);
    // The tank was written and closed with Ann's death in it.
    const auto ann = read_fish(path, 501);
    ASSERT_TRUE(ann);
    EXPECT_NE(ann->death_time, 0u);
    // Nothing of the first registration is left: the engine registers again.
    EXPECT_NE(register_engine(), 0);
}

// Unregistering with the tank open enters its fish in the ledger as they are then, not as they
// were loaded.
TEST_F(RunningTankTest, UnRegisterWithTheTankOpen_LedgerCarriesTheAgeOfNow) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish(std::nullopt);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    // Two ageing steps.
    ASSERT_TRUE(pump_until([&] { return bob_age_notices() >= 3; }, test_support::kEventLimit));
    unregister_engine();
    const auto bob = read_fish(path, 500);
    ASSERT_TRUE(bob);
    ASSERT_GE(bob->age, kBobAge + 11);
    const auto ledger = read_fish_ledger((root_ / "system" / "lumarind.ljn").string());
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].key.name.view(), "Bob");
    EXPECT_EQ(ledger[0].place.view(), "running.lmn");
    // Entered before the close-time run, which may still age him.
    EXPECT_GE(ledger[0].age, kBobAge + 11);
    EXPECT_LE(ledger[0].age, bob->age);
    EXPECT_EQ(ledger[0].health, bob->condition.health);
}

// The light timer's switch asks the program to read the light again: bare refreshes (lParam 0)
// of the toolbar (2712), then of the light and feeder dialogs (2709). The program stand-in here
// is a picture of the test's own that keeps every message's lParam.
TEST_F(RunningTankTest, LightTimerSwitch_Posts2712Then2709WithLParam0) {
    struct Seen {
        uint32_t message;
        uintptr_t code;
        bool has_lparam;
    };
    std::vector<Seen> refreshes;
    ASSERT_TRUE(plat::register_class({"LightPicture",
                                      [&](plat::Window, uint32_t msg, uintptr_t wp, intptr_t lp) {
                                          if (msg == kRefresh) {
                                              refreshes.push_back({msg, wp, lp != 0});
                                          }
                                          return intptr_t{0};
                                      },
                                      ""}));
    const plat::Window picture =
        plat::create_window("LightPicture", "", plat::kNoWindow, {0, 0, 640, 480}, true);
    aquarium_ = api_.Register(picture, pictures_->full_screen_picture(), "1.1", 32, 0);
    ASSERT_NE(aquarium_, 0);
    const std::string path = make_aquarium("timer.lmn");
    // At this speed a lit or dark hour lasts about one wall-clock second.
    ASSERT_EQ(set_light_timer(path, Get_Current_Seconds() + 1, 32767), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const auto light_codes = [&] {
        std::vector<uintptr_t> codes;
        for (const Seen& r : refreshes) {
            if (r.code == 2712 || r.code == 2709) codes.push_back(r.code);
        }
        return codes;
    };
    ASSERT_TRUE(pump_until([&] { return light_codes().size() >= 2; }, test_support::kEventLimit));
    EXPECT_EQ(light_codes()[0], 2712u);
    EXPECT_EQ(light_codes()[1], 2709u);
    for (const Seen& r : refreshes) {
        if (r.code == 2712 || r.code == 2709) {
            EXPECT_FALSE(r.has_lparam) << r.code;
        }
    }
    unregister_engine();
    plat::destroy_window(picture);
    plat::unregister_class("LightPicture");
}

}  // namespace
}  // namespace host_test
