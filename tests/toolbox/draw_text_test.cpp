// Text through the port (CP932 strings, FreeType) and the busy cursor's frame cycle.
#include <map>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "tests/toolbox/draw_fixture.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/text.h"

using namespace toolbox;

namespace {

using Text = DrawTest;

// The first byte counts CP932 bytes, not characters: the four full-width characters used below
// give a length of 8. Braces make a vector holding that one byte, where parentheses would make a
// vector of that many zeros.
std::vector<u8> pstring(const std::string& utf8) {
    const std::string cp932 = plat::utf8_to_cp932(utf8).value();
    std::vector<u8> p{static_cast<u8>(cp932.size())};
    p.insert(p.end(), cp932.begin(), cp932.end());
    return p;
}

// The columns holding ink of `index`: first and one past the last, or (-1, -1).
std::pair<int, int> ink_columns(const plat::Surface& s, u8 index) {
    // Rows are scanned from the top, so ink further left may turn up later, and `first` has to be
    // lowered as well as set. Ink in columns 4 and 9 gives (4, 10), so last - first is the width.
    int first = -1;
    int last = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) == index) {
                if (first < 0 || x < first) first = x;
                last = std::max(last, x + 1);
            }
    return {first, last};
}

TEST_F(Text, DrawPString_JapaneseAboveThePenInForeground) {
    Offscreen_Port* o = make(80, 20);
    Set_Port(o);
    // The pen and text calls name no port and work on the one set just before. With the pen at
    // height 15, the characters stand on that line and rows 16 to 19 must stay free of ink.
    Move_Pen_To(2, 15);
    const auto name = pstring("ルマ金魚");
    Draw_PString(name.data());
    const auto [first, last] = ink_columns(pixels(o), 0);
    EXPECT_GE(first, 2);
    EXPECT_GT(last, first + 20);
    for (int x = 0; x < 80; ++x)
        for (int y = 16; y < 20; ++y) EXPECT_NE(pixels(o).at(x, y), 0) << x << "," << y;
    EXPECT_EQ(o->pen_h, 2);  // the pen does not move
    EXPECT_GT(Get_PString_Width(name.data()), 20);
    const u8 empty[1] = {0};
    EXPECT_EQ(Get_PString_Width(empty), 0);
}

// Alignments 0 and 5 both start at the left edge, while -1 moves the text to the right. The box
// spans columns 10 to 50, so ink that begins before column 20 counts as left.
TEST_F(Text, DrawTextInRect_AlignsAndStaysInside) {
    const std::string cp932 = plat::utf8_to_cp932("ABC").value();
    const struct {
        i16 alignment;
        bool near_left;
    } cases[] = {{0, true}, {5, true}, {-1, false}};
    for (const auto& c : cases) {
        Offscreen_Port* o = make(60, 16);
        Set_Port(o);
        const Rect16 box{0, 10, 16, 50};
        EXPECT_EQ(Draw_Text_In_Rect(cp932.data(), 3, &box, c.alignment), 1);
        const auto [first, last] = ink_columns(pixels(o), 0);
        ASSERT_GE(first, 10) << c.alignment;
        EXPECT_LE(last, 50);
        EXPECT_EQ(first < 20, c.near_left) << c.alignment;
    }
    // Without a current port there is nothing to draw on, and the call returns 0 instead of 1.
    Set_Port(nullptr);
    const Rect16 box{0, 0, 10, 10};
    EXPECT_EQ(Draw_Text_In_Rect(cp932.data(), 3, &box, 0), 0);
}

TEST_F(Text, TreeFont_MadeAndDeleted) {
    EXPECT_NE(Create_Tree_Font(), 0u);
    Delete_Tree_Font();
}

// Cursors named in `present` exist; shows and destroys are recorded.
struct FakeCursors : CursorHooks {
    std::map<std::string, u32> present;
    std::vector<u32> shown;
    std::vector<u32> destroyed;
    int loads = 0;
    // An unknown name gives 0, which stands for a missing cursor. Failed attempts are counted in
    // `loads` too.
    u32 load(const std::string& name) override {
        ++loads;
        auto it = present.find(name);
        return it == present.end() ? 0 : it->second;
    }
    void show(u32 c) override { shown.push_back(c); }
    void destroy(u32 c) override { destroyed.push_back(c); }
};

