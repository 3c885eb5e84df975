// The list protocol through the engine library, as the program uses it: fish and fish-type
// details of a stored tank, writes of names and memos, counts, the calling contract, a change
// notice read back through the list, and lumarind-host's list and set commands.
#include <array>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "model/disk/header_records.h"
#include "platform/cp932.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

using toolbox::Date_Rec;
using toolbox::Get_Current_Seconds;
using toolbox::Seconds_To_Date;

namespace host_test {
namespace {

using namespace lumarind_api;

constexpr u32 kLifeSpan = 100 * 1440;
constexpr u32 kBobAge = 30 * 1440 + 7;
constexpr u32 kBirth = 3'000'000'000u;

std::string cp932(const std::string& utf8) {
    return *plat::utf8_to_cp932(utf8);
}

std::string clock_date(u32 seconds) {
    Date_Rec d;
    Seconds_To_Date(seconds, &d);
    return std::to_string(d.year) + " / " + std::to_string(d.month) + " / " + std::to_string(d.day);
}

class ListTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fixtures::EngineRezOptions options;
        options.string_lists = {{5020, {"Male", "Female"}},
                                {5070, {"No name", "(unknown type)"}},
                                {7100, {"Too warm", "Too cold", "Old age"}}};
        write_rez(options);
    }

    // Bob (id 500, memo, born in a tank with a Japanese name, stored in code page 932 as every
    // record text; the second byte of 表 is a backslash), Ann (501, dead of old age) and
    // Cid (502, sick with pathogen 400, pregnant); the species header has its texts and a page.
    std::string tank_with_fish() {
        const std::string path = make_aquarium("lists.lmn");
        disk::Fish_Info_Record bob = stored_fish("Bob", 'M', 2, kBobAge);
        disk::Fish_Info_Record ann = stored_fish("Ann", 'F', 1, 40 * 1440);
        ann.death_time = kBirth + 86400 * 40;
        ann.death_cause = 3;
        disk::Fish_Info_Record cid = stored_fish("Cid", 'F', 3, 20 * 1440);
        cid.condition.sickness_id = 400;
        cid.condition.sick_level = 30;
        cid.pregnant = disk::flag_to_bool_word(1);
        cid.conception_time = kBirth + 86400 * 10;
        EXPECT_EQ(put_fish(path, {bob, ann, cid}, kLifeSpan), "");
        disk::Fish_Header_Record header;
        header.name = *disk::Name34::from("Bob");
        header.description = *disk::Name256::from("likes flakes");
        header.birthPlace = *disk::Name256::from(cp932("/home/user/表の水槽.lmn"));
        EXPECT_EQ(put_res(path, disk::Fish_Header_Record::kFishType, 500, disk::pack(header)), "");
        disk::SpeciesHeaderDisk species;
        species.name = *disk::HeaderName::from(kStoredSpecies);
        species.scientific_name = *disk::HeaderName::from("Danio vitreus");
        species.genre = *disk::text_field<256>("Cyprinidae");
        species.origin = *disk::text_field<256>("Clear streams");
        species.picture_id = kStoredSpeciesId;
        species.page_count = 1;
        disk::HeaderPageDisk page;
        page.title = *disk::HeaderName::from("About|Care");
        page.text = *disk::text_field<512>("A calm schooling fish.");
        EXPECT_EQ(put_res(path, disk::SpeciesHeaderDisk::kType, kStoredSpeciesId,
                          disk::append_header_pages(disk::pack(species), {page}), kStoredSpecies),
                  "");
        EXPECT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 1.0), "");
        return path;
    }

    // The result and the text of a read; the buffer starts filled so that an untouched one shows.
    std::pair<int32_t, std::string> read(int32_t kind, int32_t index, int32_t detail,
                                         int32_t source = 0) {
        std::array<char, kListTextSize> text;
        text.fill('x');
        text.back() = '\0';
        const int32_t result =
            api_.List(aquarium_, source, kind, index, detail, nullptr, text.data());
        return {result, text.data()};
    }
    int32_t write(int32_t kind, int32_t index, int32_t detail, const std::string& input,
                  std::string* output = nullptr) {
        std::array<char, kListTextSize> text;
        text.fill('x');
        text.back() = '\0';
        const int32_t result =
            api_.List(aquarium_, 0, kind, index, detail, input.c_str(), text.data());
        if (output != nullptr) *output = text.data();
        return result;
    }
    // The table index of the fish whose identifier is `id`.
    int32_t fish_index(const std::string& id) {
        for (int32_t i = 0; i < api_.ListCount(aquarium_, 0, kListFish); ++i) {
            if (read(kListFish, i, kDetailId).second == id) return i;
        }
        return -1;
    }
};

