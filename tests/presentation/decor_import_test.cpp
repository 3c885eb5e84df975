// Importing a backdrop bitmap and a gravel item file into an open tank: what the aquarium file
// keeps, what the tank picture shows, and how plants, food and clutches follow the new bottom.
#include "presentation/decor_import.h"

#include <fstream>

#include "host/program_messages.h"
#include "model/food_lists.h"
#include "model/scene_list.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "presentation/decor_store.h"
#include "presentation/placed_objects.h"
#include "presentation/tank_picture.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/result_codes.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kHostAnswerGoOn;

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

constexpr u8 kWhite = 255;
constexpr Res_Type kBapc = Four_CC("BAPC"), kBadp = Four_CC("BADP"), kGrvl = Four_CC("Grvl");

// Answers every question with `answer`, records alerts, questions, sounds and events.
class DecorHost : public host::ProgramMessages, public toolbox::AquariumEvents {
  public:
    intptr_t answer = kHostAnswerGoOn;
    int questions = 0;
    std::vector<i16> alert_kinds;
    std::vector<u16> sounds;
    std::vector<std::array<i16, 3>> events;

    intptr_t send_host_message(plat::Window, u32 message, uintptr_t, intptr_t) override {
        if (message != HOST_MSG_ALERT) return 0;
        ++questions;
        return answer;
    }
    i16 show_alert(i16 kind) override {
        alert_kinds.push_back(kind);
        return 0;
    }
    i16 play_sound(u16 id) override {
        sounds.push_back(id);
        return 0;
    }
    i16 report_simulation_event(i16 index, i16 code, i16 extra) override {
        events.push_back({index, code, extra});
        return code;
    }
};

// The colour of pixel value v in the test bitmaps' colour table, as the engine shows it.
u8 shown_colour(u8 v) {
    return Engine_Colours().nearest(
        {static_cast<u8>(255 - v), static_cast<u8>(v * 5), static_cast<u8>(v * 3)});
}

