// Births in the registered engine: a mother's carried brood and a laid clutch come due while the
// tank catches up on opening; the babies are named through the program, stored with the tank,
// entered in the ledger, and the tank reopens with them.
#include <filesystem>

#include "engine/lumarind_api.h"
#include "model/disk/item_records.h"
#include "platform/cp932.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Get_Current_Seconds;

using lumarind_api::HOST_MSG_NAME_FISH;

namespace host_test {
namespace {

constexpr u32 kLifeSpan = 200 * 1440;
constexpr u32 kAdultAge = 100 * 1440;
constexpr u32 kEggTime = 360;  // minutes from laying (or conception) to hatching (or birth)

class BirthsTest : public EngineTest {
  protected:
    // Ann (500) carries clutch 600 by Bob (501); clutch 601, laid by them, lies in the tank. Both
    // come due within the day the tank was closed; the species never mates again meanwhile.
    std::string tank_with_broods(const std::string& name = "births.lmn") {
        const std::string path = make_aquarium(name);
        disk::Fish_Info_Record ann = stored_fish("Ann", 'F', 1, kAdultAge);
        ann.pregnant = disk::flag_to_bool_word(1);
        ann.carried_egg_id = 600;
        EXPECT_EQ(put_fish(path, {ann, stored_fish("Bob", 'M', 2, kAdultAge)}, kLifeSpan), "");

        disk::FishTypeDisk type = fixtures::hardy_fish_type(kStoredSpeciesId);
        type.grow = {50, 50, 1440, kLifeSpan / 2, 10, kLifeSpan};
        type.breedAge = 10000;
        type.babyType = 2;
        type.livingChance = 50;
        type.eggOutTime = kEggTime;
        EXPECT_EQ(put_res(path, disk::FishTypeDisk::kType, kStoredSpeciesId, disk::pack(type),
                          kStoredSpecies),
                  "");

        const u32 now = Get_Current_Seconds();
        std::vector<std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record>> clutches;
        for (u32 laid : {0u, now - 3600}) {
            clutches.push_back(
                stored_clutch(kStoredSpecies, laid, laid == 0 ? 0 : kEggTime - 60, 40 + laid % 7));
        }
        EXPECT_EQ(put_clutches(path, clutches), "");
        EXPECT_EQ(set_clock_and_speed(path, now - 86400, 1.0), "");
        return path;
    }

    std::vector<disk::Fish_Ledger_Entry> ledger() const {
        return read_fish_ledger((root_ / "system" / "lumarind.ljn").string());
    }
};

TEST_F(BirthsTest, DueBroods_AreBornNamedStoredAndKeptAcrossAReopen) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_broods();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    // Every newborn was named through the program.
    EXPECT_TRUE(saw(HOST_MSG_NAME_FISH, 0));
    unregister_engine();

    // 20 eggs, half of them living, 0.7 of those without hiding places: 7 young each.
    const auto entries = ledger();
    EXPECT_EQ(entries.size(), 2u + 7u + 7u);
    for (const auto& entry : entries) EXPECT_EQ(entry.place.view(), "births.lmn");
    const auto ann = read_fish(path, 500);
    ASSERT_TRUE(ann);
    EXPECT_FALSE(disk::bool_word_to_flag(ann->pregnant));
    EXPECT_EQ(ann->carried_egg_id, -1);

    // Reopened, the babies are there once: the ledger gains nobody.
    ASSERT_NE(register_engine(), 0);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    unregister_engine();
    EXPECT_EQ(ledger().size(), entries.size());
}

// Places in records are code page 932: a tank in a Japanese folder under a Japanese name gives its
// newborns that path as their birth place, shown as the file name, and the ledger the same name.
TEST_F(BirthsTest, BornInAJapaneseTank_PlacesAreCodePage932) {
    ASSERT_NE(register_engine(), 0);
    std::filesystem::create_directory(path_in_work("水槽の部屋"));
    const std::string path = tank_with_broods("水槽の部屋/表の水槽.lmn");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const std::string name = *plat::utf8_to_cp932("表の水槽.lmn");
    int newborns = 0;
    for (int32_t i = 0; i < api_.ListCount(aquarium_, 0, lumarind_api::kListFish); ++i) {
        char id[512] = {}, place[512] = {};
        api_.List(aquarium_, 0, lumarind_api::kListFish, i, lumarind_api::kDetailId, nullptr, id);
        if (std::string(id) == "200500" || std::string(id) == "200501") continue;
        ++newborns;
        api_.List(aquarium_, 0, lumarind_api::kListFish, i, lumarind_api::kDetailBirthPlace,
                  nullptr, place);
        EXPECT_EQ(std::string(place), name) << plat::cp932_to_utf8_lossy(place);
    }
    EXPECT_EQ(newborns, 14);
    unregister_engine();
    for (const auto& entry : ledger()) EXPECT_EQ(entry.place.view(), name);
}

}  // namespace
}  // namespace host_test
