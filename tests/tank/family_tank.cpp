/*
 * Builds the family as resource records in the current file, in the form a saved tank has, so that
 * loading the tank has to work out guards, brood and groups by itself. No record states these
 * outcomes directly; they follow from ages, species and the parents named in each fish and clutch.
 * The caller makes the aquarium file current first, then updates and reopens it.
 */
#include "tests/tank/family_tank.h"

#include <gtest/gtest.h>

#include <string>

#include "model/disk/fish_records.h"
#include "tests/tank/tank_contents.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Four_CC;

namespace {

const std::string kFamilySpecies = "Angelfish";

// A parent is referred to by name and own id together, so both must equal those given to member()
// for that fish.
disk::ParentDisk parent(const std::string& name, u32 id) {
    return {*disk::Name34::from(name), id};
}

// Ages are given in days and stored in minutes: Fin's 5 days become 7200.
disk::Fish_Info_Record member(const std::string& name, u32 own_id, u32 days, i16 power) {
    disk::Fish_Info_Record d = fish_info(name, own_id, -1);
    d.species_name = *disk::Name256::from(kFamilySpecies);
    d.age = days * 1440;
    d.condition.power = power;
    d.condition.sickness_id = -1;
    return d;
}

}  // namespace

void add_family() {
    disk::FishTypeDisk type = fish_type();
    type.startId = kFamilySpeciesId;
    fixtures::add_record(disk::FishTypeDisk::kType, kFamilySpeciesId, kFamilySpecies,
                         disk::pack(type));
    fixtures::add_record(disk::WordListDisk::kPreferredFoodsType, kFamilySpeciesId, "",
                         *disk::pack_word_list({{1, 2}}));
    ASSERT_TRUE(fixtures::add_species_pictures(kFamilySpeciesId, 40, 20));
    disk::Fish_Info_Record papa = member("Papa", 8, 300, 41);
    disk::Fish_Info_Record mama = member("Mama", 7, 300, 41);
    disk::Fish_Info_Record fin = member("Fin", 20, 5, 10);  // fry age 6: young
    fin.mother = parent("Mama", 7);
    fin.father = parent("Papa", 8);
    disk::Fish_Info_Record max = member("Max", 30, 450, 41);  // adult age 491
    // No fish added here bears these names, so Max is not tied to Papa and Mama as their young.
    max.mother = parent("Gran", 1);
    max.father = parent("Gramps", 2);
    for (const auto& [id, info] :
         {std::pair{kPapaId, papa}, {kMamaId, mama}, {kFinId, fin}, {kMaxId, max}}) {
        // The info, header and relation records of a fish share one resource id, which is what
        // joins them.
        fixtures::add_record(disk::Fish_Info_Record::kType, id, "", disk::pack(info));
        disk::Fish_Header_Record header;
        header.name = info.name;
        fixtures::add_record(disk::Fish_Header_Record::kFishType, id, "", disk::pack(header));
        auto relation = disk::new_fish_relation_bytes();
        disk::pack_into(disk::Fish_Relation_Record{0, -1, 0}, std::span<u8>(relation));
        fixtures::add_record(disk::Fish_Relation_Record::kType, id, "",
                             {relation.begin(), relation.end()});
    }
    disk::Egg_Info_Record egg;
    egg.species_name = *disk::Name256::from(kFamilySpecies);
    egg.count = 30;
    egg.laid_time = 3'000'000'600u;
    egg.name = *disk::Name34::from("Roe");
    // The family tests recognise the clutch by this number, so it must differ from that of the
    // tank's other clutch.
    egg.own_id = 12;
    egg.position_h = 400;
    egg.position_v = 300;
    egg.depth = 150;
    egg.mother = parent("Mama", 7);
    egg.father = parent("Papa", 8);
    fixtures::add_record(disk::Egg_Info_Record::kType, kFamilyClutchId, "", disk::pack(egg));
    ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), kFamilyClutchId, 40, 15));
}