class DecorImport : public DecorTest {
  protected:
    void SetUp() override {
        DecorTest::SetUp();
        host.sounds.clear();
        host.events.clear();
        toolbox::set_host_services(&host);
        toolbox::set_aquarium_events(&host);
        asked_before = plat::scripted_dialogs().asked;
    }
    void TearDown() override {
        toolbox::context().random.scripted.clear();
        toolbox::set_aquarium_events(nullptr);
        toolbox::set_host_services(nullptr);
        DecorTest::TearDown();
    }
    // The aquarium with its composed picture in the scene.
    void open_tank() {
        open_aquarium();
        aquarium_path_ = dir_ + "/aquarium" + std::to_string(files_ - 1) + ".rez";
        ASSERT_EQ(Build_Tank_Picture(-1), 0);
    }
    std::string write_file(const Bytes& bytes, const std::string& name) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A gravel item file: gravel `height` high with a band of `band`, in one grey.
    i16 open_gravel_file(i16 height, i16 band, u8 grey) {
        Bytes info{0, 0, 0, 0, 9, 8, 7, 6};
        bytes::store_i16_le(info.data(), height);
        bytes::store_i16_le(info.data() + 2, band);
        return open_file(
            {entry("Grvl", 4020, info), entry("BAPC", 4020, grey_picture(60, height, grey)),
             entry("BADP", 4020, grey_picture(30, 10, grey))},
            "gravel");
    }
    bool in_aquarium(i16 id, Res_Type type) {
        const CurrentResFile current(aquarium_file());
        return Res_Exists_In_Cur_File(id, type) != 0;
    }
    // A plant standing at x = 50 in front (depth 400): the band does not lift it.
    i16 add_plant() {
        Plant_Record plant;
        plant.picture_rect = {0, 0, 20, 10};
        plant.horizontal = 50;
        plant.depth = 400;
        i16 index = 0;
        EXPECT_EQ(world().plants.append(plant, index), 0);
        Scene_Object object;
        object.type = kScenePlant;
        object.index = index;
        object.depth = plant.depth;
        object.rect = {100, 50, 120, 60};
        i16 at = 0;
        EXPECT_EQ(Insert_Sprite(object, at), 0);
        return at;
    }
    // A laid clutch of `count` eggs whose object stands at `point`.
    i16 add_clutch(i16 count, Point16 point) {
        Egg_Record egg;
        egg.id = 700;
        egg.count = count;
        egg.laid_time = 1;
        i16 index = 0;
        EXPECT_EQ(world().eggs.append(egg, index), 0);
        Scene_Object object;
        object.type = kSceneEgg;
        object.index = index;
        object.point = point;
        object.rect = {point.v, point.h, static_cast<i16>(point.v + 4),
                       static_cast<i16>(point.h + 4)};
        object.depth = 200;
        i16 at = 0;
        EXPECT_EQ(Insert_Sprite(object, at), 0);
        return at;
    }
    void add_food_piece() {
        Food_Piece piece;
        piece.rect = {10, 10, 14, 14};
        i16 index = 0;
        ASSERT_EQ(Add_Food_Piece(piece, index), 0);
    }
    // Imports a bitmap of `bits` per pixel, every pixel `value`, into a newly opened tank.
    void import_into_fresh_tank(u16 bits, u8 value) {
        open_tank();
        const OffscreenRef picture = world().tank_picture;
        const u8 gravel_before = pixel(picture, 150, 110);
        const std::string path = write_file(
            restest::bmp_image(bits, 40, 30, 0, [&](int, int) { return value; }), "back.bmp");

        ASSERT_EQ(Import_Background_Bitmap(path), 0);
        // The bitmap fills the tank behind the gravel, heater and filter drawn again.
        EXPECT_EQ(pixel(picture, 150, 5), shown_colour(value));
        EXPECT_EQ(pixel(picture, 150, 110), gravel_before);
        EXPECT_EQ(world().scene[0].picture, picture);
        EXPECT_TRUE(in_aquarium(4011, kBapc));
        EXPECT_TRUE(in_aquarium(4011, kBadp));
        EXPECT_FALSE(in_aquarium(4010, kBapc));
        EXPECT_EQ(host.sounds, std::vector<u16>{2203});
        if (bits == 4) snapshot(picture.get(), "backdrop_import_4bit");
    }
    int boxes_asked() const { return plat::scripted_dialogs().asked - asked_before; }
    // The decor resources (types 'Grvl', 'BAPC' and 'BADP' of `id`) the aquarium file holds on
    // disk.
    StoredResources stored_decor(i16 id) {
        plat::clear_file_faults();
        const auto stored = stored_resources(aquarium_path_);
        EXPECT_TRUE(stored);
        StoredResources decor;
        if (!stored) return decor;
        for (const auto& [key, bytes] : *stored)
            if (key.second == id &&
                (key.first == kGrvl || key.first == kBapc || key.first == kBadp))
                decor[key] = bytes;
        return decor;
    }
    // Runs `import` once per write it makes, that write failing (or every write from it on): a
    // failed import shows one stop alert and leaves the decor of `id` in the file, the tank's
    // picture and its gravel exactly as before; a finished one stored all of the new decor.
    // `prepare` opens the tank and returns what the import is given.
    template <class Prepare, class Import>
    void fail_each_write(i16 id, Prepare prepare, Import import) {
        auto arg = prepare();
        i16 counted = -1;
        const i64 writes = test_support::count_writes([&] { counted = import(arg); });
        ASSERT_EQ(counted, 0);
        const StoredResources after = stored_decor(id);
        ASSERT_GT(writes, 0);
        test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
            TearDown();
            SetUp();
            arg = prepare();
            const StoredResources before = stored_decor(id);
            const OffscreenRef picture = world().tank_picture;
            const u8 shown = pixel(picture, 150, 5), ground = pixel(picture, 199, 95);
            const i16 height = world().display.gravel.height;
            host.alert_kinds.clear();
            plat::set_file_faults(faults);
            const i16 e = import(arg);
            plat::clear_file_faults();
            if (e == 0) {
                EXPECT_EQ(stored_decor(id), after);
                return;
            }
            EXPECT_EQ(host.alert_kinds, std::vector<i16>{kAlertKindStop});
            // What the open file holds in memory is what it held before, too: a later write-back
            // stores nothing of the failed import.
            EXPECT_EQ(Update_Res_File(aquarium_file()), 1);
            EXPECT_EQ(stored_decor(id), before);
            EXPECT_EQ(world().tank_picture, picture);
            EXPECT_EQ(pixel(picture, 150, 5), shown);
            EXPECT_EQ(pixel(picture, 199, 95), ground);
            EXPECT_EQ(world().display.gravel.height, height);
        });
    }

    DecorHost host;
    int asked_before = 0;
    std::string aquarium_path_;
};

