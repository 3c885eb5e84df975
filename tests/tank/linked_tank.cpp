// The tank of two linked fish and two clutches that several tank tests start from.
#include "tests/tank/linked_tank.h"

#include <filesystem>

#include "model/aquarium_file_source.h"
#include "model/disk/item_records.h"
#include "tank/aquarium_state.h"
#include "toolbox/clock.h"
#include "tools/fixtures/tank_items.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Res_Type;
using toolbox::Update_Res_File;

using namespace model;

using namespace tank;

namespace linked_tank {

// Builds the records of a small linked tank and writes them into the open aquarium file, then lets
// a test read the ledgers back from disk. The two record builders fill plain structs and touch no
// file; the fixture's fill step packs these under fixed ids that refer to one another. Fish and
// clutches name their species by the same string that the type resource carries as its name.
// Loading is a separate step, so filling changes only the file.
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

// The base set-up runs first and the file source is registered on top of it; TearDown undoes the
// two in reverse order.
void LinkedTankTest::SetUp() {
    OpenTankTest::SetUp();
    Set_Open_Aquarium_File_Source(&Tank_Aquarium_File_Source());
}

void LinkedTankTest::TearDown() {
    Set_Open_Aquarium_File_Source(nullptr);
    OpenTankTest::TearDown();
}

// Sees only what has reached the disk, so changes not yet written by an update are missing from
// the result. If the copy does not open, the ledgers come back as constructed.
files::Ledgers LinkedTankTest::ledgers_on_disk(const std::string& name) {
    const std::filesystem::path copy = root_ / ("copy-" + name);
    // Overwriting lets a copy left by an earlier call under the same name be replaced instead of
    // raising an error.
    std::filesystem::copy_file(root_ / name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    const i16 previous = toolbox::Get_Cur_Res_File();
    files::Ledgers out;
    out.ledger_file = toolbox::Open_Res_File(std::string_view(copy.string()));
    if (out.ledger_file > 0) {
        files::Load_Fish_Ledger(out);
        files::Load_Egg_Ledger(out);
        toolbox::Close_Res_File(out.ledger_file);
    }
    toolbox::Get_Res_Error();
    // The file number belonged to the copy, which is closed and about to be removed, so the result
    // must not carry it.
    out.ledger_file = files::kNoFile;
    toolbox::Use_Res_File(previous);
    std::filesystem::remove(copy);
    return out;
}

void LinkedTankTest::fill_tank() {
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
    // Mates are linked by resource id, not by own_id: Ann (500, own_id 1) names 501, and Bob (501,
    // own_id 2) names 500. Change both sides together.
    disk::Fish_Info_Record ann = fish("Ann", 'F', 1, 501);
    ann.pregnant = disk::flag_to_bool_word(1);
    ann.carried_egg_id = 600;
    add(disk::Fish_Info_Record::kType, 500, "", disk::pack(ann));
    add(disk::Fish_Info_Record::kType, 501, "", disk::pack(fish("Bob", 'M', 2, 500)));
    // Id 600 must match Ann's carried_egg_id. Its laid time is 0, while 601 was laid 600 seconds
    // ago.
    add(disk::Egg_Info_Record::kType, 600, "", disk::pack(clutch(21, 0)));
    add(disk::Egg_Info_Record::kType, 601, "", disk::pack(clutch(22, Get_Current_Seconds() - 600)));
    for (i16 id : {600, 601}) ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), id, 40, 15));
    for (i16 id : {500, 501, 600, 601}) {
        disk::Fish_Header_Record header;
        header.name = *disk::Name34::from("item " + std::to_string(id));
        // Ids below 600 are fish: 501 gets a fish header, 600 an egg header.
        add(id < 600 ? disk::Fish_Header_Record::kFishType : disk::Fish_Header_Record::kEggType, id,
            "", disk::pack(header));
    }
    // A failed assertion leaves only this function; the calling test continues unless it checks
    // for the failure.
    ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
}

void LinkedTankTest::add_type_family() {
    // The adds below name no file, so the aquarium file has to be current first.
    CurrentResFile current(Aquarium_File());
    disk::Fish_Header_Record header;
    add(Four_CC("FsTH"), 1400, "", disk::pack(header));
    for (Res_Type type : {Four_CC("EGDP"), Four_CC("FADP"), Four_CC("FBDP")})
        ASSERT_TRUE(fixtures::add_picture(type, 1400, 8, 8));
    add(Four_CC("FiVe"), 1400, "", {160, 0});
    ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
}

}  // namespace linked_tank
