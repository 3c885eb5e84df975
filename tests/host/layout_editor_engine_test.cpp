// The layout editor of the real engine on a stocked tank: a plant dragged to a new place and
// applied lands there in the tank and its file; an accessory dropped on the host's bin leaves
// both, as does the tank's own backdrop; cancelling leaves everything; the gravel stays while
// plants are on the plan and goes once they are off; a plan applied again to the tank it changed
// removes nothing else and says so; a clutch on a plant that moved away or went is rebuilt for
// the floor.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/lumarind_api.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "tests/host/window_picture.h"
#include "toolbox/clock.h"
#include "tools/fixtures/tank_items.h"
#include "tools/sample_tank/sample_tank.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_LAYOUT_DRAG;
using lumarind_api::HOST_MSG_LAYOUT_DROP;
using lumarind_api::kAlertBoxNote;
using lumarind_api::kAlertBoxStop;
using lumarind_api::kLayoutApply;
using lumarind_api::kLayoutClose;
using lumarind_api::kLayoutDeleteDropped;
using lumarind_api::kLayoutOpen;

namespace host_test {
namespace {

constexpr Res_Type kPlantType = disk::PlantDisk::kType;
constexpr Res_Type kAccessoryType = disk::AccessoryDisk::kType;
constexpr Res_Type kPlantTypeType = disk::PlantTypeDisk::kType;
// The picture of the first clutch put into a tank.
constexpr Res_Type kClutchPicture = toolbox::Four_CC("EGPP");
constexpr i16 kClutchId = 600;
// The plan's floor area (top, left, bottom, right) and the tank's width.
constexpr int kFloorTop = 26, kFloorLeft = 29, kFloorBottom = 156, kFloorRight = 354;
constexpr int kTankWidth = 640;

struct Point {
    int x = 0, y = 0;
};

// Where a tank object at horizontal place h and depth d has its miniature's bottom-left corner.
Point plan_corner(int h, int depth) {
    return {kFloorLeft + h * (kFloorRight - kFloorLeft) / kTankWidth,
            kFloorTop + depth * (kFloorBottom - kFloorTop) / 400};
}

// The tank place (h, depth) that a miniature whose bottom-left corner is `corner` stands for:
// scaled back from the plan, rounded half away from zero.
Point tank_place(Point corner) {
    const auto scaled = [](int plan, int span, int tank) {
        return static_cast<int>(std::lround(plan * double(tank) / span));
    };
    return {scaled(corner.x - kFloorLeft, kFloorRight - kFloorLeft, kTankWidth),
            scaled(corner.y - kFloorTop, kFloorBottom - kFloorTop, 400)};
}

class LayoutEditorEngineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::copy_file(fs::path(LUMARIND_DATA_DIR) / "lumarind.rez", engine_dir_ / "lumarind.rez",
                      fs::copy_options::overwrite_existing);
        layout_ = api_.TankLayout;
        ASSERT_NE(layout_, nullptr);
        driver::AnswerPolicy policy;
        policy.on_message = [this](const driver::HostMessage& m) {
            if (m.message == HOST_MSG_LAYOUT_DROP && drop_on_bin_) layout(kLayoutDeleteDropped);
        };
        pictures_ = std::make_unique<driver::HostPictures>(policy, nullptr);
        ASSERT_NE(register_engine(), 0);
        tank_ = make_aquarium("layout.lmn");
        const std::string recipe = path_in_work("layout.json");
        std::ofstream(recipe) << R"({"backdrop": "planted", "gravel": "river-sand",
            "fish_age_percent": 40, "fish": [],
            "plants": [{"file": "cabomba", "variant": 0, "h": 60, "depth": 200}],
            "accessories": ["rock", "clay-pot"]})";
        std::string error;
        ASSERT_TRUE(sample::stock_tank(tank_, recipe, LUMARIND_DATA_DIR, error)) << error;
        const auto ids = resource_ids(tank_);
        plant_id_ = static_cast<i16>(ids.at(kPlantType).at(0));
        for (u16 id : ids.at(kAccessoryType)) accessory_ids_.push_back(static_cast<i16>(id));
        ASSERT_EQ(accessory_ids_.size(), 2u);
        // The stored places are read before the engine opens the tank: an open tank's file is
        // the engine's to write back at any moment.
        plant_ = *read_plant(tank_, plant_id_);
        for (const i16 id : accessory_ids_) accessories_.push_back(*read_accessory(tank_, id));
        rock_ = accessories_[0];
        ASSERT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
        pictures_->clear_messages();
    }

    uint32_t layout(int32_t command) {
        return layout_(aquarium_, pictures_->tank_picture(), command);
    }

    plat::Window editor() const {
        for (plat::Window w : plat::children_of(pictures_->tank_picture())) {
            if (plat::class_name_of(w) == "LayOut") return w;
        }
        return plat::kNoWindow;
    }

    // A drag with the left button from `from` through `to`, released there.
    void drag(Point from, Point to) {
        const plat::Window w = editor();
        plat::send(w, plat::kMsgLeftButtonDown, plat::kButtonLeft,
                   plat::point_lparam(from.x, from.y));
        const Point half{(from.x + to.x) / 2, (from.y + to.y) / 2};
        plat::send(w, plat::kMsgMouseMove, plat::kButtonLeft, plat::point_lparam(half.x, half.y));
        plat::send(w, plat::kMsgMouseMove, plat::kButtonLeft, plat::point_lparam(to.x, to.y));
        plat::send(w, plat::kMsgLeftButtonUp, 0, plat::point_lparam(to.x, to.y));
    }

    // The tank window's pixels of the `width` x `height` area from (left, top).
    std::vector<u8> tank_pixels(int left, int top, int width, int height) const {
        std::vector<u8> pixels;
        plat::read_surface(static_cast<plat::Window>(aquarium_),
                           [&](const plat::Surface& s, const plat::Palette&) {
                               for (int y = top; y < top + height; ++y)
                                   for (int x = left; x < left + width; ++x)
                                       pixels.push_back(s.at(x, y));
                           });
        return pixels;
    }

    bool close_tank() {
        return window_host_->pump_until([&] { return api_.Close(aquarium_) == 1; },
                                        test_support::kEventLimit);
    }

    int count(uint32_t message) const {
        int n = 0;
        for (const auto& m : pictures_->messages()) n += m.message == message ? 1 : 0;
        return n;
    }

    Point plant_grip() const {
        const Point corner = plan_corner(plant_.position_h, plant_.depth);
        return {corner.x + 2, corner.y - 2};
    }
    Point rock_grip() const {
        const Point corner = plan_corner(rock_.position_h, rock_.depth);
        return {corner.x + 2, corner.y - 2};
    }

    lumarind_api::TankLayout_Fn* layout_ = nullptr;
    bool drop_on_bin_ = false;
    std::string tank_;
    i16 plant_id_ = 0;
    std::vector<i16> accessory_ids_;
    disk::PlantDisk plant_;
    std::vector<disk::AccessoryDisk> accessories_;  // in the order of accessory_ids_
    disk::AccessoryDisk rock_;
};

