// The tank redraw and the animation tick on a small tank drawn headless: layers, regions,
// placement of the decor, ripples, the tick's budgets and rest, and the depth shuffle.
#include "presentation/tank_redraw.h"

#include <map>
#include <vector>

#include "model/fish_access.h"
#include "model/item_access.h"
#include "model/scene_list.h"
#include "presentation/animation.h"
#include "presentation/compositing.h"
#include "presentation/display_flags.h"
#include "presentation/scene_objects.h"
#include "presentation/tank_off_screen.h"
#include "presentation/tank_picture.h"
#include "presentation/tank_window_port.h"
#include "presentation/tank_world.h"
#include "platform/window/window.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/clock.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/region.h"
#include "toolbox/engine_values.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

constexpr u8 kBackground = 10, kPlant = 20, kFishA = 30, kFishB = 31, kFood = 50, kSentinel = 99;

// Movers that count their calls and move nothing unless told to.
struct CountingMovers : TankMovers {
    static inline int fish_ticks = 0;
    static inline int contacts = 0;
    static inline std::vector<i16> food_results;  // what successive food steps answer
    static inline int food_steps = 0;
    static inline i16 fish_dx = 0;  // a fish moves this far right per step (drawn from its frame)
    static void reset() {
        fish_ticks = contacts = food_steps = 0;
        food_results.clear();
        fish_dx = 0;
    }
    void fish_tick(Scene_Object& o, Packed_Sprite& frame, Rect16& rect, i16) override {
        ++fish_ticks;
        if (fish_dx == 0) return;
        frame = o.sprite;
        Offset_Rect(&rect, fish_dx, 0);
    }
    void staged_fish_tick(Scene_Object&, OffscreenRef&, Rect16&, i16) override { ++fish_ticks; }
    i16 move_food_piece(Food_Piece& piece, OffscreenRef& picture, Rect16& rect, i16) override {
        const size_t n = static_cast<size_t>(food_steps++);
        picture = piece.picture;
        Offset_Rect(&rect, 0, 2);  // falls two pixels
        return n < food_results.size() ? food_results[n] : 0;
    }
    void special_contact(Scene_Object&) override { ++contacts; }
};

CountingMovers g_counting;

class TankRedraw : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        World& w = world();
        w.aquarium.tank_rect = {0, 0, 48, 64};
        w.light.lamp_on = 1;
        ASSERT_EQ(Open_Tank_World(), 0);
        window_ = std::make_unique<plat::PlainSurfaceTarget>(64, 48);
        window_->surface().view().fill(kSentinel);
        ASSERT_TRUE(Attach_Tank_Window_Port(window_.get()));
        ASSERT_EQ(New_Background_Scene_Object(offscreen(64, 48, kBackground)), 0);
        Display_Flags() = DisplayFlags{};
        CountingMovers::reset();
        Set_Tank_Movers(&g_counting);
    }
    void TearDown() override {
        Set_Tank_Movers(nullptr);
        Display_Flags() = DisplayFlags{};
        Reset_Simulation();
        Dispose_World();
        window_.reset();
        PresentationTest::TearDown();
    }

    static i16 add_object(i16 type, i16 depth, Rect16 rect, OffscreenRef picture,
                          Packed_Sprite sprite = {}, u8 active = 0) {
        Scene_Object o;
        o.type = type;
        o.depth = depth;
        o.rect = rect;
        o.point = {static_cast<i16>((rect.top + rect.bottom) / 2),
                   static_cast<i16>((rect.left + rect.right) / 2)};
        o.target = o.point;
        o.picture = std::move(picture);
        o.sprite = sprite;
        o.active = active;
        i16 at = -1;
        EXPECT_EQ(Insert_Sprite(o, at), 0);
        return at;
    }
    static i16 add_fish_record() {
        if (world().species.count() == 0) {
            Species_Record species;
            species.id = 600;
            i16 s = -1;
            EXPECT_EQ(Add_Species_Record(species, s), 0);
        }
        Fish_Record fish;
        fish.species = 0;
        i16 f = -1;
        EXPECT_EQ(Add_Fish_Record(fish, f), 0);
        return f;
    }
    static i16 add_fish(i16 depth, Rect16 rect, u8 colour, u8 active = 1) {
        const i16 index = add_fish_record();
        const i16 at = add_object(kSceneFish, depth, rect, nullptr, frame(8, 4, colour), active);
        world().scene[at].index = index;
        return at;
    }
    static void add_food_piece(Rect16 rect) {
        Food_Piece piece;
        piece.rect = rect;
        piece.picture = offscreen(static_cast<i16>(rect.right - rect.left),
                                  static_cast<i16>(rect.bottom - rect.top), kFood);
        i16 at = -1;
        ASSERT_EQ(world().food_pieces.append(piece, at), 0);
    }
    // The small sample tank: a plant, two fish (one over the plant) and a food piece.
    void build_sample_tank() {
        add_object(kScenePlant, 100, {20, 4, 40, 16}, offscreen(12, 20, kPlant));
        add_fish(200, {24, 10, 28, 18}, kFishA);
        add_fish(300, {8, 40, 12, 48}, kFishB);
        add_food_piece({2, 30, 4, 32});
    }

    plat::Surface tank() const { return Pixel_Map_Surface(*Port_Pixel_Map(Tank_Offscreen())); }
    plat::Surface window() const { return window_->surface().view(); }

    std::unique_ptr<plat::PlainSurfaceTarget> window_;
};

