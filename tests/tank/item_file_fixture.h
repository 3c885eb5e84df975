// An open tank and item files made for it in the test folder: plants, accessories, a fish type,
// clutches, fish, foods and medicines, each with a member left out on request; and a check that a
// failed addition leaves the tank's tables and file as they were.
#pragma once

#include <gtest/gtest.h>

#include <array>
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

struct FailureCase {
    const char* what;
    void (*fill)();
    std::string without;
    i16 code;
};

// A type code without built-in sizes: its size variants are those of the item file's plants.
inline constexpr i16 kPlantType = 4100;
inline constexpr i16 kItemPlant = 4101;  // the type's second size variant, 80 high
inline constexpr i16 kItemAccessory = 700;
inline constexpr i16 kSpecies = 1400;
inline constexpr i16 kItemClutch = 600;
inline constexpr i16 kItemFish = 500;
inline constexpr i16 kItemFood = 300;
inline constexpr i16 kItemDrug = 400;
inline const std::string kTypeName = "Java Fern";
inline const std::string kSpeciesName = "Neon Tetra";

// Every resource type an added item may bring.
inline const char* const kTypes[] = {"PlPI", "PlPH", "PlPO", "PlTI", "PlTH", "PLPC", "PLDP", "PTSN",
                                     "PlPS", "AccI", "AccH", "ACPC", "ACDP", "EggI", "EggH", "EGPP",
                                     "EgI2", "FshI", "FshH", "FsI3", "Fd_I", "Fd_H", "FDPC", "FDDP",
                                     "DrgI", "DrgH", "DRDP", "FsTI", "FsTH", "PrF#", "AMV#", "BMV#",
                                     "EGDP", "EGPC", "FADP", "FBDP", "ELRA", "ELRB", "FiVe"};

inline toolbox::Res_Type code_of(const char* text) {
    return static_cast<toolbox::Res_Type>(static_cast<u8>(text[0]) << 24 |
                                          static_cast<u8>(text[1]) << 16 |
                                          static_cast<u8>(text[2]) << 8 | static_cast<u8>(text[3]));
}

using Contents = std::map<std::string, std::set<u16>>;

inline Contents contents_of(i16 file) {
    const toolbox::CurrentResFile current(file);
    Contents out;
    for (const char* type : kTypes) {
        const toolbox::Res_Type t = code_of(type);
        for (i16 i = 1; i <= toolbox::Count_Cur_File_Res(t); ++i) {
            toolbox::Mem_Handle h = toolbox::Get_Cur_File_Res_By_Index(t, i);
            u16 id = 0;
            toolbox::Get_Res_Info(h, &id, nullptr, nullptr);
            out[type].insert(id);
        }
    }
    return out;
}

inline bool holds(i16 file, const char* type, i16 id) {
    const toolbox::CurrentResFile current(file);
    return toolbox::Res_Exists_In_Cur_File(id, code_of(type)) != 0;
}

inline std::vector<u8> bytes_of(std::size_t size) {
    return std::vector<u8>(size, 0);
}

struct Counts {
    i16 species, plant_types, plants, accessories, eggs, fish, foods, drugs, scene, processes;
    friend bool operator==(const Counts&, const Counts&) = default;
};

inline Counts counts() {
    const model::World& w = model::world();
    return {w.species.count(), w.plant_types.count(), w.plants.count(), w.accessories.count(),
            w.eggs.count(),    w.fish.count(),        w.foods.count(),  w.drugs.count(),
            w.scene.count(),   w.processes.count()};
}

