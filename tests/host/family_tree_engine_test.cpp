// The family-tree window of the real engine: a fish of the third generation in a tank, its
// parents, grandparents and children in the ledger file, shown in a window of the host, scrolled
// and closed; a ledger that makes a fish its own mother, and an engine file without the tree's
// pictures, refuse the tree with an alert and leave no window behind.
#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/lumarind_api.h"
#include "model/disk/ledger_records.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "tests/host/window_picture.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kTreeClose;
using lumarind_api::kTreeOpen;
using lumarind_api::kTreeRepaint;

namespace host_test {
namespace {

constexpr u32 kLifeSpan = 5 * 365 * 1440;
constexpr u32 kAge = 200 * 1440;

disk::Name34 name34(const std::string& text) {
    return *disk::Name34::from(text);
}

disk::Fish_Ledger_Entry ledger_entry(const std::string& name, u32 id, u8 sex,
                                     const std::string& mother, u32 mother_id,
                                     const std::string& father, u32 father_id) {
    disk::Fish_Ledger_Entry e;
    e.key = {kStoredSpeciesId, name34(name), id};
    e.header_name = name34(name);
    e.sex = sex;
    e.mother_name = name34(mother);
    e.mother_id = mother_id;
    e.father_name = name34(father);
    e.father_id = father_id;
    e.health = 80;
    e.age = kAge;
    e.place = *disk::PlaceField::from("old.lmn");
    return e;
}

// Whether the window's outermost rows and columns are all black (the first view's frame).
bool framed(plat::Window window) {
    bool all_black = true;
    plat::read_surface(window, [&](const plat::Surface& s, const plat::Palette& p) {
        const u8 black = static_cast<u8>(p.nearest({0, 0, 0}));
        for (int x = 0; x < s.width(); ++x)
            all_black = all_black && s.at(x, 0) == black && s.at(x, s.height() - 1) == black;
        for (int y = 0; y < s.height(); ++y)
            all_black = all_black && s.at(0, y) == black && s.at(s.width() - 1, y) == black;
    });
    return all_black;
}

// The window's pixels, row by row.
std::vector<u8> surface_pixels(plat::Window window) {
    std::vector<u8> pixels;
    plat::read_surface(window, [&](const plat::Surface& s, const plat::Palette&) {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) pixels.push_back(s.at(x, y));
    });
    return pixels;
}

class FamilyTreeEngineTest : public EngineTest {
  protected:
    // The real engine file, which holds the tree's pictures.
    void use_real_engine_file() {
        fs::copy_file(fs::path(LUMARIND_DATA_DIR) / "lumarind.rez", engine_dir_ / "lumarind.rez",
                      fs::copy_options::overwrite_existing);
    }

    // A tank holding "Tri" (own id 3, female) whose record names `mother` and `father`, with the
    // ledger file holding `ledger` besides. The engine is registered and the tank open; Tri's
    // index.
    i32 open_tank_with_tri(const std::pair<std::string, u32>& mother,
                           const std::pair<std::string, u32>& father,
                           const std::vector<disk::Fish_Ledger_Entry>& ledger) {
        EXPECT_NE(register_engine(), 0);
        const std::string tank = make_aquarium("tree" + std::to_string(++tanks_) + ".lmn");
        unregister_engine();
        disk::Fish_Info_Record tri = stored_fish("Tri", 'F', 3, kAge);
        tri.mother = {name34(mother.first), mother.second};
        tri.father = {name34(father.first), father.second};
        EXPECT_EQ(put_fish(tank, {tri}, kLifeSpan), "");
        const std::string ledger_file = find_ledger_file();
        EXPECT_FALSE(ledger_file.empty());
        EXPECT_EQ(put_res(ledger_file, disk::kFishLedgerType, disk::kFishLedgerId,
                          *disk::pack_fish_ledger(ledger)),
                  "");
        EXPECT_NE(register_engine(), 0);
        EXPECT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
        pictures_->clear_messages();
        return 0;
    }

    std::string find_ledger_file() const {
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            if (e.path().filename() == "lumarind.ljn") return e.path().string();
        }
        return "";
    }

    uint32_t tree(int32_t command, int32_t fish = 0) {
        return tree_(aquarium_, pictures_->tank_picture(), command, fish);
    }

    plat::Window tree_window() const {
        for (plat::Window w : plat::children_of(pictures_->tank_picture())) {
            if (plat::class_name_of(w) == "TreeWindow") return w;
        }
        return plat::kNoWindow;
    }

    bool saw_alert() const {
        for (const auto& m : pictures_->messages()) {
            if (m.message == HOST_MSG_ALERT) return true;
        }
        return false;
    }

