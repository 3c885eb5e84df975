// Where the layout editor puts a tank object's miniature on its plan, and what the plan shows as
// it opens and after each gesture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "model/scene_list.h"
#include "model/world.h"
#include "platform/window/headless_host.h"
#include "presentation/layout_editor.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/host_services.h"
#include "toolbox/memory_pool.h"

using toolbox::Rect16;

using namespace model;

using namespace presentation;

namespace {

using namespace presentation_test;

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
        {"one pixel wide: twice as high", 200, 40, 200, {0, 0, 2, 1}, {51, 129, 91, 149}},
        {"a top view one pixel high", 200, 40, 200, {0, 0, 1, 20}, {90, 129, 91, 149}},
        {"scaled to one pixel wide", 200, 2, 200, kTopView32, {90, 129, 91, 130}},
        {"as high as the floor: 3 lower", 200, 40, 200, {0, 0, 130, 20}, {26, 129, 153, 149}},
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

// A miniature holds the points of its left column and top row, not those of its right and bottom
// edges: a press, and a clutch's place on its carrier, are found by it.
TEST(LayoutPlan, AMiniatureHoldsItsLeftAndTopEdges_NotItsRightAndBottomOnes) {
    constexpr Rect16 r{71, 129, 91, 149};
    const std::tuple<const char*, i16, i16, bool> points[] = {
        {"top left corner", 71, 129, true}, {"bottom right inside", 90, 148, true},
        {"left of it", 80, 128, false},     {"its right edge", 80, 149, false},
        {"above it", 70, 140, false},       {"its bottom edge", 91, 140, false},
    };
    for (const auto& [what, v, h, inside] : points) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Layout_Point_In(r, toolbox::Point16{v, h}), inside);
    }
}

// Cursors named in `present` exist; the cursors shown and destroyed are recorded.
struct FakeCursors : toolbox::CursorHooks {
    std::map<std::string, u32> present;
    std::vector<u32> shown;
    std::vector<u32> destroyed;
    u32 load(const std::string& name) override {
        const auto it = present.find(name);
        return it == present.end() ? 0 : it->second;
    }
    void show(u32 cursor) override { shown.push_back(cursor); }
    void destroy(u32 cursor) override { destroyed.push_back(cursor); }
};

// The editor on a 650 x 480 tank of three accessories whose pictures are each one flat grey, in
// a window of the editor's size. A drag is run as the editor window runs it: a press, moves and a
// release, each step given to the function of what is being dragged.
class LayoutEditing : public DecorTest {
  protected:
    static constexpr u8 kFrameGrey = 20, kOwnGravelGrey = 60, kDefaultGravelGrey = 90,
                        kFilterTopGrey = 120, kHeaterTopGrey = 150;
    static constexpr u8 kRockGreys[3] = {180, 200, 230};
    static constexpr i16 kFirstRockId = 1000;
    // Where the filter's and the heater's top views stand: on the back wall's line (top 7),
    // across from their places in the tank (half a plan pixel per tank pixel).
    static constexpr Rect16 kFilterPlace{7, 79, 27, 109}, kHeaterPlace{7, 279, 47, 289};
    // The rocks' miniatures: rock 0 and rock 1 overlap (rock 1 on top, the deeper in front);
    // rock 2 stands at the back over the heater.
    static constexpr Rect16 kRockPlaces[3] = {
        {71, 129, 91, 149}, {74, 139, 94, 159}, {26, 279, 46, 299}};
    static constexpr Point16 kOnBothRocks{80, 143};  // (v, h)
    static constexpr Point16 kBareFloor{150, 340};

    struct Rock {
        i16 left, width, depth;
    };

