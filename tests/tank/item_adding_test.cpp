// Adding plants, accessories and clutches from an item file: what the tank and the aquarium file
// gain, and that a failure at any step leaves both as they were.
#include "tank/item_adding.h"

#include "model/files/res_scope.h"
#include "model/process_list.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/item_file_fixture.h"
#include "toolbox/bytes.h"

using toolbox::Close_Res_File;
using toolbox::Get_Current_Seconds;
using toolbox::kMsgResMissing;
using toolbox::Rect16;
using toolbox::Update_Res_File;

using namespace model;

using namespace tank;

namespace {

class ItemAdding : public ItemFileTest {
  protected:
    static void rock_of_ten() { rock(60, 10); }
    static void rock_of_eleven() { rock(60, 11); }
    static void rock_counting_none() { rock(60, 2, 0); }
    // A type coded 200 whose plants are 200 and 201, its two size variants.
    static void type_coded_200() {
        disk::PlantTypeDisk type;
        type.picture_count = 1;
        type.type_code = 200;
        fixtures::add_record(disk::PlantTypeDisk::kType, 200, kTypeName, disk::pack(type));
        fixtures::add_record(toolbox::Four_CC("PlTH"), 200, kTypeName, bytes_of(40));
        fixtures::add_picture(toolbox::Four_CC("PLPC"), 200, 40, 80);
        for (i16 id : {200, 201}) {
            fixtures::add_picture(toolbox::Four_CC("PLDP"), id, 20, 20);
            disk::PlantDisk p;
            p.type_name = *disk::Name256::from(kTypeName);
            p.picture_rect = {10, 10, static_cast<i16>(90 - (id - 200) * 20), 50};
            fixtures::add_record(disk::PlantDisk::kType, id, "", disk::pack(p));
            fixtures::add_record(toolbox::Four_CC("PlPH"), id, "", bytes_of(40));
        }
    }
};

TEST_F(ItemAdding, APlant_BringsItsTypeAndStandsOnTheBottomUnderANewId) {
    const i16 item = item_file("fern.fsh", fern);
    const u32 before = Get_Current_Seconds();
    world().aquarium.clock = before - 3600;  // an hour not yet simulated
    ASSERT_EQ(Add_Plant_From_Resource(kItemPlant, item), 0);

    const World& w = world();
    ASSERT_EQ(w.plants.count(), 1);
    ASSERT_EQ(w.plant_types.count(), 1);
    const Plant_Record& plant = w.plants[0];
    EXPECT_NE(plant.id, kItemPlant);
    EXPECT_GE(plant.id, 128);
    EXPECT_EQ(plant.picture, 1);  // its number within its type
    const i16 tank = Aquarium_File();
    for (const char* type : {"PlPI", "PlPH", "PlPO"}) EXPECT_TRUE(holds(tank, type, plant.id));
    // The stored entry is the one it shows, so a reopened tank shows the same size.
    const auto origin = tank::read_by_id<disk::PlantOriginDisk>(static_cast<i16>(plant.id));
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->picture_entry, 1);
    for (const char* type : {"PlTI", "PlTH", "PLPC", "PLDP"})
        EXPECT_TRUE(holds(tank, type, kPlantType)) << type;
    EXPECT_TRUE(holds(tank, "PLDP", kPlantType + 1));
    EXPECT_TRUE(holds(item, "PlPI", kItemPlant));  // a plant is copied, not moved
    // The type comes in the item file's three sizes, and the plant shows its own.
    const auto variants = tank::read_by_id<disk::PlantClassDisk>(kPlantType);
    ASSERT_TRUE(variants);
    EXPECT_EQ(variants->picture_class, 3);
    // Each size variant keeps the size of its plant in the item file, not its type's picture's.
    for (const auto& [id, width, height] : {std::array<i16, 3>{kPlantType, 60, 100},
                                            {kItemPlant, 40, 80},
                                            {kPlantType + 2, 30, 50}}) {
        SCOPED_TRACE(id);
        files::LoadedRes size;  // 'PlPS': top, left, bottom, right
        ASSERT_EQ(toolbox::Load_Res_By_Id(size.out(), toolbox::Four_CC("PlPS"), id), 0);
        ASSERT_EQ(size.bytes().size(), 8u);
        EXPECT_EQ(bytes::load_i16_le(&size.bytes()[4]) - bytes::load_i16_le(&size.bytes()[0]),
                  height);
        EXPECT_EQ(bytes::load_i16_le(&size.bytes()[6]) - bytes::load_i16_le(&size.bytes()[2]),
                  width);
    }
    const Picture_List& pictures = w.plant_types[0].pictures;
    ASSERT_EQ(pictures.count, 3);