// What the sample tank must look like, its fish moved `fish_dx` to the right and its food fallen
// `food_dy`: each pixel by the topmost layer that covers it.
u8 expected_sample_pixel(int x, int y, int fish_dx = 0, int food_dy = 0) {
    auto in = [&](int top, int left, int bottom, int right) {
        return y >= top && y < bottom && x >= left && x < right;
    };
    if (in(8, 40 + fish_dx, 12, 48 + fish_dx)) return kFishB;
    if (in(24, 10 + fish_dx, 28, 18 + fish_dx)) return kFishA;
    if (in(20, 4, 40, 16)) return kPlant;
    if (in(2 + food_dy, 30, 4 + food_dy, 32)) return kFood;
    return kBackground;
}

TEST_F(TankRedraw, WholeTank_DrawsLayersInOrderAndShowsThem) {
    build_sample_tank();
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(tank().at(x, y), expected_sample_pixel(x, y)) << "tank at " << x << "," << y;
            ASSERT_EQ(window().at(x, y), expected_sample_pixel(x, y)) << "window " << x << "," << y;
        }
    snapshot(Tank_Offscreen(), "tank_redraw_sample");
}

// The sample tank's fish swim and its food falls, step by step: drawn on the screen each step
// leaves exactly the picture of where things are now; off the screen (its window's picture
// hidden) they go on moving but nothing is drawn, and back on the screen the picture catches up.
TEST_F(TankRedraw, MovesOnAndOffTheScreen_LeaveThePictureOfWhereThingsAreNow) {
    ASSERT_TRUE(plat::register_class({"Picture",
                                      [](plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
                                          return plat::default_procedure(w, m, wp, lp);
                                      },
                                      ""}));
    const plat::Window picture = plat::create_window("Picture", "", 0, {0, 0, 64, 48}, true);
    const plat::Window shown_in = plat::create_window("Picture", "", picture, {0, 0, 64, 48}, true);
    Set_Tank_Window(shown_in);
    build_sample_tank();
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    CountingMovers::fish_dx = 2;
    const auto step = [] {
        ASSERT_EQ(Animate_Sprites(), 0);
        ASSERT_EQ(Animate_Food_Pieces(), 0);
    };
    const auto surfaces = [&] {
        std::vector<u8> pixels;
        for (const plat::Surface& s : {tank(), window()})
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) pixels.push_back(s.at(x, y));
        return pixels;
    };
    const auto expect_moved = [&](int by) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(tank().at(x, y), expected_sample_pixel(x, y, by, by)) << x << "," << y;
                ASSERT_EQ(window().at(x, y), expected_sample_pixel(x, y, by, by)) << x << "," << y;
            }
    };
    for (int i = 0; i < 3; ++i) step();
    expect_moved(6);
    plat::set_visible(picture, false);
    const std::vector<u8> hidden = surfaces();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(surfaces(), hidden) << "drawn off the screen";
    EXPECT_EQ(world().scene[2].rect, (Rect16{24, 22, 28, 30}));  // fish A moved on
    EXPECT_TRUE(Tank_Picture_Behind());
    Catch_Up_Tank_Picture();  // still off the screen: nothing yet
    EXPECT_EQ(surfaces(), hidden);
    plat::set_visible(picture, true);
    Catch_Up_Tank_Picture();
    EXPECT_FALSE(Tank_Picture_Behind());
    expect_moved(12);
    Set_Tank_Window(plat::kNoWindow);
    plat::destroy_window(picture);
    EXPECT_TRUE(plat::unregister_class("Picture"));
}