TEST_F(LayoutEditorEngineTest, PlantDraggedAndAppliedLandsThereAndIsSaved) {
    const size_t windows = plat::window_count();
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    ASSERT_NE(editor(), plat::kNoWindow);
    EXPECT_TRUE(plat::is_visible(editor()));
    const WindowPicture plan = window_picture(editor(), "layout_editor_plan");
    EXPECT_EQ(plan.width, 385);
    EXPECT_EQ(plan.height, 181);
    EXPECT_GT(plan.colours, 16) << "the plan shows its pictures";
    // In the engine's colours, as the tank is.
    plat::Palette tank_colours;
    plat::read_surface(static_cast<plat::Window>(aquarium_),
                       [&](const plat::Surface&, const plat::Palette& p) { tank_colours = p; });
    EXPECT_NE(tank_colours, plat::Palette{});
    EXPECT_EQ(plan.palette, tank_colours);
    EXPECT_EQ(plat::send(editor(), plat::kMsgQueryNewPalette, 0, 0), 256)
        << "the engine palette's colours realized";
    // Whatever covers the plan, its window paints it again.
    const auto plan_pixels = [&] {
        std::vector<u8> pixels;
        plat::read_surface(editor(), [&](const plat::Surface& s, const plat::Palette&) {
            for (int y = 0; y < plan.height; ++y)
                for (int x = 0; x < plan.width; ++x) pixels.push_back(s.at(x, y));
        });
        return pixels;
    };
    const std::vector<u8> shown = plan_pixels();
    plat::SurfaceTarget* target = plat::surface_target(editor());
    const plat::Surface covered = target->lock();
    covered.fill(0x23);
    target->unlock(covered.bounds());
    ASSERT_NE(plan_pixels(), shown);
    plat::invalidate(editor(), std::nullopt, false);
    EXPECT_TRUE(window_host_->pump_until([&] { return plan_pixels() == shown; },
                                         test_support::kEventLimit));

    const Point from = plant_grip();
    const Point to{from.x + 150, from.y + 30};
    // A move and a release whose press was outside the window drag and drop nothing.
    plat::send(editor(), plat::kMsgMouseMove, plat::kButtonLeft,
               plat::point_lparam(from.x, from.y));
    plat::send(editor(), plat::kMsgLeftButtonUp, 0, plat::point_lparam(from.x, from.y));
    drag(from, to);
    EXPECT_EQ(count(HOST_MSG_LAYOUT_DRAG), 2);
    EXPECT_EQ(count(HOST_MSG_LAYOUT_DROP), 1);
    window_picture(editor(), "layout_editor_moved");
    ASSERT_EQ(layout(kLayoutApply), 1u);
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxNote)) << "every item was still in the tank";
    EXPECT_EQ(layout(kLayoutClose), 1u);
    EXPECT_EQ(editor(), plat::kNoWindow);
    EXPECT_EQ(plat::window_count(), windows);
    ASSERT_TRUE(close_tank());

    // The miniature moved 150 across and 30 down: the tank place follows, scaled back.
    const int left = from.x - 2 + 150 - kFloorLeft;
    const int bottom = from.y + 2 + 30 - kFloorTop;
    const auto stored = read_plant(tank_, plant_id_);
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->position_h, left * kTankWidth / double(kFloorRight - kFloorLeft), 1.0);
    EXPECT_NEAR(stored->depth, bottom * 400.0 / (kFloorBottom - kFloorTop), 1.0);
    // It opens again with the plant at its new place (read once closed: an open tank's file is
    // the engine's to write back at any moment).
    EXPECT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
    ASSERT_TRUE(close_tank());
    EXPECT_EQ(read_plant(tank_, plant_id_)->position_h, stored->position_h);
}

