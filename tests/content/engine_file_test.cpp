// "lumarind.rez" of both editions, read back through the resource manager and the record layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "tests/content/edition_files.h"

using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Res_String;
using toolbox::List_Res_Entries;
using toolbox::Res_Entry_Info;
using toolbox::Res_Type;

namespace datatest {
namespace {

using contentgen::Edition;
using contentgen::Json;

// The item count of a string list of the current file.
int string_count(int id) {
    // The count is the first word, low byte first. A missing list or one shorter than two bytes
    // gives -1, which differs from an empty list's 0.
    const auto bytes = resource_bytes(Four_CC("STR#"), id);
    return bytes && bytes->size() >= 2 ? static_cast<i16>((*bytes)[0] | ((*bytes)[1] << 8)) : -1;
}

std::string string_item(int id, int n) {
    // The text comes back as a length byte followed by its characters. The buffer starts zeroed,
    // so if nothing is written to it the length is 0 and the result is an empty string.
    u8 buffer[258] = {};
    Get_Res_String(buffer, static_cast<i16>(id), static_cast<i16>(n));
    return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

// Each test below runs once per edition against that edition's own engine file, which is current
// when the test body starts. The file number is kept for the tests that list all entries.
class EngineFileTest : public EditionTest {
  protected:
    void SetUp() override {
        EditionTest::SetUp();
        file_ = open(edition_dir(GetParam()) / "lumarind.rez");
        // open only records a non-fatal failure. This ASSERT makes it fatal, and GoogleTest then
        // skips the test body.
        ASSERT_GE(file_, 0);
    }
    i16 file_ = -1;
};

TEST_P(EngineFileTest, VersionRecordIsInTheAcceptedRange) {
    const auto bytes = resource_bytes(Four_CC("LmVe"), 128);
    ASSERT_TRUE(bytes);
    const auto version = disk::unpack<disk::Version_Record>(*bytes);
    ASSERT_TRUE(version);
    EXPECT_EQ(disk::version_status(version->value), 0) << version->value;
}

TEST_P(EngineFileTest, EveryStringListHoldsTheTextsOfItsSource) {
    for (const Json& list : sources().string_lists) {
        const int id = list.at("id").get<int>();
        int highest = 0;
        for (const Json& item : list.at("items")) {
            const int n = item.at("n").get<int>();
            // Numbers between two authored items must hold the fill text: with items 1 and 4,
            // numbers 2 and 3 are checked against it. The fill is looked up only inside a gap,
            // since a list without gaps has none. The source's items have to be in rising order.
            for (int gap = highest + 1; gap < n; ++gap) {
                EXPECT_EQ(string_item(id, gap), edition_text(list.at("fill"), GetParam()))
                    << "STR# " << id << " item " << gap;
            }
            EXPECT_EQ(string_item(id, n), edition_text(item, GetParam()))
                << "STR# " << id << " item " << n;
            highest = n;
        }
        // The stored count must equal the last authored number, so nothing may follow it, not even
        // fill texts.
        EXPECT_EQ(string_count(id), highest) << "STR# " << id;
    }
}

TEST_P(EngineFileTest, EveryStringListTheEngineQuotesHasItsItems) {
    struct Quoted {
        int id;
        int items;  // the highest item the engine asks for
    };
    constexpr Quoted kQuoted[] = {{1, 1},     {128, 2},   {133, 1},   {310, 1},   {5020, 2},
                                  {5070, 2},  {6000, 96}, {6001, 41}, {6002, 19}, {6003, 1},
                                  {6100, 93}, {7100, 25}, {7200, 10}};
    // At least this many items must exist. Whether they are authored or filled is not asked here;
    // the test of the sources covers that.
    for (const Quoted& q : kQuoted) EXPECT_GE(string_count(q.id), q.items) << "STR# " << q.id;
    for (int id = 20001; id <= 20026; ++id) {
        EXPECT_EQ(string_count(id), 4) << "STR# " << id;
        EXPECT_FALSE(string_item(id, 1).empty()) << "STR# " << id;
    }
}

TEST_P(EngineFileTest, TemplatesReadAndNameTheirPictures) {
    for (const char* type :
         {"AQUH", "FdHd", "FdFd", "FltH", "FltI", "HtrH", "HtrI", "LigH", "Lig2"}) {
        const Res_Type t = four_cc(type);
        const auto bytes = resource_bytes(t, 400);
        ASSERT_TRUE(bytes) << type;
        EXPECT_EQ(check_layout(t, *bytes), "") << type;
    }
    // The loop above has already ended the test if any of these records is missing, so the results
    // can be dereferenced directly.
    const auto filter = disk::unpack<disk::FilterDisk>(*resource_bytes(Four_CC("FltI"), 400));
    ASSERT_TRUE(filter);
    EXPECT_GT(filter->strength, 0);
    const auto filter_bytes = *resource_bytes(Four_CC("FltI"), 400);
    // Comparing the raw bytes with the unpacked field pins the picture id to offset 14 of the
    // record.
    EXPECT_EQ(filter_bytes[14] | (filter_bytes[15] << 8), filter->first_picture);
    for (int i = 0; i < filter->picture_count; ++i) {
        EXPECT_TRUE(picture_size(Four_CC("BAPC"), filter->first_picture + i))
            << "filter picture " << i;
    }
    const auto heater_bytes = *resource_bytes(Four_CC("HtrI"), 400);
    const auto heater = disk::unpack<disk::HeaterDisk>(heater_bytes);
    ASSERT_TRUE(heater);
    EXPECT_GT(heater->power, 0);
    EXPECT_DOUBLE_EQ(disk::milli_to_real(heater->setting), 26.0);
    // The stored integers are compared, so the order minimum, setting, maximum is checked without
    // rounding.
    EXPECT_LE(heater->minimum.stored, heater->setting.stored);
    EXPECT_LE(heater->setting.stored, heater->maximum.stored);
    EXPECT_TRUE(picture_size(Four_CC("BAPC"), heater_bytes[14] | (heater_bytes[15] << 8)));
    const auto light = disk::unpack<disk::LightDisk>(*resource_bytes(Four_CC("Lig2"), 400));
    ASSERT_TRUE(light);
    EXPECT_GE(light->lit_hours, 1);
    EXPECT_LE(light->lit_hours, 99);
}

TEST_P(EngineFileTest, PathogensReadInOrderWithTheirPictures) {
    for (int id = 400; id <= 407; ++id) {
        const auto info = resource_bytes(Four_CC("SicI"), id);
        const auto head = resource_bytes(Four_CC("SicH"), id);
        ASSERT_TRUE(info && head) << id;
        // The layout checks are fatal because the header is unpacked and dereferenced right after
        // them.
        ASSERT_EQ(check_layout(Four_CC("SicI"), *info), "") << id;
        ASSERT_EQ(check_layout(Four_CC("SicH"), *head), "") << id;
        const auto header = disk::unpack<disk::PagedHeaderDisk>(*head);
        EXPECT_FALSE(header->name.empty()) << id;
        EXPECT_GT(header->page_count, 0) << id;
        EXPECT_TRUE(picture_size(Four_CC("BADP"), header->picture_id)) << id;
    }
    // The pathogens must fill 400 to 407 without a hole and stop there. Adding one means raising
    // the loop's end and this id together.
    EXPECT_FALSE(has_resource(Four_CC("SicI"), 408));
}

TEST_P(EngineFileTest, HoldsNoRecordThatBelongsInAnAquarium) {
    for (const char* type :
         {"LMCh", "LuVe", "AQUA", "Watr", "Ligt", "Mail", "P512", "M6Wk", "FshI"}) {
        EXPECT_EQ(Count_Cur_File_Res(four_cc(type)), 0) << type;
    }
    // The only clutches are the two that gifts copy into an aquarium, under their species code.
    std::set<int> clutches;
    for (const Res_Entry_Info& e : List_Res_Entries(file_))
        if (e.type == Four_CC("EggI")) clutches.insert(e.id);
    // Comparing whole sets catches a missing clutch as well as an extra one, and a failure prints
    // the ids found.
    EXPECT_EQ(clutches, (std::set<int>{10300, 11200}));
}

TEST_P(EngineFileTest, GiftClutchesAndTheirSpeciesAreComplete) {
    for (int species : {10300, 11200}) {
        SCOPED_TRACE(species);
        const auto info = resource_bytes(disk::Egg_Info_Record::kType, species);
        ASSERT_TRUE(info);
        const auto egg = disk::unpack<disk::Egg_Info_Record>(*info);
        ASSERT_TRUE(egg);
        EXPECT_GE(egg->count, 1);
        EXPECT_EQ(egg->laid_time, 2'955'916'800u);  // 1 September 1997
        // The young mix their parents' blocks: health, power and courage are the parents'.
        const auto type =
            disk::unpack<disk::FishTypeDisk>(*resource_bytes(disk::FishTypeDisk::kType, species));
        ASSERT_TRUE(type);
        for (const disk::InheritedBlock& parent : {egg->father_block, egg->mother_block}) {
            // The binding must name each member of the block in its declared order. A member added
            // to the block stops this from compiling, but two members of the same type that swap
            // places would go unnoticed.
            const auto [health, death_limit, sick, health_max, power, inertia, vigour, courage] =
                parent;
            EXPECT_GE(health, 1);
            EXPECT_LE(health, 100);
            EXPECT_EQ(death_limit, 0);
            // This value is not free: both parents must carry the threshold from their species'
            // own type record.
            EXPECT_EQ(sick, type->unhealthyValRes);
            EXPECT_EQ(health_max, 100);
            EXPECT_TRUE(power >= 1 && power <= 99) << power;
            EXPECT_TRUE(inertia >= 5 && inertia <= 100) << inertia;
            EXPECT_TRUE(vigour >= 1 && vigour <= 99) << vigour;
            EXPECT_TRUE(courage >= 1 && courage <= 99) << courage;
        }
        EXPECT_TRUE(resource_bytes(disk::Fish_Header_Record::kEggType, species));
        EXPECT_TRUE(picture_size(Four_CC("EGPP"), species));
        // The species the gift copies with its clutch.
        for (const char* type : {"FsTI", "FsTH", "PrF#", "FiVe"})
            EXPECT_TRUE(resource_bytes(four_cc(type), species)) << type;
        // The four frame sets have consecutive ids starting at the species code, so 10300 uses
        // 10300 to 10303.
        for (int set = 0; set < 4; ++set)
            EXPECT_TRUE(resource_bytes(Four_CC("ELRA"), species + set)) << "ELRA " << set;
    }
}

TEST_P(EngineFileTest, FloatingObjectsOfLettersAndTheChangedLookHaveTheirPictures) {
    std::vector<int> objects = {2000};
    // This adds 1000, 1100 and so on up to 1900, so with 2000 eleven objects are checked.
    for (int k = 0; k < 10; ++k) objects.push_back(1000 + 100 * k);
    for (int id : objects) {
        SCOPED_TRACE(id);
        const auto bytes = resource_bytes(Four_CC("FO_I"), id);
        ASSERT_TRUE(bytes);
        const auto record = disk::unpack<disk::AccessoryDisk>(*bytes);
        ASSERT_TRUE(record);
        ASSERT_TRUE(resource_bytes(Four_CC("FO_H"), id));
        // An object's pictures are numbered on from its own id, so ten pictures of object 2000
        // take 2000 to 2009.
        for (int i = 0; i < record->picture_count; ++i)
            EXPECT_TRUE(picture_size(Four_CC("FOPC"), id + i)) << "FOPC " << i;
        EXPECT_TRUE(picture_size(Four_CC("FODP"), id));
        EXPECT_TRUE(picture_size(Four_CC("FODP"), id + 1));
    }
    // The changed look is drawn from ten pictures, each unlike the one before (it shimmers).
    EXPECT_EQ(
        disk::unpack<disk::AccessoryDisk>(*resource_bytes(Four_CC("FO_I"), 2000))->picture_count,
        10);
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // each object and picture concerned.
    EXPECT_EQ(animated_objects_with_alike_pictures(file_), std::vector<std::string>{});
}

TEST_P(EngineFileTest, FoodsAndMedicinesForNewAquariumsOnlyInTheEnglishEdition) {
    const bool english = GetParam() == Edition::kEnglish;
    for (int id : {700, 800}) {
        for (const char* type : {"Fd_I", "Fd_H", "FDDP", "FDPC"}) {
            // Comparing with the edition flag checks both directions: the English file must have
            // the resource and the other edition must not.
            EXPECT_EQ(has_resource(four_cc(type), id), english) << type << " " << id;
        }
    }
    for (int id : {900, 1000, 1100, 1200}) {
        for (const char* type : {"DrgI", "DrgH", "DRDP"}) {
            EXPECT_EQ(has_resource(four_cc(type), id), english) << type << " " << id;
        }
    }
}

TEST_P(EngineFileTest, PicturesTheEngineQuotesExistInTheirSizes) {
    struct Quoted {
        const char* type;
        int first;
        int last;
        int width;  // 0: any size
        int height;
    };
    constexpr Quoted kPictures[] = {
        {"PICT", 264, 264, 0, 0},       {"PICT", 500, 509, 0, 0},      {"PICT", 703, 704, 0, 0},
        {"PICT", 2000, 2000, 385, 181}, {"PICT", 4000, 4000, 121, 60}, {"PICT", 4001, 4006, 20, 20},
        {"PICT", 10000, 10000, 0, 0},   {"BADP", 400, 400, 0, 0},      {"BADP", 1000, 1000, 0, 0},
        {"BADP", 4002, 4002, 0, 0},     {"BAPC", 4002, 4002, 640, 0},  {"BAPC", 3900, 3900, 640, 0},
        {"BADP", 3900, 3900, 0, 0},     {"EGPC", 600, 600, 0, 0},
    };
    for (const Quoted& q : kPictures) {
        for (int id = q.first; id <= q.last; ++id) {
            // The size is given only for an 8-bit picture with the engine palette, so even rows
            // without a size check more than existence.
            const auto size = picture_size(four_cc(q.type), id);
            ASSERT_TRUE(size) << q.type << " " << id;
            if (q.width) {
                EXPECT_EQ(size->width, q.width) << q.type << " " << id;
            }
            if (q.height) {
                EXPECT_EQ(size->height, q.height) << q.type << " " << id;
            }
        }
    }
    // Both gravel pictures were required by the table above, so their size can be read directly.
    // The height in the gravel record must match the picture's, so changing one means changing the
    // other.
    for (int id : {4002, 3900}) {
        const auto gravel =
            disk::unpack<disk::GravelInfoDisk>(*resource_bytes(Four_CC("Grvl"), id));
        ASSERT_TRUE(gravel);
        EXPECT_EQ(picture_size(Four_CC("BAPC"), id)->height, gravel->height);
    }
}

TEST_P(EngineFileTest, EveryResourceReadsThroughItsLayout) {
    for (const Res_Entry_Info& e : List_Res_Entries(file_)) {
        const auto bytes = resource_bytes(e.type, e.id);
        // Reading has to succeed before the bytes are used, so the test ends at the first entry
        // that cannot be read. A layout error does not end it, and all such errors are listed in
        // one run.
        ASSERT_TRUE(bytes) << type_name(e.type) << " " << e.id;
        EXPECT_EQ(check_layout(e.type, *bytes), "") << type_name(e.type) << " " << e.id;
    }
}

TEST_P(EngineFileTest, SwimZonesOfTheSpeciesThatHaveOne) {
    for (const Json& s : sources().species) {
        const int id = s.at("species").get<int>();
        const auto bytes = resource_bytes(disk::SwimZoneDisk::kType, id);
        // A species with a zone in its source must have the record, and one without must not. Only
        // species with the record go on to the checks below.
        EXPECT_EQ(bytes.has_value(), s.contains("zone")) << id;
        if (!bytes) continue;
        const auto zone = disk::unpack<disk::SwimZoneDisk>(*bytes);
        ASSERT_TRUE(zone);
        EXPECT_TRUE(disk::bool_word_to_flag(zone->has_zone));
        EXPECT_GT(zone->band_scale, 0);
    }
}

// Without this the parameterised tests above would have no edition to run with. The name function
// puts the edition's key into each test name, so a failure shows which edition it came from.
INSTANTIATE_TEST_SUITE_P(Editions, EngineFileTest, ::testing::ValuesIn(contentgen::kEditions),
                         edition_test_name);

// This uses the plain fixture because the file lies in the data folder itself, not in an edition's
// folder, so one run is enough.
TEST_F(ResManagerTest, GlobalDataFileIsAnEmptyResourceFile) {
    const i16 file = open(data_dir() / "lumarind.bin");
    ASSERT_GE(file, 0);
    // Opening is not enough: the file has to be a valid resource file and contain no entries.
    EXPECT_TRUE(List_Res_Entries(file).empty());
}

}  // namespace
}  // namespace datatest