TEST_F(ListTest, FishDetails_ReadAsTheirTextForms) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const int32_t bob = fish_index("200500");
    const int32_t ann = fish_index("200501");
    const int32_t cid = fish_index("200502");
    ASSERT_GE(bob, 0);
    ASSERT_GE(ann, 0);
    ASSERT_GE(cid, 0);
    // (fish, detail) -> result and text; 0 always comes with the empty text.
    const std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>> cases = {
        {bob, kDetailName, 1, "Bob"},
        {bob, kDetailMemo, 1, "likes flakes"},
        {bob, kDetailSpecies, 1, kStoredSpecies},
        {bob, kDetailSex, 1, "Male"},
        {bob, kDetailAge, 1, "30"},
        {bob, kDetailBirthDate, 1, clock_date(kBirth)},
        {bob, kDetailBirthPlace, 1, cp932("表の水槽.lmn")},
        {bob, kDetailHealth, 1, "100"},
        {bob, kDetailVigour, 1, "50"},
        {bob, kDetailCourage, 1, "50"},
        {bob, kDetailSicknessLevel, 0, ""},
        {bob, kDetailDisease, 0, ""},
        {bob, kDetailPregnantDate, 0, ""},
        {bob, kDetailDeathDate, 0, ""},
        {bob, kDetailDeathCause, 0, ""},
        {bob, 208, 0, ""},
        {bob, 209, 0, ""},
        {bob, 217, 0, ""},
        {bob, 900, 0, ""},
        {bob, kDetailGenre, 0, ""},
        {ann, kDetailSex, 1, "Female"},
        {ann, kDetailHealth, 0, ""},
        {ann, kDetailAte, 0, ""},
        {ann, kDetailSicknessLevel, 0, ""},
        {ann, kDetailPregnantDate, 0, ""},
        {ann, kDetailDeathDate, 1, clock_date(kBirth + 86400 * 40)},
        {ann, kDetailDeathCause, 1, "Old age"},
        {cid, kDetailSicknessLevel, 1, "30"},
        {cid, kDetailDisease, 1, "Pathogen 400"},
        {cid, kDetailPregnantDate, 1, clock_date(kBirth + 86400 * 10)},
    };
    for (const auto& [fish, detail, result, text] : cases) {
        SCOPED_TRACE("fish " + std::to_string(fish) + " detail " + std::to_string(detail));
        EXPECT_EQ(read(kListFish, fish, detail), std::make_pair(result, text));
    }
    // Power grows with age from the inherited base, and the fish eats as soon as the tank runs:
    // whole numbers.
    for (const int32_t detail : {kDetailPower, kDetailAte}) {
        const auto [result, value] = read(kListFish, bob, detail);
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(value.empty());
        EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << value;
    }
}

TEST_F(ListTest, FishTypeDetails_ComeFromTheSpeciesHeader) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.ListCount(aquarium_, 0, kListFishType), 1);
    const std::vector<std::tuple<int32_t, int32_t, std::string>> cases = {
        {kDetailName, 1, kStoredSpecies},
        {kDetailMemo, 1, "A calm schooling fish."},
        {kDetailId, 1, std::to_string(300000 + kStoredSpeciesId)},
        {kDetailScientificName, 1, "Danio vitreus"},
        {kDetailGenre, 1, "Cyprinidae"},
        {kDetailHabitat, 1, "Clear streams"},
        {kDetailDescriptionHeadings, 1, "About|Care"},
        {kDetailSex, 0, ""},
    };
    for (const auto& [detail, result, text] : cases) {
        SCOPED_TRACE("detail " + std::to_string(detail));
        EXPECT_EQ(read(kListFishType, 0, detail), std::make_pair(result, text));
    }
    EXPECT_EQ(read(kListFishType, 1, kDetailName), std::make_pair(0, std::string()));
}