TEST_F(LayoutEditorEngineTest, AccessoryDroppedOnTheBinLeavesTankAndFile) {
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    drop_on_bin_ = true;
    // Out of the window to the right, where the host's bin is.
    drag(rock_grip(), {420, 90});
    ASSERT_EQ(layout(kLayoutApply), 1u);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListAccessory), 1);
    ASSERT_TRUE(close_tank());
    const auto ids = resource_ids(tank_);
    ASSERT_EQ(ids.at(kAccessoryType).size(), 1u);
    EXPECT_EQ(ids.at(kAccessoryType)[0], static_cast<u16>(accessory_ids_[1]));
}

TEST_F(LayoutEditorEngineTest, CancelLeavesEverything) {
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    drag(plant_grip(), {plant_grip().x + 100, plant_grip().y + 20});
    drop_on_bin_ = true;
    drag(rock_grip(), {420, 90});
    EXPECT_EQ(layout(kLayoutClose), 1u);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListAccessory), 2);
    ASSERT_TRUE(close_tank());
    EXPECT_EQ(read_plant(tank_, plant_id_), plant_);
    EXPECT_EQ(resource_ids(tank_).at(kAccessoryType).size(), 2u);
}

TEST_F(LayoutEditorEngineTest, GravelStaysWhilePlantsAreOnThePlan) {
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    drop_on_bin_ = true;
    // Bare floor at the top right corner drags the gravel.
    drag({kFloorRight - 3, kFloorTop + 2}, {420, 90});
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    ASSERT_EQ(layout(kLayoutApply), 1u);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    ASSERT_TRUE(close_tank());
    EXPECT_EQ(resource_ids(tank_).count(Four_CC("Grvl")), 1u);
}