    const Rect16 t = w.aquarium.tank_rect;
    EXPECT_GE(plant.horizontal, 15);
    EXPECT_LE(plant.horizontal + 40, t.right - 15);
    EXPECT_EQ(plant.vertical + 80, t.bottom);
    EXPECT_GE(plant.depth, 390);
    EXPECT_LE(plant.depth, 400);
    const i16 object = Find_Sprite(kScenePlant, 0);
    ASSERT_NE(object, kNoIndex);
    EXPECT_EQ(w.scene[object].rect.left, plant.horizontal);
    EXPECT_EQ(w.scene[object].rect.right, plant.horizontal + 40);
    EXPECT_LE(w.scene[object].rect.bottom, t.bottom);
    EXPECT_EQ(w.scene[object].picture, pictures.entries[1].picture);
    EXPECT_NE(w.scene[object].picture, nullptr);
    EXPECT_GE(w.aquarium.clock, before);

    // The stored record holds the place, so a reopened tank shows the plant where it stood.
    const auto stored = tank::read_by_id<disk::PlantDisk>(static_cast<i16>(plant.id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->position_h, plant.horizontal);
    EXPECT_EQ(stored->depth, plant.depth);

    // A second plant of the type joins it.
    ASSERT_EQ(Add_Plant_From_Resource(kItemPlant, item), 0);
    EXPECT_EQ(w.plants.count(), 2);
    EXPECT_EQ(w.plant_types.count(), 1);
    EXPECT_EQ(w.plants[1].type, 0);
}

// Plants from id 200 on are numbered from their type's code (below it, from 128): the first
// plant of a type coded 200 shows its first variant, and keeps it in its stored entry.
TEST_F(ItemAdding, APlantFromId200On_IsNumberedFromItsTypesCode) {
    const i16 item = item_file("coded200.fsh", type_coded_200);
    for (i16 id : {200, 201}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(Add_Plant_From_Resource(id, item), 0);
        const Plant_Record& plant = world().plants[world().plants.count() - 1];
        EXPECT_EQ(plant.picture, id - 200);
        const auto origin = tank::read_by_id<disk::PlantOriginDisk>(static_cast<i16>(plant.id));
        ASSERT_TRUE(origin);
        EXPECT_EQ(origin->picture_entry, id - 200);
    }
}

TEST_F(ItemAdding, APlantNearlyAsWideAsTheTank_StaysInside) {
    // 635 of 640 pixels: no room for the 15-pixel margins on both sides.
    const i16 item = item_file("fern.fsh", [] { plant(635); });
    for (i16 i = 0; i < 8; ++i) {
        ASSERT_EQ(Add_Plant_From_Resource(kItemPlant, item), 0);
        const Plant_Record& plant = world().plants[i];
        EXPECT_GE(plant.horizontal, 0);
        EXPECT_LE(plant.horizontal + 635, world().aquarium.tank_rect.right);
    }
}

TEST_F(ItemAdding, AFailedPlant_LeavesTheTankAndItsFileAsTheyWere) {
    const FailureCase cases[] = {
        {"wider than the tank", wide_fern, "", kCodePlantTooWide},
        {"no plant record", fern, "PlPI 4101", kMsgResMissing},
        {"no plant header", fern, "PlPH 4101", kMsgResMissing},
        {"no type record", fern, "PlTI 4100", kMsgResMissing},
        {"no type header", fern, "PlTH 4100", kMsgResMissing},
    };
    expect_failures_change_nothing(
        cases, [](i16 item) { return Add_Plant_From_Resource(kItemPlant, item); });
}

// With no room left for its process, a plant is refused with the list's code and leaves nothing.
TEST_F(ItemAdding, APlantWithoutRoomForItsProcess_IsRefusedAndLeavesNothing) {
    const i16 item = item_file("fern.fsh", fern);
    Process_Entry filler;
    Clear_Process_Entry(filler);
    i16 at = -1;
    while (!world().processes.full()) ASSERT_EQ(Add_Process(filler, at), 0);
    const Contents before = contents_of(Aquarium_File());
    const Counts tables = counts();
    EXPECT_EQ(Add_Plant_From_Resource(kItemPlant, item), ProcessList::kFullCode);
    EXPECT_EQ(contents_of(Aquarium_File()), before);
    EXPECT_EQ(counts(), tables);
}

TEST_F(ItemAdding, AFailedPlantOfATypeTheTankHas_KeepsTheType) {
    const i16 item = item_file("fern.fsh", fern);
    ASSERT_EQ(Add_Plant_From_Resource(kItemPlant, item), 0);
    Close_Res_File(item);
    const Contents before = contents_of(Aquarium_File());
    const i16 broken = item_file("broken.fsh", fern, "PlPH 4101");
    EXPECT_EQ(Add_Plant_From_Resource(kItemPlant, broken), kMsgResMissing);
    EXPECT_EQ(contents_of(Aquarium_File()), before);
    EXPECT_EQ(world().plant_types.count(), 1);
    EXPECT_EQ(world().plants.count(), 1);
}

TEST_F(ItemAdding, Accessories_TakeTheFirstFreeIdOfTen) {
    const i16 item = item_file("rock.fsh", small_rock);
    const World& w = world();
    const i16 tank = Aquarium_File();
    ASSERT_EQ(Import_Accessory(item), 0);
    ASSERT_EQ(Import_Accessory(item), 0);
    ASSERT_EQ(w.accessories.count(), 2);
    EXPECT_EQ(w.accessories[0].id, 200);
    EXPECT_EQ(w.accessories[1].id, 210);
    for (const char* type : {"AccI", "AccH", "ACDP"}) EXPECT_TRUE(holds(tank, type, 210)) << type;
    EXPECT_TRUE(holds(tank, "ACPC", 211));
    EXPECT_TRUE(holds(tank, "ACDP", 211));
    EXPECT_TRUE(w.accessories[1].spawning_place);
    EXPECT_EQ(w.accessories[1].pictures.count, 2);
    EXPECT_EQ(w.accessories[1].vertical + 40, w.aquarium.tank_rect.bottom);
    EXPECT_NE(Find_Accessory_Sprite(1), kNoIndex);
    // The stored record holds the place, so a reopened tank shows the rock where it stood.
    const auto stored = tank::read_by_id<disk::AccessoryDisk>(210);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->position_h, w.accessories[1].horizontal);
    EXPECT_EQ(stored->position_v, w.accessories[1].vertical);
    EXPECT_EQ(stored->depth, w.accessories[1].depth);