class BusyCursor : public DrawTest {
  public:
    void SetUp() override {
        DrawTest::SetUp();
        // Each cursor's value equals the number in its name, so the recorded lists read directly
        // as frames: 1001 is frame 1 of a cycle based at 1000.
        for (u32 id = 1000; id < 1008; ++id) fake.present["CRSR" + std::to_string(id)] = id;
        fake.present["CRSR500"] = 500;
        Set_Cursor_Hooks(&fake);
        Init_Busy_Cursor();
    }
    // Stopping destroys the frames through the hooks, so it has to come before they are removed.
    // The hooks must then go because `fake` dies with the fixture.
    void TearDown() override {
        Stop_Busy_Cursor();
        Set_Cursor_Hooks(nullptr);
        DrawTest::TearDown();
    }
    FakeCursors fake;
};

// Starting shows frame 1, not frame 0. Six spins lead to 1007, the seventh wraps to 1000 and the
// eighth is back at 1001, so shown[7] is the seventh spin.
TEST_F(BusyCursor, EightFrames_CycleBackToTheSecond) {
    EXPECT_EQ(Start_Busy_Cursor(8, 1000), 0);
    ASSERT_EQ(fake.shown, std::vector<u32>{1001});
    for (int i = 0; i < 8; ++i) Spin_Busy_Cursor();
    EXPECT_EQ(fake.shown.back(), 1001u);
    EXPECT_EQ(fake.shown[7], 1000u);  // wrapped through frame 0
    EXPECT_EQ(Start_Busy_Cursor(8, 1000), 0);
    EXPECT_EQ(fake.loads, 8);  // a running busy cursor loads nothing more
    Stop_Busy_Cursor();
    EXPECT_EQ(fake.destroyed.size(), 8u);
    Stop_Busy_Cursor();  // nothing left to free
    EXPECT_EQ(fake.destroyed.size(), 8u);
}

// Loading ends at the first missing frame, which leaves frames 0 and 1 held. The first spin moves
// to frame 1 and shows it; the next two find frame 2 empty and stay there. Stop must still free
// the two loaded frames.
TEST_F(BusyCursor, MissingFrame_Gives40AndSpinsQuietly) {
    fake.present.erase("CRSR1002");
    EXPECT_EQ(Start_Busy_Cursor(8, 1000), 40);
    EXPECT_TRUE(fake.shown.empty());
    Spin_Busy_Cursor();
    Spin_Busy_Cursor();
    Spin_Busy_Cursor();  // frame 2 is empty: nothing shown, the index stays
    EXPECT_EQ(fake.shown, std::vector<u32>{1001});
    Stop_Busy_Cursor();
    EXPECT_EQ(fake.destroyed, (std::vector<u32>{1000, 1001}));
}

// Stop puts a cursor back only if a busy one was running: the loaded tank cursor, or 0 when there
// is none.
TEST_F(BusyCursor, Stop_ShowsTheTankCursorAgainOnlyAfterABusySpell) {
    Stop_Busy_Cursor();
    EXPECT_TRUE(fake.shown.empty()) << "nothing was busy";
    EXPECT_EQ(Start_Busy_Cursor(8, 1000), 0);
    Stop_Busy_Cursor();
    EXPECT_EQ(fake.shown.back(), 0u) << "without a tank cursor the default one comes back";
    ASSERT_NE(Load_Tank_Cursor(), nullptr);
    EXPECT_EQ(Start_Busy_Cursor(8, 1000), 0);
    Spin_Busy_Cursor();
    Stop_Busy_Cursor();
    EXPECT_EQ(fake.shown.back(), 500u);
    Free_Tank_Cursor();
}

TEST_F(BusyCursor, TankCursor_LoadedAndFreed) {
    Mem_Handle h = Load_Tank_Cursor();
    ASSERT_NE(h, nullptr);
    Set_Cursor_Res(h);
    EXPECT_EQ(fake.shown, std::vector<u32>{500});
    Free_Tank_Cursor();
    EXPECT_EQ(fake.destroyed, std::vector<u32>{500});
    // Cursors come from the hooks, so with none installed a load gives null.
    Set_Cursor_Hooks(nullptr);
    EXPECT_EQ(Load_Cursor_Res(500), nullptr);
}

}  // namespace