// The gravel's going changes the floor under everything: the accessories nobody touched are
// placed again from the plan too, each stored where its miniature marks (the miniatures are
// coarser than the tank, so the place moves by the plan's rounding).
TEST_F(LayoutEditorEngineTest, GravelGoesOnceThePlantsAreOff) {
    std::vector<Point> untouched;
    for (const disk::AccessoryDisk& before : accessories_) {
        untouched.push_back(tank_place(plan_corner(before.position_h, before.depth)));
        ASSERT_NE(untouched.back().y, before.depth) << "a depth the plan's rounding changes";
    }
    // The plant's leaves as the tank window shows them.
    const auto window = static_cast<plat::Window>(aquarium_);
    ASSERT_TRUE(window_host_->pump_until(
        [&] { return window_picture(window, "layout_tank_before").colours > 5; },
        test_support::kEventLimit));
    const auto plant_area = [&] {
        return tank_pixels(plant_.position_h + 5, plant_.position_v + 10, 20, 60);
    };
    const std::vector<u8> shown = plant_area();
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    drop_on_bin_ = true;
    drag(plant_grip(), {420, 90});
    drag({kFloorRight - 3, kFloorTop + 2}, {420, 90});
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    ASSERT_EQ(layout(kLayoutApply), 1u);
    // The tank is drawn again from its new picture, without the plant.
    EXPECT_TRUE(
        window_host_->pump_until([&] { return plant_area() != shown; }, test_support::kEventLimit))
        << "the tank window still shows the plant that went";
    EXPECT_EQ(layout(kLayoutClose), 1u);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListPlant), 0);
    ASSERT_TRUE(close_tank());
    const auto ids = resource_ids(tank_);
    EXPECT_EQ(ids.count(Four_CC("Grvl")), 0u);
    EXPECT_EQ(ids.count(kPlantType), 0u);
    for (size_t i = 0; i < accessory_ids_.size(); ++i) {
        SCOPED_TRACE(i);
        const auto stored = read_accessory(tank_, accessory_ids_[i]);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->position_h, untouched[i].x);
        EXPECT_EQ(stored->depth, untouched[i].y);
    }
    // The tank opens again on the default gravel, its accessories re-seated on it.
    ASSERT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListAccessory), 2);
    EXPECT_TRUE(close_tank());
}

TEST_F(LayoutEditorEngineTest, BackdropDroppedOnTheBinLeavesTheFile) {
    // A backdrop imported from a bitmap is the tank's own, with its top view.
    const std::string bitmap = std::string(LUMARIND_DATA_DIR) + "/backdrops/rocky.bmp";
    ASSERT_EQ(api_.OpenImport(aquarium_, bitmap.c_str()), 999);
    ASSERT_EQ(api_.Import(0, 999, lumarind_api::kListBackdrop, 0), 1);
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    drop_on_bin_ = true;
    // The back wall's strip above the floor.
    drag({200, 15}, {420, 90});
    window_picture(editor(), "layout_editor_backdrop_gone");
    ASSERT_EQ(layout(kLayoutApply), 1u);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    ASSERT_TRUE(close_tank());
    const auto ids = resource_ids(tank_);
    for (const Res_Type type : {Four_CC("BAPC"), Four_CC("BADP")}) {
        const auto found = ids.find(type);
        const bool own =
            found != ids.end() && std::count(found->second.begin(), found->second.end(), 4011) > 0;
        EXPECT_FALSE(own) << type;
    }
    EXPECT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
}