    // A plant `id` of a new type named "Fern", standing in the scene at (380, 100).
    void add_fern(u16 id, i16 depth) {
        World& w = world();
        Plant_Type_Record type;
        type.name[0] = 4;
        std::memcpy(type.name.data() + 1, "Fern", 4);
        i16 index = 0;
        ASSERT_EQ(w.plant_types.append(type, index), 0);
        Plant_Record plant;
        plant.type = index;
        plant.id = id;
        ASSERT_EQ(w.plants.append(plant, index), 0);
        Scene_Object o;
        o.type = kScenePlant;
        o.index = index;
        o.depth = depth;
        o.rect = {380, 100, 420, 140};
        i16 at = 0;
        ASSERT_EQ(Insert_Sprite(o, at), 0);
    }

    void SetUp() override {
        DecorTest::SetUp();
        world().aquarium.tank_rect = {0, 0, 480, 650};
        world().filter.picture_rect = {300, 100, 330, 160};
        world().heater.picture_rect = {300, 500, 400, 520};
        Scene_Object background;
        background.type = kSceneBackground;
        i16 at = 0;
        ASSERT_EQ(Insert_Sprite(background, at), 0);
        const Rock rocks[3] = {{200, 40, 200}, {220, 40, 210}, {500, 40, 0}};
        for (i16 n = 0; n < 3; ++n) {
            Accessory_Record rock;
            rock.id = static_cast<i16>(kFirstRockId + n);
            i16 index = 0;
            ASSERT_EQ(world().accessories.append(rock, index), 0);
            Scene_Object o;
            o.type = kSceneAccessory;
            o.index = index;
            o.depth = rocks[n].depth;
            o.rect = {380, rocks[n].left, 420, static_cast<i16>(rocks[n].left + rocks[n].width)};
            ASSERT_EQ(Insert_Sprite(o, at), 0);
        }
        for (u32 id = 1000; id < 1008; ++id) cursors_.present["CRSR" + std::to_string(id)] = id;
        toolbox::Set_Cursor_Hooks(&cursors_);
        toolbox::Init_Busy_Cursor();
        ASSERT_TRUE(plat::register_class({"LayoutTest", plat::default_procedure, ""}));
        window_ = plat::create_window("LayoutTest", "", plat::kNoWindow, {0, 0, 385, 181}, true);
        ASSERT_NE(window_, plat::kNoWindow);
        const std::set<u8> colours{shown(kFrameGrey),         shown(kOwnGravelGrey),
                                   shown(kDefaultGravelGrey), shown(kFilterTopGrey),
                                   shown(kHeaterTopGrey),     shown(kRockGreys[0]),
                                   shown(kRockGreys[1]),      shown(kRockGreys[2])};
        ASSERT_EQ(colours.size(), 8u) << "each picture shows in a colour of its own";
    }
    void TearDown() override {
        Free_Layout_Editor();
        plat::destroy_window(window_);
        plat::unregister_class("LayoutTest");
        toolbox::Set_Cursor_Hooks(nullptr);
        DecorTest::TearDown();
    }

    // The aquarium file with the editor's pictures, the tank's own gravel among them, less the
    // one of type and id `missing`, and `more`; then the editor opened on it: its status.
    i16 open_editor(std::pair<toolbox::Res_Type, i32> missing = {0, 0},
                    std::vector<rez::Entry> more = {}) {
        open_aquarium(editor_pictures(missing, std::move(more)));
        return Init_Layout_Editor(window_);
    }
    std::vector<rez::Entry> editor_pictures(std::pair<toolbox::Res_Type, i32> missing,
                                            std::vector<rez::Entry> more) {
        std::vector<rez::Entry> pictures{
            entry("PICT", 2000, grey_picture(385, 181, kFrameGrey)),
            entry("BADP", 4002, grey_picture(325, 130, kDefaultGravelGrey)),
            entry("BADP", 400, grey_picture(30, 20, kFilterTopGrey)),
            entry("BADP", 1000, grey_picture(10, 40, kHeaterTopGrey)),
            entry("BADP", 4020, grey_picture(325, 130, kOwnGravelGrey)),
        };
        for (i16 n = 0; n < 3; ++n)
            pictures.push_back(
                entry("ACDP", kFirstRockId + n + 1, grey_picture(20, 20, kRockGreys[n])));
        std::erase_if(pictures, [&](const rez::Entry& e) {
            return e.type == missing.first && e.id == missing.second;
        });
        pictures.insert(pictures.end(), more.begin(), more.end());
        return pictures;
    }