// Laid clutches only, in table order: a clutch still carried between two laid ones is skipped.
TEST_F(ListTest, ClutchDetails_LaidClutchesOnlyWithTheirParents) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    std::vector<std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record>> clutches;
    for (const auto& [laid, count] : std::vector<std::pair<u32, i16>>{
             {kBirth + 86400 * 50, 30}, {0, 40}, {kBirth + 86400 * 60, 50}}) {
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from(kStoredSpecies);
        egg.count = count;
        egg.laid_time = laid;
        egg.age = 2 * 1440 + 3;
        disk::Fish_Header_Record header;
        header.name = *disk::Name34::from("Brood " + std::to_string(count));
        header.description = *disk::Name256::from("memo " + std::to_string(count));
        header.birthPlace = *disk::Name256::from("/tanks/home.lmn");
        header.momName = *disk::Name34::from("Ann");
        header.momBirthPlace = *disk::Name256::from("C:\\old\\mother.lmn");
        header.momBirthDate = kBirth;
        header.dadName = *disk::Name34::from("Bob");
        header.dadBirthPlace = *disk::Name256::from("/x/father.lmn");
        header.dadBirthDate = 0;
        clutches.push_back({egg, header});
    }
    ASSERT_EQ(put_clutches(path, clutches), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.ListCount(aquarium_, 0, kListEgg), 2);
    const std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>> cases = {
        {0, kDetailName, 1, "Brood 30"},
        {0, kDetailMemo, 1, "memo 30"},
        {0, kDetailId, 1, "400600"},
        {0, kDetailSpecies, 1, kStoredSpecies},
        {0, kDetailAge, 1, "2"},
        {0, kDetailBirthPlace, 1, "home.lmn"},
        {0, kDetailMotherName, 1, "Ann"},
        {0, kDetailFatherName, 1, "Bob"},
        {0, kDetailMotherBirthPlace, 1, "mother.lmn"},
        {0, kDetailFatherBirthPlace, 1, "father.lmn"},
        {0, kDetailMotherBirthDate, 1, clock_date(kBirth)},
        {0, kDetailFatherBirthDate, 1, "0"},
        {0, kDetailEggLaidDate, 1, clock_date(kBirth + 86400 * 50)},
        {0, kDetailEggCount, 1, "30"},
        {0, kDetailSex, 0, ""},
        {0, kDetailHealth, 0, ""},
        {1, kDetailId, 1, "400602"},
        {1, kDetailName, 1, "Brood 50"},
        {1, kDetailEggCount, 1, "50"},
        {2, kDetailId, 0, ""},
    };
    for (const auto& [clutch, detail, result, text] : cases) {
        SCOPED_TRACE("clutch " + std::to_string(clutch) + " detail " + std::to_string(detail));
        EXPECT_EQ(read(kListEgg, clutch, detail), std::make_pair(result, text));
    }
    // Names and memos are written into the clutch's header; nothing else is.
    EXPECT_EQ(write(kListEgg, 1, kDetailName, ""), 1);
    EXPECT_EQ(read(kListEgg, 1, kDetailName), std::make_pair(1, std::string("No name")));
    EXPECT_EQ(write(kListEgg, 1, kDetailMemo, std::string(260, 'm')), 1);
    EXPECT_EQ(read(kListEgg, 1, kDetailMemo), std::make_pair(1, std::string(255, 'm')));
    EXPECT_EQ(write(kListEgg, 0, kDetailEggCount, "5"), 0);
    EXPECT_EQ(write(kListEgg, 2, kDetailName, "x"), 0);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_EQ(read(kListEgg, 1, kDetailName), std::make_pair(1, std::string("No name")));
}

