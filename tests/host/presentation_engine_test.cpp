// The presentation reached through Lumarind.so: a tank holding a fish type with its frame sets,
// its fish, a plant and an accessory opens in the real engine, the simulation sizes the fish
// from their real frames (stomach and speeds), and opening and closing without time passing
// changes no record.
#include <cstring>
#include <map>

#include "engine/lumarind_api.h"
#include "model/disk/codes.h"
#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/window_picture.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Count_Cur_File_Res;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Id;
using toolbox::Init_Res_Manager;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Mark_Res_Changed;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kAlertBoxStop;
using lumarind_api::kFullScreenOff;
using lumarind_api::kFullScreenOn;
using lumarind_api::kShowNamesOff;
using lumarind_api::kShowNamesOn;

namespace host_test {
namespace {

constexpr i16 kSpecies = 1400;
constexpr int kFrameWidth = 40, kFrameHeight = 20;
const std::string kSpeciesName = "Frame Danio";

void add_record(Res_Type type, i16 id, std::string_view name, const std::vector<u8>& data) {
    ASSERT_TRUE(fixtures::add_record(type, id, name, data));
}

// Runs `body` with the test's own resource manager on the closed tank file, then writes it.
template <class Body>
void with_tank_file(const std::string& path, Body body) {
    Init_Res_Manager();
    const i16 file = Open_Res_File(std::string_view(path));
    ASSERT_GE(file, 0);
    Use_Res_File(file);
    body();
    ASSERT_EQ(Update_Res_File(file), 1);
    Close_Res_File(file);
    Close_Res_Manager();
    Destroy_Memory_Pool();
}

// A hardy fish type of 40 x 20 frames, two adult fish stored with speeds 2..9 and no stomach,
// a plant of a type the engine has no default for and a rock.
void fill_tank(const std::string& path, u32 stored_clock) {
    with_tank_file(path, [&] {
        add_record(disk::FishTypeDisk::kType, kSpecies, kSpeciesName,
                   disk::pack(fixtures::hardy_fish_type(kSpecies)));
        add_record(disk::WordListDisk::kPreferredFoodsType, kSpecies, "",
                   *disk::pack_word_list({{1, 2}}));
        ASSERT_TRUE(fixtures::add_species_pictures(kSpecies, kFrameWidth, kFrameHeight));
        for (int i = 0; i < 2; ++i) {
            disk::Fish_Info_Record fish;
            fish.species_name = *disk::Name256::from(kSpeciesName);
            fish.size_v = fish.size_h = 100;
            fish.sex = i == 0 ? 'M' : 'F';
            fish.birth_time = stored_clock - 30 * 24 * 3600;
            fish.age = 30 * 24 * 60;
            fish.condition = {100, 5, 30, 100, 20, 10, 20, 50, 50, 50, -1, 0, 0};
            fish.condition.stomach_capacity = 0;
            fish.inherited = {100, 5, 30, 100, 50, 20, 50, 50};
            fish.name = *disk::Name34::from("Fish " + std::to_string(i));
            fish.own_id = static_cast<u32>(i + 1);
            fish.lowest_speed = 2;
            fish.highest_speed = 9;
            add_record(disk::Fish_Info_Record::kType, static_cast<i16>(500 + i), "",
                       disk::pack(fish));
            disk::Fish_Header_Record header;
            header.name = fish.name;
            add_record(disk::Fish_Header_Record::kFishType, static_cast<i16>(500 + i), "",
                       disk::pack(header));
        }
        disk::PlantTypeDisk fern;
        fern.type_code = 4400;
        fern.picture_count = 1;
        add_record(disk::PlantTypeDisk::kType, 4400, "Java Fern", disk::pack(fern));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("PLPC"), 4400, 70, 90));
        disk::PlantDisk plant;
        plant.type_name = *disk::Name256::from("Java Fern");
        plant.picture_rect = {0, 0, 90, 70};
        plant.position_h = 300;
        plant.depth = 50;
        add_record(disk::PlantDisk::kType, 800, "", disk::pack(plant));
        disk::AccessoryDisk rock;
        rock.position_h = 200;
        rock.depth = 120;
        rock.picture_count = 1;
        add_record(disk::AccessoryDisk::kType, 700, "", disk::pack(rock));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("ACPC"), 700, 60, 40));

