// Dragging an outline over a window: when a step is taken, where the outline goes, and that it is
// framed in black on the window.
#include "toolbox/draw/drag_outline.h"

#include <gtest/gtest.h>

#include "platform/gfx/region.h"
#include "platform/window/headless_host.h"
#include "toolbox/draw/region.h"

using namespace toolbox;

namespace {

constexpr u8 kWhite = 255;

class DragOutline : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(plat::register_class(
            {"DragPic", [](plat::Window, uint32_t, uintptr_t, intptr_t) { return intptr_t{0}; },
             ""}));
        window = plat::create_window("DragPic", "", plat::kNoWindow, {0, 0, 100, 80}, true);
        ASSERT_NE(window, plat::kNoWindow);
        region = New_Region();
        const Rect16 start{10, 10, 20, 30};  // 20 wide, 10 high
        Set_Rect_Region(region, &start);
    }
    void TearDown() override {
        Dispose_Region(region);
        plat::destroy_window(window);
        plat::unregister_class("DragPic");
    }
    void whiten() {
        plat::SurfaceTarget* target = plat::surface_target(window);
        target->lock().fill(kWhite);
        target->unlock({});
    }
    u8 pixel(int x, int y) {
        u8 value = 0;
        plat::read_surface(
            window, [&](const plat::Surface& s, const plat::Palette&) { value = s.at(x, y); });
        return value;
    }
    plat::Rect box() const { return region->handle->bounds(); }

    plat::HeadlessHost display;
    plat::Window window = plat::kNoWindow;
    Region region = nullptr;
};

TEST_F(DragOutline, StepsInsideTheSlop_MoveTheOutlineToThePinnedPointMinusTheGrab) {
    const Rect16 limit{5, 5, 60, 70}, slop{0, 0, 80, 100};
    struct Case {
        Point16 point;
        i32 left, top;  // where the outline's box goes; -1: no step
    };
    const Case cases[] = {
        {{40, 50}, 48, 38},   // (50, 40) minus the grab (2, 2)
        {{40, 99}, 68, 38},   // pinned to the limit's right edge, 70
        {{70, 3}, 3, 58},     // pinned to the bottom (60) and the left (5)
        {{40, 100}, -1, -1},  // on the slop's right edge: outside
        {{80, 50}, -1, -1},   // on the slop's bottom edge: outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.h);
        const plat::Rect before = box();
        const i32 taken = Drag_Region_Outline(region, limit, slop, c.point, {2, 2}, window);
        if (c.left < 0) {
            EXPECT_EQ(taken, 0);
            EXPECT_EQ(box(), before);
        } else {
            EXPECT_NE(taken, 0);
            EXPECT_EQ(box(), (plat::Rect{c.left, c.top, c.left + 20, c.top + 10}));
        }
    }
}

TEST_F(DragOutline, TheOutlineIsFramedInBlackOnePixelWide) {
    whiten();
    ASSERT_NE(
        Drag_Region_Outline(region, {0, 0, 80, 100}, {0, 0, 80, 100}, {30, 40}, {0, 0}, window), 0);
    EXPECT_EQ(pixel(40, 30), 0);  // the corner
    EXPECT_EQ(pixel(59, 39), 0);  // the opposite corner
    EXPECT_EQ(pixel(41, 31), kWhite);
    EXPECT_EQ(pixel(60, 30), kWhite);  // just right of the box
}

}  // namespace
