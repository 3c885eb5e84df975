// Pictures and offscreens: drawing picture records, offscreens turned into pictures, centres.
#include "tests/toolbox/draw_fixture.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/res/picture.h"

using namespace toolbox;

namespace {

using gfx_test::pixels_are;
using Picture = DrawTest;

// The record is looked up through the handle at each use, so no pointer into the block is kept
// between calls. The handle must not be null.
Picture_Rec& rec(Mem_Handle h) {
    return *reinterpret_cast<Picture_Rec*>(*h);
}

TEST_F(Picture, OffscreenToPicture_BottomUpCopyOfEitherRowOrder) {
    for (bool top_down : {false, true}) {
        Offscreen_Port* o = make(3, 2);
        // Attaching clears the pixels, so it has to come before the painting.
        if (top_down) Attach_Port_To_Dib(o);
        gfx_test::paint(pixels(o), {"123", "456"});
        Mem_Handle picture = nullptr;
        ASSERT_EQ(Offscreen_To_Picture(o, &picture), 0);
        EXPECT_EQ(rec(picture).frame, (Rect16{0, 0, 2, 3}));
        EXPECT_EQ(Dib_Height(rec(picture).dib), 2) << "stored bottom-up";
        EXPECT_EQ(rec(picture).bits[0], 4);  // the last row first
        // A row of 3 pixels is padded to 4 bytes, so the second stored row, which is the picture's
        // top one, starts at byte 4.
        EXPECT_EQ(rec(picture).bits[4], 1);
        // Drawn back into a new offscreen, the pixels are the same.
        Offscreen_Port* back = nullptr;
        const Rect16 r{0, 0, 2, 3};
        ASSERT_EQ(Picture_To_New_Offscreen(picture, nullptr, &r, &back), 0);
        EXPECT_TRUE(pixels_are(pixels(back), {"123", "456"})) << top_down;
        // This offscreen did not come from make(), so the fixture does not know of it and the test
        // has to dispose of it.
        Dispose_Offscreen(back);
        Dispose_Picture(picture);
    }
    // An offscreen without pixels is not an error: it still gives a picture, whose frame is empty.
    Offscreen_Port* empty = make(0, 0);
    Mem_Handle picture = nullptr;
    ASSERT_EQ(Offscreen_To_Picture(empty, &picture), 0);
    EXPECT_EQ(Empty_Rect(&rec(picture).frame), 1);
    Dispose_Picture(picture);
}

TEST_F(Picture, DrawPictureOffscreen_ScalesIntoExistingAndKeepsWhite) {
    Offscreen_Port* source = make(2, 1, {"7."});
    Mem_Handle picture = nullptr;
    ASSERT_EQ(Offscreen_To_Picture(source, &picture), 0);
    // An offscreen passed in is drawn into and keeps its size, so the 2 x 1 picture is stretched
    // to 4 x 2. The target starts at 0 to show that the picture's white is written and not skipped
    // as transparent.
    Offscreen_Port* target = make(4, 2, {"0000", "0000"});
    ASSERT_EQ(Draw_Picture_Offscreen(picture, &target, nullptr), 0);
    EXPECT_TRUE(pixels_are(pixels(target), {"77..", "77.."}));
    // A null offscreen asks the call to make one of the picture's own size, which then belongs to
    // the caller.
    Offscreen_Port* made = nullptr;
    ASSERT_EQ(Draw_Picture_Offscreen(picture, &made, nullptr), 0);
    EXPECT_TRUE(pixels_are(pixels(made), {"7."}));
    Dispose_Offscreen(made);
    EXPECT_EQ(Draw_Picture_Offscreen(nullptr, &made, nullptr), kMsgEmptyPicture);
    Dispose_Picture(picture);
}

// Halves are rounded down, so a width of 5 gives 2, the same as a height of 4.
TEST_F(Picture, Centre_IntegerHalves) {
    Offscreen_Port* o = make(5, 4);
    EXPECT_EQ(Get_Offscreen_Center(o), (Point16{2, 2}));
}

}  // namespace

#include <array>
#include <memory>

#include "tests/toolbox/res_fixture.h"
#include "toolbox/res/res_access.h"

