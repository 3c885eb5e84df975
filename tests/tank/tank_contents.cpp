/*
 * Puts a small populated tank into the aquarium file that is already open, as one resource per
 * record. fish_type and fish_info return filled disk records by value; fill_tank packs them,
 * builds the egg, accessory and plant records in place, and adds each under its resource type and
 * id. Records refer to each other in two ways that have to stay in step: by name, as a fish names
 * its species, and by resource id, as a fish names its mate. The file is made current before the
 * first add and updated once at the end.
 */
#include "tests/tank/tank_contents.h"

#include <utility>

#include "model/disk/tank_records.h"
#include "tank/aquarium_state.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Update_Res_File;

using namespace tank;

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
    // Has to follow the loop, which would otherwise set this row back to 30000 like the others.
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
    // Odd ids are female and even ones male, so the mates Ann (1) and Bob (2) get opposite sexes.
    d.sex = own_id % 2 == 0 ? 'M' : 'F';
    d.birth_time = 3'000'000'000u + own_id;
    d.age = 60'000;
    d.condition.health = 90;
    d.condition.health_max = 100;
    d.condition.death_limit = 5;
    // What the species' 40 x 20 frames give a full-grown fish of inertia 5.
    d.condition.stomach_capacity = 6;
    // Values the load's own rules keep as they are: in range, and the power its age gives.
    d.condition.sick_threshold = 5;
    d.condition.inertia = 5;
    d.condition.vigour = 1;
    d.condition.power = 41;
    d.condition.sickness_id = own_id == 3 ? 999 : -1;  // not among the tank's pathogens
    d.inherited = {90, 5, 30, 100, 40, 20, 50, 60};
    d.name = *disk::Name34::from(name);
    d.own_id = own_id;
    d.mate_id = mate_id;
    d.lowest_speed = 20;
    d.highest_speed = 60;
    d.acceleration = {2400};
    d.deceleration = {3840};
    d.mother = {*disk::Name34::from("Mama"), 7};
    d.father = {*disk::Name34::from("Papa"), 8};
    return d;
}

void TankContentsTest::fill_tank() {
    CurrentResFile current(Aquarium_File());
    add(disk::FishTypeDisk::kType, kSpeciesId, kSpeciesName, disk::pack(fish_type()));
    add(disk::WordListDisk::kPreferredFoodsType, kSpeciesId, "", *disk::pack_word_list({{1, 2}}));
    // A failed assertion returns from fill_tank only: the tank is left part filled and the calling
    // test runs on.
    ASSERT_TRUE(fixtures::add_species_pictures(kSpeciesId, 40, 20));
    // The mate is named by resource id, not by own_id: Ann's 501 is Bob's record and Bob's 500 is
    // Ann's, while no fish has Cid's 777.
    for (const auto& [id, info] : {std::pair{i16{500}, fish_info("Ann", 1, 501)},
                                   {i16{501}, fish_info("Bob", 2, 500)},
                                   {i16{502}, fish_info("Cid", 3, 777)}}) {
        add(disk::Fish_Info_Record::kType, id, "", disk::pack(info));
        disk::Fish_Header_Record header;
        header.name = info.name;
        add(disk::Fish_Header_Record::kFishType, id, "", disk::pack(header));
        auto relation = disk::new_fish_relation_bytes();
        // The whole buffer is added, so bytes the packed record does not cover keep what
        // new_fish_relation_bytes gave them. The first field becomes 10, 11 and 12 for the ids 500
        // to 502.
        disk::pack_into(disk::Fish_Relation_Record{static_cast<i16>(id - 490), -1, 1234},
                        std::span<u8>(relation));
        add(disk::Fish_Relation_Record::kType, id, "", {relation.begin(), relation.end()});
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
    ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), 600, 40, 15));
    disk::AccessoryDisk rock;
    rock.position_h = 200;
    rock.position_v = 350;
    rock.depth = 120;
    rock.spawning_place = disk::flag_to_bool_word(1);
    add(disk::AccessoryDisk::kType, 700, "", disk::pack(rock));
    std::vector<u8> rock_header(512, 0);
    const std::string rock_name = "Lava Rock";
    // The name is stored with its length in front: byte 0 holds 9, bytes 1 to 9 the letters, and
    // the rest of the 512 stay zero.
    rock_header[0] = static_cast<u8>(rock_name.size());
    std::copy(rock_name.begin(), rock_name.end(), rock_header.begin() + 1);
    add(Four_CC("AccH"), 700, "", rock_header);
    ASSERT_TRUE(fixtures::add_picture(Four_CC("ACPC"), 700, 60, 40));
    disk::PlantTypeDisk fern;
    fern.oxygen_factor = 12;
    fern.picture_count = 4;
    fern.type_code = 3400;
    add(disk::PlantTypeDisk::kType, 3400, "Java Fern", disk::pack(fern));
    add(disk::PlantClassDisk::kType, 3400, "Java Fern", disk::pack(disk::PlantClassDisk{2}));
    ASSERT_TRUE(fixtures::add_picture(Four_CC("PLPC"), 3400, 120, 160));
    disk::PlantDisk plant;
    // The plant finds its type by this name, which has to match the one given to resource 3400
    // above.
    plant.type_name = *disk::Name256::from("Java Fern");
    plant.picture_rect = {0, 0, 80, 40};
    plant.position_h = 300;
    plant.depth = 50;
    add(disk::PlantDisk::kType, 800, "", disk::pack(plant));  // without 'PlPO'
    ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
}