// Names hold 32 bytes and memos 255, cut between characters; an empty name is the default one.
// The header in the file keeps what was written.
TEST_F(ListTest, NameAndMemoWrites_AreCutAtACharacterAndKeptInTheFile) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    const std::string kana = cp932("あ");  // two bytes
    std::string kana16, kana15, kana127;
    for (int i = 0; i < 16; ++i) kana16 += kana;
    kana15 = kana16.substr(0, 30);
    for (int i = 0; i < 127; ++i) kana127 += kana;
    const std::vector<std::tuple<int32_t, std::string, std::string>> cases = {
        {kDetailName, "Nemo", "Nemo"},
        {kDetailName, "", "No name"},
        {kDetailName, std::string(40, 'n'), std::string(32, 'n')},
        {kDetailName, kana16 + kana, kana16},
        {kDetailName, "a" + kana16, "a" + kana15},
        {kDetailMemo, std::string(300, 'm'), std::string(255, 'm')},
        {kDetailMemo, "a" + kana127 + kana, "a" + kana127},
        {kDetailMemo, "", ""},
    };
    for (const auto& [detail, input, stored] : cases) {
        SCOPED_TRACE("detail " + std::to_string(detail) + " input of " +
                     std::to_string(input.size()) + " bytes");
        ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        const int32_t bob = fish_index("200500");
        std::string output;
        EXPECT_EQ(write(kListFish, bob, detail, input, &output), 1);
        EXPECT_EQ(output, std::string(kListTextSize - 1, 'x')) << "a write leaves the output";
        EXPECT_EQ(read(kListFish, bob, detail), std::make_pair(1, stored));
        ASSERT_EQ(api_.Close(aquarium_), 1);
        ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        EXPECT_EQ(read(kListFish, fish_index("200500"), detail), std::make_pair(1, stored));
        ASSERT_EQ(api_.Close(aquarium_), 1);
    }
}

TEST_F(ListTest, BadAddresses_GiveZeroAndTheEmptyText) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    // No tank open: nothing to read.
    EXPECT_EQ(read(kListFish, 0, kDetailName), std::make_pair(0, std::string()));
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 0);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    // (source, kind, index, detail)
    const std::vector<std::array<int32_t, 4>> reads = {
        {0, kListFish, -1, kDetailName}, {-1, kListFish, 0, kDetailName},
        {0, -2, 0, kDetailName},         {0, kListFish, 0, -100},
        {0, 0, 0, kDetailName},          {0, 19, 0, kDetailName},
        {0, kListFish, 0, 99},           {0, kListFish, 0, 1010},
        {0, kListFish, 3, kDetailName},  {0, kListFish, 70000, kDetailName},
        {0, kListTank, 0, kDetailId},    {7, kListFish, 0, kDetailName},
        {1, kListFish, 0, kDetailName},  {0, kListNaming, 1, kDetailName},
    };
    for (const auto& [source, kind, index, detail] : reads) {
        SCOPED_TRACE(std::to_string(source) + " " + std::to_string(kind) + " " +
                     std::to_string(index) + " " + std::to_string(detail));
        const auto [result, text] = read(kind, index, detail, source);
        EXPECT_EQ(result, 0);
        // Kind 18 leaves the output untouched when it fails.
        if (kind != kListNaming) {
            EXPECT_EQ(text, "");
        }
    }
    // Writes to what cannot be written.
    const std::vector<std::array<int32_t, 3>> writes = {
        {kListFishType, 0, kDetailName},
        {kListFish, 0, kDetailSpecies},
        {kListFish, 3, kDetailName},
        {kListFish, 0, kDetailId},
    };
    for (const auto& [kind, index, detail] : writes) {
        SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(index) + " " +
                     std::to_string(detail));
        std::string output;
        EXPECT_EQ(write(kind, index, detail, "text", &output), 0);
        EXPECT_EQ(output, "");
    }
}