TEST_F(DecorImport, BackdropBitmapsOfEveryDepth_BecomeTheStoredBackdropUnderTheDecor) {
    struct Case {
        u16 bits;
        u8 value;
    };
    for (const Case c : {Case{1, 1}, Case{4, 9}, Case{8, 200}}) {
        SCOPED_TRACE(c.bits);
        import_into_fresh_tank(c.bits, c.value);
        // The next bitmap goes into a tank of its own.
        TearDown();
        SetUp();
    }
}

TEST_F(DecorImport, SecondBackdrop_ReplacesTheFirstInTheFile) {
    open_tank();
    for (u8 value : {9, 40}) {
        const std::string path =
            write_file(restest::bmp_image(8, 20, 20, 0, [&](int, int) { return value; }), "b.bmp");
        ASSERT_EQ(Import_Background_Bitmap(path), 0);
    }
    Offscreen_Port* stored = nullptr;
    ASSERT_EQ(Load_Picture_Offscreen(4011, kBapc, &stored, nullptr), 0);
    const OffscreenRef held(stored, &Dispose_Offscreen);
    EXPECT_EQ(pixel(held, 150, 5), shown_colour(40));
    // The stored backdrop is the bitmap alone: the gravel is drawn over it when composing.
    EXPECT_EQ(pixel(held, 150, 110), shown_colour(40));
    Offscreen_Port* view = nullptr;
    ASSERT_EQ(Load_Picture_Offscreen(4011, kBadp, &view, nullptr), 0);
    EXPECT_EQ(view->port_rect, (Rect16{0, 0, 19, 368}));
    // The back wall seen from above narrows towards the floor: white outside the outline.
    const OffscreenRef top_view(view, &Dispose_Offscreen);
    EXPECT_EQ(pixel(top_view, 184, 1), shown_colour(40));
    EXPECT_EQ(pixel(top_view, 5, 17), kWhite);
    EXPECT_EQ(pixel(top_view, 362, 17), kWhite);
    snapshot(view, "backdrop_top_view");
}

TEST_F(DecorImport, RefusedOrUnreadableBitmap_LeavesTheTankAsItWas) {
    open_tank();
    const OffscreenRef picture = world().tank_picture;
    const u8 before = pixel(picture, 150, 5);
    const std::string deep =
        write_file(restest::bmp_image(24, 8, 8, 0, [](int, int) { return 0; }), "deep.bmp");
    EXPECT_EQ(Import_Background_Bitmap(deep), -38);
    EXPECT_EQ(boxes_asked(), 1);
    EXPECT_TRUE(host.alert_kinds.empty());

    EXPECT_EQ(Import_Background_Bitmap(dir_ + "/missing.bmp"), -51);
    EXPECT_EQ(host.alert_kinds, std::vector<i16>{kAlertKindStop});
    EXPECT_EQ(boxes_asked(), 1);

    EXPECT_EQ(pixel(picture, 150, 5), before);
    EXPECT_FALSE(in_aquarium(4011, kBapc));
    EXPECT_TRUE(in_aquarium(4010, kBapc));
    EXPECT_TRUE(host.sounds.empty());
}

// A full disk: the new backdrop cannot be stored. The file keeps the backdrop it had (the default
// one at the first import, the user's own at a later one), the tank shows it still, and one
// alert tells of it.
TEST_F(DecorImport, BackdropThatCannotBeStored_KeepsTheStoredBackdropAndTheTank) {
    // The tank's picture is let go before the next tank replaces the world.
    const auto import_over = [&](bool earlier_import) {
        open_tank();
        if (earlier_import) {
            ASSERT_EQ(Import_Background_Bitmap(write_file(
                          restest::bmp_image(8, 20, 20, 0, [](int, int) { return 9; }), "a.bmp")),
                      0);
        }
        const OffscreenRef picture = world().tank_picture;
        const u8 shown = pixel(picture, 150, 5);
        host.sounds.clear();
        host.alert_kinds.clear();
        const std::string path =
            write_file(restest::bmp_image(8, 20, 20, 0, [](int, int) { return 40; }), "b.bmp");
        plat::FileFaults full;
        full.free_space = 0;
        plat::set_file_faults(full);
        EXPECT_NE(Import_Background_Bitmap(path), 0);
        plat::clear_file_faults();

        EXPECT_EQ(host.alert_kinds, std::vector<i16>{kAlertKindStop});
        EXPECT_TRUE(host.sounds.empty());
        EXPECT_EQ(world().tank_picture, picture);
        EXPECT_EQ(pixel(picture, 150, 5), shown);
        EXPECT_EQ(in_aquarium(4010, kBapc), !earlier_import);
        EXPECT_EQ(in_aquarium(4011, kBapc), earlier_import);
        EXPECT_EQ(in_aquarium(4011, kBadp), earlier_import);
        if (earlier_import) {
            Offscreen_Port* stored = nullptr;
            ASSERT_EQ(Load_Picture_Offscreen(4011, kBapc, &stored, nullptr), 0);
            const OffscreenRef held(stored, &Dispose_Offscreen);
            EXPECT_EQ(pixel(held, 150, 5), shown_colour(9));
        }
    };
    for (const bool earlier_import : {false, true}) {
        SCOPED_TRACE(earlier_import ? "over the user's own backdrop" : "over the default one");
        import_over(earlier_import);
        TearDown();
        SetUp();
    }
}

