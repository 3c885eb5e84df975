// Name balloons: where a balloon goes around its fish (four places, then a fallback), what its
// spike points at, and the alert for a fish whose header is missing.
#include "presentation/name_labels.h"

#include "model/scene_list.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/region.h"
#include "toolbox/draw/text.h"
#include "toolbox/host_services.h"
#include "toolbox/random.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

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
    inline static const Bytes kNemo{4, 'N', 'e', 'm', 'o'};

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
    // A fish with header `id` (none when `named` is false) whose object covers `rect`; its
    // index in the fish table.
    i16 add_fish(u16 id, const Rect16& rect, bool named = true, i16 carrier = kNoIndex,
                 u16 pose = 0) {
        Fish_Record fish;
        fish.id = id;
        fish.carrier_fish = carrier;
        i16 index = 0;
        EXPECT_EQ(world().fish.append(fish, index), 0);
        Scene_Object o;
        o.type = kSceneFish;
        o.index = index;
        o.rect = rect;
        o.pose = pose;
        o.depth = world().scene.count();  // deeper than the ones before: labelled in this order
        o.point = {static_cast<i16>((rect.top + rect.bottom) / 2),
                   static_cast<i16>((rect.left + rect.right) / 2)};
        i16 at = 0;
        EXPECT_EQ(Insert_Sprite(o, at), 0);
        if (named) headers_.push_back(entry("FshH", id, kNemo));
        return index;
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

// Balloons as drawn: their place for the name's width and the label height, their colours
// whatever the port was left with, carried fish and clutches at their carrier's mouth.
class BalloonDrawing : public NameLabels {
  protected:
    static constexpr Rgb48 kFill{49151, 47117, 46645};
    static constexpr Rgb48 kBlack{0, 0, 0};
    static constexpr Rgb48 kWhite{65535, 65535, 65535};
    static u8 index_of(const Rgb48& c) { return Color_To_Index(Rgb_To_Color(&c)); }
    u8 at(int x, int y) const { return Pixel_Map_Surface(*Port_Pixel_Map(port_.get())).at(x, y); }
    // The name's width and the label height in the port.
    i16 width_of(const Bytes& name) const {
        const CurrentPortScope keep(port_.get());
        return Get_PString_Width(name.data());
    }
    i16 label_height() const {
        const CurrentPortScope keep(port_.get());
        return Get_Port_Font_Height();
    }
    bool any_drawn(int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (drawn(x, y)) return true;
        return false;
    }
    // A balloon at `r`: filled, framed black one pixel wide, its black shadow three pixels left
    // and down, black text inside.
    void expect_balloon(const Rect16& r) const {
        const int mid = (r.top + r.bottom) / 2;
        EXPECT_EQ(at(r.right - 3, r.top + 2), index_of(kFill)) << "fill";
        EXPECT_EQ(at(r.left, mid), index_of(kBlack)) << "left frame";
        EXPECT_EQ(at(r.right - 1, mid), index_of(kBlack)) << "right frame";
        EXPECT_EQ(at(r.left + 1, r.top + 1), index_of(kFill)) << "the frame is one pixel";
        EXPECT_EQ(at(r.left - 2, mid), index_of(kBlack)) << "shadow on the left";
        EXPECT_EQ(at(r.right - 5, r.bottom + 1), index_of(kBlack)) << "shadow below";
        EXPECT_EQ(at(r.right + 1, mid), kWater) << "no shadow on the right";
        bool text = false;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 4; x < r.right - 4; ++x) text = text || at(x, y) == index_of(kBlack);
        EXPECT_TRUE(text) << "the name";
    }
};

TEST_F(BalloonDrawing, LooksTheSameWhateverThePortWasLeftWith) {
    add_fish(500, {200, 300, 220, 340});
    {
        const CurrentPortScope keep(port_.get());
        const Rgb48 red{65535, 0, 0}, blue{0, 0, 65535};
        Set_Fore_Color(&red);
        Set_Back_Color(&blue);
        Set_Pen_Size(3, 3);
        Move_Pen_To(5, 5);
    }
    ASSERT_EQ(label(), 0);
    snapshot(port_.get(), "name_balloon_look");
    const i16 w = width_of(kNemo), lh = label_height();
    ASSERT_GT(w, 0);
    expect_balloon({235, static_cast<i16>(340 - w - 4), static_cast<i16>(235 + lh + 4), 344});
    // Black on white again afterwards.
    const CurrentPortScope keep(port_.get());
    Rgb48 fore{}, back{};
    Get_Fore_Color(&fore);
    Get_Back_Color(&back);
    EXPECT_EQ(Rgb_To_Color(&fore), Rgb_To_Color(&kBlack));
    EXPECT_EQ(Rgb_To_Color(&back), Rgb_To_Color(&kWhite));
}

// The name is the header's text, cut to the header's size; an empty name still gets a balloon
// eight pixels wide.
TEST_F(BalloonDrawing, WidthFollowsTheStoredName) {
    struct Case {
        const char* what;
        Bytes header;
        i16 width;
    };
    const i16 nemo = width_of(kNemo);
    const Case cases[] = {
        {"a name", kNemo, nemo},
        {"a one-letter name", Bytes{1, 'N'}, width_of(Bytes{1, 'N'})},
        {"a length beyond the header", Bytes{200, 'N', 'e', 'm', 'o'}, nemo},
        {"an empty name", Bytes{0}, 0},
        {"an empty header", Bytes{}, 0},
    };
    const i16 lh = label_height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        port_ = offscreen(640, 480, kWater);
        headers_ = {entry("FshH", 500, c.header)};
        world().fish.clear();
        world().scene.clear();
        Scene_Object background;
        background.type = kSceneBackground;
        i16 at_index = 0;
        ASSERT_EQ(Insert_Sprite(background, at_index), 0);
        add_fish(500, {200, 300, 220, 340}, false);
        ASSERT_EQ(label(), 0);
        const Rect16 r{235, static_cast<i16>(340 - c.width - 4), static_cast<i16>(235 + lh + 4),
                       344};
        const int mid = (r.top + r.bottom) / 2;
        EXPECT_EQ(at(r.left, mid), index_of(kBlack)) << "left frame";
        EXPECT_EQ(at(r.left - 4, mid), kWater) << "left of the shadow";
        EXPECT_EQ(at(r.right - 1, mid), index_of(kBlack)) << "right frame";
    }
}