class ItemFileTest : public OpenTankTest {
  protected:
    // An item file in the test folder, filled by `fill` with `without` left out; it stays open.
    i16 item_file(const std::string& name, void (*fill)(), const std::string& without = "") {
        const std::string path = (root_ / name).string();
        toolbox::Create_Res_File(std::string_view(path));
        const i16 file = toolbox::Open_Res_File(std::string_view(path));
        EXPECT_GT(file, 0);
        {
            const toolbox::CurrentResFile current(file);
            fill();
            if (!without.empty()) {
                const auto [type, id] = split(without);
                EXPECT_EQ(toolbox::Remove_Res_By_Id_No_Update(id, code_of(type.c_str()), file), 0)
                    << without;
            }
        }
        EXPECT_EQ(toolbox::Update_Res_File(file), 1);
        toolbox::Use_Res_File(tank::Aquarium_File());
        return file;
    }
    // Each case's item file fails `add` with the case's code (any code when 0) and leaves the
    // tank's tables and file as they were.
    template <class Case, std::size_t N, class Add>
    void expect_failures_change_nothing(const Case (&cases)[N], Add add) {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Contents before = contents_of(tank::Aquarium_File());
            const Counts tables = counts();
            const i16 item = item_file("item" + std::to_string(n++) + ".fsh", c.fill, c.without);
            const i16 code = add(item);
            if (c.code != 0) {
                EXPECT_EQ(code, c.code);
            }
            EXPECT_NE(code, 0);
            EXPECT_EQ(contents_of(tank::Aquarium_File()), before);
            EXPECT_EQ(counts(), tables);
            toolbox::Close_Res_File(item);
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
        fixtures::add_record(toolbox::Four_CC("PlTH"), kPlantType, kTypeName, bytes_of(40));
        fixtures::add_picture(toolbox::Four_CC("PLPC"), kPlantType, width, 80);
        fixtures::add_picture(toolbox::Four_CC("PLDP"), kPlantType, 20, 20);
        fixtures::add_picture(toolbox::Four_CC("PLDP"), kPlantType + 1, 20, 20);
    }
    // The item file holds one plant of each size variant of the type; `width` is the second's.
    static void plant(i16 width) {
        plant_type(width);
        const std::array<std::array<i16, 3>, 3> variants{
            {{kPlantType, 60, 100}, {kItemPlant, width, 80}, {kPlantType + 2, 30, 50}}};
        for (const auto& [id, w, h] : variants) {
            disk::PlantDisk p;
            p.type_name = *disk::Name256::from(kTypeName);
            p.picture_rect = {10, 10, static_cast<i16>(10 + h), static_cast<i16>(10 + w)};
            fixtures::add_record(disk::PlantDisk::kType, id, "", disk::pack(p));
            fixtures::add_record(toolbox::Four_CC("PlPH"), id, "", bytes_of(40));
        }
    }
    static void fern() { plant(40); }
    static void wide_fern() { plant(700); }

    // A rock with `pictures` pictures, its 'AccI' saying `counted` (the same when -1).
    static void rock(i16 width, i16 pictures = 2, i16 counted = -1) {
        disk::AccessoryDisk a;
        a.picture_count = static_cast<u16>(counted == -1 ? pictures : counted);
        a.spawning_place = disk::flag_to_bool_word(1);
        fixtures::add_record(disk::AccessoryDisk::kType, kItemAccessory, "Rock", disk::pack(a));
        fixtures::add_record(toolbox::Four_CC("AccH"), kItemAccessory, "Rock", bytes_of(40));
        for (i16 k = 0; k < pictures; ++k)
            fixtures::add_picture(toolbox::Four_CC("ACPC"), kItemAccessory + k, width, 40);
        fixtures::add_picture(toolbox::Four_CC("ACDP"), kItemAccessory, 20, 20);
        fixtures::add_picture(toolbox::Four_CC("ACDP"), kItemAccessory + 1, 20, 20);
    }
    static void small_rock() { rock(60); }
    static void huge_rock() { rock(641); }

