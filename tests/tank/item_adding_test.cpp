// Adding plants, accessories and clutches from an item file: what the tank and the aquarium file
// gain, and that a failure at any step leaves both as they were.
#include "tank/item_adding.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "model/disk/codes.h"
#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/files/ledger_files.h"
#include "model/item_removal.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/res_records.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/clock.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

namespace {

constexpr i16 kPlantType = 3400;
constexpr i16 kItemPlant = 3401;
constexpr i16 kItemAccessory = 700;
constexpr i16 kSpecies = 1400;
constexpr i16 kItemClutch = 600;
const std::string kTypeName = "Java Fern";
const std::string kSpeciesName = "Neon Tetra";

// Every resource type an added item may bring.
const char* const kTypes[] = {"PlPI", "PlPH", "PlPO", "PlTI", "PlTH", "PLPC", "PLDP", "PTSN",
                              "PlPS", "AccI", "AccH", "ACPC", "ACDP", "EggI", "EggH", "EGPP",
                              "EgI2", "FsTI", "FsTH", "PrF#", "AMV#", "BMV#", "EGDP", "EGPC",
                              "FADP", "FBDP", "ELRA", "ELRB", "FiVe"};

Res_Type code_of(const char* text) {
    return static_cast<Res_Type>(static_cast<u8>(text[0]) << 24 | static_cast<u8>(text[1]) << 16 |
                                 static_cast<u8>(text[2]) << 8 | static_cast<u8>(text[3]));
}

using Contents = std::map<std::string, std::set<u16>>;

Contents contents_of(i16 file) {
    const CurrentResFile current(file);
    Contents out;
    for (const char* type : kTypes) {
        const Res_Type t = code_of(type);
        for (i16 i = 1; i <= Count_Cur_File_Res(t); ++i) {
            Mem_Handle h = Get_Cur_File_Res_By_Index(t, i);
            u16 id = 0;
            Get_Res_Info(h, &id, nullptr, nullptr);
            out[type].insert(id);
        }
    }
    return out;
}

bool holds(i16 file, const char* type, i16 id) {
    const CurrentResFile current(file);
    return Res_Exists_In_Cur_File(id, code_of(type)) != 0;
}

std::vector<u8> bytes_of(std::size_t size) {
    return std::vector<u8>(size, 0);
}

struct Counts {
    i16 species, plant_types, plants, accessories, eggs, scene, processes;
    friend bool operator==(const Counts&, const Counts&) = default;
};

Counts counts() {
    const World& w = world();
    return {w.species.count(), w.plant_types.count(), w.plants.count(),   w.accessories.count(),
            w.eggs.count(),    w.scene.count(),       w.processes.count()};
}

class ItemAdding : public OpenTankTest {
  protected:
    // An item file in the test folder, filled by `fill` with `without` left out; it stays open.
    i16 item_file(const std::string& name, void (*fill)(), const std::string& without = "") {
        const std::string path = (root_ / name).string();
        Create_Res_File(std::string_view(path));
        const i16 file = Open_Res_File(std::string_view(path));
        EXPECT_GT(file, 0);
        {
            const CurrentResFile current(file);
            fill();
            if (!without.empty()) {
                const auto [type, id] = split(without);
                EXPECT_EQ(Remove_Res_By_Id_No_Update(id, code_of(type.c_str()), file), 0)
                    << without;
            }
        }
        EXPECT_EQ(Update_Res_File(file), 1);
        Use_Res_File(Aquarium_File());
        return file;
    }
    // Each case's item file fails `add` with the case's code (any code when 0) and leaves the
    // tank's tables and file as they were.
    template <class Case, std::size_t N, class Add>
    void expect_failures_change_nothing(const Case (&cases)[N], Add add) {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Contents before = contents_of(Aquarium_File());
            const Counts tables = counts();
            const i16 item = item_file("item" + std::to_string(n++) + ".fsh", c.fill, c.without);
            const i16 code = add(item);
            if (c.code != 0) EXPECT_EQ(code, c.code);
            EXPECT_NE(code, 0);
            EXPECT_EQ(contents_of(Aquarium_File()), before);
            EXPECT_EQ(counts(), tables);
            Close_Res_File(item);
        }
    }
    // "TYPE id" -> both parts.
    static std::pair<std::string, i16> split(const std::string& text) {
        return {text.substr(0, 4), static_cast<i16>(std::stoi(text.substr(5)))};
    }