TEST_F(TankRedraw, RegionRedraw_EqualsFullRedrawCropped) {
    build_sample_tank();
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    plat::OwnedSurface full(64, 48);
    const plat::Surface full_view = full.view();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) full_view.at(x, y) = tank().at(x, y);
    tank().fill(kSentinel);
    window().fill(kSentinel);
    // An L-shaped region over the plant, a fish and the food.
    const Region region = New_Region();
    const Region second = New_Region();
    const Rect16 a{0, 26, 30, 36}, b{22, 0, 30, 26};
    Set_Rect_Region(region, &a);
    Set_Rect_Region(second, &b);
    Union_Region(region, second, region);
    ASSERT_EQ(Redraw_Tank_Region(region), 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            auto in = [&](const Rect16& r) {
                return y >= r.top && y < r.bottom && x >= r.left && x < r.right;
            };
            const u8 want = in(a) || in(b) ? full_view.at(x, y) : kSentinel;
            ASSERT_EQ(tank().at(x, y), want) << "tank at " << x << "," << y;
            ASSERT_EQ(window().at(x, y), want) << "window at " << x << "," << y;
        }
    Dispose_Region(second);
    Dispose_Region(region);
}

TEST_F(TankRedraw, WithoutBackground_DrawsNothing) {
    world().scene.clear();
    EXPECT_EQ(Redraw_Tank_Region(nullptr), -1);
    EXPECT_EQ(window().at(0, 0), kSentinel);
}

TEST_F(TankRedraw, LampOff_DarkensEveryRedrawnArea) {
    build_sample_tank();
    world().light.lamp_on = 0;
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    EXPECT_NE(tank().at(0, 47), kBackground);
    EXPECT_NE(tank().at(44, 10), kFishB);
}

TEST_F(TankRedraw, HiddenFish_IsNeverDrawn) {
    const i16 fish = add_fish(200, {10, 10, 14, 18}, kFishA);
    world().scene[fish].pose = 65535;
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    EXPECT_EQ(tank().at(12, 12), kBackground);
}

TEST_F(TankRedraw, FishDriftedOutside_IsBroughtBackByTheRedraw) {
    const i16 fish = add_fish(200, {-2, 60, 2, 68}, kFishA);
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    EXPECT_EQ(world().scene[fish].rect, (Rect16{0, 56, 4, 64}));
    EXPECT_EQ(tank().at(63, 0), kFishA);
}

TEST_F(TankRedraw, FullScreenScrollOffset_ShiftsTheTankUpAndLeft) {
    build_sample_tank();
    Display_Flags().full_screen = 1;
    world().display.scroll_origin = {4, 10};  // (vertical, horizontal)
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    EXPECT_EQ(window().at(40 - 10, 8 - 4), kFishB);
    EXPECT_EQ(window().at(63, 47), kSentinel);  // beyond the shifted tank nothing is drawn
}