    Remove_Accessory(0);
    EXPECT_EQ(New_Object_Id(), 200);
    ASSERT_EQ(Import_Accessory(item), 0);
    EXPECT_EQ(w.accessories[1].id, 200);
    EXPECT_TRUE(holds(tank, "ACPC", 201));
}

TEST_F(ItemAdding, AFailedAccessory_LeavesTheTankAndItsFileAsTheyWere) {
    const FailureCase cases[] = {
        {"wider than the tank", huge_rock, "", kCodeAccessoryTooWide},
        {"no header", small_rock, "AccH 700", kMsgResMissing},
        {"its second picture missing", small_rock, "ACPC 701", 0},
        {"a display picture missing", small_rock, "ACDP 701", kMsgResMissing},
        // Its pictures would reach the next accessory's ids.
        {"eleven pictures", rock_of_eleven, "", kCodeAccessoryTooManyPictures},
        {"a picture count of 0 (as many as are found)", rock_counting_none, "",
         kCodeAccessoryTooManyPictures},
    };
    expect_failures_change_nothing(cases, [](i16 item) { return Import_Accessory(item); });
}

// The accessory's resources and its place reach the aquarium file in one change: with a write
// failing, or every write from one on, the import stores all of it or fails and leaves the file
// (and what a later write-back would store) and the tables as they were.
TEST_F(ItemAdding, AnAccessoryImportWithAWriteFailingAnywhere_StoresItWholeOrNothing) {
    const i16 item = item_file("rock.fsh", small_rock);
    const auto stored_keys = [&] {
        std::set<std::pair<toolbox::Res_Type, u16>> keys;
        const auto stored = stored_resources(tank_);
        EXPECT_TRUE(stored) << "the aquarium file does not open";
        if (stored)
            for (const auto& [key, bytes] : *stored) keys.insert(key);
        return keys;
    };
    const auto before = stored_keys();
    const Counts tables = counts();
    i16 code = -1;
    const i64 writes = test_support::count_writes([&] { code = Import_Accessory(item); });
    ASSERT_EQ(code, 0);
    const auto after = stored_keys();
    ASSERT_NE(after, before);
    const auto take_out = [&] {
        Remove_Accessory(0);
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        ASSERT_EQ(stored_keys(), before);
    };
    take_out();
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        plat::set_file_faults(faults);
        const i16 e = Import_Accessory(item);
        plat::clear_file_faults();
        if (e == 0) {
            EXPECT_EQ(stored_keys(), after);
            take_out();
            return;
        }
        EXPECT_EQ(stored_keys(), before);
        EXPECT_EQ(counts(), tables);
        EXPECT_EQ(Update_Res_File(Aquarium_File()), 1);
        EXPECT_EQ(stored_keys(), before);
    });
}