    static void species(i16 code = kSpecies, const std::string& name = kSpeciesName) {
        fixtures::add_record(disk::FishTypeDisk::kType, code, name,
                             disk::pack(fixtures::hardy_fish_type(code)));
        fixtures::add_record(toolbox::Four_CC("FsTH"), code, name, bytes_of(40));
        fixtures::add_record(disk::WordListDisk::kPreferredFoodsType, code, "",
                             *disk::pack_word_list({{1}}));
        fixtures::add_record(toolbox::Four_CC("FiVe"), code, "", bytes_of(4));
        fixtures::add_species_pictures(code, 40, 20);
        for (const char* type : {"EGDP", "FADP", "FBDP"})
            fixtures::add_picture(code_of(type), code, 20, 20);
    }
    // A clutch of the species at `id`; one not laid yet (laid time 0) is carried by its mother.
    static void clutch_at(i16 id, u32 laid_time = 3'000'000'000u) {
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from(kSpeciesName);
        egg.count = 30;
        egg.laid_time = laid_time;
        egg.age = 120;
        egg.name = *disk::Name34::from("Brood");
        egg.own_id = 11;
        fixtures::add_record(disk::Egg_Info_Record::kType, id, "", disk::pack(egg));
        fixtures::add_record(toolbox::Four_CC("EggH"), id, "", bytes_of(40));
        fixtures::add_picture(toolbox::Four_CC("EGPP"), id, 40, 15);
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
    // A fish of the species at `id` (the individual `own_id`); pregnant with the clutch at
    // `carried` unless that is -1.
    static void fish_at(i16 id, i16 carried, u32 own_id = 21,
                        const std::string& species_name = kSpeciesName) {
        disk::Fish_Info_Record f;
        f.species_name = *disk::Name256::from(species_name);
        f.size_v = f.size_h = 100;
        f.sex = 'F';
        f.birth_time = 3'000'000'000u;
        f.age = 60'000;
        f.condition.health = 90;
        f.condition.health_max = 100;
        f.condition.death_limit = 5;
        f.condition.stomach_capacity = 6;
        f.condition.sick_threshold = 5;
        f.condition.inertia = 5;
        f.condition.vigour = 1;
        f.condition.power = 41;
        f.inherited = {90, 5, 30, 100, 40, 20, 50, 60};
        f.name = *disk::Name34::from("Ann");
        f.own_id = own_id;
        f.mate_id = 777;
        f.mating_state = disk::flag_to_bool_word(1);
        f.mating_time = 5;
        f.lowest_speed = 20;
        f.highest_speed = 60;
        f.acceleration = {2400};
        f.deceleration = {3840};
        if (carried != -1) {
            f.pregnant = disk::flag_to_bool_word(1);
            f.carried_egg_id = carried;
        }
        fixtures::add_record(disk::Fish_Info_Record::kType, id, "", disk::pack(f));
        fixtures::add_record(toolbox::Four_CC("FshH"), id, "", bytes_of(40));
    }
    static void lone_fish() {
        species();
        fish_at(kItemFish, -1);
    }
    // The same fish twice, as a copy of a file would hold it.
    static void fish_twice() {
        lone_fish();
        fish_at(kItemFish + 1, -1);
    }
    // A live bearer carrying her brood (a clutch not laid yet).
    static void mother() {
        species();
        fish_at(kItemFish, kItemClutch);
        clutch_at(kItemClutch, 0);
    }

    static void food(i16 stock, i16 lying = 0) {
        disk::FoodDisk d;
        d.stock = stock;
        d.amount_lying = lying;
        d.portion = 2;
        d.picture_count = 1;
        fixtures::add_record(disk::FoodDisk::kType, kItemFood, "Flakes", disk::pack(d));
        fixtures::add_record(toolbox::Four_CC("Fd_H"), kItemFood, "Flakes", bytes_of(40));
        fixtures::add_picture(toolbox::Four_CC("FDPC"), kItemFood, 4, 4);
        fixtures::add_picture(toolbox::Four_CC("FDDP"), kItemFood, 20, 20);
    }
    static void drug(i16 stock, i16 dose = 0) {
        disk::DrugDisk d;
        d.kind = 1;
        d.stock = stock;
        d.dose = dose;
        fixtures::add_record(disk::DrugDisk::kType, kItemDrug, "Cure", disk::pack(d));
        fixtures::add_record(toolbox::Four_CC("DrgH"), kItemDrug, "Cure", bytes_of(40));
        fixtures::add_picture(toolbox::Four_CC("DRDP"), kItemDrug, 20, 20);
    }
};