    // The editor freed and its aquarium file closed.
    void close_editor() {
        Free_Layout_Editor();
        toolbox::Close_Res_File(aquarium_file());
        aquarium_file() = -1;
    }

    static u8 shown(u8 grey) { return Engine_Colours().nearest({grey, grey, grey}); }

    static Layout_Editor& ed() { return layout_editor(); }

    // The plan item of rock n.
    static const Layout_Item& rock(i16 n) {
        for (const Layout_Item& item : ed().items)
            if (item.object_id == static_cast<u16>(kFirstRockId + n)) return item;
        throw std::logic_error("no such rock");
    }

    void step(Point16 point) {
        switch (ed().mouse.target) {
            case kTargetFloorItem:
                Drag_Floor_Item(point);
                break;
            case kTargetGravel:
                Drag_Layout_Gravel(point);
                break;
            case kTargetBackdrop:
                Drag_Layout_Backdrop(point);
                break;
            default:
                break;
        }
    }
    void press(Point16 point, bool shift = false, i16 target = kTargetFloorItem) {
        Layout_Mouse& m = ed().mouse;
        m.shift = shift ? 1 : 0;
        m.drag_state = 1;
        m.phase = kPhasePressed;
        m.target = target;
        step(point);
    }
    void move(Point16 point) {
        ed().mouse.phase = kPhaseMoving;
        step(point);
    }
    void release(Point16 point) {
        ed().mouse.phase = kPhaseReleased;
        step(point);
        Reset_Layout_Mouse();
    }

    template <typename Read>
    void read_window(Read read) {
        ASSERT_TRUE(plat::read_surface(
            window_, [&](const plat::Surface& s, const plat::Palette&) { read(s); }));
    }

    // The editor's composition is what composing the plan afresh from its model gives, and the
    // window shows it.
    void expect_plan_as_composed(const std::string& after) {
        SCOPED_TRACE("after " + after);
        const OffscreenRef fresh = offscreen(385, 181, 0);
        Compose_Layout(fresh.get());
        int differ = 0;
        for (int y = 0; y < 181; ++y)
            for (int x = 0; x < 385; ++x) {
                if (pixel(fresh, x, y) != pixel(ed().composition, x, y) && differ++ == 0)
                    ADD_FAILURE() << "the composition differs first at (" << x << ", " << y << ")";
            }
        EXPECT_EQ(differ, 0);
        read_window([&](const plat::Surface& s) {
            int unlike = 0;
            for (int y = 0; y < 181; ++y)
                for (int x = 0; x < 385; ++x) unlike += s.at(x, y) != pixel(fresh, x, y) ? 1 : 0;
            EXPECT_EQ(unlike, 0) << "window pixels unlike the plan";
        });
    }

    // A drag from `from` to `to` that the editor's parent ends over its bin.
    void drop_on_bin(Point16 from, Point16 to, i16 target = kTargetFloorItem) {
        press(from, false, target);
        move(to);
        Toggle_Layout_Delete();
        release(to);
    }

    FakeCursors cursors_;
    plat::HeadlessHost display_;
    plat::Window window_ = plat::kNoWindow;
};