TEST_F(LayoutEditorEngineTest, PlanAppliedAgainToTheTankItChangedRemovesNothingElse) {
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    drop_on_bin_ = true;
    drag(rock_grip(), {420, 90});
    ASSERT_EQ(layout(kLayoutApply), 1u);
    pictures_->clear_messages();
    // The rock is gone already: the other accessory stays, and the user is told.
    ASSERT_EQ(layout(kLayoutApply), 1u);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxNote));
    EXPECT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListAccessory), 1);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    ASSERT_TRUE(close_tank());
    EXPECT_EQ(resource_ids(tank_).at(kAccessoryType).size(), 1u);
}

TEST_F(LayoutEditorEngineTest, CommandsOutsideTheRangeAndClosingTwice) {
    EXPECT_EQ(layout(1999), 0u);
    EXPECT_EQ(layout(2004), 0u);
    EXPECT_EQ(layout(kLayoutClose), 1u) << "closing without having opened";
    EXPECT_EQ(layout(kLayoutDeleteDropped), 1u);
    // A parent that is no window: no editor, and nothing left that refuses the next open.
    EXPECT_EQ(layout_(aquarium_, static_cast<plat::Window>(999999), kLayoutOpen), 0u);
    EXPECT_EQ(editor(), plat::kNoWindow);
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    ASSERT_EQ(layout(kLayoutOpen), 1u) << "the class was unregistered";
    EXPECT_EQ(layout(kLayoutClose), 1u);
}

// A rock whose top view is missing from the tank's file: the editor is refused with stop alert
// 1048, and its window stays until the program closes the editor.
TEST_F(LayoutEditorEngineTest, ATopViewMissing_RefusedWithAlert1048UntilClosed) {
    ASSERT_TRUE(close_tank());
    ASSERT_EQ(remove_res(tank_, Four_CC("ACDP"), static_cast<i16>(accessory_ids_[0] + 1)), "");
    ASSERT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
    pictures_->clear_messages();
    const size_t windows = plat::window_count();
    EXPECT_EQ(layout(kLayoutOpen), 0u);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    EXPECT_NE(editor(), plat::kNoWindow);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    EXPECT_EQ(editor(), plat::kNoWindow);
    EXPECT_EQ(plat::window_count(), windows);
}

// With several items under the pointer a plain press picks the topmost, a Shift press the
// bottom-most and raises it: the rock is dragged over the plant, then a drag from there moves the
// rock on top, or with Shift the plant.
TEST_F(LayoutEditorEngineTest, APlainPressPicksTheTopItem_AShiftPressTheBottomMost) {
    ASSERT_TRUE(close_tank());
    const std::string stocked = path_in_work("stocked.lmn");
    fs::copy_file(tank_, stocked);
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift" : "plain");
        fs::copy_file(stocked, tank_, fs::copy_options::overwrite_existing);
        ASSERT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
        ASSERT_EQ(layout(kLayoutOpen), 1u);
        const Point grip = plant_grip();
        drag(rock_grip(), grip);
        const plat::Window w = editor();
        plat::send(w, plat::kMsgLeftButtonDown,
                   plat::kButtonLeft | (shift ? plat::kKeyShift : uintptr_t{0}),
                   plat::point_lparam(grip.x, grip.y));
        plat::send(w, plat::kMsgMouseMove, plat::kButtonLeft,
                   plat::point_lparam(grip.x + 100, grip.y));
        plat::send(w, plat::kMsgLeftButtonUp, 0, plat::point_lparam(grip.x + 100, grip.y));
        if (shift) window_picture(w, "layout_editor_shift_pick");
        ASSERT_EQ(layout(kLayoutApply), 1u);
        EXPECT_EQ(layout(kLayoutClose), 1u);
        ASSERT_TRUE(close_tank());
        // 100 plan pixels are about 197 tank pixels.
        const int moved = plant_.position_h + 197;
        EXPECT_NEAR(read_plant(tank_, plant_id_)->position_h, shift ? moved : plant_.position_h, 6);
        EXPECT_NEAR(read_accessory(tank_, accessory_ids_[0])->position_h,
                    shift ? plant_.position_h : moved, 6);
    }
}