// A fish carried in a mouth is labelled there (the carry point moved by the jitter draws), not
// where its hidden object lies; the carrier's own balloon below it sends this one above.
TEST_F(BalloonDrawing, CarriedFishIsLabelledAtItsCarriersMouth) {
    const i16 carrier = add_fish(500, {100, 100, 130, 152});  // facing right: mouth (112, 146)
    add_fish(501, {400, 500, 410, 520}, true, carrier, 65535);
    toolbox::script_random({toolbox::random_draw_for(-10, 10, 7),
                            toolbox::random_draw_for(-10, 10, -4)});
    ASSERT_EQ(label(), 0);
    snapshot(port_.get(), "name_balloon_carried");
    const i16 w = width_of(kNemo), lh = label_height();
    // Tip (119, 142), anchor {114, 132, 124, 152}: above it, left-aligned.
    expect_balloon({static_cast<i16>(114 - lh - 19), 128, 99, static_cast<i16>(136 + w)});
    EXPECT_FALSE(any_drawn(440, 360, 580, 450)) << "a balloon at the hidden object";
}

// A clutch lying in the tank is labelled from its own object and 'EggH' header; a plant gets no
// balloon.
TEST_F(BalloonDrawing, ClutchObjectIsLabelled) {
    Scene_Object plant;
    plant.type = kScenePlant;
    plant.rect = {100, 100, 150, 140};
    plant.depth = 2;
    i16 plant_at = 0;
    ASSERT_EQ(Insert_Sprite(plant, plant_at), 0);
    Egg_Record egg;
    egg.id = 600;
    i16 index = 0;
    ASSERT_EQ(world().eggs.append(egg, index), 0);
    Scene_Object o;
    o.type = kSceneEgg;
    o.index = index;
    o.rect = {200, 300, 220, 340};
    o.point = {210, 320};
    o.depth = 1;
    i16 at_index = 0;
    ASSERT_EQ(Insert_Sprite(o, at_index), 0);
    headers_.push_back(entry("EggH", 600, kNemo));
    ASSERT_EQ(label(), 0);
    const i16 w = width_of(kNemo), lh = label_height();
    expect_balloon({235, static_cast<i16>(340 - w - 4), static_cast<i16>(235 + lh + 4), 344});
}

// A clutch held in a mouth has no object: its balloon is placed from a 10 by 10 anchor around
// the carry point, after every object's; its missing header ends the pass with the loader's code
// and no alert.
TEST_F(BalloonDrawing, ClutchInAMouthIsLabelledAtTheCarryPoint) {
    const i16 carrier = add_fish(500, {100, 100, 130, 152});  // mouth (112, 146)
    Egg_Record egg;
    egg.id = 600;
    egg.egg_carrier = carrier;
    i16 index = 0;
    ASSERT_EQ(world().eggs.append(egg, index), 0);
    headers_.push_back(entry("EggH", 600, kNemo));
    ASSERT_EQ(label(), 0);
    snapshot(port_.get(), "name_balloon_clutch");
    const i16 w = width_of(kNemo), lh = label_height();
    // Anchor {107, 141, 117, 151}: below is the carrier's balloon, so above, left-aligned.
    expect_balloon({static_cast<i16>(107 - lh - 19), 137, 92, static_cast<i16>(145 + w)});
}

TEST_F(BalloonDrawing, ClutchInAMouthWithoutHeader_GivesTheCodeWithoutAlert) {
    const i16 carrier = add_fish(500, {100, 100, 130, 152});
    Egg_Record egg;
    egg.id = 600;
    egg.egg_carrier = carrier;
    i16 index = 0;
    ASSERT_EQ(world().eggs.append(egg, index), 0);
    EXPECT_EQ(label(), 3);
    EXPECT_TRUE(alerts_.kinds.empty());
    EXPECT_FALSE(any_drawn(100, 60, 200, 99)) << "a balloon for the clutch";
}

// Every visible fish takes room: one lying below the first fish sends its balloon above.
TEST_F(BalloonDrawing, VisibleFishTakeRoom) {
    add_fish(500, {200, 300, 220, 340});
    add_fish(501, {236, 300, 250, 340}, false);
    headers_.push_back(entry("FshH", 501, Bytes{0}));
    ASSERT_EQ(label(), 0);
    const i16 w = width_of(kNemo), lh = label_height();
    expect_balloon({static_cast<i16>(200 - lh - 19), 296, 185, static_cast<i16>(304 + w)});
}

// A hidden fish takes no room: the balloon of the fish before it goes below right over it.
TEST_F(BalloonDrawing, HiddenFishDoNotTakeRoom) {
    add_fish(500, {200, 300, 220, 340});
    add_fish(501, {240, 336, 242, 338}, false, kNoIndex, 65535);
    headers_.push_back(entry("FshH", 501, Bytes{0}));
    ASSERT_EQ(label(), 0);
    const i16 w = width_of(kNemo), lh = label_height();
    expect_balloon({235, static_cast<i16>(340 - w - 4), static_cast<i16>(235 + lh + 4), 344});
}

}  // namespace