        Mem_Handle h = nullptr;
        ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, disk::AquaDisk::kType, disk::kTankRecordId), 0);
        auto aqua = disk::unpack<disk::AquaDisk>(std::span<const u8>(*h, Get_Handle_Size(h)));
        ASSERT_TRUE(aqua);
        aqua->clock = stored_clock;
        disk::pack_into(*aqua, std::span<u8>(*h, Get_Handle_Size(h)));
        ASSERT_EQ(Mark_Res_Changed(h), 0);
    });
}

// The item records of the file and what the presentation keeps with them: type, id and bytes.
std::map<std::pair<Res_Type, i16>, std::vector<u8>> resources_of(const std::string& path) {
    std::map<std::pair<Res_Type, i16>, std::vector<u8>> out;
    Init_Res_Manager();
    const i16 file = Open_Res_File(std::string_view(path));
    EXPECT_GE(file, 0);
    Use_Res_File(file);
    for (const char* code : {"FsTI", "PrF#", "FshI", "FshH", "PlTI", "PlPI", "AccI", "PlPS", "PTSN",
                             "PlPO", "ELRA", "ELRB", "AMV#", "BMV#"}) {
        const Res_Type type = (u32{static_cast<u8>(code[0])} << 24) |
                              (u32{static_cast<u8>(code[1])} << 16) |
                              (u32{static_cast<u8>(code[2])} << 8) | static_cast<u8>(code[3]);
        for (i16 i = 1; i <= Count_Cur_File_Res(type); ++i) {
            Mem_Handle h = nullptr;
            if (Load_Cur_File_Res_By_Index(&h, type, i) != 0) continue;
            i16 id = 0;
            Get_Res_Id(&id, h);
            out[{type, id}] = std::vector<u8>(*h, *h + Get_Handle_Size(h));
            Release_Res(h);
        }
    }
    Close_Res_File(file);
    Close_Res_Manager();
    Destroy_Memory_Pool();
    return out;
}

std::optional<disk::Fish_Info_Record> stored_fish(const std::string& path, i16 id) {
    const auto all = resources_of(path);
    const auto it = all.find({disk::Fish_Info_Record::kType, id});
    if (it == all.end()) return std::nullopt;
    return disk::unpack<disk::Fish_Info_Record>(it->second);
}

// Paints come with the window's messages, late on a loaded machine: the tests wait for them.
constexpr std::chrono::seconds kPaintWait = test_support::kEventLimit;

class PresentationEngineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(register_engine(), 0);
    }
    // Whether the open tank's scene reaches the window (more colours than the empty grey), with
    // the picture written as `png_name`.
    bool painted(plat::Window window, const std::string& png_name) {
        return window_host_->pump_until(
            [&] { return window_picture(window, png_name).colours > 5; }, kPaintWait);
    }
};

TEST_F(PresentationEngineTest, ClosedDay_SizesTheFishFromTheirRealFrames) {
    const std::string path = make_aquarium("frames.lmn");
    fill_tank(path, Get_Current_Seconds() - 24 * 3600);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    const auto fish = stored_fish(path, 500);
    ASSERT_TRUE(fish);
    // A 40 x 20 frame at full size: mass round(sqrt(800)) = 28, stomach round(28 x 0.2) = 6
    // (an empty frame would give the smallest stomach, 2); speeds 0.5 and 1.5 times its width.
    EXPECT_EQ(fish->condition.stomach_capacity, 6);
    EXPECT_EQ(fish->lowest_speed, 20);
    EXPECT_EQ(fish->highest_speed, 60);
    // The engine kept the plant's variant and size it derived.
    const auto all = resources_of(path);
    EXPECT_TRUE(all.contains({Four_CC("PlPS"), 4400}));
    EXPECT_TRUE(all.contains({Four_CC("PTSN"), 4400}));
    EXPECT_TRUE(all.contains({Four_CC("PlPO"), 800}));
}