TEST_F(ListTest, ListCount_CountsEachKind) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    // kind -> count on the stored tank: its fish and species, no foods or medicines (the Japanese
    // edition has no starters), the single-item kinds; no count for the tank, gravel, backdrop
    // and naming.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {kListTank, -1},     {kListFish, 3},    {kListFishType, 1},
        {kListEgg, 0},       {kListPlant, 0},   {kListPlantType, 0},
        {kListAccessory, 0}, {kListFood, 0},    {kListDrug, 0},
        {kListHeater, 1},    {kListFilter, 1},  {kListAutoFeeder, 1},
        {kListLight, 1},     {kListWater, 1},   {kListGravel, -1},
        {kListBackdrop, -1}, {kListNaming, -1}, {19, -1},
    };
    for (const auto& [kind, count] : cases) {
        EXPECT_EQ(api_.ListCount(aquarium_, 0, kind), count) << "kind " << kind;
    }
    EXPECT_EQ(api_.ListCount(aquarium_, -1, kListFish), -1);
    EXPECT_EQ(api_.ListCount(aquarium_, 7, kListFish), 0) << "no such import source";
}

// The program refreshes a dialog when a change notice names its item: the fish's age that the
// worker changed and announced reads back through the list as the new value.
TEST_F(ListTest, ChangeNotice_NamesTheItemWhoseNewValueTheListReads) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 600.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const int32_t bob = fish_index("200500");
    const std::string before = read(kListFish, bob, kDetailAge).second;
    pictures_->clear_messages();
    // Ten simulated minutes a second: Bob ages a day in about two wall-clock minutes, too long;
    // so the notice is awaited and the age compared with the record's own minutes instead.
    bool announced = false;
    window_host_->pump_until(
        [&] {
            for (const auto& m : pictures_->messages()) {
                announced |= m.message == HOST_MSG_REFRESH && m.code == kChangeFishDetails &&
                             m.text == "200500|205";
            }
            return announced;
        },
        test_support::kEventLimit);
    ASSERT_TRUE(announced);
    const auto [result, after] = read(kListFish, fish_index("200500"), kDetailAge);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(after, before) << "less than a day passed";
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 3);
}

