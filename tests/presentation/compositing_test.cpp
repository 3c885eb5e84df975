// Partial recomposition: only the exact union of the old and new rectangles is rebuilt and
// shown, layers in their order.
#include "presentation/compositing.h"

#include <cstring>

#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "presentation/scene_objects.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

// Places scene objects in a 64 x 48 tank, moves or redraws one of them through Move_Sprite or
// Redraw_Sprite, and then reads back single pixels and pixel counts. The tank port starts at 0 and
// the window port at 99, so a pixel that still has its starting value was not rebuilt or not
// shown. That works only while no layer is drawn in either value, so a new test colour must avoid
// both. Expected areas are worked out from the rectangles, which are given as top, left, bottom,
// right, while pixels are read as x, y.
constexpr u8 kBackground = 10, kPlant = 20, kFish = 30, kSentinel = 99, kWhite = 255;

class Compositing : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        World& w = world();
        w.aquarium.tank_rect = {0, 0, 48, 64};
        // With the lamp on, layers keep their plain colours, which the exact comparisons with
        // kFish, kPlant and kBackground rely on.
        w.light.lamp_on = 1;
        tank_ = offscreen(64, 48, 0);
        ASSERT_EQ(Attach_Port_To_Dib(tank_.get()), 0);
        window_ = offscreen(64, 48, kSentinel);
        w.display.window_port = window_;
        ASSERT_EQ(New_Background_Scene_Object(offscreen(64, 48, kBackground)), 0);
    }

    void TearDown() override {
        // Both references are dropped before the base teardown; as members they would otherwise
        // last until the fixture itself is destroyed.
        tank_ = nullptr;
        window_ = nullptr;
        PresentationTest::TearDown();
    }

    // A fish passes a null picture and a packed frame; the other objects pass a picture and leave
    // the frame empty.
    static i16 add_object(i16 type, i16 depth, Rect16 rect, OffscreenRef picture,
                          Packed_Sprite sprite = {}) {
        return insert_object(type, depth, rect, std::move(picture), sprite);
    }
    // A fish of an ordinary species, so that it is drawn from its packed frame.
    static void add_fish_record() {
        // The species goes in first because the fish record refers to it by the index returned in
        // s.
        Species_Record species;
        species.id = 600;
        i16 s = -1;
        ASSERT_EQ(Add_Species_Record(species, s), 0);
        Fish_Record fish;
        fish.species = s;
        i16 f = -1;
        ASSERT_EQ(Add_Fish_Record(fish, f), 0);
    }
    plat::Surface tank_pixels() const { return Pixel_Map_Surface(*Port_Pixel_Map(tank_.get())); }
    plat::Surface window_pixels() const {
        return Pixel_Map_Surface(*Port_Pixel_Map(window_.get()));
    }
    int count(const plat::Surface& s, auto test) const {
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += test(s.at(x, y)) ? 1 : 0;
        return n;
    }
    // Bottom and right are exclusive: {20, 20, 24, 28} gives 4 * 8 = 32.
    static int area(const Rect16& r) { return (r.bottom - r.top) * (r.right - r.left); }

    OffscreenRef tank_;
    OffscreenRef window_;
};

TEST_F(Compositing, MovingASprite_RebuildsExactlyBothRectangles) {
    add_fish_record();
    const Rect16 old_rect{20, 20, 24, 28}, new_rect{30, 40, 34, 48};
    const i16 fish = add_object(kSceneFish, 200, old_rect, nullptr, frame(8, 4, kFish));
    ASSERT_EQ(Move_Sprite(fish, frame(8, 4, kFish), new_rect, tank_.get()), 0);
    const plat::Surface window = window_pixels();
    // Adding the two areas is right only because the rectangles are disjoint: 32 + 32 = 64 pixels.
    EXPECT_EQ(count(window, [](u8 v) { return v != kSentinel; }), area(old_rect) + area(new_rect));
    EXPECT_EQ(count(window, [](u8 v) { return v == kFish; }), area(new_rect));
    EXPECT_EQ(window.at(20, 20), kBackground);
    EXPECT_EQ(window.at(30, 25), kSentinel);  // between the two rectangles
    EXPECT_EQ(world().scene[fish].rect, new_rect);
    // The tank picture changed nowhere else.
    EXPECT_EQ(count(tank_pixels(), [](u8 v) { return v != 0; }), area(old_rect) + area(new_rect));
}