TEST_F(PresentationEngineTest, OpenAndCloseWithoutTimePassing_ChangesNoRecord) {
    const std::string path = make_aquarium("still.lmn");
    fill_tank(path, Get_Current_Seconds());
    // A first open derives and keeps what the file lacks (plant sizes and variants).
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    const auto before = resources_of(path);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    const auto after = resources_of(path);
    for (const auto& [key, bytes] : before) {
        const auto it = after.find(key);
        ASSERT_NE(it, after.end()) << "lost " << key.second;
        EXPECT_EQ(it->second, bytes) << "changed: id " << key.second;
    }
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(PresentationEngineTest, OpenTank_IsPaintedIntoTheTankWindow) {
    const std::string path = make_aquarium("shown.lmn");
    fill_tank(path, Get_Current_Seconds());
    const auto window = static_cast<plat::Window>(aquarium_);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    // Backdrop, gravel, heater, plant, rock and fish: many colours, not the empty grey.
    EXPECT_TRUE(painted(window, "engine_tank_window"));
    const WindowPicture shown = window_picture(window, "engine_tank_window");
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    EXPECT_TRUE(window_host_->pump_until(
        [&] { return window_picture(window, "engine_tank_window_closed").colours == 1; },
        kPaintWait));
}

// A tank opened while the program's picture is off the screen (hidden or minimised) is neither
// drawn nor shown; once the picture is back and the tank window painted, as the program does
// then, the tank is there at once, without waiting for the worker (kept out by the write lock).
TEST_F(PresentationEngineTest, TankOffTheScreen_IsDrawnWhenBackNotBefore) {
    const std::string path = make_aquarium("off.lmn");
    fill_tank(path, Get_Current_Seconds());
    const auto window = static_cast<plat::Window>(aquarium_);
    const plat::Window picture = pictures_->tank_picture();
    ASSERT_TRUE(plat::set_visible(picture, false));
    const uint64_t presents = window_host_->presents();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    plat::pump_messages();  // the open's paint
    EXPECT_EQ(window_host_->presents(), presents);
    EXPECT_LE(window_picture(window, "engine_tank_off_screen").colours, 1);
    ASSERT_EQ(api_.LMGetSignalObject(), 1);
    ASSERT_TRUE(plat::set_visible(picture, true));
    plat::invalidate(window, std::nullopt, false);
    plat::update_window(window);
    EXPECT_GT(window_picture(window, "engine_tank_back_on_screen").colours, 5);
    EXPECT_GT(window_host_->presents(), presents);
    api_.LMReleaseSignalObject();
    ASSERT_EQ(api_.Close(aquarium_), 1);
}

// Back on the screen without a paint (the program's paint does not wait for a worker that holds
// the lock): the worker's next turn rebuilds the whole picture, not only what moved meanwhile.
TEST_F(PresentationEngineTest, TankOffTheScreen_IsRebuiltWholeByTheWorkerWhenBack) {
    const std::string path = make_aquarium("off_worker.lmn");
    fill_tank(path, Get_Current_Seconds());
    const auto window = static_cast<plat::Window>(aquarium_);
    const plat::Window picture = pictures_->tank_picture();
    ASSERT_TRUE(plat::set_visible(picture, false));
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    plat::pump_messages();
    const WindowPicture hidden = window_picture(window, "engine_tank_off_screen_worker");
    ASSERT_EQ(hidden.colours, 1);
    size_t blank = 0;
    while (!hidden.used[blank]) ++blank;
    // The bottom row (the tank's floor) in the colour the window had while off the screen: only
    // a whole picture draws it, the fish that move meanwhile never reach it.
    const auto floor_blank = [&] {
        bool blank_seen = true;
        plat::read_surface(window, [&](const plat::Surface& s, const plat::Palette&) {
            blank_seen = false;
            for (int x = 0; x < s.width(); ++x) blank_seen |= s.at(x, s.height() - 1) == blank;
        });
        return blank_seen;
    };
    ASSERT_TRUE(floor_blank());
    ASSERT_TRUE(plat::set_visible(picture, true));
    // No message is served meanwhile: the paint that showing the window asks for does not run.
    EXPECT_TRUE(test_support::wait_until([&] { return !floor_blank(); }));
    window_picture(window, "engine_tank_back_by_the_worker");
    ASSERT_EQ(api_.Close(aquarium_), 1);
}

TEST_F(PresentationEngineTest, LargeTank_ScrollsByLinesPagesAndReleasedThumb) {
    const std::string path = make_aquarium("large.lmn", 1200, 900);
    const auto window = static_cast<plat::Window>(aquarium_);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    plat::send(window, plat::kMsgSize, 0, plat::point_lparam(640, 480));
    const auto h = [&] { return *plat::scroll_bar_of(window, plat::ScrollAxis::Horizontal); };
    const auto v = [&] { return *plat::scroll_bar_of(window, plat::ScrollAxis::Vertical); };
    EXPECT_TRUE(h().shown);
    EXPECT_EQ(h().max, 1200 - 640 + 16);
    EXPECT_EQ(v().max, 900 - 480 + 16);
    struct Step {
        uintptr_t wparam;
        int pos;
    } steps[] = {{plat::kScrollPageAhead, 50},
                 {plat::kScrollLineAhead, 55},
                 {plat::kScrollLineBack, 50},
                 {plat::kScrollPageBack, 0},
                 {plat::kScrollLineBack, 0},
                 {plat::kScrollThumbTrack | (300u << 16), 0},
                 {plat::kScrollThumbPosition | (300u << 16), 300},
                 {plat::kScrollThumbPosition | (9000u << 16), 576}};
    for (const Step& s : steps) {
        plat::send(window, plat::kMsgHScroll, s.wparam, 0);
        EXPECT_EQ(h().pos, s.pos) << s.wparam;
    }
    // Full screen shows the tank from its corner; back in the window the scroll position returns.
    ASSERT_EQ(api_.ShowNormalTank(aquarium_, 0), 1);
    EXPECT_EQ(api_.ShowNormalTank(aquarium_, 0), 0);  // already shown: only sized
    EXPECT_FALSE(plat::is_visible(window));
    ASSERT_EQ(api_.ShowNormalTank(aquarium_, 1), 1);
    EXPECT_TRUE(plat::is_visible(window));
    const uint64_t presents = window_host_->presents();
    plat::send(window, plat::kMsgHScroll, plat::kScrollLineBack, 0);
    EXPECT_EQ(h().pos, 571);
    EXPECT_TRUE(pump_until_presented(presents)) << "the scrolled tank was never drawn";
    window_picture(window, "engine_tank_window_scrolled");
    // A tank that fits its picture has no scroll bars, also in full-screen state.
    EXPECT_EQ(api_.FullScreen(aquarium_, 2999), 0);
    ASSERT_EQ(api_.FullScreen(aquarium_, kFullScreenOn), 1);
    plat::send(window, plat::kMsgSize, 0, plat::point_lparam(640, 480));
    EXPECT_FALSE(h().shown);
    EXPECT_EQ(h().max, 0);
    ASSERT_EQ(api_.FullScreen(aquarium_, kFullScreenOff), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
}

TEST_F(PresentationEngineTest, ShowNames_LabelsTheFishAndRefusesAnEmptyTank) {
    const std::string empty = make_aquarium("empty.lmn");
    ASSERT_EQ(api_.Open(aquarium_, empty.c_str()), 1);
    pictures_->clear_messages();
    EXPECT_EQ(api_.ShowNames(aquarium_, kShowNamesOn), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    EXPECT_EQ(api_.ShowNames(aquarium_, 2502), 0);
    ASSERT_EQ(api_.Close(aquarium_), 1);

    const std::string path = make_aquarium("named.lmn");
    fill_tank(path, Get_Current_Seconds());
    const auto window = static_cast<plat::Window>(aquarium_);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_TRUE(painted(window, "engine_names_off"));
    // The balloons' fill, a light grey that nothing else in this tank has.
    const plat::Rgb balloon{0xBF, 0xB7, 0xB6};
    EXPECT_FALSE(window_picture(window, "engine_names_off").shows(balloon));
    ASSERT_EQ(api_.ShowNames(aquarium_, kShowNamesOn), 1);
    // The labels come with the next repaint; nothing moves while they are shown.
    EXPECT_TRUE(window_host_->pump_until(
        [&] { return window_picture(window, "engine_names_on").shows(balloon); }, kPaintWait));
    ASSERT_EQ(api_.ShowNames(aquarium_, kShowNamesOff), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
}

}  // namespace
}  // namespace host_test
