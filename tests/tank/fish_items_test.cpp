// Fish types, clutches and fish put into an aquarium file load into the world's tables, survive
// a close and a reopen, and a fish whose record cannot be written keeps its changed flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/item_loaders.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace {

constexpr i16 kSpeciesId = 1400;
const std::string kSpeciesName = "Neon Tetra";

std::string text_of(const std::array<u8, 34>& name) {
    return {reinterpret_cast<const char*>(name.data() + 1), name[0]};
}

disk::FishTypeDisk fish_type() {
    disk::FishTypeDisk d;
    d.breedAge = 120;
    d.babyType = 1;
    d.birthrate = 3;
    d.eggOutTime = 2880;
    for (auto& row : d.live_rates) {
        row.ideal = {{30000}, {10000}};
        row.live = {{40000}, {0}};
        row.rateOfChange = 5;
    }
    d.live_rates[disk::kLiveMineral].ideal.max = {1000000};
    d.startId = kSpeciesId;
    d.baby_swim_area = {1, 2, 3};
    d.adult_swim_area = {3, 2, 1};
    d.grow = {50, 50, 1440, 43200, 10, 2000000};
    d.angle = 30;
    d.speed_factor_max = {1500};
    d.speed_factor_min = {500};
    return d;
}

disk::Fish_Info_Record fish_info(const std::string& name, u32 own_id, i16 mate_id) {
    disk::Fish_Info_Record d;
    d.species_name = *disk::Name256::from(kSpeciesName);
    d.size_v = d.size_h = 100;
    d.sex = own_id % 2 == 0 ? 'M' : 'F';
    d.birth_time = 3'000'000'000u + own_id;
    d.age = 60'000;
    d.condition.health = 90;
    d.condition.health_max = 100;
    d.condition.death_limit = 5;
    d.condition.stomach_capacity = 20;
    d.condition.sickness_id = own_id == 3 ? 999 : -1;  // not among the tank's pathogens
    d.inherited = {90, 5, 30, 100, 40, 20, 50, 60};
    d.name = *disk::Name34::from(name);
    d.own_id = own_id;
    d.mate_id = mate_id;
    d.lowest_speed = 2;
    d.highest_speed = 9;
    d.acceleration = {250};
    d.deceleration = {-125};
    d.mother = {*disk::Name34::from("Mama"), 7};
    d.father = {*disk::Name34::from("Papa"), 8};
    return d;
}

class FishItemsTest : public OpenTankTest {
  protected:
    // The species, three fish (the first two mates, the third naming a mate and a sickness the
    // tank lacks) and a clutch, written into the open tank; then the tank is closed.
    void fill_tank() {
        CurrentResFile current(Aquarium_File());
        add(disk::FishTypeDisk::kType, kSpeciesId, kSpeciesName, disk::pack(fish_type()));
        add(disk::WordListDisk::kPreferredFoodsType, kSpeciesId, "",
            *disk::pack_word_list({{1, 2}}));
        for (const auto& [id, info] : {std::pair{i16{500}, fish_info("Ann", 1, 501)},
                                       {i16{501}, fish_info("Bob", 2, 500)},
                                       {i16{502}, fish_info("Cid", 3, 777)}}) {
            add(disk::Fish_Info_Record::kType, id, "", disk::pack(info));
            disk::Fish_Header_Record header;
            header.name = info.name;
            add(disk::Fish_Header_Record::kFishType, id, "", disk::pack(header));
        }
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from(kSpeciesName);
        egg.count = 40;
        egg.laid_time = 3'000'000'500u;
        egg.name = *disk::Name34::from("Brood");
        egg.own_id = 11;
        egg.position_h = 120;
        egg.position_v = 300;
        egg.depth = 200;
        add(disk::Egg_Info_Record::kType, 600, "", disk::pack(egg));
        disk::AccessoryDisk rock;
        rock.position_h = 200;
        rock.position_v = 350;
        rock.depth = 120;
        rock.spawning_place = disk::flag_to_bool_word(1);
        add(disk::AccessoryDisk::kType, 700, "", disk::pack(rock));
        disk::PlantTypeDisk fern;
        fern.oxygen_factor = 12;
        fern.picture_count = 4;
        fern.type_code = 3400;
        add(disk::PlantTypeDisk::kType, 3400, "Java Fern", disk::pack(fern));
        add(disk::PlantClassDisk::kType, 3400, "Java Fern", disk::pack(disk::PlantClassDisk{2}));
        disk::PlantDisk plant;
        plant.type_name = *disk::Name256::from("Java Fern");
        plant.picture_rect = {0, 0, 80, 40};
        plant.position_h = 300;
        plant.depth = 50;
        add(disk::PlantDisk::kType, 800, "", disk::pack(plant));  // without 'PlPO'
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }

