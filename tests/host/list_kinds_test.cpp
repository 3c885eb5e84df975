// The lists' shared text forms, the naming record (kind 18) and the import sources, in the
// engine's own process with resource files the tests build.
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "engine/lumarind_api.h"
#include "host/list_texts.h"
#include "host/naming_record.h"
#include "list_files.h"
#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/world.h"
#include "platform/cp932.h"
#include "tank/aquarium_state.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"

using toolbox::Date_Rec;

using host::Fill_Naming_Record;
using host::Get_Naming_Name;
using host::Get_Selected_Name;
using host::Reset_Naming_Record;

using namespace model;

using namespace tank;

namespace {

using namespace lumarind_api;
using host_test::kSpecies;
using host_test::ListFiles;
using host_test::Output;
using host_test::read;
using host_test::untouched;
using host_test::write;
// Checks the list text helpers on plain values first, then calls List and ListCount on a world and
// resource files built by hand. The fixture tests store disk records with add, point the aquarium
// file record at one of the files, and compare each result together with its text. The reading
// helper hands over a buffer full of 'k', which tells an output left alone from one that was
// emptied. World, naming record and file record are global, so the statements of a test depend on
// those before them; TearDown empties all three.
TEST(ListTexts, TextForms) {
    Date_Rec d;
    d.year = 1998;
    d.month = 3;
    d.day = 7;
    // Minutes are padded to two digits, hours are not. Afternoon hours lose 12, so 13:05 gives
    // 1:05 PM, while noon stays 12 and midnight stays 0: 0:07 AM, not 12:07 AM.
    const std::vector<std::tuple<i16, i16, std::string>> times = {{13, 5, "1:05 PM"},
                                                                  {12, 0, "12:00 PM"},
                                                                  {0, 7, "0:07 AM"},
                                                                  {23, 59, "11:59 PM"},
                                                                  {11, 10, "11:10 AM"}};
    for (const auto& [hour, minute, text] : times) {
        d.hour = hour;
        d.minute = minute;
        EXPECT_EQ(host::Format_Time(d), text);
    }
    // The loop changed only hour and minute, so the date is still the one set at the top. Month
    // and day are padded to two digits here, unlike in Format_Clock_Date below.
    EXPECT_EQ(host::Format_Date(d), "1998 / 03 / 07");
    d.month = 12;
    d.day = 25;
    EXPECT_EQ(host::Format_Date(d), "1998 / 12 / 25");
    // 7 March 1998, one in the morning.
    EXPECT_EQ(host::Format_Clock_Date(2972073600u + 3600), "1998 / 3 / 7");
    // Ages are in minutes, 1440 to a day, and the remainder is dropped: 1439 is still day 0.
    EXPECT_EQ(host::Format_Age_Days(1439), "0");
    EXPECT_EQ(host::Format_Age_Days(3 * 1440), "3");
    // An identifier is the kind times 100000 plus the item's id: fish are kind 2, so 500 gives
    // 200500, and kind 18 with id 0 gives 1800000.
    EXPECT_EQ(host::Format_Item_Id(500, kListFish), "200500");
    EXPECT_EQ(host::Format_Item_Id(0, kListNaming), "1800000");
    EXPECT_EQ(host::three_decimals(26.0), "26.000");
    // -0.25 is exact in binary and lies halfway between two results; -0.2 is expected, so a tie
    // does not go away from zero.
    EXPECT_EQ(host::one_decimal(-0.25), "-0.2");
}

TEST(ListTexts, ParseClampedNumber) {
    // 7 is the answer for text that is not purely digits (empty, signed, with a space or a
    // letter), and 99 is the upper limit. Fourteen nines do not fit 32 bits and must still end at
    // 99 instead of wrapping; "0" is a proper number and does not fall back to 7.
    const std::vector<std::tuple<std::string, i16>> cases = {
        {"", 7},   {"abc", 7}, {"-5", 7},   {"4a", 7},
        {" 4", 7}, {"42", 42}, {"150", 99}, {"99999999999999", 99},
        {"0", 0}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(host::Parse_Clamped_Number(text, 7, 99), value) << "'" << text << "'";
    }
}

TEST(ListTexts, CutsAndFileNames) {
    const std::string a = *plat::utf8_to_cp932("あ");
    // Each あ takes two bytes, so the text has 5. A limit of 4 falls inside the second one, which
    // is dropped whole, leaving 3 bytes.
    EXPECT_EQ(host::cut_text("x" + a + a, 4), "x" + a);
    EXPECT_EQ(host::cut_text("x" + a + a, 5), "x" + a + a);
    // The limit is smaller than the first character, so nothing is left rather than half a
    // character.
    EXPECT_EQ(host::cut_text(a + "yz", 1), "");
    EXPECT_EQ(host::path_file_name("C:\\fish\\tank.lmn"), "tank.lmn");
    // Stored places are code page 932 and come out unconverted: a generator's place without
    // folders, and a name whose characters end in the byte of '\'.
    const std::string breeder = *plat::utf8_to_cp932("トリニダードのブリーダー");
    EXPECT_EQ(host::path_file_name(breeder), breeder);
    // 表 is the bytes 95 5C. A search byte by byte would take its second half for a folder
    // separator and return only の水槽.lmn.
    EXPECT_EQ(host::path_file_name(*plat::utf8_to_cp932("/home/u/表の水槽.lmn")),
              *plat::utf8_to_cp932("表の水槽.lmn"));
    EXPECT_EQ(host::path_file_name(""), "");
}

// Kind 18 is served always, without the engine lock (empty between naming requests), and leaves
// the output as it was when it answers nothing.
TEST_F(ListFiles, Naming_ServedAlwaysEmptyBetweenRequests) {
    const i16 tank = new_file("tank.lmn");
    // Header 800 belongs to the egg record with id 800 below, which carries no names itself:
    // Brood, Mia and Max come from here.
    add_header(tank, disk::Fish_Header_Record::kEggType, 800, "Brood", "Mia", "Max");
    add_species(tank);
    Aquarium_File_Record().file_ref = tank;
    World& w = world();
    Species_Record species;
    // The name keeps its length in the first byte and the characters after it: 11, then Glass
    // Danio.
    species.name[0] = static_cast<u8>(std::strlen(kSpecies));
    std::memcpy(species.name.data() + 1, kSpecies, species.name[0]);
    i16 index = 0;
    ASSERT_EQ(w.species.append(species, index), 0);
    Egg_Record egg;
    egg.id = 800;
    // `index` still stands for the species' slot here; the append of the egg passes the same
    // variable, so this assignment must come first.
    egg.species = index;
    egg.laid_time = 5;
    ASSERT_EQ(w.eggs.append(egg, index), 0);
    // This fish is never appended to the world; Fill_Naming_Record gets it directly. Its species 0
    // is the slot filled above.
    Fish_Record fish;
    fish.sex = 'F';
    fish.species = 0;

    // Without a request the name is answered with result 1 and an empty text. A refusal looks
    // different: result 0 and the buffer still full of 'k'.
    EXPECT_EQ(read(0, kListNaming, 0, kDetailName), std::make_pair(1, std::string()));
    EXPECT_EQ(read(0, kListNaming, 0, kDetailId), std::make_pair(1, std::string("1800000")));
    EXPECT_EQ(write(kListNaming, 0, kDetailName, "Neo"), 1);
    EXPECT_EQ(Get_Naming_Name(), "Neo");

    // Filling replaces the name Neo written just before: the first read below gives Brood. The 0
    // is the clutch's place in the egg table.
    EXPECT_EQ(Fill_Naming_Record(fish, 0), "Max");
    // (source, index, detail) -> result and text; the source is not looked at.
    const std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, std::string>> reads = {
        {0, 0, kDetailName, 1, "Brood"},     {5, 0, kDetailId, 1, "1800000"},
        {0, 0, kDetailSpecies, 1, kSpecies}, {0, 0, kDetailSex, 1, "[5020.2]"},
        {0, 0, kDetailMotherName, 1, "Mia"}, {0, 0, kDetailFatherName, 1, "Max"},
        {0, 1, kDetailName, 0, untouched()}, {0, 0, kDetailMemo, 0, untouched()},
        {0, 0, kDetailAge, 0, untouched()},
    };
    for (const auto& [source, item, detail, result, text] : reads) {
        SCOPED_TRACE("item " + std::to_string(item) + " detail " + std::to_string(detail));
        EXPECT_EQ(read(source, kListNaming, item, detail), std::make_pair(result, text));
    }
    EXPECT_EQ(Get_Selected_Name(), 1400);
    EXPECT_EQ(write(kListNaming, 0, kDetailSpecies, "x"), 0);
    EXPECT_EQ(write(kListNaming, 1, kDetailName, "x"), 0);
    // 300 bytes are accepted and cut to 255. The short name written next must come back as three
    // letters, with no rest of the long one behind it.
    EXPECT_EQ(write(kListNaming, 0, kDetailName, std::string(300, 'n').c_str()), 1);
    EXPECT_EQ(Get_Naming_Name(), std::string(255, 'n'));
    EXPECT_EQ(write(kListNaming, 0, kDetailName, "Neo"), 1);
    EXPECT_EQ(Get_Naming_Name(), "Neo");

    EXPECT_EQ(Reset_Naming_Record(), "");
    EXPECT_EQ(read(0, kListNaming, 0, kDetailName), std::make_pair(1, std::string()));
    EXPECT_EQ(read(0, kListNaming, 0, kDetailMotherName), std::make_pair(1, std::string()));
    EXPECT_EQ(Get_Selected_Name(), 0);

    // A clutch still carried by its mother gives the name "-".
    w.eggs[0].laid_time = 0;
    // The reset emptied the record, so it has to be filled again before the carried clutch can
    // show.
    Fill_Naming_Record(fish, 0);
    EXPECT_EQ(read(0, kListNaming, 0, kDetailName), std::make_pair(1, std::string("-")));
}

// An import file: fish by their records, laid clutches only, default names where a header is
// missing; unknown sources are refused and never read.
TEST_F(ListFiles, ImportSource_ReadsFishAndLaidClutches) {
    const i16 tank = new_file("tank.lmn");
    Aquarium_File_Record().file_ref = tank;
    const i16 import = new_file("import.fsh");
    // Only this species has a header in the import file, so the fish of Unknown Tetra reads its
    // species as the default [5070.2].
    add_species(import);
    disk::Fish_Info_Record fish;
    fish.species_name = *disk::Name256::from(kSpecies);
    fish.sex = 'M';
    // 4325 minutes, five past the third day, so the age must read 3.
    fish.age = 3 * 1440 + 5;
    add(import, disk::Fish_Info_Record::kType, 600, disk::pack(fish));
    add_header(import, disk::Fish_Header_Record::kFishType, 600, "Imp");
    fish.sex = 'F';
    fish.species_name = *disk::Name256::from("Unknown Tetra");
    add(import, disk::Fish_Info_Record::kType, 601, disk::pack(fish));
    // A header with an empty name leads to the same default, [5070.1], as clutch 702 without a
    // header.
    add_header(import, disk::Fish_Header_Record::kFishType, 601, "");
    // Laid, carried, laid; the last has no header.
    for (const auto& [id, laid, count] :
         std::vector<std::tuple<i16, u32, i16>>{{700, 9, 30}, {701, 0, 40}, {702, 9, 50}}) {
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from(kSpecies);
        egg.count = count;
        egg.laid_time = laid;
        egg.age = 1440;
        add(import, disk::Egg_Info_Record::kType, id, disk::pack(egg));
    }
    add_header(import, disk::Fish_Header_Record::kEggType, 700, "Clutch A");
    // 701 has a named header, yet it is carried and must not show: index 1 of the clutches is 702
    // with its 50 eggs.
    add_header(import, disk::Fish_Header_Record::kEggType, 701, "Clutch B");

    // A source is the file number plus one, because source 0 means the open aquarium.
    const int32_t source = import + 1;
    EXPECT_EQ(ListCount(0, source, kListFish), 2);
    EXPECT_EQ(ListCount(0, source, kListEgg), 2);
    EXPECT_EQ(ListCount(0, source, kListPlant), 0);
    EXPECT_EQ(ListCount(0, source, kListPlantType), 1);
    EXPECT_EQ(ListCount(0, source, kListWater), -1);
    // (kind, index, detail) -> result and text.
    const std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, std::string>> cases = {
        {kListFish, 0, kDetailName, 1, "Imp"},
        {kListFish, 0, kDetailSpecies, 1, kSpecies},
        {kListFish, 0, kDetailSex, 1, "[5020.1]"},
        {kListFish, 0, kDetailAge, 1, "3"},
        {kListFish, 0, kDetailMemo, 0, ""},
        {kListFish, 1, kDetailName, 1, "[5070.1]"},
        {kListFish, 1, kDetailSpecies, 1, "[5070.2]"},
        {kListFish, 1, kDetailSex, 1, "[5020.2]"},
        {kListFish, 2, kDetailName, 0, ""},
        {kListEgg, 0, kDetailName, 1, "Clutch A"},
        {kListEgg, 0, kDetailEggCount, 1, "30"},
        {kListEgg, 0, kDetailAge, 1, "1"},
        {kListEgg, 0, kDetailSpecies, 1, kSpecies},
        {kListEgg, 1, kDetailName, 1, "[5070.1]"},
        {kListEgg, 1, kDetailEggCount, 1, "50"},
        {kListEgg, 2, kDetailName, 0, ""},
        {kListWater, 0, kDetailWaterVolume, 0, ""},
    };
    for (const auto& [kind, index, detail, result, text] : cases) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " item " + std::to_string(index) +
                     " detail " + std::to_string(detail));
        EXPECT_EQ(read(source, kind, index, detail), std::make_pair(result, text));
    }
    // Import files are read only.
    Output out;
    EXPECT_EQ(List(0, source, kListFish, 0, kDetailName, "x", out.text.data()), 0);
    // A refused write to an import source empties the text, unlike a refused one of kind 18.
    EXPECT_EQ(out.str(), "");
    // Sources that name no import file: none open there, and the aquarium's own file.
    for (const int32_t bad : {source + 1, 999, tank + 1}) {
        // The text is emptied, and the count below is 0 instead of -1: the kind is a good one,
        // only the source is not.
        EXPECT_EQ(read(bad, kListFish, 0, kDetailName), std::make_pair(0, std::string())) << bad;
        EXPECT_EQ(ListCount(0, bad, kListFish), 0) << bad;
    }
}

}  // namespace