// The window's port covers the tank, and its bounds carry the scroll position: a scrolled window
// shows the tank from there on.
TEST_F(TankRedraw, ScrolledWindow_ShowsTheTankFromTheScrollPosition) {
    build_sample_tank();
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    const Rect16 tank_rect = world().aquarium.tank_rect;
    ASSERT_EQ(Tank_Window_Bounds(), tank_rect);
    ASSERT_EQ(Tank_Window_Port()->port_rect, tank_rect);
    window().fill(kSentinel);
    const int dx = 30, dy = 8;
    Set_Tank_Window_Bounds(
        {static_cast<i16>(tank_rect.top + dy), static_cast<i16>(tank_rect.left + dx),
         static_cast<i16>(tank_rect.bottom + dy), static_cast<i16>(tank_rect.right + dx)});
    ASSERT_TRUE(Paint_Tank_Area({0, 0, 64 - dx, 48 - dy}));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool shown = x < 64 - dx && y < 48 - dy;
            ASSERT_EQ(window().at(x, y), shown ? expected_sample_pixel(x + dx, y + dy) : kSentinel)
                << "window at " << x << "," << y;
        }
}

// Where the window host has a display, the window's port takes the screen's size, which the
// drawing layer took at its start; a host without one leaves it the tank's.
TEST_F(TankRedraw, WindowPort_HasTheScreensSizeWhereThereIsADisplay) {
    struct ScreenHost : plat::WindowHost {
        void window_changed(plat::Window, plat::WindowChange) override {}
        void present(plat::Window, const plat::Bounds&) override {}
        void wake() override {}
        std::optional<plat::Bounds> screen() const override { return plat::Bounds{0, 0, 200, 90}; }
    } host;
    plat::set_window_host(&host);
    toolbox::Init_Drawing();
    plat::set_window_host(nullptr);
    world().display.window_port.reset();
    ASSERT_TRUE(Attach_Tank_Window_Port(window_.get()));
    EXPECT_EQ(Tank_Window_Port()->port_rect, (Rect16{0, 0, 90, 200}));
    EXPECT_EQ(Tank_Window_Bounds(), (Rect16{0, 0, 90, 200}));
    // The tank still reaches the window whole.
    build_sample_tank();
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(window().at(x, y), expected_sample_pixel(x, y)) << x << "," << y;

    toolbox::Init_Drawing();
    world().display.window_port.reset();
    ASSERT_TRUE(Attach_Tank_Window_Port(window_.get()));
    EXPECT_EQ(Tank_Window_Port()->port_rect, world().aquarium.tank_rect);
}

TEST(ClampRectToWorld, MovesWithoutResizing) {
    const Rect16 world_rect{0, 0, 48, 64};
    struct Case {
        Rect16 in, out;
    } cases[] = {
        {{-3, 5, 2, 9}, {0, 5, 5, 9}},           // above the top
        {{5, -4, 9, 2}, {5, 0, 9, 6}},           // left of the tank
        {{45, 60, 50, 70}, {43, 54, 48, 64}},    // below and right
        {{-5, -5, 60, 80}, {-17, -21, 48, 64}},  // larger than the world: bottom-right on it
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        Rect16 r = c.in;
        Clamp_Rect_To_World(world_rect, r);
        EXPECT_EQ(r, c.out);
    }
}

TEST(DecorPlacement, HeaterFilterAndGravel) {
    // A 640 x 480 tank, gravel 30 pixels, band 40.
    EXPECT_EQ(Place_Filter_Picture(160, 100, {0, 0, 480, 640}, 30, 40), (Rect16{0, 280, 410, 440}));
    // A heater taller than the space down to the line moves up by the excess.
    EXPECT_EQ(Place_Heater_Picture(20, 500, 640, 480, 30, 40), (Rect16{-80, 0, 420, 20}));
    // A short heater is stretched down to 10 pixels below the band's top.
    EXPECT_EQ(Place_Heater_Picture(20, 100, 640, 480, 30, 40), (Rect16{0, 0, 420, 20}));
    // A heater wider than the tank less 10 shrinks as much in both directions.
    EXPECT_EQ(Place_Heater_Picture(60, 100, 60, 480, 30, 40), (Rect16{0, 0, 420, 50}));
    // The gravel runs the tank's width with its bottom on the tank's bottom.
    EXPECT_EQ(Calc_Gravel_Position({0, 0, 30, 100}, {0, 0, 480, 640}), (Rect16{450, 0, 480, 640}));
}