    static void plant_type(i16 width) {
        disk::PlantTypeDisk type;
        type.picture_count = 1;
        type.type_code = kPlantType;
        fixtures::add_record(disk::PlantTypeDisk::kType, kPlantType, kTypeName, disk::pack(type));
        fixtures::add_record(Four_CC("PlTH"), kPlantType, kTypeName, bytes_of(40));
        fixtures::add_picture(Four_CC("PLPC"), kPlantType, width, 80);
        fixtures::add_picture(Four_CC("PLDP"), kPlantType, 20, 20);
        fixtures::add_picture(Four_CC("PLDP"), kPlantType + 1, 20, 20);
    }
    static void plant(i16 width) {
        plant_type(width);
        disk::PlantDisk p;
        p.type_name = *disk::Name256::from(kTypeName);
        p.picture_rect = {10, 10, 90, static_cast<i16>(10 + width)};
        fixtures::add_record(disk::PlantDisk::kType, kItemPlant, "", disk::pack(p));
        fixtures::add_record(Four_CC("PlPH"), kItemPlant, "", bytes_of(40));
    }
    static void fern() { plant(40); }
    static void wide_fern() { plant(700); }

    static void rock(i16 width) {
        disk::AccessoryDisk a;
        a.picture_count = 2;
        a.spawning_place = disk::flag_to_bool_word(1);
        fixtures::add_record(disk::AccessoryDisk::kType, kItemAccessory, "Rock", disk::pack(a));
        fixtures::add_record(Four_CC("AccH"), kItemAccessory, "Rock", bytes_of(40));
        fixtures::add_picture(Four_CC("ACPC"), kItemAccessory, width, 40);
        fixtures::add_picture(Four_CC("ACPC"), kItemAccessory + 1, width, 40);
        fixtures::add_picture(Four_CC("ACDP"), kItemAccessory, 20, 20);
        fixtures::add_picture(Four_CC("ACDP"), kItemAccessory + 1, 20, 20);
    }
    static void small_rock() { rock(60); }
    static void huge_rock() { rock(641); }

    static void species() {
        fixtures::add_record(disk::FishTypeDisk::kType, kSpecies, kSpeciesName,
                             disk::pack(fixtures::hardy_fish_type(kSpecies)));
        fixtures::add_record(Four_CC("FsTH"), kSpecies, kSpeciesName, bytes_of(40));
        fixtures::add_record(disk::WordListDisk::kPreferredFoodsType, kSpecies, "",
                             *disk::pack_word_list({{1}}));
        fixtures::add_record(Four_CC("FiVe"), kSpecies, "", bytes_of(4));
        fixtures::add_species_pictures(kSpecies, 40, 20);
        for (const char* type : {"EGDP", "FADP", "FBDP"})
            fixtures::add_picture(code_of(type), kSpecies, 20, 20);
    }
    static void clutch_at(i16 id) {
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from(kSpeciesName);
        egg.count = 30;
        egg.laid_time = 3'000'000'000u;
        egg.age = 120;
        egg.name = *disk::Name34::from("Brood");
        egg.own_id = 11;
        fixtures::add_record(disk::Egg_Info_Record::kType, id, "", disk::pack(egg));
        fixtures::add_record(Four_CC("EggH"), id, "", bytes_of(40));
        fixtures::add_picture(Four_CC("EGPP"), id, 40, 15);
    }
    static void clutch() {
        species();
        clutch_at(kItemClutch);
    }
    // The same clutch twice, as a copy of a file would hold it.
    static void clutch_twice() {
        clutch();
        clutch_at(kItemClutch + 1);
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
    for (const char* type : {"PlTI", "PlTH", "PLPC", "PLDP"})
        EXPECT_TRUE(holds(tank, type, kPlantType)) << type;
    EXPECT_TRUE(holds(tank, "PLDP", kPlantType + 1));
    EXPECT_TRUE(holds(item, "PlPI", kItemPlant));  // a plant is copied, not moved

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

struct FailureCase {
    const char* what;
    void (*fill)();
    std::string without;
    i16 code;
};

TEST_F(ItemAdding, AFailedPlant_LeavesTheTankAndItsFileAsTheyWere) {
    const FailureCase cases[] = {
        {"wider than the tank", wide_fern, "", kCodePlantTooWide},
        {"no plant record", fern, "PlPI 3401", kMsgResMissing},
        {"no plant header", fern, "PlPH 3401", kMsgResMissing},
        {"no type record", fern, "PlTI 3400", kMsgResMissing},
        {"no type header", fern, "PlTH 3400", kMsgResMissing},
    };
    expect_failures_change_nothing(
        cases, [](i16 item) { return Add_Plant_From_Resource(kItemPlant, item); });
}

TEST_F(ItemAdding, AFailedPlantOfATypeTheTankHas_KeepsTheType) {
    const i16 item = item_file("fern.fsh", fern);
    ASSERT_EQ(Add_Plant_From_Resource(kItemPlant, item), 0);
    Close_Res_File(item);
    const Contents before = contents_of(Aquarium_File());
    const i16 broken = item_file("broken.fsh", fern, "PlPH 3401");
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
    };
    expect_failures_change_nothing(cases, [](i16 item) { return Import_Accessory(item); });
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