    void SetUp() override {
        EngineTest::SetUp();
        tree_ = reinterpret_cast<lumarind_api::FamilyTree_Fn*>(engine_.symbol("FamilyTree"));
        ASSERT_NE(tree_, nullptr);
    }

    lumarind_api::FamilyTree_Fn* tree_ = nullptr;
    int tanks_ = 0;
};

TEST_F(FamilyTreeEngineTest, ThirdGenerationFishShowsParentsGrandparentsAndChildren) {
    use_real_engine_file();
    const std::vector<disk::Fish_Ledger_Entry> ledger = {
        ledger_entry("Mum", 21, 'F', "Granny M", 31, "Grandpa M", 32),
        ledger_entry("Dad", 22, 'M', "Granny D", 33, "Grandpa D", 34),
        ledger_entry("Granny M", 31, 'F', "none", 0, "none", 0),
        ledger_entry("Grandpa M", 32, 'M', "none", 0, "none", 0),
        ledger_entry("Granny D", 33, 'F', "none", 0, "none", 0),
        ledger_entry("Grandpa D", 34, 'M', "none", 0, "none", 0),
        ledger_entry("Kid 1", 41, 'M', "Tri", 3, "Stranger", 50),
        ledger_entry("Kid 2", 42, 'F', "Tri", 3, "Stranger", 50),
    };
    const i32 tri = open_tank_with_tri({"Mum", 21}, {"Dad", 22}, ledger);
    const size_t windows = plat::window_count();

    ASSERT_EQ(tree(kTreeOpen, tri), 1u);
    EXPECT_FALSE(saw_alert());
    const plat::Window window = tree_window();
    ASSERT_NE(window, plat::kNoWindow);
    EXPECT_TRUE(plat::is_visible(window));
    // Two generations above and one below: 16 columns of 75 and 3 rows of 110 (1220 x 412), over
    // a view of 323 x 159; it starts centred across and at the top.
    const auto h = plat::scroll_bar_of(window, plat::ScrollAxis::Horizontal);
    const auto v = plat::scroll_bar_of(window, plat::ScrollAxis::Vertical);
    ASSERT_TRUE(h && v);
    EXPECT_EQ(*h, (plat::ScrollBar{true, 0, 1220 - 323, (1220 - 323) / 2}));
    EXPECT_EQ(*v, (plat::ScrollBar{true, 0, 412 - 159, 0}));

    // The first view, drawn straight onto the window at the open: the tree's bottom rows, where
    // the fish and its children are (their connectors red), inside a frame round the window. The
    // view's 173 rows from 412 - 173 = 239 down leave the lines up to the parents (blue, rows 182
    // to 226) above it.
    EXPECT_TRUE(framed(window));
    const WindowPicture first = window_picture(window, "family_tree_first_view");
    EXPECT_TRUE(first.shows({255, 0, 0}));
    EXPECT_FALSE(first.shows({0, 0, 255}));
    // The first repaint shows the view the scroll bars tell: at the top the grandparents'
    // connectors (blue) show; the children's (red) lie below.
    EXPECT_EQ(tree(kTreeRepaint), 0u);
    EXPECT_FALSE(framed(window));
    const WindowPicture top = window_picture(window, "family_tree_top");
    EXPECT_TRUE(top.shows({0, 0, 255}));
    EXPECT_FALSE(top.shows({255, 0, 0}));

    // Thumb tracking moves nothing; a released thumb does, and the bottom rows show.
    plat::send(window, plat::kMsgVScroll, plat::kScrollThumbTrack | (253u << 16), 0);
    EXPECT_EQ(plat::scroll_bar_of(window, plat::ScrollAxis::Vertical)->pos, 0);
    plat::send(window, plat::kMsgVScroll, plat::kScrollThumbPosition | (253u << 16), 0);
    EXPECT_EQ(plat::scroll_bar_of(window, plat::ScrollAxis::Vertical)->pos, 253);
    const WindowPicture bottom = window_picture(window, "family_tree_bottom");
    EXPECT_TRUE(bottom.shows({255, 0, 0}));
    // A page past the end stays at the end; a line back moves 5.
    plat::send(window, plat::kMsgVScroll, plat::kScrollPageAhead, 0);
    EXPECT_EQ(plat::scroll_bar_of(window, plat::ScrollAxis::Vertical)->pos, 253);
    plat::send(window, plat::kMsgHScroll, plat::kScrollLineBack, 0);
    EXPECT_EQ(plat::scroll_bar_of(window, plat::ScrollAxis::Horizontal)->pos, 448 - 5);
    // A scroll shows what the whole view painted again there shows, a thumb moved by one pixel
    // (across to 399, up to 252) too.
    const std::pair<uint32_t, uintptr_t> scrolls[] = {
        {plat::kMsgHScroll, plat::kScrollPageBack},
        {plat::kMsgHScroll, plat::kScrollLineAhead},
        {plat::kMsgHScroll, plat::kScrollThumbPosition | (399u << 16)},
        {plat::kMsgVScroll, plat::kScrollThumbPosition | (252u << 16)},
    };
    for (const auto& [message, request] : scrolls) {
        SCOPED_TRACE(request);
        plat::send(window, message, request, 0);
        const std::vector<u8> scrolled = surface_pixels(window);
        EXPECT_EQ(tree(kTreeRepaint), 0u);
        EXPECT_EQ(surface_pixels(window), scrolled) << "the view did not follow the scroll";
    }

    EXPECT_EQ(tree(kTreeRepaint), 0u);
    EXPECT_EQ(tree(kTreeClose), 1u);
    EXPECT_EQ(tree_window(), plat::kNoWindow);
    EXPECT_EQ(plat::window_count(), windows);
    // Closed cleanly: it opens again (its class was unregistered), and closing twice is harmless.
    EXPECT_EQ(tree(kTreeOpen, tri), 1u);
    EXPECT_EQ(tree(kTreeClose), 1u);
    EXPECT_EQ(tree(kTreeClose), 1u);
    EXPECT_EQ(tree(2603), 0u);
}