    void expect_tank(const std::string& first_name) {
        const World& w = world();
        ASSERT_EQ(w.species.count(), 1);
        const Species_Record& s = w.species[0];
        EXPECT_EQ(s.id, kSpeciesId);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.name.data() + 1), s.name[0]),
                  kSpeciesName);
        EXPECT_EQ(s.breed.eggOutTime, 2880u);
        EXPECT_DOUBLE_EQ(s.LIVE_RATE[0].ideal_max, 30.0);
        EXPECT_DOUBLE_EQ(s.speed.speed_factor_max, 1.5);
        EXPECT_EQ(s.grow.adultStart, 43200u);
        // The stored foods, then the one species 1400 always eats; no 'SuS#': 400..404.
        ASSERT_EQ(s.preferred_foods.count, 3);
        EXPECT_EQ(s.preferred_foods.codes[2], 9);
        EXPECT_EQ(s.susceptibilities.count, 5);
        EXPECT_EQ(s.move_percent, 0);
        EXPECT_EQ(s.floor_clutch.width, 40);

        ASSERT_EQ(w.accessories.count(), 1);
        EXPECT_EQ(w.accessories[0].id, 700);
        EXPECT_EQ(w.accessories[0].horizontal, 200);
        EXPECT_EQ(w.accessories[0].depth, 120);
        EXPECT_EQ(w.accessories[0].spawning_place, 1);

        ASSERT_EQ(w.plant_types.count(), 1);
        EXPECT_EQ(w.plant_types[0].oxygen_factor, 12);
        ASSERT_EQ(w.plants.count(), 1);
        EXPECT_EQ(w.plants[0].id, 800);
        EXPECT_EQ(w.plants[0].type, 0);
        EXPECT_EQ(w.plants[0].horizontal, 300);
        EXPECT_EQ(w.plants[0].picture_rect.bottom, 80);

        ASSERT_EQ(w.eggs.count(), 1);
        EXPECT_EQ(w.eggs[0].id, 600);
        EXPECT_EQ(w.eggs[0].species, 0);
        EXPECT_EQ(w.eggs[0].count, 40);
        EXPECT_EQ(w.eggs[0].depth, 200);
        EXPECT_EQ(w.eggs[0].own_id, 11u);

        ASSERT_EQ(w.fish.count(), 3);
        const char* names[] = {first_name.c_str(), "Bob", "Cid"};
        for (i16 i = 0; i < 3; ++i) {
            const Fish_Record& f = w.fish[i];
            EXPECT_EQ(f.id, 500 + i);
            EXPECT_EQ(f.species, 0);
            EXPECT_EQ(text_of(f.name), names[i]);
            EXPECT_EQ(f.own_id, static_cast<u32>(i + 1));
            EXPECT_EQ(f.birth_time, 3'000'000'000u + i + 1);
            EXPECT_EQ(f.inherited.courage, 60);
            EXPECT_EQ(text_of(f.mother.name), "Mama");
            EXPECT_EQ(f.father.own_id, 8u);
        }
        // Mates are linked both ways although the second was loaded after the first; a mate or
        // a sickness the tank lacks becomes none.
        EXPECT_EQ(w.fish[0].mate, 1);
        EXPECT_EQ(w.fish[1].mate, 0);
        EXPECT_EQ(w.fish[2].mate, kNoIndex);
        EXPECT_EQ(w.fish[2].condition.sickness, kNoIndex);
    }
};

TEST_F(FishItemsTest, LoadedTank_SurvivesCloseAndReopen) {
    fill_tank();
    reopen();
    expect_tank("Ann");

    // A renamed fish is written back at closing and loads with its new name.
    Fish_Record& ann = world().fish[0];
    ann.name = {3, 'E', 'v', 'e'};
    ann.changed = 1;
    ASSERT_EQ(Close_Aquarium_File(), 0);
    reopen();
    expect_tank("Eve");
    // The written-back mates still name each other by object id on disk.
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Res_By_Id(&h, disk::Fish_Info_Record::kType, 501), 0);
    const auto bob = disk::unpack<disk::Fish_Info_Record>({*h, Get_Handle_Size(h)});
    Release_Res(h);
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->mate_id, 500);
    EXPECT_EQ(bob->species_name.view(), kSpeciesName);
    // The plant's picture entry was derived at the first load and kept.
    ASSERT_EQ(Load_Res_By_Id(&h, disk::PlantOriginDisk::kType, 800), 0);
    EXPECT_EQ(Get_Res_Home_File(h), Aquarium_File());
    Release_Res(h);
}

TEST_F(FishItemsTest, FishWithoutItsRecord_KeepsItsChangedFlag) {
    fill_tank();
    reopen();
    ASSERT_EQ(Remove_Res_By_Id(501, disk::Fish_Info_Record::kType, Aquarium_File()), 0);
    World& w = world();
    w.fish[0].changed = 1;
    w.fish[1].changed = 1;
    EXPECT_NE(Save_All_Fish(), 0);
    EXPECT_EQ(w.fish[0].changed, 0);  // written before the failure
    EXPECT_EQ(w.fish[1].changed, 1);  // tried again at the next write-back
}

TEST_F(FishItemsTest, Registration_EntersEveryFishAndClutchOnce) {
    fill_tank();
    reopen();
    files::Ledgers ledgers;
    Set_Tank_Ledgers(&ledgers);
    Register_All_Fish();
    Register_All_Eggs();
    Register_All_Fish();  // a second registration refreshes the entries
    Set_Tank_Ledgers(nullptr);
    ASSERT_EQ(ledgers.fish.size(), 3u);
    ASSERT_EQ(ledgers.eggs.size(), 1u);
    const disk::Fish_Ledger_Entry& bob = ledgers.fish[1];
    EXPECT_EQ(bob.key.species, kSpeciesId);
    EXPECT_EQ(bob.key.own_id, 2u);
    EXPECT_EQ(bob.key.name.view(), "Bob");
    EXPECT_EQ(bob.header_name.view(), "Bob");
    EXPECT_EQ(bob.place.view(), "tank.lmn");
    EXPECT_EQ(ledgers.eggs[0].key.own_id, 11u);
}

}  // namespace