TEST_F(TankRedraw, Ripple_RestsAndGrowsInTurnAndIsRemovedAtItsThirdGrowth) {
    Drug_Tablet tablet;
    tablet.radius = 2;
    tablet.position = {20, 30};
    tablet.colour = {30, 30, 30};
    tablet.fade_step = 10;
    Rect16 changed;
    const i16 expected[] = {0, -1, 0, -1, -2};
    for (i16 want : expected) EXPECT_EQ(Step_Ripple(tablet, changed), want);
    EXPECT_EQ(tablet.radius, 5);
    EXPECT_EQ(changed, (Rect16{20, 25, 25, 35}));  // the lower half of the new ring
}

// A ripple blends what lies under it, so each of its pixels may be blended once per rebuild: a
// redraw of part of it, or a fish moving over it, leaves every pixel outside the rebuilt area as
// it was, and the area as a whole redraw paints it. Each case runs three times in a row.
TEST_F(TankRedraw, RipplePartlyRebuilt_IsBlendedOnceAndOnlyInsideTheArea) {
    struct Case {
        const char* name;
        Rect16 rebuilt;           // what the three runs rebuild between them
        void (*run)();            // one run
    } cases[] = {
        {"redraw of a 6 x 6 rectangle", {24, 30, 30, 36},
         [] { Redraw_Tank_Rect({24, 30, 30, 36}); }},
        {"a fish moving 2 pixels to the right", {22, 24, 26, 38},
         [] {
             CountingMovers::fish_dx = 2;
             ASSERT_EQ(Animate_Sprites(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().scene.clear();
        world().tablets.clear();
        world().drugs.clear();
        ASSERT_EQ(New_Background_Scene_Object(offscreen(64, 48, kBackground)), 0);
        Drug_Record red;
        red.colour = {65535, 0, 0};
        i16 at = -1;
        ASSERT_EQ(world().drugs.append(red, at), 0);
        Drug_Tablet tablet;
        tablet.medicine = at;
        tablet.radius = 12;
        tablet.position = {20, 32};  // (vertical, horizontal): the half disc {20, 20, 32, 44}
        tablet.colour = {40000, 40000, 40000};
        ASSERT_EQ(world().tablets.append(tablet, at), 0);
        add_fish(10, {22, 24, 26, 32}, kFishA);
        ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
        plat::OwnedSurface before(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) before.view().at(x, y) = tank().at(x, y);
        ASSERT_NE(before.view().at(32, 30), kBackground);  // the ripple is there
        for (int run = 0; run < 3; ++run) c.run();
        plat::OwnedSurface rebuilt(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) rebuilt.view().at(x, y) = tank().at(x, y);
        ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const Rect16& r = c.rebuilt;
                const bool inside = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
                const u8 want = inside ? tank().at(x, y) : before.view().at(x, y);
                if (rebuilt.view().at(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TankRedraw, TickBudgets_FivePerTickThenTheListRests) {
    for (int i = 0; i < 12; ++i) add_fish(static_cast<i16>(10 + 2 * i), {10, 10, 14, 18}, kFishA);
    // Visited, never counted: a dead fish at position 3, in the first tick's five, and a still
    // plant at position 9, in the second's.
    add_fish(13, {20, 10, 24, 18}, kFishB, 0);
    add_object(kScenePlant, 23, {20, 30, 30, 40}, offscreen(10, 10, kPlant));
    struct Step {
        int ticks_total;
        i16 cursor_after;
    } steps[] = {{5, 7}, {10, 13}, {12, 1}};
    for (const Step& s : steps) {
        world().display.last_pass.fill(0);
        world().display.last_pass[0] = world().display.last_pass[2] = Get_Ticks();
        const u64 stamp = world().display.last_pass[1];
        ASSERT_EQ(Animate_Sprites(), 0);
        EXPECT_EQ(CountingMovers::fish_ticks, s.ticks_total);
        EXPECT_EQ(world().display.sprite_cursor, s.cursor_after);
        if (s.cursor_after != 1) {
            EXPECT_EQ(world().display.last_pass[1], stamp);
        }
    }
    EXPECT_GT(world().display.last_pass[1], 0u);  // stamped on the third
    // Resting: an immediate tick steps nothing.
    ASSERT_EQ(Animate_Tank(), 0);
    EXPECT_EQ(CountingMovers::fish_ticks, 12);
    EXPECT_GT(Ticks_Until_Animation_Due(), 0);
}

TEST_F(TankRedraw, NamesShown_NothingMovesAndNoCursorChanges) {
    add_fish(10, {10, 10, 14, 18}, kFishA);
    Display_Flags().names_shown = 1;
    ASSERT_EQ(Animate_Tank(), 0);
    EXPECT_EQ(CountingMovers::fish_ticks, 0);
    EXPECT_EQ(world().display.sprite_cursor, 1);
}

// The worker sleeps while nothing is due: with names shown the tick moves nothing, so nothing is
// ever due, however long the lists have rested; hidden again, the rested fish are due at once.
TEST_F(TankRedraw, NamesShown_NothingIsDueSoTheWorkerRests) {
    add_fish(10, {10, 10, 14, 18}, kFishA);
    add_food_piece({2, 30, 4, 32});
    world().display.last_pass.fill(0);
    ASSERT_GT(Get_Ticks(), u64{10});
    ASSERT_EQ(Ticks_Until_Animation_Due(), 0);
    Display_Flags().names_shown = 1;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_EQ(Animate_Tank(), 0);
        EXPECT_EQ(Ticks_Until_Animation_Due(), -1);
    }
    Display_Flags().names_shown = 0;
    EXPECT_EQ(Ticks_Until_Animation_Due(), 0);
}

TEST_F(TankRedraw, MovingFish_IsDrawnAtItsNewPlaceInTheWindow) {
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    const i16 fish = add_fish(10, {10, 10, 14, 18}, kFishA);
    CountingMovers::fish_dx = 6;
    ASSERT_EQ(Animate_Sprites(), 0);
    EXPECT_EQ(world().scene[fish].rect, (Rect16{10, 16, 14, 24}));
    EXPECT_EQ(window().at(23, 12), kFishA);
    EXPECT_EQ(window().at(10, 12), kBackground);
}

TEST_F(TankRedraw, FoodPieces_ThreePerTickFallAndAFinishedOneIsRemoved) {
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    for (int i = 0; i < 4; ++i)
        add_food_piece({2, static_cast<i16>(4 + 8 * i), 4, static_cast<i16>(6 + 8 * i)});
    CountingMovers::food_results = {0, -2, 0};
    ASSERT_EQ(Animate_Food_Pieces(), 0);
    EXPECT_EQ(CountingMovers::food_steps, 3);
    EXPECT_EQ(world().food_pieces.count(), 3);
    // The first fell two pixels and is shown there; the removed piece left the background.
    EXPECT_EQ(world().food_pieces[0].rect, (Rect16{4, 4, 6, 6}));
    EXPECT_EQ(window().at(4, 5), kFood);
    EXPECT_EQ(window().at(12, 2), kBackground);
    // The third step moved the piece that took the removed one's place; the cursor is past it.
    EXPECT_EQ(world().display.food_piece_cursor, 2);
}

TEST_F(TankRedraw, Shuffle_WithTooFewEntriesDoesNothing) {
    add_fish(10, {10, 10, 14, 18}, kFishA);  // background and one fish
    const i16 depth = world().scene[1].depth;
    for (int i = 0; i < 20; ++i) Shuffle_Fish_Depth();
    EXPECT_EQ(world().scene.count(), 2);
    EXPECT_EQ(world().scene[1].depth, depth);
}

TEST_F(TankRedraw, Shuffle_NeverMovesTheBubblesNorOverlappingFish) {
    add_fish(10, {10, 10, 14, 18}, kFishA);
    add_fish(20, {11, 12, 15, 20}, kFishB);  // overlaps the first
    add_object(kSceneFilter, kBubblesDepth, {0, 50, 40, 60}, offscreen(10, 40, 60));
    world().display.sprite_cursor = 1;
    for (int i = 0; i < 50; ++i) Shuffle_Fish_Depth();
    EXPECT_EQ(world().scene[3].type, kSceneFilter);
    EXPECT_EQ(world().scene[1].depth, 10);
    EXPECT_EQ(world().scene[2].depth, 20);
}

}  // namespace