// Removing the gravel while clutches lie in the tank asks question 2028 first: "no" keeps it,
// "yes" removes it.
TEST_F(LayoutEditorEngineTest, GravelWithClutchesInTheTank_AsksQuestion2028First) {
    ASSERT_TRUE(close_tank());
    ASSERT_EQ(put_fish(tank_, {stored_fish("Ann", 'F', 1, 100 * 1440)}, 1000 * 1440), "");
    disk::Egg_Info_Record egg;
    egg.species_name = *disk::Name256::from(kStoredSpecies);
    egg.count = 20;
    egg.laid_time = toolbox::Get_Current_Seconds();
    egg.position_h = 200;
    egg.position_v = 300;
    egg.depth = 100;
    disk::Fish_Header_Record header;
    header.name = *disk::Name34::from("Brood");
    ASSERT_EQ(put_clutches(tank_, {{egg, header}}), "");
    ASSERT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
    ASSERT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListEgg), 1);
    const auto asked = [&] {
        return saw(HOST_MSG_ALERT, lumarind_api::kAlertBoxQuestion) ||
               saw(HOST_MSG_ALERT, lumarind_api::kAlertBoxQuestionGoOn);
    };
    drop_on_bin_ = true;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        pictures_->policy().yes = yes;
        pictures_->clear_messages();
        ASSERT_EQ(layout(kLayoutOpen), 1u);
        if (!yes) drag(plant_grip(), {420, 90});  // the plants first
        EXPECT_FALSE(asked());
        drag({kFloorRight - 3, kFloorTop + 2}, {420, 90});
        EXPECT_TRUE(asked());
        ASSERT_EQ(layout(kLayoutApply), 1u);
        EXPECT_EQ(layout(kLayoutClose), 1u);
        ASSERT_TRUE(close_tank());
        EXPECT_EQ(resource_ids(tank_).count(Four_CC("Grvl")), yes ? 0u : 1u);
        ASSERT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
    }
}

// A second open while the editor is on screen is refused and leaves the first editor whole: it
// still takes a drag, closes cleanly, and the editor opens again afterwards.
TEST_F(LayoutEditorEngineTest, SecondOpenWhileOpen_RefusedAndTheFirstStaysWhole) {
    const size_t windows = plat::window_count();
    ASSERT_EQ(layout(kLayoutOpen), 1u);
    const plat::Window first = editor();
    EXPECT_EQ(layout(kLayoutOpen), 0u);
    EXPECT_EQ(editor(), first);
    drag(plant_grip(), {plant_grip().x + 100, plant_grip().y + 20});
    EXPECT_EQ(count(HOST_MSG_LAYOUT_DROP), 1);
    EXPECT_EQ(layout(kLayoutClose), 1u);
    EXPECT_EQ(plat::window_count(), windows);
    ASSERT_EQ(layout(kLayoutOpen), 1u) << "the class was left registered";
    EXPECT_EQ(layout(kLayoutClose), 1u);
}