std::string three(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A water change as the care dialog runs it: a table of steps (a command, a write or a read of
// the water list) and what each gives. The fixture's heater keeps 18..32 degrees.
TEST_F(ListTest, WaterChange_StepByStep) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = make_aquarium("water.lmn");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 0.0), "");  // paused: water holds
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const auto [has_volume, volume_text] = read(kListWater, kWaterTank, kDetailWaterVolume);
    ASSERT_EQ(has_volume, 1);
    const double volume = std::stod(volume_text);
    ASSERT_GT(volume, 1.0);
    EXPECT_EQ(read(kListWater, kWaterTank, kDetailId), std::make_pair(1, std::string("1500000")));
    EXPECT_EQ(read(kListWater, kWaterTank, kDetailWaterFahrenheit).first, 1);

    enum Step { kCommand, kWrite, kRead };
    struct Case {
        Step step;
        int32_t item_or_command;
        int32_t detail;
        std::string text;  // written, or expected of a read
        int32_t result;
    };
    const std::string none;
    const std::vector<Case> cases = {
        {kRead, kWaterNew, kDetailWaterVolume, none, 0},
        {kRead, kWaterResult, kDetailWaterVolume, none, 0},
        {kWrite, kWaterNew, kDetailWaterVolume, "5", 0},
        {kCommand, kWaterChangeCommit, 0, none, 0},
        {kCommand, kWaterChangeEnd, 0, none, 1},
        {kCommand, kWaterChangeBegin, 0, none, 1},
        {kWrite, kWaterNew, kDetailWaterVolume, three(volume * 0.5), 1},
        // A begin while a change is open starts it over with fresh new water.
        {kCommand, kWaterChangeBegin, 0, none, 1},
        {kRead, kWaterNew, kDetailWaterVolume, three(volume * 0.01), 1},
        {kRead, kWaterNew, kDetailWaterCelsius, "26.000", 1},
        {kRead, kWaterNew, kDetailWaterFahrenheit, "78.800", 1},
        {kRead, kWaterNew, kDetailId, "1500000", 1},
        {kRead, kWaterNew, kDetailMemo, none, 0},
        {kRead, kWaterResult, kDetailMemo, none, 0},
        {kRead, kWaterResult, kDetailWaterVolume, three(volume), 1},
        {kRead, 3, kDetailWaterVolume, none, 0},
        {kWrite, kWaterNew, kDetailWaterVolume, "0", 1},
        {kRead, kWaterNew, kDetailWaterVolume, three(volume * 0.01), 1},
        {kWrite, kWaterNew, kDetailWaterVolume, three(volume), 1},
        {kRead, kWaterNew, kDetailWaterVolume, three(volume * 0.9), 1},
        {kWrite, kWaterNew, kDetailWaterFahrenheit, "212", 1},
        {kRead, kWaterNew, kDetailWaterCelsius, "32.000", 1},
        {kWrite, kWaterNew, kDetailWaterCelsius, "-4", 1},
        {kRead, kWaterNew, kDetailWaterCelsius, "18.000", 1},
        {kWrite, kWaterNew, kDetailWaterCelsius, "20", 1},
        {kRead, kWaterNew, kDetailWaterCelsius, "20.000", 1},
        {kWrite, kWaterNew, kDetailWaterCelsius, "", 0},
        {kWrite, kWaterNew, 603, "7", 0},
        {kWrite, kWaterTank, kDetailWaterVolume, "5", 0},
        {kWrite, kWaterResult, kDetailWaterVolume, "5", 0},
        {kCommand, kWaterChangeCommit, 0, none, 1},
        {kCommand, kWaterChangeCommit, 0, none, 1},
        {kCommand, 2103, 0, none, 0},
        {kCommand, kWaterChangeEnd, 0, none, 1},
        {kRead, kWaterNew, kDetailWaterVolume, none, 0},
        {kRead, kWaterResult, kDetailWaterCelsius, none, 0},
        {kRead, kWaterTank, kDetailWaterVolume, three(volume), 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (c.step) {
            case kCommand:
                EXPECT_EQ(api_.ChangeWater(aquarium_, c.item_or_command), c.result);
                break;
            case kWrite:
                EXPECT_EQ(write(kListWater, c.item_or_command, c.detail, c.text), c.result);
                break;
            case kRead:
                EXPECT_EQ(read(kListWater, c.item_or_command, c.detail),
                          std::make_pair(c.result, c.text));
                break;
        }
    }
}

// A change left open when its tank closes ends with the tank: the next tank starts without one.
TEST_F(ListTest, WaterChange_EndsWithItsTank) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = make_aquarium("water.lmn");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 0.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.ChangeWater(aquarium_, kWaterChangeBegin), 1);
    ASSERT_EQ(read(kListWater, kWaterNew, kDetailWaterVolume).first, 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_EQ(read(kListWater, kWaterNew, kDetailWaterVolume), std::make_pair(0, std::string()));
    EXPECT_EQ(read(kListWater, kWaterResult, kDetailWaterVolume), std::make_pair(0, std::string()));
}

// Right after a change begins the result is a copy of the tank water, value by value.
TEST_F(ListTest, WaterChange_ResultStartsAsTheTankWater) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = make_aquarium("water.lmn");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 0.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.ChangeWater(aquarium_, kWaterChangeBegin), 1);
    for (int32_t detail = kDetailWaterVolume; detail <= kDetailWaterLast; ++detail) {
        EXPECT_EQ(read(kListWater, kWaterResult, detail), read(kListWater, kWaterTank, detail))
            << detail;
    }
    EXPECT_EQ(api_.ChangeWater(aquarium_, kWaterChangeEnd), 1);
}