// A second open while a tree is on screen is refused and leaves the first tree whole: a repaint
// draws it again over whatever covered the window, it closes cleanly, and a tree opens again
// afterwards.
TEST_F(FamilyTreeEngineTest, SecondOpenWhileShown_RefusedAndTheFirstStaysWhole) {
    use_real_engine_file();
    const i32 tri = open_tank_with_tri({"none", 0}, {"none", 0}, {});
    const size_t windows = plat::window_count();
    ASSERT_EQ(tree(kTreeOpen, tri), 1u);
    const plat::Window first = tree_window();
    EXPECT_EQ(tree(kTreeRepaint), 0u);
    const WindowPicture before = window_picture(first, "family_tree_lone");
    EXPECT_EQ(tree(kTreeOpen, tri), 0u);
    EXPECT_EQ(tree_window(), first);
    const std::vector<u8> shown = surface_pixels(first);
    plat::SurfaceTarget* target = plat::surface_target(first);
    const plat::Surface covered = target->lock();
    covered.fill(0x23);
    target->unlock(covered.bounds());
    ASSERT_NE(surface_pixels(first), shown);
    EXPECT_EQ(tree(kTreeRepaint), 0u);
    EXPECT_EQ(surface_pixels(first), shown) << "the repaint did not draw the tree again";
    const WindowPicture after = window_picture(first, "family_tree_lone_after_second_open");
    EXPECT_EQ(after.used, before.used) << "the first tree's picture went";
    EXPECT_EQ(tree(kTreeClose), 1u);
    EXPECT_EQ(plat::window_count(), windows);
    EXPECT_EQ(tree(kTreeOpen, tri), 1u) << "the class was left registered";
    EXPECT_EQ(tree(kTreeClose), 1u);
}

// The tree shows the fish as it is when the tree opens: a name written since the tank opened
// shows on the first line of the fish's box; its other lines stay as they were.
TEST_F(FamilyTreeEngineTest, ANameWrittenSinceTheTankOpenedShowsInTheTree) {
    use_real_engine_file();
    const i32 tri = open_tank_with_tri({"none", 0}, {"none", 0}, {});
    // Rows of the window: the lone fish's box top is 10 below the tree's, which stands 38 below
    // the view's top; its name line is 12 rows from the box top, its age and tank lines below.
    const auto rows = [this](int from, int to) {
        std::vector<u8> pixels;
        plat::read_surface(tree_window(), [&](const plat::Surface& s, const plat::Palette&) {
            for (int y = from; y < to; ++y)
                pixels.insert(pixels.end(), s.row(y), s.row(y) + s.width());
        });
        return pixels;
    };
    ASSERT_EQ(tree(kTreeOpen, tri), 1u);
    EXPECT_EQ(tree(kTreeRepaint), 0u);
    const std::vector<u8> name_line = rows(60, 72);
    const std::vector<u8> other_lines = rows(72, 96);
    EXPECT_EQ(tree(kTreeClose), 1u);
    std::array<char, lumarind_api::kListTextSize> output{};
    ASSERT_EQ(api_.List(aquarium_, 0, lumarind_api::kListFish, tri, lumarind_api::kDetailName,
                        "Triangulum", output.data()),
              1);
    ASSERT_EQ(tree(kTreeOpen, tri), 1u);
    EXPECT_EQ(tree(kTreeRepaint), 0u);
    EXPECT_NE(rows(60, 72), name_line) << "the tree shows the name the tank opened with";
    EXPECT_EQ(rows(72, 96), other_lines);
    EXPECT_EQ(tree(kTreeClose), 1u);
}