// The plan as it opens: the filter and the heater stand on the back wall's line, each drawn at
// its place, the rocks over them; the busy cursor turns while the plan is set up and stops when
// it is done, also when the set-up fails on a missing picture.
TEST_F(LayoutEditing, OpensWithFilterAndHeaterOnTheBackLine_AndTheBusyCursorStopped) {
    ASSERT_EQ(open_editor(), 0);
    EXPECT_EQ(ed().active_count, 3);
    for (const auto& [what, entry, place, grey] :
         {std::tuple{"filter", &ed().filter, kFilterPlace, kFilterTopGrey},
          std::tuple{"heater", &ed().heater, kHeaterPlace, kHeaterTopGrey}}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(entry->picture);
        EXPECT_EQ(entry->rect, place);
        // Its top rows, above the floor and the rocks.
        EXPECT_EQ(pixel(ed().composition, place.left + 1, place.top + 2), shown(grey));
    }
    for (i16 n = 0; n < 3; ++n) EXPECT_EQ(rock(n).rect, kRockPlaces[n]) << n;
    expect_plan_as_composed("opening");
    // Whatever covered the window, a paint of it shows the plan again.
    plat::SurfaceTarget* target = plat::surface_target(window_);
    const plat::Surface covered = target->lock();
    covered.fill(0x23);
    target->unlock(covered.bounds());
    Paint_Layout_Area({0, 0, 385, 181});
    expect_plan_as_composed("a paint of the covered window");
    EXPECT_EQ(cursors_.destroyed.size(), 8u) << "the busy cursor's frames freed";
    ASSERT_GT(cursors_.shown.size(), 2u) << "the busy cursor turned";
    EXPECT_EQ(cursors_.shown.back(), 0u) << "the window's own cursor back";

    // A tank without a gravel of its own: the default gravel's top view, and the rest as before.
    close_editor();
    ASSERT_EQ(open_editor({toolbox::Four_CC("BADP"), 4020}), 0);
    EXPECT_EQ(ed().gravel.present, 0);
    EXPECT_EQ(pixel(ed().composition, kBareFloor.h, kBareFloor.v), shown(kDefaultGravelGrey));
    EXPECT_TRUE(ed().filter.picture && ed().heater.picture);
    expect_plan_as_composed("opening on the default gravel");

    close_editor();
    cursors_.shown.clear();
    cursors_.destroyed.clear();
    EXPECT_NE(open_editor({toolbox::Four_CC("BADP"), 1000}), 0) << "no heater picture";
    EXPECT_EQ(cursors_.destroyed.size(), 8u);
    ASSERT_FALSE(cursors_.shown.empty());
    EXPECT_EQ(cursors_.shown.back(), 0u);
}

// A plain press where two rocks overlap picks the one on top, a Shift press the one below, which
// is raised and shown on top at once; the rock picked lands where the release puts it, also when
// the release comes at a point of its own after the last move.
// An item whose top view cannot be found refuses the editor with code 3 (picture missing): a rock
// whose top view is not in the file, and a plant whose type has no header to number it.
TEST_F(LayoutEditing, AnItemWithoutItsTopView_RefusesTheEditorWithCode3) {
    EXPECT_EQ(open_editor({toolbox::Four_CC("ACDP"), kFirstRockId + 2}), 3) << "a rock";
    close_editor();
    ASSERT_NO_FATAL_FAILURE(add_fern(0, 0));
    EXPECT_EQ(open_editor(), 3) << "a plant without its type's header";
}

// A plant's top view is found through its type's header, named like the type; the editor, once
// freed, leaves no memory behind, the header included.
TEST_F(LayoutEditing, APlantsTopViewFoundThroughItsTypesHeader_NoMemoryLeftBehind) {
    ASSERT_NO_FATAL_FAILURE(add_fern(77, 100));
    open_aquarium(editor_pictures({0, 0}, {entry("PlTH", 3000, Bytes(8, 0), "Fern"),
                                           entry("PLDP", 3001, grey_picture(20, 20, 100))}));
    const size_t blocks = toolbox::pool().live_blocks();
    ASSERT_EQ(Init_Layout_Editor(window_), 0);
    const auto fern = std::find_if(ed().items.begin(), ed().items.end(),
                                   [](const Layout_Item& i) { return i.object_id == 77; });
    ASSERT_NE(fern, ed().items.end());
    EXPECT_EQ(pixel(ed().composition, fern->rect.left + 1, fern->rect.top + 1), shown(100));
    Free_Layout_Editor();
    EXPECT_EQ(toolbox::pool().live_blocks(), blocks);
}