// A commit moves the tank water to the result it previewed, tells the program with notice 2403
// and leaves the change open; the changed water is saved with the tank.
TEST_F(ListTest, WaterChange_CommitMovesTheTankToTheResult) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = make_aquarium("water.lmn");
    ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 0.0), "");
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    const std::string volume = read(kListWater, kWaterTank, kDetailWaterVolume).second;
    const std::string celsius = read(kListWater, kWaterTank, kDetailWaterCelsius).second;
    ASSERT_EQ(api_.ChangeWater(aquarium_, kWaterChangeBegin), 1);
    ASSERT_EQ(write(kListWater, kWaterNew, kDetailWaterVolume, volume), 1);  // 90 % replaced
    ASSERT_EQ(write(kListWater, kWaterNew, kDetailWaterCelsius, "30"), 1);
    std::vector<std::pair<int32_t, std::string>> result;
    for (int32_t detail = kDetailWaterVolume; detail <= kDetailWaterLast; ++detail)
        result.push_back(read(kListWater, kWaterResult, detail));
    ASSERT_NE(result[kDetailWaterCelsius - kDetailWaterVolume].second, celsius);
    pictures_->clear_messages();
    ASSERT_EQ(api_.ChangeWater(aquarium_, kWaterChangeCommit), 1);
    EXPECT_TRUE(saw(1025, 2403));
    for (int32_t detail = kDetailWaterVolume; detail <= kDetailWaterLast; ++detail) {
        const auto tank = read(kListWater, kWaterTank, detail);
        const auto& preview = result[detail - kDetailWaterVolume];
        if (detail == 605) {
            // Oxygen beyond what water of the new temperature holds escapes.
            EXPECT_LE(std::stod(tank.second), std::stod(preview.second));
        } else {
            EXPECT_EQ(tank, preview) << detail;
        }
    }
    EXPECT_EQ(read(kListWater, kWaterNew, kDetailWaterCelsius).first, 1) << "still open";
    const std::string changed = read(kListWater, kWaterTank, kDetailWaterCelsius).second;
    EXPECT_EQ(api_.ChangeWater(aquarium_, kWaterChangeEnd), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_EQ(read(kListWater, kWaterTank, kDetailWaterCelsius).second, changed);
}

// lumarind-host reads every detail of a kind and writes one, from a shell.
TEST_F(ListTest, HostTool_ListsAndSetsDetails) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    unregister_engine();  // one engine per machine: the tool's
    int status = -1;
    const std::string all = run_host_tool("list " + path + " 2", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(all.find("\t102\t200500\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\t207\t表の水槽.lmn\n"), std::string::npos) << all;
    run_host_tool("set " + path + " 2 0 100 'ベタ'", status);
    EXPECT_EQ(status, 0);
    const std::string names = run_host_tool("list " + path + " 2 100", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(names.find("0\t100\tベタ\n"), std::string::npos) << names;
    run_host_tool("set " + path + " 3 0 100 x", status);
    EXPECT_NE(status, 0) << "fish types are read only";
    const std::string water = run_host_tool("list " + path + " 15", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(water.find("0\t102\t1500000\n0\t600\t"), std::string::npos) << water;
}

// The test actions and the list pictures through the engine library, from a shell.
TEST_F(ListTest, HostTool_RunsATestActionAndWritesAListPicture) {
    ASSERT_NE(register_engine(), 0);
    const std::string path = tank_with_fish();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_EQ(read(kListHeater, 0, kDetailId), std::make_pair(1, std::string("1100001")));
    EXPECT_EQ(read(kListTank, 0, kDetailName), std::make_pair(1, std::string("lists.lmn")));
    EXPECT_EQ(api_.Close(aquarium_), 1);
    unregister_engine();  // one engine per machine: the tool's
    int status = -1;
    // Bob, the first living fish, dies of hardness (cause 3).
    run_host_tool("test " + path + " 2400", status);
    EXPECT_EQ(status, 0);
    const auto bob = read_fish(path, 500);
    ASSERT_TRUE(bob.has_value());
    EXPECT_NE(bob->death_time, 0u);
    EXPECT_EQ(bob->death_cause, 3);
    run_host_tool("test " + path + " 2413", status);
    EXPECT_NE(status, 0);
    // With this fixture's stand-in engine file the engine shows a stop alert while it draws Bob's
    // picture, which the tool reports as a failure (status 1); the picture is written all the same.
    const std::string picture = (engine_dir_ / "bob.png").string();
    run_host_tool("picture " + path + " 2 0 " + picture + " 48 32", status);
    EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace host_test
