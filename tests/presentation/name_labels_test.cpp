// Name balloons: where a balloon goes around its fish (four places, then a fallback), what its
// spike points at, and the alert for a fish whose header is missing.
#include "presentation/name_labels.h"

#include "model/scene_list.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/region.h"
#include "toolbox/host_services.h"

namespace {

using namespace presentation_test;

constexpr Rect16 kTank{0, 0, 480, 640};
constexpr i16 kWidth = 50, kHeight = 12;  // the name's width and the label height

Region region_of(std::initializer_list<Rect16> rects) {
    const Region all = New_Region();
    for (const Rect16& r : rects) {
        const Region one = New_Region();
        Set_Rect_Region(one, &r);
        Union_Region(all, one, all);
        Dispose_Region(one);
    }
    return all;
}

TEST(NameBalloons, PlaceIsTheFirstCandidateFreeAndInsideTheTank) {
    const Rect16 fish{200, 300, 220, 340};
    // The four candidates around that fish.
    const Rect16 below_right{235, 286, 251, 344}, below_left{235, 296, 251, 354},
        above_left{169, 296, 185, 354}, above_right{169, 286, 185, 344};
    struct Case {
        const char* what;
        Rect16 anchor;
        std::initializer_list<Rect16> occupied;
        Balloon expected;
    };
    const Case cases[] = {
        {"free water", fish, {}, {below_right, true}},
        {"below right taken", fish, {{240, 287, 241, 288}}, {below_left, true}},
        {"both below taken", fish, {{240, 290, 250, 350}}, {above_left, false}},
        {"all but above right taken",
         fish,
         {{240, 290, 250, 350}, {170, 350, 171, 354}},
         {above_right, false}},
        {"everything taken: below right all the same",
         fish,
         {{160, 280, 260, 360}},
         {below_right, true}},
        // At the tank's edges: a balloon on the edge is inside, one pixel beyond it is not.
        {"near the bottom", {450, 300, 470, 340}, {}, {{419, 296, 435, 354}, false}},
        {"bottom edge touched", {429, 300, 449, 340}, {}, {{464, 286, 480, 344}, true}},
        {"bottom edge passed by one", {430, 300, 450, 340}, {}, {{399, 296, 415, 354}, false}},
        {"right edge touched", {200, 300, 220, 636}, {}, {{235, 582, 251, 640}, true}},
        {"right edge passed by one", {200, 300, 220, 637}, {}, {{235, 296, 251, 354}, true}},
        {"left edge touched", {200, 4, 220, 40}, {{240, 0, 250, 10}}, {{169, 0, 185, 58}, false}},
        {"left edge passed by one",
         {200, 3, 220, 40},
         {{240, 0, 250, 10}},
         {{235, -14, 251, 44}, true}},
        {"top edge touched", {31, 300, 51, 340}, {{70, 290, 75, 350}}, {{0, 296, 16, 354}, false}},
        {"top edge passed by one",
         {30, 300, 50, 340},
         {{70, 290, 75, 350}},
         {{65, 286, 81, 344}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Region occupied = region_of(c.occupied);
        const Balloon b = Place_Balloon(c.anchor, kWidth, kHeight, occupied, kTank);
        EXPECT_EQ(b.rect, c.expected.rect);
        EXPECT_EQ(b.pointer_up, c.expected.pointer_up);
        // The balloon now counts as occupied for the next one.
        EXPECT_NE(Rect_In_Region(&b.rect, occupied), 0);
        Dispose_Region(occupied);
    }
}

// Records the alerts of a labelling pass.
class AlertCounter : public toolbox::HostServices {
  public:
    i16 show_alert(i16 kind) override {
        kinds.push_back(kind);
        return 0;
    }
    std::vector<i16> kinds;
};

// Fish in a 640 x 480 tank whose names come from their 'FshH' headers, labelled into a port of
// one colour.
class NameLabels : public PresentationTest {
  protected:
    static constexpr u8 kWater = 100;

    void SetUp() override {
        PresentationTest::SetUp();
        world().aquarium.tank_rect = kTank;
        toolbox::set_host_services(&alerts_);
        Scene_Object background;
        background.type = kSceneBackground;
        i16 at = 0;
        ASSERT_EQ(Insert_Sprite(background, at), 0);
        port_ = offscreen(640, 480, kWater);
    }
    void TearDown() override {
        toolbox::set_host_services(nullptr);
        port_.reset();
        PresentationTest::TearDown();
    }
    // A fish with header `id` (none when `named` is false) whose object covers `rect`.
    void add_fish(u16 id, const Rect16& rect, bool named = true) {
        Fish_Record fish;
        fish.id = id;
        i16 index = 0;
        ASSERT_EQ(world().fish.append(fish, index), 0);
        Scene_Object o;
        o.type = kSceneFish;
        o.index = index;
        o.rect = rect;
        o.depth = world().scene.count();  // deeper than the ones before: labelled in this order
        o.point = {static_cast<i16>((rect.top + rect.bottom) / 2),
                   static_cast<i16>((rect.left + rect.right) / 2)};
        i16 at = 0;
        ASSERT_EQ(Insert_Sprite(o, at), 0);
        if (named) headers_.push_back(entry("FshH", id, Bytes{4, 'N', 'e', 'm', 'o'}));
    }
    i16 label() {
        open_file(headers_, "headers");
        return Draw_All_Name_Labels(port_.get());
    }
    // Whether anything was drawn at (x, y).
    bool drawn(int x, int y) const {
        return Pixel_Map_Surface(*Port_Pixel_Map(port_.get())).at(x, y) != kWater;
    }

    AlertCounter alerts_;
    std::vector<rez::Entry> headers_;
    OffscreenRef port_;
};

// The spike ends on the fish's bottom edge (balloon below) or top edge (balloon above), at the
// fish's middle, and never reaches into the fish towards its centre.
TEST_F(NameLabels, SpikePointsAtTheAnchorsEdge) {
    add_fish(500, {200, 300, 220, 340});  // room below: the balloon goes below
    add_fish(501, {440, 100, 460, 140});  // near the bottom: the balloon goes above
    ASSERT_EQ(label(), 0);
    EXPECT_TRUE(alerts_.kinds.empty());
    snapshot(port_.get(), "name_balloons");
    // (left, top, right, bottom) boxes: just outside each fish's edge at its middle the spike
    // is drawn; inside the fish, from its edge towards its centre, nothing is.
    const auto any_drawn = [this](int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (drawn(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(any_drawn(315, 220, 323, 224)) << "the spike reaches the first fish's bottom";
    EXPECT_TRUE(any_drawn(117, 436, 125, 440)) << "the spike reaches the second fish's top";
    EXPECT_FALSE(any_drawn(305, 211, 330, 219)) << "the spike goes into the first fish";
    EXPECT_FALSE(any_drawn(110, 445, 130, 449)) << "the spike goes into the second fish";
}

// A fish whose header is missing stops the pass with stop alert 1075 and the loader's code; the
// fish after it get no balloon.
TEST_F(NameLabels, MissingHeader_AlertsOnceAndStopsThePass) {
    add_fish(500, {100, 100, 120, 140}, false);
    add_fish(501, {200, 300, 220, 340});
    EXPECT_EQ(label(), 3);
    EXPECT_EQ(alerts_.kinds, std::vector<i16>{kAlertKindStop});
    for (int y = 230; y < 260; ++y)
        for (int x = 280; x < 350; ++x) ASSERT_FALSE(drawn(x, y)) << x << ", " << y;
}

}  // namespace