// Memory running out at any allocation of the set-up refuses the editor with the out-of-memory
// code (a picture that could not be loaded is not told as missing), or the set-up copes without
// it; an editor told as opened has its ports and the whole plan, and a refused one leaves no
// memory behind once freed.
TEST_F(LayoutEditing, MemoryRunningOutAtAnyAllocation_RefusesTheEditorWithCode18) {
    open_aquarium(editor_pictures({0, 0}, {}));
    const size_t blocks = toolbox::pool().live_blocks();
    int refused = 0;
    for (long after = 0;; ++after) {
        SCOPED_TRACE(after);
        ASSERT_LT(after, 20000);
        Free_Layout_Editor();
        EXPECT_EQ(toolbox::pool().live_blocks(), blocks);
        toolbox::pool().fail_after(after);
        const i16 e = Init_Layout_Editor(window_);
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        if (e != 0) {
            ++refused;
            EXPECT_TRUE(failed);
            EXPECT_EQ(e, toolbox::kCodeOutOfMemory);
            continue;
        }
        ASSERT_TRUE(ed().window_port && ed().composition);
        ASSERT_EQ(ed().active_count, 3);
        expect_plan_as_composed("an opening after " + std::to_string(after));
        if (!failed) break;  // the set-up made every allocation
    }
    EXPECT_GT(refused, 8) << "the ports and each picture take memory";
}

TEST_F(LayoutEditing, APressPicksTheTopRock_WithShiftTheOneBelow_WhichLandsWhereReleased) {
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "shift" : "plain");
        ASSERT_EQ(open_editor(), 0);
        const i16 picked = shift ? 0 : 1, other = shift ? 1 : 0;
        press(kOnBothRocks, shift);
        EXPECT_EQ(ed().items.back().object_id, kFirstRockId + picked) << "drawn topmost";
        expect_plan_as_composed("the press");
        EXPECT_EQ(pixel(ed().composition, kOnBothRocks.h, kOnBothRocks.v),
                  shown(kRockGreys[picked]));
        const Rect16 from = kRockPlaces[picked];
        move({100, 143});
        // A second step: the plan shows again where the first outline was, and the outline frames
        // the rock's new place, 25 down and 7 across.
        move({105, 150});
        read_window([&](const plat::Surface& s) {
            EXPECT_NE(s.at(from.left, from.top + 26), 0) << "the first step's outline is gone";
            EXPECT_EQ(s.at(from.left + 7, from.top + 30), 0) << "framed in black";
        });
        release({110, 173});  // 30 down and 30 across from the press
        const Rect16 to{static_cast<i16>(from.top + 30), static_cast<i16>(from.left + 30),
                        static_cast<i16>(from.bottom + 30), static_cast<i16>(from.right + 30)};
        EXPECT_EQ(rock(picked).rect, to);
        EXPECT_EQ(rock(picked).state, kLayoutMoved);
        EXPECT_EQ(rock(other).rect, kRockPlaces[other]);
        EXPECT_EQ(rock(other).state, kLayoutUntouched);
        expect_plan_as_composed("the release");
        close_editor();
    }
}

// A rock taken away from over the heater, and one dropped on the bin: where they stood the plan
// shows again what lies beneath, the heater's top view included.
TEST_F(LayoutEditing, WhereADraggedOrRemovedRockStood_ThePlanShowsWhatLiesBeneath) {
    ASSERT_EQ(open_editor(), 0);
    const Point16 on_heater{30, 283};
    ASSERT_EQ(pixel(ed().composition, on_heater.h, on_heater.v), shown(kRockGreys[2]));
    press(on_heater);
    move({120, 200});
    release({120, 200});
    expect_plan_as_composed("the rock left the heater");
    EXPECT_EQ(pixel(ed().composition, on_heater.h, on_heater.v), shown(kHeaterTopGrey));

    // The editor's parent asks for the deletion while it handles the release over its bin.
    press(kOnBothRocks);
    move({100, 420});
    Toggle_Layout_Delete();
    release({100, 420});
    EXPECT_EQ(rock(1).state, kLayoutRemoved);
    EXPECT_EQ(ed().active_count, 2);
    expect_plan_as_composed("the top rock went to the bin");
    EXPECT_EQ(pixel(ed().composition, kOnBothRocks.h, kOnBothRocks.v), shown(kRockGreys[0]));
}