namespace {

// A picture list as the data model keeps one.
struct TestPictureList {
    // Load_Picture_List fills in these members by name, so any list type passed to it needs
    // entries with a picture and a centre, and a count.
    struct Entry {
        std::shared_ptr<Offscreen_Port> picture;
        Point16 centre;
    };
    // Only the first count entries are in use; the rest hold null pictures.
    std::array<Entry, 32> entries{};
    i16 count = 0;
};

// SetUp puts this back to 0, so each test counts only its own calls.
int freed_lists = 0;

// No test calls this itself. Load_Picture_List does so when it has to empty a list, and finds it
// through the type of the list. It lets go of the pictures in use but leaves count as it is.
void Free_Picture_List(TestPictureList& list) {
    ++freed_lists;
    for (i16 i = 0; i < list.count; ++i) list.entries[static_cast<size_t>(i)].picture.reset();
}

// Drawing is started after the resource fixture's own set-up and shut down before its tear-down,
// so the drawing code runs only while the resource side is up.
class PictureFiles : public restest::ResTest {
  protected:
    void SetUp() override {
        ResTest::SetUp();
        Init_Drawing();
        freed_lists = 0;
    }
    void TearDown() override {
        Set_Port(nullptr);
        Shutdown_Graphics();
        ResTest::TearDown();
    }
    // Saves a w x h picture whose first pixel is `mark` as PICT `id` of the current file.
    void save(i16 id, int w, int h, u8 mark) {
        Offscreen_Port* o = nullptr;
        const Rect16 r{0, 0, static_cast<i16>(h), static_cast<i16>(w)};
        ASSERT_EQ(New_Offscreen(&o, 8, &r), 0);
        DrawTest::pixels(o).at(0, 0) = mark;
        ASSERT_EQ(Save_Offscreen_As_Picture(o, kPict, id, restest::PStr("")), 0);
        // New_Offscreen made this the current port, so it is let go before the offscreen is
        // disposed of.
        Set_Port(nullptr);
        Dispose_Offscreen(o);
    }
    static constexpr Res_Type kPict = Four_CC("PICT");
};

TEST_F(PictureFiles, List_StopsAtFirstMissingId) {
    fresh("pictures.rez");
    save(300, 5, 4, 7);
    save(301, 3, 2, 8);
    save(302, 2, 2, 9);
    TestPictureList list;
    // A limit of 0 means no limit: the list takes 300, 301 and 302 and ends at 303, which was not
    // saved. That end is a success and not an error.
    EXPECT_EQ(Load_Picture_List(300, 0, kPict, &list), 0);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list.entries[0].centre, (Point16{2, 2}));
    EXPECT_EQ(list.entries[1].centre, (Point16{1, 1}));
    EXPECT_TRUE(gfx_test::pixels_are(DrawTest::pixels(list.entries[0].picture.get()),
                                     {"7....", ".....", ".....", "....."}));
    EXPECT_EQ(DrawTest::pixels(list.entries[2].picture.get()).at(0, 0), 9);

    TestPictureList two;
    // Here the limit of 1 ends the list, although 302 is there to be read.
    EXPECT_EQ(Load_Picture_List(301, 1, kPict, &two), 0);
    EXPECT_EQ(two.count, 1);
}

TEST_F(PictureFiles, List_MissingFirstOrLowIdFailsEmpty) {
    fresh("pictures.rez");
    save(300, 2, 2, 7);
    TestPictureList missing;
    // A missing first id is an error, unlike a gap further on, which only ends the list.
    EXPECT_EQ(Load_Picture_List(400, 3, kPict, &missing), kMsgEmptyPictureList);
    EXPECT_EQ(missing.count, 0);
    TestPictureList low;
    // An id that is too low has its own message, so a caller can tell it from a list that is
    // merely missing.
    EXPECT_EQ(Load_Picture_List(100, 3, kPict, &low), kMsgIdTooLow);
    EXPECT_EQ(low.count, 0);
    // The two failed loads together free a list once.
    EXPECT_EQ(freed_lists, 1);
    Offscreen_Port* o = nullptr;
    EXPECT_EQ(Load_Picture_Offscreen(301, kPict, &o, nullptr), kMsgResMissing);
    EXPECT_EQ(o, nullptr);
}

}  // namespace
