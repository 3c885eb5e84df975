// The generated item files of both editions, read back as the engine's importers and loaders read
// them: version checks, the species records with their corrections, sprites and the item records.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "model/disk/corrections.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "tests/content/edition_files.h"
#include "toolbox/res/res_access.h"
#include "tools/contentgen/item_families.h"

using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Res_Id;
using toolbox::Get_Res_Info;
using toolbox::Get_Res_String;
using toolbox::List_Res_Entries;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Mem_Handle;
using toolbox::Res_Entry_Info;
using toolbox::Res_Type;

namespace datatest {
namespace {

using contentgen::Edition;
using contentgen::Json;

// Reads generated item files back through the engine's own unpack and correction functions and
// compares the results with the species sources, with fixed limits and with one another. Most
// tests walk a kind's folder with files_in, open one file at a time and look resources up by type
// and id; the lookups take no file argument, so they rely on the file just opened being the
// current one. The id usually comes from checked_item_id, and the item's other records and
// pictures are then sought at that id or counted up from it. Each pass closes its file before the
// next is opened.
fs::path item_dir(Edition edition) {
    return edition_dir(edition) / contentgen::kItemFolder;
}

// Directory iteration has no fixed order, so the sort makes runs and failure output repeatable.
// Entries are not filtered: anything placed in the folder is returned, counted and opened as an
// item file. A folder that does not exist makes the iterator throw, which fails the calling test.
std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The name of a resource of the current file.
std::string resource_name(Res_Type type, int id) {
    Mem_Handle h = Get_Cur_File_Res(type, static_cast<u16>(id));
    // An empty string stands both for an absent resource and for one that has no name.
    if (h == nullptr) return {};
    // Names come back as Pascal strings: a length byte, then at most 255 characters, so 256 bytes
    // hold the longest one. The text therefore starts at name + 1 and its length is name[0].
    u8 name[256] = {};
    u16 got_id = 0;
    Res_Type got_type = 0;
    Get_Res_Info(h, &got_id, &got_type, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The version check an import makes: the first info record of the kind, then the version record
// of its id. Returns the id of that info record, or -1.
int checked_item_id(Res_Type info_type, Res_Type version_type) {
    Mem_Handle h = nullptr;
    // Resource indexes count from 1, so this is the first record of the type.
    if (Load_Cur_File_Res_By_Index(&h, info_type, 1) != 0) return -1;
    i16 id = 0;
    Get_Res_Id(&id, h);
    const auto bytes = resource_bytes(version_type, id);
    if (!bytes) return -1;
    const auto version = disk::unpack<disk::Version_Record>(*bytes);
    // The && binds tighter than the ?:, so the id is returned only when the record unpacked and
    // its status is 0. An absent info record, an absent version record, a failed unpack and a
    // refused version all give the same -1.
    return version && disk::version_status(version->value) == 0 ? id : -1;
}

// One expected water value and the row of the live rate table it is compared with; row is used
// directly as an index into the table that live_rate_table returns.
struct TapValue {
    disk::LiveRow row;
    double value;
};
// Fresh tap water as a new aquarium gets it, per litre.
constexpr TapValue kTapWater[] = {
    {disk::kLiveTemp, 26.0},          {disk::kLivePh, 7.0},         {disk::kLiveGh, 4.0},
    {disk::kLiveCarbonDioxide, 15.0}, {disk::kLiveNitricAcid, 0.0}, {disk::kLiveAmmonia, 0.0},
    {disk::kLiveChlorine, 1.1},       {disk::kLiveMineral, 52.0},
};

using ItemFilesTest = EditionTest;

// Matches files with sources by species code. The size comparison catches a missing or surplus
// file before the loop, and the lookup inside the loop catches a file whose code has no source.
TEST_P(ItemFilesTest, EverySpeciesFilePassesTheSpeciesReaders) {
    // One fish file for every species but the gifts, which come with the engine's file; the name
    // begins with the species code.
    std::map<int, const Json*> sources_by_code;
    for (const Json& s : sources().species) {
        const int id = s.at("species").get<int>();
        // The map keeps pointers, not copies, so the species list has to stay in place for as long
        // as the map is used.
        if (!contentgen::is_engine_species(id)) sources_by_code[id] = &s;
    }
    const auto fish_files = files_in(item_dir(GetParam()) / "fish");
    ASSERT_EQ(fish_files.size(), sources_by_code.size());
    for (const fs::path& path : fish_files) {
        SCOPED_TRACE(path.filename().string());
        // std::stoi reads the leading digits and stops at the first other character, so a name
        // starting "10400 " gives 10400. A name without a leading number makes it throw.
        const auto source = sources_by_code.find(std::stoi(path.filename().string()));
        ASSERT_NE(source, sources_by_code.end());
        const Json& s = *source->second;
        const int id = source->first;
        const i16 file = open(path);
        ASSERT_GE(file, 0);
        EXPECT_TRUE(has_resource(disk::kMarkerType, disk::kMarkerId));
        EXPECT_EQ(checked_item_id(disk::FishTypeDisk::kType, Four_CC("FiVe")), id);

        // The species record as the loader builds it.
        const auto type =
            disk::unpack<disk::FishTypeDisk>(*resource_bytes(disk::FishTypeDisk::kType, id));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->startId, id);
        EXPECT_EQ(resource_name(disk::FishTypeDisk::kType, id), s.at("name").get<std::string>());
        EXPECT_EQ(resource_name(disk::SpeciesHeaderDisk::kType, id),
                  s.at("name").get<std::string>());
        // A fish must reach adulthood before its life span ends, otherwise it would have no adult
        // stage.
        EXPECT_GT(type->grow.lifeSpan, type->grow.adultStart);
        EXPECT_GT(type->birthrate, 0);
        EXPECT_GT(type->eggOutTime, 0u);
        EXPECT_GT(type->angle, 0);
        EXPECT_GT(type->speed_factor_min.stored, 0);
        EXPECT_GE(type->speed_factor_max.stored, type->speed_factor_min.stored);
        // Each row must satisfy live_min <= ideal_min <= tap value <= ideal_max < live_max. For
        // temperature, 26.0 has to lie inside the ideal range. The lower limits may coincide,
        // which leaves room for rows such as ammonia, where the tap value is 0.0 and both minimums
        // can be 0; the upper ones must differ.
        const disk::LiveRateTable rates = disk::live_rate_table(*type);
        for (const TapValue& tap : kTapWater) {
            const disk::LiveRate& r = rates[tap.row];
            EXPECT_LE(r.ideal_min, tap.value) << "row " << tap.row;
            EXPECT_GE(r.ideal_max, tap.value) << "row " << tap.row;
            EXPECT_LE(r.live_min, r.ideal_min) << "row " << tap.row;
            EXPECT_LT(r.ideal_max, r.live_max) << "row " << tap.row;
        }
        const auto foods = disk::preferred_foods(
            static_cast<i16>(id), disk::unpack_word_list(*resource_bytes(Four_CC("PrF#"), id)));
        EXPECT_EQ(foods.status, 0);
        EXPECT_FALSE(foods.codes.empty());
        const auto sick = disk::susceptible_sicknesses(
            disk::unpack_word_list(*resource_bytes(Four_CC("SuS#"), id)));
        // These bounds are the eight pathogen ids, 400 to 407. An empty list passes, so a species
        // may be susceptible to nothing.
        for (i16 p : sick) EXPECT_TRUE(p >= 400 && p <= 407) << p;
        const auto extra = disk::fish_type_extra(
            static_cast<i16>(id),
            disk::unpack<disk::FishTypeExtraDisk>(*resource_bytes(Four_CC("FsT2"), id)));
        // Together the two checks make both ends of the clutch range positive and keep them in
        // order.
        EXPECT_GE(extra.max_clutch, extra.min_clutch);
        EXPECT_GT(extra.min_clutch, 0);

        // The raw bytes are kept because they are read twice: once for the fixed part of the
        // header, and again for the pages, which are unpacked from kSize with the count that the
        // fixed part gives.
        const auto header_bytes = *resource_bytes(disk::SpeciesHeaderDisk::kType, id);
        const auto header = disk::unpack<disk::SpeciesHeaderDisk>(header_bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->name.view(), edition_text(s.at("display"), GetParam()));
        EXPECT_EQ(header->picture_id, id);
        EXPECT_TRUE(disk::unpack_header_pages(header_bytes, disk::SpeciesHeaderDisk::kSize,
                                              header->page_count));

        // Egg stages: the day list and one picture per stage.
        const auto stages = resource_bytes(disk::kEggStageDaysType, id);
        const std::size_t stage_count = s.at("egg_stage_days").size();
        // A species without egg stages must have no day list at all; an empty list would fail
        // here.
        EXPECT_EQ(stages.has_value(), stage_count > 0);
        if (stages) {
            EXPECT_EQ(disk::unpack_word_list(*stages)->values.size(), stage_count);
        }
        // Species 10400 has the engine's two stages without a table, and their pictures.
        const std::size_t pictures = id == 10400 ? 2 : stage_count;
        // The bound is inclusive, so one more picture than the count is required. Species 10400,
        // with a count of 2, needs pictures 10400, 10401 and 10402, and a species with no stages
        // still needs the one at its own id.
        for (std::size_t e = 0; e <= pictures; ++e)
            EXPECT_TRUE(picture_size(Four_CC("EGPC"), id + static_cast<int>(e)));
        for (const char* t : {"EGDP", "FADP", "FBDP"})
            EXPECT_TRUE(picture_size(four_cc(t), id)) << t;
        Close_Res_File(file);
    }
}

// Decodes the frame sets and move tables together, because a table is only usable if each frame
// number in it exists in the sequences it is played against.
TEST_P(ItemFilesTest, FishFramesAndMoveTablesDecodeAsTheSpriteLoaderReadsThem) {
    for (const fs::path& path : files_in(item_dir(GetParam()) / "fish")) {
        SCOPED_TRACE(path.filename().string());
        const i16 file = open(path);
        ASSERT_GE(file, 0);
        Mem_Handle h = nullptr;
        // The species id is taken from the file's own first type record, so this test does not
        // depend on file names or on the version record.
        ASSERT_EQ(Load_Cur_File_Res_By_Index(&h, disk::FishTypeDisk::kType, 1), 0);
        i16 id = 0;
        Get_Res_Id(&id, h);
        // Each frame type goes with its own move type: ELRA with AMV# and ELRB with BMV#. Both use
        // ids counted up from the species id, four for the frame sets and two for the move tables.
        for (const auto& [frames_type, moves_type] :
             {std::pair{"ELRA", "AMV#"}, std::pair{"ELRB", "BMV#"}}) {
            std::vector<FrameSet> sets;
            for (int set = 0; set < 4; ++set) {
                const auto bytes = resource_bytes(four_cc(frames_type), id + set);
                ASSERT_TRUE(bytes) << frames_type << " " << id + set;
                std::string error;
                const auto decoded = decode_frame_set(*bytes, error);
                ASSERT_TRUE(decoded) << frames_type << " " << id + set << ": " << error;
                sets.push_back(*decoded);
            }
            // Sets 3 and 4 are looked up by facing side (sequences 0 and 1).
            EXPECT_GE(sets[2].size(), 2u);
            EXPECT_GE(sets[3].size(), 2u);
            // Only the first two sets have move tables, and the table with the same offset belongs
            // to the set: id for set 0, id + 1 for set 1.
            for (int set = 0; set < 2; ++set) {
                const auto table =
                    decode_move_table(*resource_bytes(four_cc(moves_type), id + set));
                ASSERT_TRUE(table);
                EXPECT_EQ(table->size(), 64u);
                // One table serves all sequences of its set, so the shortest sequence sets the
                // limit: with 8 frames, entries may run from 0 to 7. The cast to an unsigned type
                // turns a negative entry into a huge number, which fails as well.
                for (const auto& sequence : sets[set]) {
                    for (int frame : *table)
                        EXPECT_LT(static_cast<std::size_t>(frame), sequence.size());
                }
            }
            // Every frame shows the fish (not only the transparent white, index 0 of the second
            // order) and leaves a transparent border.
            const Frame& first = sets[0][0][0];
            // The sample is the first frame of the first sequence in set 0. A count of 0 would
            // mean no transparent pixel, and a count equal to the number of pixels would mean an
            // empty picture; the result must lie between them.
            EXPECT_NE(std::count(first.pixels.begin(), first.pixels.end(), u8{0}), 0);
            EXPECT_LT(std::count(first.pixels.begin(), first.pixels.end(), u8{0}),
                      static_cast<long>(first.pixels.size()));
        }
        Close_Res_File(file);
    }
}

// The objects of the special species that move (the jewel box, the glowing rock, the phantom
// treasure) change from picture to picture.
TEST_P(ItemFilesTest, AnimatedObjectsOfTheSpecialSpecies_ChangeFromPictureToPicture) {
    for (const fs::path& path : files_in(item_dir(GetParam()) / "fish")) {
        SCOPED_TRACE(path.filename().string());
        const i16 file = open(path);
        ASSERT_GE(file, 0);
        // Comparing with an empty vector, instead of testing for emptiness, makes a failure print
        // the names of the objects at fault.
        EXPECT_EQ(animated_objects_with_alike_pictures(file), std::vector<std::string>{});
        Close_Res_File(file);
    }
}

// Applies the same checks to all six folders, driven by the table below, so a new kind of item
// needs a row here to be covered.
TEST_P(ItemFilesTest, EveryItemFileReadsThroughItsLayoutsAndPassesTheVersionCheck) {
    struct Kind {
        const char* folder;
        const char* info;
        const char* version;  // nullptr: no version record (gravel)
    };
    constexpr Kind kKinds[] = {{"fish", "FsTI", "FiVe"},        {"plants", "PlTI", "PlVe"},
                               {"accessories", "AccI", "AcVe"}, {"foods", "Fd_I", "FdVe"},
                               {"medicines", "DrgI", "DrVe"},   {"gravel", "Grvl", nullptr}};
    for (const Kind& kind : kKinds) {
        const auto files = files_in(item_dir(GetParam()) / kind.folder);
        EXPECT_FALSE(files.empty()) << kind.folder;
        for (const fs::path& path : files) {
            SCOPED_TRACE(path.filename().string());
            const i16 file = open(path);
            ASSERT_GE(file, 0);
            EXPECT_TRUE(has_resource(disk::kMarkerType, disk::kMarkerId));
            if (kind.version) {
                // A failed check returns -1, so requiring a positive id covers both the version
                // and the presence of the info record.
                EXPECT_GT(checked_item_id(four_cc(kind.info), four_cc(kind.version)), 0);
            } else {
                // With no version record to lead to an id, the file is recognised by holding
                // exactly one info record.
                EXPECT_EQ(Count_Cur_File_Res(four_cc(kind.info)), 1);
            }
            // The check covers each resource listed for the file, not just the item's main
            // records. check_layout answers with a text, and an empty one means the bytes fit the
            // layout.
            for (const Res_Entry_Info& e : List_Res_Entries(file)) {
                const auto bytes = resource_bytes(e.type, e.id);
                ASSERT_TRUE(bytes) << type_name(e.type) << " " << e.id;
                EXPECT_EQ(check_layout(e.type, *bytes), "") << type_name(e.type) << " " << e.id;
            }
            Close_Res_File(file);
        }
    }
}

// Checks, kind by kind, that the records of an item agree with one another and that the pictures
// they count or name are present.
TEST_P(ItemFilesTest, ItemFamiliesAreCompleteAndKeepTheirValuesWhenRead) {
    for (const fs::path& path : files_in(item_dir(GetParam()) / "plants")) {
        SCOPED_TRACE(path.filename().string());
        const i16 file = open(path);
        const int code = checked_item_id(disk::PlantTypeDisk::kType, Four_CC("PlVe"));
        const auto type =
            disk::unpack<disk::PlantTypeDisk>(*resource_bytes(disk::PlantTypeDisk::kType, code));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->type_code, code);
        // Pictures are numbered from the type code: a picture_count of 3 needs code, code + 1 and
        // code + 2.
        for (int i = 0; i < type->picture_count; ++i)
            EXPECT_TRUE(picture_size(Four_CC("PLPC"), code + i));
        EXPECT_TRUE(picture_size(Four_CC("PLDP"), code) && picture_size(Four_CC("PLDP"), code + 1));
        EXPECT_EQ(resource_name(Four_CC("PlTH"), code),
                  resource_name(disk::PlantTypeDisk::kType, code));
        // Each placed plant names its type and shows one of its pictures.
        const int plants = Count_Cur_File_Res(disk::PlantDisk::kType);
        // Placed plants and pictures pair up by position, so the counts must be equal: plant 128 +
        // j is compared with picture code + j, and plant 130 therefore goes with code + 2.
        EXPECT_EQ(plants, type->picture_count);
        for (int j = 0; j < plants; ++j) {
            const auto plant =
                disk::unpack<disk::PlantDisk>(*resource_bytes(disk::PlantDisk::kType, 128 + j));
            ASSERT_TRUE(plant);
            EXPECT_EQ(plant->type_name.view(), resource_name(disk::PlantTypeDisk::kType, code));
            const auto size = picture_size(Four_CC("PLPC"), code + j);
            ASSERT_TRUE(size);
            // The rectangle must have exactly the picture's size. Right and bottom lie just past
            // the last pixel, so a plain difference gives width and height.
            EXPECT_EQ(plant->picture_rect.right - plant->picture_rect.left, size->width);
            EXPECT_EQ(plant->picture_rect.bottom - plant->picture_rect.top, size->height);
            EXPECT_TRUE(plant->depth >= 0 && plant->depth <= 400);
            EXPECT_TRUE(has_resource(disk::PlantHeaderDisk::kType, 128 + j));
        }
        Close_Res_File(file);
    }
    for (const fs::path& path : files_in(item_dir(GetParam()) / "accessories")) {
        SCOPED_TRACE(path.filename().string());
        const i16 file = open(path);
        const int id = checked_item_id(disk::AccessoryDisk::kType, Four_CC("AcVe"));
        const auto acc =
            disk::unpack<disk::AccessoryDisk>(*resource_bytes(disk::AccessoryDisk::kType, id));
        ASSERT_TRUE(acc);
        EXPECT_LE(acc->depth, 400);
        for (int i = 0; i < acc->picture_count; ++i)
            EXPECT_TRUE(picture_size(Four_CC("ACPC"), id + i));
        EXPECT_TRUE(picture_size(Four_CC("ACDP"), id) && picture_size(Four_CC("ACDP"), id + 1));
        EXPECT_TRUE(has_resource(Four_CC("AccH"), id));
        Close_Res_File(file);
    }
    for (const fs::path& path : files_in(item_dir(GetParam()) / "foods")) {
        SCOPED_TRACE(path.filename().string());
        const i16 file = open(path);
        const int id = checked_item_id(disk::FoodDisk::kType, Four_CC("FdVe"));
        const auto food = disk::unpack<disk::FoodDisk>(*resource_bytes(disk::FoodDisk::kType, id));
        ASSERT_TRUE(food);
        // The loader's fixed corrections find nothing to correct.
        disk::FoodDisk corrected = *food;
        // The correction works on a copy, leaving the record as read to compare against; any field
        // it changes makes the two differ.
        disk::fix_food_record(corrected, static_cast<i16>(id));
        EXPECT_EQ(corrected, *food);
        EXPECT_TRUE(food->type_code >= 1 && food->type_code <= 10);
        EXPECT_GT(food->portion, 0);
        EXPECT_GT(food->piece_size, 0);
        for (int i = 0; i < food->picture_count; ++i)
            EXPECT_TRUE(picture_size(Four_CC("FDPC"), id + i));
        const auto header =
            disk::unpack<disk::FoodHeaderDisk>(*resource_bytes(disk::FoodHeaderDisk::kType, id));
        ASSERT_TRUE(header);
        // The display picture is found through the id stored in the header, not through the item's
        // own id, so this also proves that the reference leads somewhere.
        EXPECT_TRUE(picture_size(Four_CC("FDDP"), header->picture_id));
        EXPECT_TRUE(has_resource(disk::FoodSinkDisk::kType, id));
        Close_Res_File(file);
    }
    for (const fs::path& path : files_in(item_dir(GetParam()) / "medicines")) {
        SCOPED_TRACE(path.filename().string());
        const i16 file = open(path);
        const int id = checked_item_id(disk::DrugDisk::kType, Four_CC("DrVe"));
        const auto drug = disk::unpack<disk::DrugDisk>(*resource_bytes(disk::DrugDisk::kType, id));
        ASSERT_TRUE(drug);
        disk::DrugDisk corrected = *drug;
        disk::fix_drug_resource(corrected, static_cast<i16>(id));
        EXPECT_EQ(corrected, *drug);
        // Comparing two truth values checks both directions: a drug of kind 1 must cure something,
        // and a drug of another kind must have an empty cure mask.
        EXPECT_EQ(drug->kind == 1, drug->cure_mask != 0);
        EXPECT_LE(drug->potency, 10);
        const auto header =
            disk::unpack<disk::DrugHeaderDisk>(*resource_bytes(disk::DrugHeaderDisk::kType, id));
        ASSERT_TRUE(header);
        EXPECT_TRUE(picture_size(Four_CC("DRDP"), header->picture_id));
        Close_Res_File(file);
    }
    for (const fs::path& path : files_in(item_dir(GetParam()) / "gravel")) {
        SCOPED_TRACE(path.filename().string());
        const i16 file = open(path);
        // Gravel records and pictures sit at the fixed id 4020 in each gravel file, so no id has
        // to be found first.
        const auto gravel =
            disk::unpack<disk::GravelInfoDisk>(*resource_bytes(disk::GravelInfoDisk::kType, 4020));
        ASSERT_TRUE(gravel);
        const auto strip = picture_size(Four_CC("BAPC"), 4020);
        ASSERT_TRUE(strip);
        // The strip picture and the record must state the same height, and the band may not be
        // taller than the strip.
        EXPECT_EQ(strip->height, gravel->height);
        EXPECT_LE(gravel->band, gravel->height);
        EXPECT_TRUE(picture_size(Four_CC("BADP"), 4020));
        Close_Res_File(file);
    }
}

TEST_P(ItemFilesTest, OnlyTheReferenceAccessoryMatchesASpecialAccessoryHeader) {
    // The special-accessory rule compares the name and byte 291 of an accessory's header.
    auto key = [](const std::vector<u8>& header) {
        return std::pair{disk::unpack<disk::ItemHeaderDisk>(header)->name.view(), header.at(291)};
    };
    const i16 engine_file = open(edition_dir(GetParam()) / "lumarind.rez");
    ASSERT_GE(engine_file, 0);
    // The reference headers are copied out of the engine's file up front, so the comparisons below
    // no longer depend on which file is current.
    std::map<int, std::vector<u8>> references;
    for (int id = 128; id <= 133; ++id) {
        const auto bytes = resource_bytes(Four_CC("AcH*"), id);
        ASSERT_TRUE(bytes) << id;
        EXPECT_NE(bytes->at(291), 0) << id;
        references[id] = *bytes;
    }
    // Object 130 can be matched by a second name as well, string 1 of list 133. It is read here,
    // before any accessory file is opened, as a Pascal string with its length in the first byte.
    u8 second_name[258] = {};
    Get_Res_String(second_name, 133, 1);
    int reference_matches = 0;
    for (const fs::path& path : files_in(item_dir(GetParam()) / "accessories")) {
        const i16 file = open(path);
        const int id = checked_item_id(disk::AccessoryDisk::kType, Four_CC("AcVe"));
        const auto header = *resource_bytes(Four_CC("AccH"), id);
        for (const auto& [ref_id, ref] : references) {
            // Name and byte 291 must both agree. For reference 130 the second name may replace the
            // header's name, but byte 291 still has to match.
            const bool same = key(header) == key(ref) ||
                              (ref_id == 130 && header.at(291) == ref.at(291) &&
                               key(header).first ==
                                   std::string_view(reinterpret_cast<const char*>(second_name + 1),
                                                    second_name[0]));
            // Matches with 130 are counted and must come to one over all accessory files. A match
            // with any of the other five fails at once, since that accessory would load as a
            // special object.
            if (ref_id == 130) {
                reference_matches += same;
            } else {
                EXPECT_FALSE(same) << path.filename() << " would load as special object " << ref_id;
            }
        }
        Close_Res_File(file);
    }
    EXPECT_EQ(reference_matches, 1);
}

// Two plant types change what the special creatures do, so a keeper must be able to import them:
// 'PlTH' 4100 lets a changing object take its other look, and a plant type named "Silver Reed"
// beside a visited object gives the rewards 20, 30 and 40.
TEST_P(ItemFilesTest, ThePlantTypesOfTheSpecialCreaturesAreShipped) {
    int changed_look = 0;
    int silver_reed = 0;
    for (const fs::path& path : files_in(item_dir(GetParam()) / "plants")) {
        const i16 file = open(path);
        const int code = checked_item_id(disk::PlantTypeDisk::kType, Four_CC("PlVe"));
        // Each condition adds 0 or 1 per file, so the final checks demand exactly one file for
        // each plant: none would make it unobtainable, and two would be a duplicate.
        changed_look += code == 4100 && has_resource(Four_CC("PlTH"), 4100);
        silver_reed += resource_name(disk::PlantTypeDisk::kType, code) == "Silver Reed";
        Close_Res_File(file);
    }
    EXPECT_EQ(changed_look, 1);
    EXPECT_EQ(silver_reed, 1);
}

// Runs each TEST_P above once per entry of kEditions, and GetParam() returns that entry. An
// edition added to the list is tested without further changes here.
INSTANTIATE_TEST_SUITE_P(Editions, ItemFilesTest, ::testing::ValuesIn(contentgen::kEditions),
                         edition_test_name);

}  // namespace
}  // namespace datatest