// Two rocks on the bin: a Shift press where one of them was let go finds no rock there and drags
// the gravel, and the one rock left on the plan still moves where it is dragged; dropped on the
// bin too, it leaves the plan without a rock.
TEST_F(LayoutEditing, RocksOnTheBin_AreNotPickedAgain_AndTheLastRockLeftStillMoves) {
    ASSERT_EQ(open_editor(), 0);
    drop_on_bin(kOnBothRocks, {100, 420});
    drop_on_bin({30, 283}, {100, 420});
    ASSERT_EQ(ed().active_count, 1);
    const Rect16 gone = rock(2).rect;
    const Point16 where_gone{static_cast<i16>(gone.top + 4), static_cast<i16>(gone.left + 4)};
    ASSERT_FALSE(Layout_Point_In(rock(0).rect, where_gone));
    press(where_gone, true);
    EXPECT_EQ(ed().mouse.target, kTargetGravel);
    release(where_gone);
    EXPECT_EQ(ed().gravel.removed, 0);

    press({80, 135});
    move({90, 145});
    release({100, 155});  // 20 down and 20 across
    const Rect16 from = kRockPlaces[0];
    EXPECT_EQ(rock(0).rect,
              (Rect16{static_cast<i16>(from.top + 20), static_cast<i16>(from.left + 20),
                      static_cast<i16>(from.bottom + 20), static_cast<i16>(from.right + 20)}));
    EXPECT_EQ(rock(0).state, kLayoutMoved);
    expect_plan_as_composed("the last rock moved");

    drop_on_bin({100, 155}, {100, 420});
    EXPECT_EQ(ed().active_count, 0);
    EXPECT_EQ(rock(0).state, kLayoutRemoved);
    expect_plan_as_composed("the last rock went to the bin");
}

// A press on bare floor drags the tank's own gravel: its outline follows the pointer, framed on
// the window; dropped on the bin, the default gravel takes its place in the plan.
TEST_F(LayoutEditing, TheGravelsOutlineFollowsThePointer_AndDroppedTheDefaultGravelShows) {
    ASSERT_EQ(open_editor(), 0);
    ASSERT_EQ(pixel(ed().composition, kBareFloor.h, kBareFloor.v), shown(kOwnGravelGrey));
    press(kBareFloor);
    EXPECT_EQ(ed().mouse.target, kTargetGravel);
    // 10 up and 10 left: the gravel's outline from (19, 16) to (343, 145).
    move({140, 330});
    read_window([&](const plat::Surface& s) {
        for (const auto& [x, y] :
             {std::pair{19, 16}, {343, 16}, {19, 145}, {343, 145}, {200, 16}}) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            EXPECT_EQ(s.at(x, y), 0) << "framed in black";
            EXPECT_NE(pixel(ed().composition, x, y), 0) << "the plan itself is not black there";
        }
    });
    // A second step takes it along: 5 up and 5 left of the press, from (24, 21) to (348, 150).
    move({145, 335});
    read_window([&](const plat::Surface& s) {
        for (const auto& [x, y] : {std::pair{24, 21}, {348, 21}, {24, 150}, {348, 150}}) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            EXPECT_EQ(s.at(x, y), 0) << "framed in black";
            EXPECT_NE(pixel(ed().composition, x, y), 0) << "the plan itself is not black there";
        }
    });
    Toggle_Layout_Delete();
    release({100, 420});
    EXPECT_EQ(ed().gravel.removed, 1);
    expect_plan_as_composed("the gravel went to the bin");
    EXPECT_EQ(pixel(ed().composition, kBareFloor.h, kBareFloor.v), shown(kDefaultGravelGrey));
}

