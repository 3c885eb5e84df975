// Window backing surfaces and painting: drawing from another thread, resizing, damage and the
// paint message, the default erase, scrolling, and the size message.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "platform/window/headless_host.h"
#include "platform/window/window.h"

namespace {

// The tests drive one 8 by 6 window on a headless host and check its pixels, its paint areas and
// the messages it gets. The class procedure logs each message. While paint_handled is true it
// answers a paint with begin_paint and keeps the result in painted; otherwise the paint goes on to
// default_procedure. Tests cause damage first and then call pump_messages or update_window to have
// it painted, while draw and pixel reach the surface directly.
constexpr uint8_t kGrey = 7;

class WindowSurfaces : public ::testing::Test {
  protected:
    void SetUp() override {
        // The procedure captures this and writes to the fixture's members, so the window must be
        // gone before the fixture is; TearDown sees to that.
        ASSERT_TRUE(plat::register_class(
            {"SurfWin",
             [this](plat::Window w, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
                 log.push_back(msg);
                 if (msg == plat::kMsgPaint && paint_handled) {
                     painted.push_back(plat::begin_paint(w));
                     return 0;
                 }
                 if (msg == plat::kMsgSize)
                     sizes.push_back({plat::lparam_x(lp), plat::lparam_y(lp)});
                 return plat::default_procedure(w, msg, wp, lp);
             },
             "", kGrey}));
        win = plat::create_window("SurfWin", "w", plat::kNoWindow, {0, 0, 8, 6}, true);
    }
    void TearDown() override {
        plat::destroy_window(win);
        plat::unregister_class("SurfWin");
    }
    uint8_t pixel(int x, int y) {
        uint8_t v = 0;
        plat::read_surface(win,
                           [&](const plat::Surface& s, const plat::Palette&) { v = s.at(x, y); });
        return v;
    }
    void draw(int x, int y, uint8_t v) {
        plat::SurfaceTarget* target = plat::surface_target(win);
        const plat::Surface s = target->lock();
        s.at(x, y) = v;
        // The rectangle's right and bottom edges lie one past the pixel: drawing at (2, 3) passes
        // {2, 3, 3, 4}. plat::Bounds differs, holding a width and height.
        target->unlock({x, y, x + 1, y + 1});
    }

    plat::HeadlessHost host;
    plat::Window win = plat::kNoWindow;
    bool paint_handled = true;
    std::vector<uint32_t> log;
    std::vector<plat::PaintArea> painted;
    std::vector<plat::Point> sizes;
};

TEST_F(WindowSurfaces, DrawingFromAnotherThread_IsPresentedAndKeptAcrossAResize) {
    const uint64_t before = host.presents();
    std::thread worker([&] { draw(2, 3, 42); });
    worker.join();
    EXPECT_EQ(host.presents(), before + 1);
    EXPECT_EQ(pixel(2, 3), 42);
    // Height 4 keeps rows 0 to 3, so the pixel at (2, 3) sits in the last row that survives.
    ASSERT_TRUE(plat::set_bounds(win, {0, 0, 20, 4}));
    plat::read_surface(win, [](const plat::Surface& s, const plat::Palette&) {
        EXPECT_EQ(s.width(), 20);
        EXPECT_EQ(s.height(), 4);
    });
    EXPECT_EQ(pixel(2, 3), 42);
    ASSERT_EQ(sizes.size(), 1u);  // the owner heard of its new size at once
    EXPECT_EQ(sizes[0], (plat::Point{20, 4}));
}

// What a resize uncovers is painted by the owner; a smaller window has nothing new to paint.
TEST_F(WindowSurfaces, Resizing_DamagesOnlyTheUncoveredStrips) {
    struct Case {
        plat::Bounds to;
        std::optional<plat::Bounds> painted;
    };
    const Case cases[] = {
        {{0, 0, 20, 4}, plat::Bounds{8, 0, 12, 4}},  // wider, lower: the right strip
        {{0, 0, 8, 10}, plat::Bounds{0, 6, 8, 4}},   // taller: the bottom strip
        {{0, 0, 10, 9}, plat::Bounds{0, 0, 10, 9}},  // both: their union
        {{0, 0, 5, 3}, std::nullopt},                // smaller
        {{3, 4, 8, 6}, std::nullopt},                // moved only
    };
    for (const Case& c : cases) {
        // Going back to 8 by 6 can itself uncover strips, for instance after the 5 by 3 case. That
        // paint is pumped and cleared away before the measured resize.
        ASSERT_TRUE(plat::set_bounds(win, {0, 0, 8, 6}));
        plat::pump_messages();
        painted.clear();
        ASSERT_TRUE(plat::set_bounds(win, c.to));
        plat::pump_messages();
        if (!c.painted) {
            EXPECT_TRUE(painted.empty()) << c.to.width << "x" << c.to.height;
            continue;
        }
        ASSERT_EQ(painted.size(), 1u) << c.to.width << "x" << c.to.height;
        EXPECT_EQ(painted[0].area, *c.painted);
        EXPECT_TRUE(painted[0].erase);
    }
}

TEST_F(WindowSurfaces, Damage_GathersIntoOnePaintOfItsUnion) {
    plat::invalidate(win, plat::Bounds{1, 1, 2, 2}, false);
    plat::invalidate(win, plat::Bounds{4, 2, 2, 3}, false);
    plat::invalidate(win, plat::Bounds{6, 5, 10, 10}, false);  // clipped to the client area
    plat::pump_messages();
    ASSERT_EQ(painted.size(), 1u);
    // The third rectangle is clipped to {6, 5, 2, 1}. Together the three span x from 1 to 8 and y
    // from 1 to 6, hence width 7 and height 5.
    EXPECT_EQ(painted[0].area, (plat::Bounds{1, 1, 7, 5}));
    EXPECT_FALSE(painted[0].erase);
    EXPECT_FALSE(plat::update_window(win));  // validated
}

TEST_F(WindowSurfaces, ErasedPaintLeftToTheDefault_FillsTheDamageWithTheClassBackground) {
    paint_handled = false;
    plat::invalidate(win, plat::Bounds{0, 0, 3, 2}, true);
    EXPECT_TRUE(plat::update_window(win));
    // The damage covers x 0 to 2 and y 0 to 1, so (2, 1) is its last pixel and (3, 1) lies just
    // outside.
    EXPECT_EQ(pixel(2, 1), kGrey);
    EXPECT_EQ(pixel(3, 1), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), plat::kMsgEraseBackground), 1);
}

TEST_F(WindowSurfaces, Scrolling_MovesThePixelsAndDamagesTheUncoveredStrip) {
    draw(5, 2, 9);
    ASSERT_TRUE(plat::scroll_window(win, -3, 1));
    // The shift by (-3, 1) takes (5, 2) to (2, 3).
    EXPECT_EQ(pixel(2, 3), 9);
    plat::pump_messages();
    ASSERT_EQ(painted.size(), 1u);
    // The strips are {5, 0, 3, 6} and {0, 0, 8, 1}; one rectangle around both is the whole window.
    EXPECT_EQ(painted[0].area, (plat::Bounds{0, 0, 8, 6}));  // right strip and top strip
    EXPECT_TRUE(painted[0].erase);
}

}  // namespace