// A full disk: the new gravel cannot be stored. The tank's own gravel stays in the file and on
// screen, and the food in the water stays too.
TEST_F(DecorImport, GravelThatCannotBeStored_KeepsTheStoredGravelAndTheFood) {
    open_tank();
    ASSERT_EQ(Replace_Background(open_gravel_file(30, 40, 60)), 0);
    add_food_piece();
    const OffscreenRef picture = world().tank_picture;
    const u8 shown = pixel(picture, 199, 95);
    host.sounds.clear();
    const i16 next = open_gravel_file(10, 10, 200);
    plat::FileFaults full;
    full.free_space = 0;
    plat::set_file_faults(full);
    EXPECT_NE(Replace_Background(next), 0);
    plat::clear_file_faults();

    EXPECT_EQ(host.alert_kinds, std::vector<i16>{kAlertKindStop});
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(world().display.gravel.height, 30);
    EXPECT_EQ(world().food_pieces.count(), 1);
    EXPECT_EQ(world().tank_picture, picture);
    EXPECT_EQ(pixel(picture, 199, 95), shown);
    for (Res_Type type : {kGrvl, kBapc, kBadp}) EXPECT_TRUE(in_aquarium(4020, type));
    // What the file holds is the first gravel: a reopened tank gets it back.
    Mem_Handle info = nullptr;
    {
        const CurrentResFile current(aquarium_file());
        ASSERT_EQ(Load_Cur_File_Res_By_Id(&info, kGrvl, 4020), 0);
    }
    EXPECT_EQ(bytes::load_i16_le(*info), 30);
    Release_Res(info);
}

// A write failing anywhere during a gravel import over the tank's own gravel, or a backdrop
// import over its own backdrop: the import fails openly and the tank stays exactly as it was,
// in the file and on screen; or it finishes with all of the new decor stored.
TEST_F(DecorImport, DecorImportWithAWriteFailingAnywhere_LeavesTheTankAsItWasOrStoresItAll) {
    {
        SCOPED_TRACE("gravel");
        fail_each_write(
            4020,
            [&] {
                open_tank();
                EXPECT_EQ(Replace_Background(open_gravel_file(30, 40, 60)), 0);
                return open_gravel_file(10, 10, 200);
            },
            [](i16 file) { return Replace_Background(file); });
    }
    {
        SCOPED_TRACE("backdrop");
        const auto bitmap = [&](u8 value) {
            return write_file(restest::bmp_image(8, 20, 20, 0, [=](int, int) { return value; }),
                              "b" + std::to_string(value) + ".bmp");
        };
        fail_each_write(
            4011,
            [&] {
                open_tank();
                EXPECT_EQ(Import_Background_Bitmap(bitmap(9)), 0);
                return bitmap(40);
            },
            [](const std::string& path) { return Import_Background_Bitmap(path); });
    }
}