// Installed while it lives: records the sounds played and the alerts shown; every sound gets
// the answer `sound_result`.
struct SoundHost : toolbox::HostServices {
    SoundHost() { toolbox::set_host_services(this); }
    ~SoundHost() override { toolbox::set_host_services(nullptr); }
    i16 sound_result = 0;
    std::vector<u16> sounds;
    std::vector<i16> alerts;
    i16 play_sound(u16 id) override {
        sounds.push_back(id);
        return sound_result;
    }
    i16 show_alert(i16 kind) override {
        alerts.push_back(kind);
        return 0;
    }
};

// A rock, the tank's own gravel and its own backdrop dropped on the bin each play the removal
// sound once; only a sound that the sound library refuses is told, in a note. The backdrop's
// outline, from its strip down to the floor's top edge, follows the pointer.
TEST_F(LayoutEditing, EachThingDroppedOnTheBin_PlaysTheRemovalSound_ARefusedOneIsToldInANote) {
    for (const i16 refused : {i16{0}, i16{69}}) {
        SCOPED_TRACE(testing::Message() << "the sound library answers " << refused);
        SoundHost host;
        host.sound_result = refused;
        ASSERT_EQ(open_editor({0, 0}, {entry("BADP", 4011, grey_picture(368, 19, 100))}), 0);
        ASSERT_EQ(ed().backdrop.present, 1);
        EXPECT_EQ(pixel(ed().composition, 200, 15), shown(100)) << "the plan shows the backdrop";
        const size_t notes_each = refused != 0 ? 1 : 0;

        drop_on_bin(kOnBothRocks, {100, 420});
        EXPECT_EQ(rock(1).state, kLayoutRemoved);
        EXPECT_EQ(host.sounds, std::vector<u16>{kSoundLayoutRemoved});
        EXPECT_EQ(host.alerts.size(), notes_each);

        drop_on_bin(kBareFloor, {100, 420}, kTargetGravel);
        EXPECT_EQ(ed().gravel.removed, 1);
        EXPECT_EQ(host.sounds, std::vector<u16>(2, kSoundLayoutRemoved));
        EXPECT_EQ(host.alerts.size(), 2 * notes_each);

        // The strip spans (8, 7) to (376, 26); pressed in it and moved 10 down and 5 across, its
        // outline's top edge runs along row 17.
        press({15, 200}, false, kTargetBackdrop);
        move({25, 205});
        read_window([&](const plat::Surface& s) {
            for (const int x : {14, 200, 370}) {
                SCOPED_TRACE(testing::Message() << "(" << x << ", 17)");
                EXPECT_EQ(s.at(x, 17), 0) << "framed in black";
                EXPECT_NE(pixel(ed().composition, x, 17), 0) << "the plan itself is not black";
            }
        });
        // A second step takes it along: 15 down, its top edge along row 22.
        move({30, 205});
        read_window([&](const plat::Surface& s) {
            for (const int x : {14, 200, 370}) {
                SCOPED_TRACE(testing::Message() << "(" << x << ", 22)");
                EXPECT_EQ(s.at(x, 22), 0) << "framed in black";
                EXPECT_NE(pixel(ed().composition, x, 22), 0) << "the plan itself is not black";
            }
        });
        Toggle_Layout_Delete();
        release({30, 205});
        EXPECT_EQ(ed().backdrop.removed, 1);
        EXPECT_EQ(pixel(ed().composition, 200, 15), shown(kFrameGrey)) << "the backdrop went";
        EXPECT_EQ(host.sounds, std::vector<u16>(3, kSoundLayoutRemoved));
        for (const i16 kind : host.alerts) EXPECT_EQ(kind, toolbox::kAlertKindNote);
        EXPECT_EQ(host.alerts.size(), 3 * notes_each);
        expect_plan_as_composed("all three went to the bin");

        close_editor();
    }
}

}  // namespace