// A clutch laid on a spawning plant or rock is rebuilt for where it then lies once its carrier has
// moved away or gone: the floor's clutch picture, not the one on a plant; a plant nudged so that
// the clutch still lies on it leaves the clutch as it was, and the clutch on the other carrier
// stays as it was. A rock or a plant that takes no eggs carries none: a clutch in front of it stays
// as it was when it moves.
TEST_F(LayoutEditorEngineTest, ClutchOnAMovedOrRemovedCarrier_RebuiltForTheFloor) {
    ASSERT_TRUE(close_tank());
    disk::FishTypeDisk type = fixtures::hardy_fish_type(kStoredSpeciesId);
    type.eggType = 2;  // lays on plants and accessories
    ASSERT_EQ(put_fish(tank_, {stored_fish("Ann", 'F', 1, 100 * 1440)}, type, kStoredSpecies), "");
    // One on the plant, right of the clay pot that also takes eggs, in the lower half of its
    // picture; one in the middle of the rock's lower half.
    const int plant_width = plant_.picture_rect.right - plant_.picture_rect.left;
    auto on_plant = stored_clutch(kStoredSpecies, toolbox::Get_Current_Seconds(), 0, 2);
    on_plant.first.position_h = static_cast<i16>(plant_.position_h + plant_width - 5);
    on_plant.first.position_v = 375;
    on_plant.first.depth = plant_.depth;
    auto on_rock = stored_clutch(kStoredSpecies, toolbox::Get_Current_Seconds(), 0, 3);
    on_rock.first.position_h = static_cast<i16>(rock_.position_h + 45);
    on_rock.first.position_v = 375;
    on_rock.first.depth = rock_.depth;
    ASSERT_EQ(put_clutches(tank_, {on_plant, on_rock}), "");
    const std::string laid = path_in_work("laid.lmn");
    fs::copy_file(tank_, laid);
    const i16 kOnRockId = kClutchId + 1;
    const auto stored_picture = read_picture_size(tank_, kClutchPicture, kClutchId);
    ASSERT_TRUE(stored_picture);
    ASSERT_EQ(read_picture_size(tank_, kClutchPicture, kOnRockId), stored_picture);
    const PictureSize on_floor{40, 15};

    struct Case {
        const char* what;
        bool rock;  // the rock is dragged, else the plant
        Point to;   // where it is let go, relative to where it was gripped
        bool on_bin;
        bool plant_clutch_rebuilt, rock_clutch_rebuilt;
        bool rock_takes_eggs = true;
        bool plant_takes_eggs = true;
    } const cases[] = {
        {"the plant moved away", false, {150, 0}, false, true, false},
        {"the plant removed", false, {0, 0}, true, true, false},
        {"the plant nudged", false, {3, 0}, false, false, false},
        {"the rock moved away", true, {100, 0}, false, false, true},
        {"a rock taking no eggs moved away", true, {100, 0}, false, false, false, false},
        {"a plant taking no eggs moved away", false, {150, 0}, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(laid, tank_, fs::copy_options::overwrite_existing);
        if (!c.rock_takes_eggs) {
            disk::AccessoryDisk rock = rock_;
            rock.spawning_place = disk::flag_to_bool_word(0);
            ASSERT_EQ(put_res(tank_, kAccessoryType, accessory_ids_[0], disk::pack(rock)), "");
        }
        if (!c.plant_takes_eggs) {
            const i16 code = static_cast<i16>(resource_ids(tank_).at(kPlantTypeType).at(0));
            auto type = read_plant_type(tank_, code);
            ASSERT_TRUE(type);
            type->spawning_place = disk::flag_to_bool_word(0);
            ASSERT_EQ(put_res(tank_, kPlantTypeType, code, disk::pack(*type),
                              std::string(plant_.type_name.view())),
                      "");
        }
        ASSERT_EQ(api_.Open(aquarium_, tank_.c_str()), 1);
        ASSERT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListEgg), 2);
        ASSERT_EQ(layout(kLayoutOpen), 1u);
        drop_on_bin_ = c.on_bin;
        const Point grip = c.rock ? rock_grip() : plant_grip();
        drag(grip, c.on_bin ? Point{420, 90} : Point{grip.x + c.to.x, grip.y + c.to.y});
        ASSERT_EQ(layout(kLayoutApply), 1u);
        EXPECT_EQ(layout(kLayoutClose), 1u);
        ASSERT_TRUE(close_tank());
        EXPECT_EQ(read_picture_size(tank_, kClutchPicture, kClutchId),
                  c.plant_clutch_rebuilt ? on_floor : *stored_picture);
        EXPECT_EQ(read_picture_size(tank_, kClutchPicture, kOnRockId),
                  c.rock_clutch_rebuilt ? on_floor : *stored_picture);
    }
}

}  // namespace
}  // namespace host_test