TEST_F(ItemAdding, AnAccessoryWithTenPictures_KeepsThemApartFromTheNextAccessorys) {
    for (auto fill : {rock_of_ten, small_rock}) {
        const i16 item = item_file("rock.fsh", fill);
        ASSERT_EQ(Import_Accessory(item), 0);
        Close_Res_File(item);
        std::filesystem::remove(root_ / "rock.fsh");
    }
    const Contents tank = contents_of(Aquarium_File());
    EXPECT_EQ(tank.at("ACPC"),
              (std::set<u16>{200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211}));
    reopen();
    const World& w = world();
    ASSERT_EQ(w.accessories.count(), 2);
    EXPECT_EQ(w.accessories[0].pictures.count, 10);
    EXPECT_EQ(w.accessories[1].pictures.count, 2);
}

TEST_F(ItemAdding, AClutch_MovesIntoTheTankWithItsSpecies) {
    const i16 item = item_file("eggs.fsh", clutch_twice);
    i16 id = 0;
    ASSERT_EQ(Import_Egg(kItemClutch, item, id), 0);
    const World& w = world();
    ASSERT_EQ(w.eggs.count(), 1);
    ASSERT_EQ(w.species.count(), 1);
    EXPECT_EQ(w.eggs[0].id, id);
    EXPECT_EQ(w.eggs[0].species, 0);
    EXPECT_EQ(w.eggs[0].count, 30);
    const i16 tank = Aquarium_File();
    for (const char* type : {"EggI", "EggH", "EGPP"}) {
        EXPECT_TRUE(holds(tank, type, id)) << type;
        EXPECT_FALSE(holds(item, type, kItemClutch)) << type;  // it left the item file
    }
    for (const char* type : {"FsTI", "FsTH", "PrF#", "FiVe", "EGDP", "AMV#", "ELRA"})
        EXPECT_TRUE(holds(tank, type, kSpecies)) << type;
    EXPECT_NE(Find_Egg_Sprite(0), kNoIndex);

    // The file's copy of the same clutch is refused and stays where it is.
    i16 second = 0;
    EXPECT_EQ(Import_Egg(kItemClutch + 1, item, second), kCodeClutchInTank);
    EXPECT_TRUE(holds(item, "EggI", kItemClutch + 1));
    EXPECT_EQ(w.eggs.count(), 1);
}

TEST_F(ItemAdding, AFailedClutch_TakesTheSpeciesItBroughtAlongAway) {
    const FailureCase cases[] = {
        {"no picture", clutch, "EGPP 600", kMsgResMissing},
        {"no header", clutch, "EggH 600", kMsgResMissing},
        {"a species record missing", clutch, "FiVe 1400", kMsgResMissing},
        {"no clutch", clutch, "EggI 600", kCodeRecordMissing},
    };
    expect_failures_change_nothing(cases, [](i16 item) {
        const bool held = holds(item, "EggI", kItemClutch);
        i16 id = 0;
        const i16 code = Import_Egg(kItemClutch, item, id);
        EXPECT_EQ(holds(item, "EggI", kItemClutch), held);  // the clutch stays in the item file
        return code;
    });
}

TEST_F(ItemAdding, AClutchTheLedgerKnowsToLiveInATank_IsRefused) {
    files::Ledgers ledgers;
    disk::Egg_Ledger_Entry entry;
    entry.key = {kSpecies, *disk::Name34::from("Brood"), 11};
    entry.count = 30;
    entry.age = 120;
    ledgers.eggs.push_back(entry);
    Set_Tank_Ledgers(&ledgers);
    const i16 item = item_file("eggs.fsh", clutch);
    const Contents before = contents_of(Aquarium_File());
    i16 id = 0;
    EXPECT_EQ(Import_Egg(kItemClutch, item, id), disk::kCodeEggsAlreadyInTank);
    EXPECT_EQ(contents_of(Aquarium_File()), before);
    EXPECT_EQ(world().species.count(), 0);
    EXPECT_TRUE(holds(item, "EggI", kItemClutch));

    ledgers.eggs[0].age = 100;  // the clutch aged since: a copy made earlier
    EXPECT_EQ(Import_Egg(kItemClutch, item, id), disk::kCodeEggsChanged);
    ledgers.eggs[0].exported = 1;
    ledgers.eggs[0].age = 120;
    EXPECT_EQ(Import_Egg(kItemClutch, item, id), 0);
    Set_Tank_Ledgers(nullptr);
}

}  // namespace