TEST_F(DecorImport, Gravel_IsStoredAndEveryPlacedObjectFollowsTheNewBottom) {
    open_tank();
    const i16 plant = add_plant();
    EXPECT_EQ(world().scene[plant].rect.bottom, 100);  // 120 - gravel 20
    add_food_piece();
    Fish_Record resting;
    resting.special_state = 2;
    i16 fish = 0;
    ASSERT_EQ(world().fish.append(resting, fish), 0);
    const i16 file = open_gravel_file(30, 40, 60);

    ASSERT_EQ(Replace_Background(file), 0);
    EXPECT_EQ(host.questions, 0);
    EXPECT_EQ(world().display.gravel.height, 30);
    EXPECT_EQ(world().display.gravel.band, 40);
    EXPECT_EQ(world().scene[plant].rect.bottom, 90);
    EXPECT_EQ(world().food_pieces.count(), 0);
    EXPECT_EQ(world().fish[fish].special_state, 0u);
    for (Res_Type type : {kGrvl, kBapc, kBadp}) EXPECT_TRUE(in_aquarium(4020, type));
    const OffscreenRef& picture = world().tank_picture;
    EXPECT_EQ(world().scene[0].picture, picture);
    EXPECT_EQ(pixel(picture, 199, 95), Engine_Colours().nearest({60, 60, 60}));
    EXPECT_EQ(host.sounds, std::vector<u16>{2203});
    snapshot(picture.get(), "gravel_import");

    // A second gravel asks before replacing the tank's own, and replaces it.
    ASSERT_EQ(Replace_Background(open_gravel_file(10, 10, 200)), 0);
    EXPECT_EQ(host.questions, 1);
    EXPECT_EQ(world().display.gravel.height, 10);
    EXPECT_EQ(world().scene[plant].rect.bottom, 110);
}

TEST_F(DecorImport, Gravel_EatsTheClutchesLyingOnTheBand) {
    open_tank();
    add_clutch(10, {80, 20});
    add_clutch(10, {100, 60});
    add_clutch(10, {20, 60});  // in the water, above the band
    toolbox::script_random(
        {toolbox::random_draw_for(80, 120, 100), toolbox::random_draw_for(80, 120, 110)});
    ASSERT_EQ(Replace_Background(open_gravel_file(30, 40, 60)), 0);
    EXPECT_EQ(host.questions, 1);  // eggs will be lost: go on?
    ASSERT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(world().eggs[0].count, 10);
    ASSERT_EQ(host.events.size(), 2u);
    for (const auto& event : host.events) EXPECT_EQ(event[1], -44);
}

TEST_F(DecorImport, GravelQuestionCancelled_OrGravelMissing_ChangesNothing) {
    open_tank();
    add_clutch(10, {60, 100});
    add_food_piece();
    host.answer = 0;  // cancel
    EXPECT_EQ(Replace_Background(open_gravel_file(30, 40, 60)), kCodeStopped);
    EXPECT_EQ(host.questions, 1);
    EXPECT_EQ(world().display.gravel.height, 20);
    EXPECT_EQ(world().food_pieces.count(), 1);
    EXPECT_FALSE(in_aquarium(4020, kGrvl));

    host.answer = kHostAnswerGoOn;
    const i16 empty = open_file({entry("Grvl", 4020, Bytes(8, 0))}, "nogravel");
    EXPECT_EQ(Replace_Background(empty), kMsgResMissing);
    EXPECT_EQ(host.alert_kinds, std::vector<i16>{kAlertKindStop});
    EXPECT_EQ(world().food_pieces.count(), 1);
    EXPECT_FALSE(in_aquarium(4020, kGrvl));
}

TEST_F(DecorImport, ClutchOnTheGravelBand_LosesMostOfItsEggs) {
    struct Case {
        i16 count;
        Point16 point;
        i16 lost_percent;
        i16 left;  // 0: the clutch is gone
    };
    // The band: from 120 - 20 - 30 = 70 down to the tank's bottom.
    const Case cases[] = {
        {10, {70, 5}, 80, 2},      // 8 of 10 lost
        {10, {119, 199}, 100, 0},  // all lost: removed
        {1, {80, 5}, 90, 1},       // 0.9 of one egg: none lost
        {10, {69, 5}, 120, 10},    // above the band: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.v);
        open_tank();
        const i16 at = add_clutch(c.count, c.point);
        toolbox::script_random({toolbox::random_draw_for(80, 120, c.lost_percent)});
        const bool removed = Refresh_Placed_Object(at);
        EXPECT_EQ(removed, c.left == 0);
        if (removed) {
            EXPECT_EQ(world().eggs.count(), 0);
            EXPECT_EQ(Find_Egg_Sprite(0), -1);
            ASSERT_EQ(host.events.size(), 1u);
            EXPECT_EQ(host.events[0], (std::array<i16, 3>{0, -44, 18}));
        } else {
            EXPECT_EQ(world().eggs[0].count, c.left);
            EXPECT_TRUE(host.events.empty());
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
