// A month of a closed tank with special creatures, through the engine library as the program
// drives it: an old fish of species 10400 drops its shell, a fish of species 10600 turns the shell
// it visits into a jewel box (and posts its letters), a fish of species 10800 turns a jewel box
// into a reward, and a letter posted days before arrives with its notice. The tank is then drawn
// by lumarind-host into the build folder's snapshots.
#include <filesystem>
#include <set>

#include "model/disk/item_records.h"
#include "tests/common/snapshot_folder.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;

using lumarind_api::HOST_MSG_EVENT;

namespace host_test {
namespace {

constexpr u32 kMonth = 30 * 86400;
constexpr u32 kKeeperGrownAge = 720000 + 4320 * 50;  // at courage 50

disk::Fish_Info_Record special_fish(const std::string& name, const std::string& species,
                                    u32 own_id, u32 age) {
    disk::Fish_Info_Record f = stored_fish(name, 'M', own_id, age);
    f.species_name = *disk::Name256::from(species);
    return f;
}

std::string put_species(const std::string& tank, i16 code, const std::string& species,
                        const disk::Fish_Info_Record& fish, i16 fish_id) {
    disk::FishTypeDisk type = fixtures::hardy_fish_type(code);
    type.grow = {50, 50, 1440, 14400, 10, 5000000};
    return put_fish(tank, {fish}, type, species, fish_id);
}

class SpecialMonthTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fixtures::EngineRezOptions options;
        options.string_lists = {{20021, {"A letter from the nest builders", "", "", ""}}};
        write_rez(options);
    }

    std::string special_tank() {
        const std::string path = make_aquarium("special.lmn");
        std::string failure =
            put_species(path, 10400, "Shell Keeper",
                        special_fish("Kai", "Shell Keeper", 1, kKeeperGrownAge - 1000), 500);
        if (failure.empty())
            failure = put_species(path, 10600, "Jewel Maker",
                                  special_fish("Mira", "Jewel Maker", 2, 30 * 1440), 510);
        if (failure.empty())
            failure = put_species(path, 10800, "Treasure Seeker",
                                  special_fish("Tom", "Treasure Seeker", 3, 30 * 1440), 520);
        // The shell the keeper drops, the jewel box a shell turns into, the rewards and the
        // letter of the nest builders.
        if (failure.empty()) failure = put_floating_object(path, 10400, "Special 128", 1, 1);
        if (failure.empty()) failure = put_floating_object(path, 10600, "Special 129", 2, 9);
        for (int r = 0; r <= 50 && failure.empty(); r += 10) {
            failure = put_floating_object(path, static_cast<i16>(10800 + r),
                                          "Reward " + std::to_string(r), r == 40 ? 4 : 0,
                                          r >= 40 ? 10 : 1);
        }
        if (failure.empty()) failure = put_floating_object(path, 1600, "Letter 7", 0, 1);
        // A shell and a jewel box nearly earned.
        if (failure.empty())
            failure = put_special_accessory(path, 200, 120, 380, 250, "Special 128", 1, 29990);
        if (failure.empty())
            failure = put_special_accessory(path, 210, 400, 380, 250, "Special 129", 2, 29990);
        // The nest builders' first letter, posted two days ago.
        if (failure.empty()) {
            const u32 posted = Get_Current_Seconds() - 2 * 86400;
            failure = put_res(path, Four_CC("Mail"), 11000,
                              {static_cast<u8>(posted), static_cast<u8>(posted >> 8),
                               static_cast<u8>(posted >> 16), static_cast<u8>(posted >> 24)});
        }
        if (failure.empty()) failure = set_lamp(path, false);
        if (failure.empty()) failure = set_clock_and_speed(path, Get_Current_Seconds() - kMonth, 1.0);
        EXPECT_EQ(failure, "");
        return path;
    }

    // The names of the tank's accessories, from their headers.
    std::multiset<std::string> accessory_names(const std::string& tank) {
        std::multiset<std::string> names;
        auto ids = resource_ids(tank);
        for (const u16 id : ids[Four_CC("AccI")]) names.insert(accessory_name(tank, id));
        return names;
    }
};

TEST_F(SpecialMonthTest, AClosedMonth_DropsTurnsRewardsAndDeliversLetters) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = special_tank();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    // The letter arrived as a notice with its text.
    bool letter_seen = false;
    for (const auto& m : pictures_->messages()) {
        if (m.message == HOST_MSG_EVENT && m.code == 2421) {
            letter_seen = true;
            EXPECT_NE(m.text.find("A letter from the nest builders"), std::string::npos) << m.text;
        }
    }
    EXPECT_TRUE(letter_seen);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    unregister_engine();

    // The shell turned into a jewel box where it stood, the jewel box into reward 0 (no
    // shipwreck, no reed), the keeper dropped a new shell, and the letter lies in the tank.
    EXPECT_EQ(accessory_names(path),
              (std::multiset<std::string>{"Special 129", "Reward 0", "Special 128", "Letter 7"}));
    const auto ids = resource_ids(path);
    const auto& mail = ids.at(Four_CC("Mail"));
    EXPECT_EQ(std::set<u16>(mail.begin(), mail.end()), (std::set<u16>{10600, 10601, 10602}));

    // The tank as the user sees it now.
    const std::string folder = snapshot_folder().string();
    const std::string picture = folder + "/special_month.png";
    std::filesystem::remove(picture);
    int status = -1;
    const std::string said = run_host_tool("snapshot " + path + " " + picture + " 1", status, true);
    EXPECT_EQ(status, 0) << said;
    EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace host_test
