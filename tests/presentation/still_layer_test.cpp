// A redraw of the whole tank starts from the still layer (the background with the objects that
// stood still): over a scripted run of a small tank in which fish swim, food falls and plants,
// accessories and the background change in every way the engine changes them, each redraw must
// give the picture the layers give drawn one by one (a redraw of the tank's rectangle, which
// never uses the layer).
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "model/fish_access.h"
#include "model/scene_list.h"
#include "presentation/scene_objects.h"
#include "presentation/tank_off_screen.h"
#include "presentation/tank_redraw.h"
#include "presentation/tank_world.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/geometry.h"

using namespace model;
using namespace toolbox;
using namespace presentation;

namespace {

using namespace presentation_test;

constexpr i16 kWidth = 96, kHeight = 64;
constexpr u16 kHidden = 65535;

// A picture of varied colours from `base` with holes of the transparent index, so that a pixel
// out of place and a layer drawn in the wrong order both show.
OffscreenRef patterned(i16 w, i16 h, u8 base) {
    OffscreenRef picture = offscreen(w, h, 0);
    const plat::Surface s = Pixel_Map_Surface(*Port_Pixel_Map(picture.get()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.at(x, y) = (x + 2 * y) % 5 == 0 ? Get_Transparent_Index()
                                              : static_cast<u8>(base + (3 * x + y) % 7);
    return picture;
}

// A fish-like frame: per row a transparent run, a literal run and a transparent run. The literal
// runs hold transparent bytes in the middle and, on odd rows, at their start: a young fish fills
// those from the pixel under the run's start.
Packed_Sprite fish_frame(i16 w, i16 h, u8 colour) {
    Bytes stream;
    const u8 clear = Get_Transparent_Index();
    for (i16 y = 0; y < h; ++y) {
        const i16 margin = static_cast<i16>(y == 0 || y == h - 1 ? w / 4 : 1);
        put16(stream, -margin);
        stream.push_back(clear);
        put16(stream, w - 2 * margin);
        for (i16 x = 0; x < w - 2 * margin; ++x)
            stream.push_back(x == w / 2 || (y % 2 == 1 && x < 3) ? clear
                                                                 : static_cast<u8>(colour + x % 5));
        put16(stream, -margin);
        stream.push_back(clear);
    }
    put16(stream, 0);
    return packed_frame(w, h, stream);
}

class StillLayerRedraw : public PresentationTest {
  public:  // the steps of the run reach the tank through the fixture
    void SetUp() override {
        PresentationTest::SetUp();
        World& w = world();
        w.aquarium.tank_rect = {0, 0, kHeight, kWidth};
        w.light.lamp_on = 1;
        ASSERT_EQ(Open_Tank_World(), 0);
        window_ = std::make_unique<plat::PlainSurfaceTarget>(kWidth, kHeight);
        ASSERT_TRUE(Attach_Tank_Window_Port(window_.get()));
        ASSERT_EQ(New_Background_Scene_Object(patterned(kWidth, kHeight, 10)), 0);
        Species_Record species;
        species.id = 600;
        i16 s = -1;
        ASSERT_EQ(Add_Species_Record(species, s), 0);
        build_tank();
    }
    void TearDown() override {
        for (const Packed_Sprite& f : frames_) Dispose_Handle(f.stream);
        Reset_Simulation();
        Dispose_World();
        window_.reset();
        PresentationTest::TearDown();
    }

    // Inserts the object, then puts it at `rect` (insertion may lift a plant by its depth).
    i16 add(i16 type, i16 depth, Rect16 rect, OffscreenRef picture, Packed_Sprite sprite = {}) {
        const i16 at = insert_object(type, depth, rect, std::move(picture), sprite);
        world().scene[at].rect = rect;
        return at;
    }
    i16 add_fish(i16 depth, Rect16 rect, i16 frame_width, u8 colour) {
        Fish_Record fish;
        fish.species = 0;
        i16 f = -1;
        EXPECT_EQ(Add_Fish_Record(fish, f), 0);
        const i16 frame_height = static_cast<i16>(frame_width / 2);
        frames_.push_back(fish_frame(frame_width, frame_height, colour));
        const i16 at = add(kSceneFish, depth, rect, nullptr, frames_.back());
        world().scene[at].index = f;
        return at;
    }
    void add_food(Rect16 rect) {
        Food_Piece piece;
        piece.rect = rect;
        piece.picture = patterned(static_cast<i16>(rect.right - rect.left),
                                  static_cast<i16>(rect.bottom - rect.top), 200);
        i16 at = -1;
        ASSERT_EQ(world().food_pieces.append(piece, at), 0);
    }

    // Plants and accessories around and over fish, one drawn scaled, food under a plant and in
    // open water, and a young fish (drawn at half its frame, filling its gaps) in open water.
    void build_tank() {
        add(kScenePlant, 50, {30, 5, 60, 17}, patterned(12, 30, 40));
        add_fish(80, {40, 8, 48, 24}, 16, 100);
        add(kScenePlant, 120, {28, 14, 58, 30}, patterned(10, 20, 60));  // grown half again
        add(kSceneAccessory, 150, {45, 40, 59, 54}, patterned(14, 14, 80));
        add_fish(200, {44, 44, 52, 60}, 16, 120);
        add_fish(250, {5, 70, 9, 78}, 16, 140);  // young
        add(kSceneAccessory, 300, {2, 2, 12, 14}, patterned(12, 10, 160));
        add_food({35, 8, 38, 11});
        add_food({20, 50, 23, 53});
    }

    i16 find(i16 type, i16 nth = 0) const {
        const SceneList& scene = world().scene;
        for (i16 i = 1; i < scene.count(); ++i)
            if (scene[i].type == type && nth-- == 0) return i;
        ADD_FAILURE() << "no object of type " << type;
        return 1;
    }
    Scene_Object& object(i16 type, i16 nth = 0) { return world().scene[find(type, nth)]; }

    static std::vector<u8> pixels(const plat::Surface& s) {
        std::vector<u8> out;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) out.push_back(s.at(x, y));
        return out;
    }
    std::vector<u8> tank() const {
        return pixels(Pixel_Map_Surface(*Port_Pixel_Map(Tank_Offscreen())));
    }

    // The whole-tank redraw, in the tank and the window, against the layers drawn one by one.
    void expect_redraw_as_layers(const char* step) {
        ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
        const std::vector<u8> redrawn = tank();
        EXPECT_EQ(pixels(window_->surface().view()), redrawn) << step << ": window";
        Pixel_Map_Surface(*Port_Pixel_Map(Tank_Offscreen())).fill(0);
        Redraw_Tank_Rect(world().aquarium.tank_rect);
        const std::vector<u8> layers = tank();
        for (size_t i = 0; i < layers.size(); ++i)
            if (redrawn[i] != layers[i]) {
                ADD_FAILURE() << step << ": pixel " << i % kWidth << "," << i / kWidth << " is "
                              << int{redrawn[i]} << ", the layers give " << int{layers[i]};
                return;
            }
    }

    std::unique_ptr<plat::PlainSurfaceTarget> window_;
    std::vector<Packed_Sprite> frames_;
};

// Draws a patch of colour into a picture the scene shows, in place.
void draw_on(OffscreenRef& picture, u8 colour) {
    OffscreenRef patch = offscreen(4, 4, colour);
    const Rect16 from{0, 0, 4, 4}, onto{1, 1, 5, 5};
    Copy_Offscreen_Bits(patch->pixel_map, picture->pixel_map, &from, &onto, kCopyOpaque, nullptr);
}

TEST_F(StillLayerRedraw, ScriptedRun_EveryRedrawIsTheLayersDrawnInOrder) {
    const struct {
        const char* step;
        std::function<void(StillLayerRedraw&)> change;
    } steps[] = {
        {"first redraws", [](StillLayerRedraw&) {}},
        {"fish swim",
         [](StillLayerRedraw& t) {
             Offset_Rect(&t.object(kSceneFish, 0).rect, 3, -2);
             Offset_Rect(&t.object(kSceneFish, 1).rect, -20, 1);
         }},
        {"food falls under a plant",
         [](StillLayerRedraw&) {
             for (i16 i = 0; i < world().food_pieces.count(); ++i)
                 Offset_Rect(&world().food_pieces[i].rect, 0, 2);
         }},
        {"a plant's picture is drawn on",
         [](StillLayerRedraw& t) { draw_on(t.object(kScenePlant, 0).picture, 33); }},
        {"a plant shows another picture",
         [](StillLayerRedraw& t) { t.object(kScenePlant, 1).picture = patterned(10, 20, 70); }},
        {"an accessory moves",
         [](StillLayerRedraw& t) { Offset_Rect(&t.object(kSceneAccessory, 0).rect, -6, -3); }},
        {"a plant is hidden", [](StillLayerRedraw& t) { t.object(kScenePlant, 0).pose = kHidden; }},
        {"the plant is shown again",
         [](StillLayerRedraw& t) { t.object(kScenePlant, 0).pose = 0; }},
        {"two plants change places in the order",
         [](StillLayerRedraw& t) { Swap_Sprites(t.find(kScenePlant, 0), t.find(kScenePlant, 1)); }},
        {"an accessory is removed",
         [](StillLayerRedraw& t) { Remove_Sprite_At(t.find(kSceneAccessory, 0)); }},
        {"a plant is added over a fish",
         [](StillLayerRedraw& t) {
             t.add(kScenePlant, 260, {38, 60, 62, 72}, patterned(12, 24, 90));
         }},
        {"the background is drawn on",
         [](StillLayerRedraw&) { draw_on(world().scene[0].picture, 44); }},
        {"the background is replaced",
         [](StillLayerRedraw&) { world().scene[0].picture = patterned(kWidth, kHeight, 20); }},
        {"the young fish swims under an accessory",
         [](StillLayerRedraw& t) {
             t.object(kSceneFish, 2).rect = {6, 6, 10, 14};
         }},
        {"the young fish swims out again",
         [](StillLayerRedraw& t) {
             t.object(kSceneFish, 2).rect = {20, 80, 24, 88};
         }},
        {"a fish swims along the bottom under a plant that stands on it",
         [](StillLayerRedraw& t) {
             t.object(kScenePlant, 1).rect = {kHeight - 20, 14, kHeight, 24};
             t.object(kSceneFish, 0).rect = {kHeight - 8, 8, kHeight, 24};
         }},
    };
    for (const auto& s : steps) {
        s.change(*this);
        // The first redraw after a change draws the changed object as a moving one, the next
        // takes it into the layer.
        for (int redraw = 0; redraw < 3; ++redraw) {
            expect_redraw_as_layers(s.step);
            if (HasFailure()) return;
        }
    }
}

// More still objects than the layer's ranks can tell apart: the first 255 in the order join it,
// the rest are drawn as moving ones, and the layer stays as it is until it is drawn again. The
// 256th here is a plant over a fish.
TEST_F(StillLayerRedraw, MoreStillObjectsThanRanks_TheRestAreDrawnAsMoving) {
    for (i16 n = 0; n < 252; ++n) {
        const i16 x = static_cast<i16>(n % kWidth), y = static_cast<i16>(kHeight - 1 - n / kWidth);
        add(kSceneAccessory, 10, {y, x, static_cast<i16>(y + 1), static_cast<i16>(x + 1)},
            offscreen(1, 1, static_cast<u8>(170 + n % 7)));
    }
    add(kScenePlant, 260, {40, 40, 56, 64}, patterned(24, 16, 90));  // over the fish at 200
    for (int redraw = 0; redraw < 3; ++redraw) {
        expect_redraw_as_layers("256 still objects");
        if (HasFailure()) return;
    }
    // The full layer is not drawn again at each redraw: pixels written into a member's picture
    // without counting a change stay unseen.
    const Scene_Object& member = object(kSceneAccessory);
    const plat::Surface t = Pixel_Map_Surface(*Port_Pixel_Map(Tank_Offscreen()));
    const u8 kept = t.at(member.rect.left, member.rect.top);
    const plat::Surface written = Pixel_Map_Surface(*Port_Pixel_Map(member.picture.get()));
    written.fill(250);
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    EXPECT_EQ(t.at(member.rect.left, member.rect.top), kept);
    written.fill(kept);  // as the layer holds it

    // A still object put below them all takes a rank when the layer is next drawn (here for a
    // new background), and the last member then is drawn as a moving one.
    add(kSceneAccessory, 5, {20, 80, 30, 90}, patterned(10, 10, 60));
    for (int redraw = 0; redraw < 3 && !HasFailure(); ++redraw)
        expect_redraw_as_layers("a still object below them all");
    draw_on(world().scene[0].picture, 44);
    for (int redraw = 0; redraw < 3 && !HasFailure(); ++redraw)
        expect_redraw_as_layers("the background drawn on");
}

// Objects that stood still are copied from the layer, not drawn again: pixels written into a
// plant's picture without counting a change stay unseen by the whole-tank redraw, while a redraw
// of the tank's rectangle, which draws every object, shows them.
TEST_F(StillLayerRedraw, SettledObjects_ComeFromTheLayerNotFromTheirPictures) {
    for (int redraw = 0; redraw < 3; ++redraw) ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    const std::vector<u8> settled = tank();

    Pixel_Map_Surface(*Port_Pixel_Map(object(kScenePlant, 0).picture.get())).fill(250);
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    EXPECT_EQ(tank(), settled) << "the plant was drawn again from its picture";

    Redraw_Tank_Rect(world().aquarium.tank_rect);
    EXPECT_NE(tank(), settled) << "the plant's new pixels do not show at all";
}

// An object joins the layer at its second redraw unchanged, drawn then from its picture: pixels
// written into the picture without counting a change after one redraw show at the next, after two
// they stay unseen.
TEST_F(StillLayerRedraw, AnObjectJoinsTheLayerAtItsSecondRedrawUnchanged) {
    const struct {
        int redraws;
        Rect16 rect;
        bool seen;
    } cases[] = {{1, {10, 30, 20, 40}, true}, {2, {10, 50, 20, 60}, false}};
    for (const auto& c : cases) {
        const i16 at = add(kScenePlant, 400, c.rect, patterned(10, 10, 40));
        for (int redraw = 0; redraw < c.redraws; ++redraw)
            ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
        Pixel_Map_Surface(*Port_Pixel_Map(world().scene[at].picture.get())).fill(250);
        ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
        const plat::Surface t = Pixel_Map_Surface(*Port_Pixel_Map(Tank_Offscreen()));
        EXPECT_EQ(t.at(c.rect.left + 5, c.rect.top + 5) == 250, c.seen) << c.redraws << " redraws";
    }
}

// An object removed and another put at its place with a picture of the same size: the freed
// picture's memory is often handed out again, and the new picture at the old one's address must
// not pass for the old picture.
TEST_F(StillLayerRedraw, AnObjectReplacedAtItsPlace_ShowsTheNewPicture) {
    for (int redraw = 0; redraw < 3; ++redraw) ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    const i16 at = find(kSceneAccessory, 1);
    const Rect16 rect = world().scene[at].rect;
    Remove_Sprite_At(at);
    add(kSceneAccessory, 300, rect, patterned(12, 10, 180));
    expect_redraw_as_layers("the accessory replaced");
    // The new picture's redraws are counted from its own first: written on then without counting
    // a change, it is drawn into the layer as it is now.
    Pixel_Map_Surface(*Port_Pixel_Map(object(kSceneAccessory, 1).picture.get())).fill(250);
    for (int redraw = 0; redraw < 2 && !HasFailure(); ++redraw)
        expect_redraw_as_layers("the new picture written on");
}

// A plant whose picture changes at every redraw stays out of the layer and does not make the
// layer be drawn again: the other plant's pixels, written without counting a change, stay unseen.
TEST_F(StillLayerRedraw, AnObjectThatKeepsChanging_LeavesTheLayerAsItIs) {
    for (int redraw = 0; redraw < 3; ++redraw) ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    OffscreenRef& changing = object(kScenePlant, 1).picture;
    draw_on(changing, 33);
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);  // it leaves the layer

    const plat::Surface still = Pixel_Map_Surface(*Port_Pixel_Map(object(kScenePlant, 0).picture.get()));
    const std::vector<u8> kept = pixels(still);
    still.fill(250);
    draw_on(changing, 34);
    ASSERT_EQ(Redraw_Tank_Region(nullptr), 0);
    const std::vector<u8> redrawn = tank();

    for (int y = 0, i = 0; y < still.height(); ++y)  // the still plant as the layer holds it
        for (int x = 0; x < still.width(); ++x) still.at(x, y) = kept[static_cast<size_t>(i++)];
    Redraw_Tank_Rect(world().aquarium.tank_rect);
    EXPECT_EQ(redrawn, tank());
}

}  // namespace