TEST_F(Compositing, OverlappingMove_DrawsLayersInOrder) {
    add_fish_record();
    auto plant = offscreen(10, 10, kPlant);
    Pixel_Map_Surface(*Port_Pixel_Map(plant.get())).at(0, 0) = kWhite;  // a transparent corner
    add_object(kScenePlant, 100, {10, 10, 20, 20}, plant);              // below the fish
    // Depth decides the layer, not the order of insertion: the fish is added after this accessory,
    // yet at 200 it is drawn beneath 300.
    add_object(kSceneAccessory, 300, {14, 18, 18, 22}, offscreen(4, 4, 40));  // above it
    const i16 fish = add_object(kSceneFish, 200, {12, 4, 16, 12}, nullptr, frame(8, 4, kFish));
    // The old place covers columns 4 to 11 and the new one 14 to 21, both on rows 12 to 15.
    // Columns 12 and 13 lie in neither, so the union is 64 pixels where a bounding box would have
    // 18 * 4 = 72.
    const Rect16 new_rect{12, 14, 16, 22};
    ASSERT_EQ(Move_Sprite(fish, frame(8, 4, kFish), new_rect, tank_.get()), 0);
    const plat::Surface t = tank_pixels();
    EXPECT_EQ(t.at(4, 12), kBackground);  // the fish's old place, background again
    EXPECT_EQ(t.at(10, 12), kPlant);      // the plant under the old place
    EXPECT_EQ(t.at(15, 13), kFish);       // fish over the plant
    EXPECT_EQ(t.at(19, 15), 40);          // accessory over the fish
    EXPECT_EQ(t.at(16, 17), 0);           // outside the union: untouched
    // The exact union, not its bounding box: the columns between the two places stay.
    EXPECT_EQ(count(window_pixels(), [](u8 v) { return v != kSentinel; }), 2 * 32);
    snapshot(tank_.get(), "compositing_overlap");
}

TEST_F(Compositing, HiddenObjectsAndUnlitTanks) {
    add_fish_record();
    const u8 bright = Get_Engine_Palette()->nearest({255, 220, 60});
    const i16 fish = add_object(kSceneFish, 200, {0, 0, 4, 8}, nullptr, frame(8, 4, bright));
    const i16 hidden = add_object(kScenePlant, 300, {10, 10, 20, 20}, offscreen(10, 10, kPlant));
    // This pose value keeps the plant from being drawn. At depth 300 it would otherwise cover the
    // fish at (12, 12).
    world().scene[hidden].pose = 65535;
    ASSERT_EQ(Move_Sprite(fish, frame(8, 4, bright), {10, 10, 14, 18}, tank_.get()), 0);
    EXPECT_EQ(tank_pixels().at(12, 12), bright);  // the hidden plant above is not drawn

    world().light.lamp_on = 0;
    ASSERT_EQ(Move_Sprite(fish, frame(8, 4, bright), {30, 30, 34, 38}, tank_.get()), 0);
    const u8 shaded = tank_pixels().at(32, 32);
    EXPECT_NE(shaded, bright);
    // The last pixel of the new rectangle, column 37 and row 33, so the shading must reach its far
    // corner.
    EXPECT_EQ(tank_pixels().at(37, 33), shaded);
    EXPECT_EQ(window_pixels().at(32, 32), shaded);
}

TEST_F(Compositing, RedrawSprite_ReplacesThePictureAndCoversOldAndNew) {
    const i16 plant = add_object(kScenePlant, 100, {10, 10, 20, 20}, offscreen(10, 10, kPlant));
    const auto taller = offscreen(6, 20, 50);
    const Rect16 new_rect{5, 12, 25, 18};
    ASSERT_EQ(Redraw_Sprite(plant, taller, new_rect, tank_.get()), 0);
    EXPECT_EQ(world().scene[plant].picture.get(), taller.get());
    // Column 11 belongs to the old rectangle only, since the new one spans columns 12 to 17; the
    // old picture must be gone there.
    EXPECT_EQ(tank_pixels().at(11, 15), kBackground);
    // Row 6 is above the old rectangle, so only the taller picture can have put this colour here.
    EXPECT_EQ(tank_pixels().at(14, 6), 50);
    // Union of 10 x 10 and 6 x 20 overlapping in 6 x 10.
    EXPECT_EQ(count(window_pixels(), [](u8 v) { return v != kSentinel; }), 100 + 120 - 60);
    EXPECT_EQ(Move_Sprite(77, frame(8, 4, kFish), new_rect, tank_.get()), 0);  // no such object
}

TEST_F(Compositing, ShrunkFish_IsDrawnWholeWhenAnotherObjectRedrawsIt) {
    add_fish_record();
    // The frame is 10 x 5 but the rectangle is 8 x 4, so the fish has to be scaled when drawn.
    add_object(kSceneFish, 200, {10, 10, 14, 18}, nullptr, frame(10, 5, kFish));  // 80 %
    const i16 plant = add_object(kScenePlant, 100, {0, 0, 4, 4}, offscreen(4, 4, kPlant));
    // The plant's new rectangle encloses the fish, which is then redrawn without being the object
    // passed in.
    ASSERT_EQ(Redraw_Sprite(plant, world().scene[plant].picture, {8, 8, 20, 20}, tank_.get()), 0);
    const plat::Surface t = tank_pixels();
    // The fish lies above the plant, so all 32 of its pixels show. An unscaled frame drawn in full
    // would give 50.
    EXPECT_EQ(count(t, [](u8 v) { return v == kFish; }), 4 * 8);
}

}  // namespace
