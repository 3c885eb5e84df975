// Where the layout editor puts a tank object's miniature on its plan.
#include <gtest/gtest.h>

#include <vector>

#include "model/world.h"
#include "presentation/layout_editor.h"

using toolbox::Rect16;

using namespace model;

using namespace presentation;

namespace {

constexpr Rect16 kFloor{26, 29, 156, 354};  // 130 high, 325 wide
constexpr Rect16 kTopView32{0, 0, 32, 32};

struct Case {
    const char* what;
    i16 h, w, depth;
    Rect16 picture;
    Rect16 expected;
};

TEST(LayoutPlan, MiniatureOfATankObject) {
    World& w = world();
    const Rect16 kept = w.aquarium.tank_rect;
    w.aquarium.tank_rect = {0, 0, 480, 650};  // half a floor pixel per tank pixel across
    const std::vector<Case> cases = {
        {"in the middle, square", 200, 40, 200, kTopView32, {71, 129, 91, 149}},
        {"a picture twice as high as wide", 200, 40, 200, {0, 0, 64, 32}, {51, 129, 91, 149}},
        {"scaled to no width: 10 wide", 200, 1, 200, kTopView32, {81, 129, 91, 139}},
        {"a flat top view: one pixel high", 200, 40, 200, {0, 0, 2, 40}, {90, 129, 91, 149}},
        {"as wide as the floor: 3 narrower", 0, 650, 400, {0, 0, 4, 400}, {153, 29, 156, 351}},
        {"depth 0: its top on the floor's top", 200, 40, 0, kTopView32, {26, 129, 46, 149}},
        {"depth 400: its bottom on the floor's bottom",
         200,
         40,
         400,
         kTopView32,
         {136, 129, 156, 149}},
        {"past the right edge: moved left", 640, 40, 200, kTopView32, {71, 334, 91, 354}},
        {"a top view without width: the fallback height",
         200,
         40,
         200,
         {0, 0, 32, 0},
         {81, 129, 91, 149}},
        {"a top view without height: the fallback height",
         200,
         40,
         200,
         {0, 0, 0, 32},
         {81, 129, 91, 149}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect16 r = Map_To_Layout_Rect(c.h, c.w, c.depth, c.picture, kFloor);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(r.right, c.expected.right);
    }
    // A tank without width gives miniatures of the fallback size at the floor's left.
    w.aquarium.tank_rect = {0, 0, 480, 0};
    const Rect16 r = Map_To_Layout_Rect(200, 40, 200, kTopView32, kFloor);
    EXPECT_EQ(r.right - r.left, 10);
    EXPECT_EQ(r.left, kFloor.left);
    w.aquarium.tank_rect = kept;
}

}  // namespace