// An open into a window that is gone is refused and leaves nothing in the way of the next open.
TEST_F(FamilyTreeEngineTest, AnOpenIntoAWindowThatIsGone_RefusedAndTheNextOpensTheTree) {
    use_real_engine_file();
    const i32 tri = open_tank_with_tri({"none", 0}, {"none", 0}, {});
    const size_t windows = plat::window_count();
    const plat::Window gone = 0x7FFFFFFF;
    ASSERT_FALSE(plat::is_window(gone));
    EXPECT_EQ(tree_(aquarium_, gone, kTreeOpen, tri), 0u);
    EXPECT_EQ(plat::window_count(), windows);
    EXPECT_EQ(tree(kTreeOpen, tri), 1u) << "the class was left registered";
    EXPECT_NE(tree_window(), plat::kNoWindow);
    EXPECT_EQ(tree(kTreeClose), 1u);
}

// A fish without parents or children has a tree smaller than the view (170 x 82 in 323 x 159):
// no scroll bars; the first view shows it in the middle of the framed window, and every paint in
// the middle of the view.
TEST_F(FamilyTreeEngineTest, ATreeSmallerThanTheView_ShowsInItsMiddleWithoutScrollBars) {
    use_real_engine_file();
    const i32 tri = open_tank_with_tri({"none", 0}, {"none", 0}, {});
    ASSERT_EQ(tree(kTreeOpen, tri), 1u);
    const plat::Window window = tree_window();
    for (const auto axis : {plat::ScrollAxis::Horizontal, plat::ScrollAxis::Vertical})
        EXPECT_FALSE(plat::scroll_bar_of(window, axis).value_or(plat::ScrollBar{true}).shown);
    EXPECT_TRUE(framed(window));
    // Inside the frame (337 x 173) the tree starts (173 - 82) / 2 rows down, its box 10 lower.
    int first_top = INT_MAX;
    ASSERT_TRUE(plat::read_surface(window, [&](const plat::Surface& s, const plat::Palette& p) {
        const u8 white = static_cast<u8>(p.nearest({255, 255, 255}));
        for (int y = 1; y < s.height() - 1 && first_top == INT_MAX; ++y)
            for (int x = 1; x < s.width() - 1; ++x)
                if (s.at(x, y) != white) first_top = y;
    }));
    EXPECT_NEAR(first_top, 1 + (173 - 82) / 2 + 10, 1);
    EXPECT_EQ(tree(kTreeRepaint), 0u);
    int left = INT_MAX, right = -1, top = INT_MAX;
    ASSERT_TRUE(plat::read_surface(window, [&](const plat::Surface& s, const plat::Palette& p) {
        const u8 white = static_cast<u8>(p.nearest({255, 255, 255}));
        for (int y = 0; y < 159; ++y)
            for (int x = 0; x < 323; ++x) {
                if (s.at(x, y) == white) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
    }));
    ASSERT_GE(right, 0) << "the tree shows";
    // The fish's box stands in the middle of the tree's picture across, 10 below its top.
    EXPECT_NEAR((left + right) / 2.0, 323 / 2.0, 2.0);
    EXPECT_NEAR(top, (159 - 82) / 2 + 10, 1);
    EXPECT_EQ(tree(kTreeClose), 1u);
}

TEST_F(FamilyTreeEngineTest, RefusedTreesLeaveNoWindow) {
    struct Case {
        const char* what;
        bool real_engine_file;
        std::pair<std::string, u32> mother;
    };
    const std::vector<Case> cases = {
        {"a ledger that makes the fish its own mother", true, {"Tri", 3}},
        {"an engine file without the tree's pictures", false, {"none", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.real_engine_file) use_real_engine_file();
        const i32 tri = open_tank_with_tri(c.mother, {"none", 0}, {});
        const size_t windows = plat::window_count();
        EXPECT_EQ(tree(kTreeOpen, tri), 0u);
        EXPECT_TRUE(saw_alert());
        EXPECT_EQ(tree_window(), plat::kNoWindow);
        EXPECT_EQ(tree(kTreeClose), 1u);
        EXPECT_EQ(plat::window_count(), windows);
        EXPECT_EQ(api_.Close(aquarium_), 1);
        unregister_engine();
        write_rez();
    }
}

}  // namespace
}  // namespace host_test
