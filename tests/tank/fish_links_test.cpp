// A fish's death undoes its links in the file too: the widower no longer names his mate and the
// clutch the mother carried is gone from her record, the tables and the aquarium file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/fish_links.h"
#include "model/world.h"
#include "simulation/fish_health.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

namespace {

const std::string kSpecies = "Guppy";

disk::Fish_Info_Record fish(const std::string& name, u8 sex, u32 own_id, i16 mate_id) {
    disk::Fish_Info_Record d;
    d.species_name = *disk::Name256::from(kSpecies);
    d.size_v = d.size_h = 100;
    d.sex = sex;
    d.birth_time = Get_Current_Seconds() - 3600;
    d.age = 60'000;
    d.condition.health = 90;
    d.condition.health_max = 100;
    d.condition.death_limit = 5;
    d.condition.stomach_capacity = 20;
    d.condition.sickness_id = -1;
    d.name = *disk::Name34::from(name);
    d.own_id = own_id;
    d.mating_state = disk::flag_to_bool_word(1);
    d.mate_id = mate_id;
    d.lowest_speed = 2;
    d.highest_speed = 9;
    return d;
}

disk::Egg_Info_Record clutch(u32 own_id, u32 laid_time) {
    disk::Egg_Info_Record d;
    d.species_name = *disk::Name256::from(kSpecies);
    d.count = 12;
    d.laid_time = laid_time;
    d.name = *disk::Name34::from("Brood " + std::to_string(own_id));
    d.own_id = own_id;
    d.position_h = 100;
    d.position_v = 300;
    d.depth = 100;
    return d;
}

template <class Record>
std::optional<Record> stored(Res_Type type, i16 id) {
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, type, id) != 0) return std::nullopt;
    auto record = disk::unpack<Record>({*h, Get_Handle_Size(h)});
    Release_Res(h);
    return record;
}

class FishLinksTest : public OpenTankTest {
  protected:
    void SetUp() override {
        OpenTankTest::SetUp();
        Set_Open_Aquarium_File_Source(&Aquarium_File);
    }
    void TearDown() override {
        Set_Open_Aquarium_File_Source(nullptr);
        OpenTankTest::TearDown();
    }

    // Ann (500) carries clutch 600 by Bob (501); clutch 601 was laid earlier and lies in the tank.
    void fill_tank() {
        CurrentResFile current(Aquarium_File());
        disk::FishTypeDisk type;
        type.startId = 1400;
        type.grow = {50, 50, 1440, 43200, 10, 2000000};
        for (auto& row : type.live_rates) {
            row.ideal = {{1000000}, {-1000000}};
            row.live = {{2000000}, {-2000000}};
        }
        add(disk::FishTypeDisk::kType, 1400, kSpecies, disk::pack(type));
        add(disk::WordListDisk::kPreferredFoodsType, 1400, "", *disk::pack_word_list({{1}}));
        ASSERT_TRUE(fixtures::add_species_pictures(1400, 40, 20));
        disk::Fish_Info_Record ann = fish("Ann", 'F', 1, 501);
        ann.pregnant = disk::flag_to_bool_word(1);
        ann.carried_egg_id = 600;
        add(disk::Fish_Info_Record::kType, 500, "", disk::pack(ann));
        add(disk::Fish_Info_Record::kType, 501, "", disk::pack(fish("Bob", 'M', 2, 500)));
        add(disk::Egg_Info_Record::kType, 600, "", disk::pack(clutch(21, 0)));
        add(disk::Egg_Info_Record::kType, 601, "",
            disk::pack(clutch(22, Get_Current_Seconds() - 600)));
        for (i16 id : {600, 601}) ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), id, 40, 15));
        for (i16 id : {500, 501, 600, 601}) {
            disk::Fish_Header_Record header;
            header.name = *disk::Name34::from("item " + std::to_string(id));
            add(id < 600 ? disk::Fish_Header_Record::kFishType : disk::Fish_Header_Record::kEggType,
                id, "", disk::pack(header));
        }
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
};

TEST_F(FishLinksTest, PregnantMateDies_LinksAndCarriedClutchAreGoneFromTheFile) {
    fill_tank();
    reopen();
    World& w = world();
    ASSERT_EQ(w.fish.count(), 2);
    ASSERT_EQ(w.eggs.count(), 2);
    const i16 ann = w.fish[0].id == 500 ? 0 : 1;
    const i16 bob = 1 - ann;
    const i16 carried = w.fish[ann].pregnancy.carried_egg;
    ASSERT_GE(carried, 0);
    ASSERT_EQ(w.eggs[carried].id, 600);
    ASSERT_EQ(w.fish[bob].mate, ann);
    const i16 laid = 1 - carried;
    const i16 laid_processes = [&] {
        i16 n = 0;
        for (i16 i = 0; i < w.processes.count(); ++i)
            n += w.processes[i].kind == kProcessEgg && w.processes[i].index == laid;
        return n;
    }();
    ASSERT_GT(laid_processes, 0);

    Kill_Fish(ann, kCauseOldAge);
    // The laid clutch is now the only one, and its processes follow it.
    ASSERT_EQ(w.eggs.count(), 1);
    EXPECT_EQ(w.eggs[0].id, 601);
    i16 following = 0;
    for (i16 i = 0; i < w.processes.count(); ++i)
        following += w.processes[i].kind == kProcessEgg && w.processes[i].index == 0;
    EXPECT_EQ(following, laid_processes);

    ASSERT_EQ(Save_All_Records(), 0);
    CurrentResFile current(Aquarium_File());
    const auto widower = stored<disk::Fish_Info_Record>(disk::Fish_Info_Record::kType, 501);
    const auto mother = stored<disk::Fish_Info_Record>(disk::Fish_Info_Record::kType, 500);
    ASSERT_TRUE(widower && mother);
    EXPECT_EQ(widower->mate_id, -1);
    EXPECT_FALSE(disk::bool_word_to_flag(widower->mating_state));
    EXPECT_EQ(mother->mate_id, -1);
    EXPECT_EQ(mother->carried_egg_id, -1);
    EXPECT_FALSE(disk::bool_word_to_flag(mother->pregnant));
    EXPECT_NE(mother->death_time, 0u);
    // The carried clutch's resources are gone; the laid one's stay.
    for (Res_Type type : {disk::Egg_Info_Record::kType, disk::Fish_Header_Record::kEggType}) {
        Mem_Handle h = nullptr;
        EXPECT_NE(Load_Cur_File_Res_By_Id(&h, type, 600), 0);
        EXPECT_EQ(Load_Cur_File_Res_By_Id(&h, type, 601), 0);
        Release_Res(h);
    }
}

}  // namespace
