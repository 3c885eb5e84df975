// Groups in the registered engine, in a tank stocked from the generated content: a pair of
// angelfish with their young and a school of Sumatra barbs. Over closed days the school hunts the
// angelfish male that is not busy with young and makes him sick; the snapshots of the running
// tank show the young around their parents and the school in its zone.
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/common/snapshot_folder.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"
#include "tools/sample_tank/sample_tank.h"

using toolbox::Get_Current_Seconds;
using toolbox::Res_Type;

namespace host_test {
namespace {

constexpr Res_Type kFishRecord = disk::Fish_Info_Record::kType;
constexpr u32 kDay = 86400;

class GroupsEngineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        pictures_ = std::make_unique<driver::HostPictures>(driver::AnswerPolicy{}, nullptr);
        ASSERT_TRUE(pictures_->ok());
    }

    // A pair of angelfish with three young, a lone angelfish male and six Sumatra barbs: the
    // pairs stocked from the content and opened once as they were set up, the others made from
    // them.
    std::string family_tank() {
        const std::string path = make_aquarium("family.lmn");
        const std::string recipe = path_in_work("family.json");
        std::ofstream(recipe) << R"({
            "backdrop": "planted", "gravel": "river-sand", "fish_age_percent": 40,
            "plants": [], "accessories": [],
            "fish": [{"type": "0600-angelfish", "sex": "M"}, {"type": "0600-angelfish", "sex": "F"},
                     {"type": "2800-sumatra", "sex": "M"}, {"type": "2800-sumatra", "sex": "F"}]})";
        std::string error;
        EXPECT_TRUE(sample::stock_tank(path, recipe, LUMARIND_DATA_DIR, error)) << error;
        EXPECT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 1.0), "");
        EXPECT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        EXPECT_TRUE(close_tank());
        unregister_engine();  // the file is read and changed here while no engine holds it

        std::map<std::pair<std::string, u8>, u16> by_kind;
        for (const auto& [id, f] : stored_fish(path)) {
            by_kind[{std::string(f.species_name.view()), f.sex}] = id;
        }
        father_ = by_kind[{"Angelfish", 'M'}];
        mother_ = by_kind[{"Angelfish", 'F'}];
        const u16 barb_m = by_kind[{"Sumatra", 'M'}], barb_f = by_kind[{"Sumatra", 'F'}];
        EXPECT_TRUE(father_ && mother_ && barb_m && barb_f);
        const disk::Fish_Info_Record dad = *read_fish(path, father_);
        const disk::Fish_Info_Record mum = *read_fish(path, mother_);
        i16 next = 900;
        const auto add_like = [&](disk::Fish_Info_Record f, const std::string& name, u8 sex) {
            f.name = *disk::Name34::from(name);
            f.own_id = 9000 + static_cast<u32>(next);
            f.sex = sex;
            EXPECT_EQ(put_res(path, kFishRecord, next, disk::pack(f)), "");
            disk::Fish_Header_Record header;
            header.name = f.name;
            EXPECT_EQ(put_res(path, disk::Fish_Header_Record::kFishType, next, disk::pack(header)),
                      "");
            return static_cast<u16>(next++);
        };
        for (int i = 0; i < 3; ++i) {
            disk::Fish_Info_Record young = dad;
            young.age = 10 * 1440;
            young.father = {dad.name, dad.own_id};
            young.mother = {mum.name, mum.own_id};
            add_like(young, "Fry " + std::to_string(i + 1), i % 2 ? 'F' : 'M');
        }
        loner_ = add_like(dad, "Loner", 'M');
        for (int i = 0; i < 4; ++i) {
            const disk::Fish_Info_Record barb = *read_fish(path, i % 2 ? barb_f : barb_m);
            add_like(barb, "Barb " + std::to_string(i + 1), barb.sex);
        }
        return path;
    }

    bool close_tank() {
        return window_host_->pump_until([&] { return api_.Close(aquarium_) == 1; },
                                        test_support::kEventLimit);
    }

    std::map<u16, disk::Fish_Info_Record> stored_fish(const std::string& path) {
        std::map<u16, disk::Fish_Info_Record> out;
        const auto ids = resource_ids(path);
        for (u16 id : ids.at(kFishRecord)) {
            if (const auto f = read_fish(path, static_cast<i16>(id))) out[id] = *f;
        }
        return out;
    }

    u16 father_ = 0, mother_ = 0, loner_ = 0;
};

TEST_F(GroupsEngineTest, ClosedDays_TheSchoolHuntsTheLoneMaleSick_TheParentsWithYoungAreSpared) {
    ASSERT_NE(register_engine("1.1", 32, 1), 0);
    const std::string path = family_tank();
    // The lone male is weak: one more point of health lost makes him sick.
    disk::Fish_Info_Record loner = *read_fish(path, loner_);
    loner.condition.health = loner.condition.sick_threshold;
    ASSERT_GT(loner.condition.sick_threshold, loner.condition.death_limit + 5);
    ASSERT_EQ(put_res(path, kFishRecord, static_cast<i16>(loner_), disk::pack(loner)), "");
    const disk::Fish_Info_Record father_before = *read_fish(path, father_);

    // Fed every six hours, nobody starves meanwhile.
    const u32 closed_at = Get_Current_Seconds() - 3 * kDay;
    ASSERT_EQ(set_foods(path, 1, 8000, 40, 4), "");
    ASSERT_EQ(set_feeder(path, closed_at + 60, 6 * 3600), "");
    ASSERT_EQ(set_clock_and_speed(path, closed_at, 1.0), "");
    ASSERT_NE(register_engine("1.1", 32, 1), 0);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_TRUE(close_tank());
    unregister_engine();

    const disk::Fish_Info_Record after = *read_fish(path, loner_);
    EXPECT_EQ(after.death_time, 0u);
    EXPECT_NE(after.condition.sickness_id, -1) << "hunted sick by the school";
    EXPECT_LT(after.condition.health, loner.condition.health);
    // The father led his young and was never in the male group: he was not hunted.
    const disk::Fish_Info_Record father = *read_fish(path, father_);
    const int father_loss = father_before.condition.health - father.condition.health;
    const int loner_loss = loner.condition.health - after.condition.health;
    // The hunt costs the loner several points of health a day; fed, the father keeps his.
    EXPECT_GE(loner_loss, father_loss + 10) << loner_loss << " against " << father_loss;
}

// The running tank as the program shows it, kept in the build folder's snapshots: the young
// around their parents, the school in its zone, after 2 and 20 seconds of the engine's clock
// (run eight times as fast).
TEST_F(GroupsEngineTest, HostTool_SnapshotsOfTheYoungAndTheSchool) {
    ASSERT_NE(register_engine("1.1", 32, 1), 0);
    const std::string path = family_tank();
    const std::string folder = snapshot_folder().string();
    for (const char* seconds : {"2", "20"}) {
        const std::string picture = folder + "/groups_" + seconds + "s.png";
        std::filesystem::remove(picture);
        int status = -1;
        const std::string said =
            run_host_tool("--clock-rate 8 snapshot " + path + " " + picture + " " + seconds,
                          status, true);
        EXPECT_EQ(status, 0) << said;
        EXPECT_TRUE(std::filesystem::exists(picture));
    }
}

}  // namespace
}  // namespace host_test
