// Offscreens, the port's colours, clip and shapes, regions and the drawing error.
#include <cstring>

#include "tests/toolbox/draw_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/region.h"
#include "toolbox/memory.h"

using namespace toolbox;

namespace {

using gfx_test::pixels_are;
using Port = DrawTest;

TEST_F(Port, NewOffscreen_TransparentPixelsPaletteColoursAndCurrent) {
    Offscreen_Port* o = make(3, 2);
    Drawing_Port* current = nullptr;
    Get_Port(&current);
    // A new offscreen becomes the current port. Many tests here rely on this and draw without
    // calling Set_Port first.
    EXPECT_EQ(current, o);
    EXPECT_TRUE(pixels_are(pixels(o), {"...", "..."}));
    const Pixel_Map* map = Port_Pixel_Map(o);
    EXPECT_EQ(map->dib[14], 8);  // asked for 32 bits by nobody: always 8
    const u8* table = map->dib + kDibHeaderSize;
    EXPECT_EQ(table[4 * 19 + 1], 0xFF);  // entry 19 (00 FF 33) as blue, green, red
    EXPECT_EQ(table[4 * 19], 0x33);
    // A positive height means that the rows are stored bottom-up.
    EXPECT_EQ(Dib_Height(map->dib), 2);
}

// An offscreen's picture is filled, not cleared and then filled: made in memory that held other
// bytes before, every byte of its rows, their padding too, is the transparent index and its
// header is whole.
TEST_F(Port, NewOffscreen_InMemoryThatHeldOtherBytes_IsWhollyTransparent) {
    constexpr int kWidth = 301, kHeight = 300;
    // Rows are padded to a multiple of 4 bytes: (301 + 3) / 4 * 4 = 304, so each row has 3 bytes
    // beyond its pixels. The width is chosen so that there is such padding to check.
    const u32 row = (kWidth + 3) / 4 * 4;
    const u32 size = kDibHeaderSize + kDibPaletteBytes + row * kHeight;
    // A block of the same size is filled with other bytes and given back, so that the offscreen
    // made next can land in the same memory. Anything it fails to write would then show as 0xAB.
    void* held = New_Ptr(size);
    ASSERT_NE(held, nullptr);
    std::memset(held, 0xAB, size);
    Dispose_Ptr(held);
    Offscreen_Port* o = make(kWidth, kHeight);
    const Pixel_Map* map = Port_Pixel_Map(o);
    ASSERT_NE(map->bits, nullptr);
    for (u32 i = 0; i < row * kHeight; ++i)
        ASSERT_EQ(map->bits[i], Get_Transparent_Index()) << "byte " << i;
    // These are the header fields for compression, the two resolutions and the number of important
    // colours. They are normally zero, which makes them easy to leave unwritten in memory that was
    // not cleared.
    for (u32 at : {16u, 24u, 28u, 36u}) EXPECT_EQ(bytes::load_u32_le(map->dib + at), 0u) << at;
}

TEST_F(Port, AttachToDib_TopDownAndCleared) {
    Offscreen_Port* o = make(3, 2);
    EXPECT_EQ(Attach_Port_To_Dib(o), 0);
    const Pixel_Map* map = Port_Pixel_Map(o);
    EXPECT_EQ(map->kind, kPixelMapTopDown);
    // A negative height is how a DIB marks rows stored from the top.
    EXPECT_EQ(Dib_Height(map->dib), -2);
    // Attaching does not carry the old pixels over: the map was all 255 before and is all 0 now.
    EXPECT_TRUE(pixels_are(pixels(o), {"000", "000"}));
}

// A section that cannot be had is reported, and the port keeps its picture as it was.
TEST_F(Port, AttachToDib_OutOfMemoryReportsAndKeepsThePicture) {
    // Each round lets one more allocation through before one is refused, so every allocation in
    // the call fails once. The loop ends at the first round in which the call succeeds.
    for (long allowed = 0;; ++allowed) {
        SCOPED_TRACE(testing::Message() << "allocation " << allowed);
        // The bound stops the test if the call never succeeds.
        ASSERT_LT(allowed, 20000);
        Offscreen_Port* o = make(3, 2);
        const Pixel_Map* map = Port_Pixel_Map(o);
        const u8* dib = map->dib;
        // The blocks are counted after the offscreen is made and before the refusal is set, so the
        // comparison below covers only what Attach_Port_To_Dib itself takes and gives back.
        const size_t live = toolbox::pool().live_blocks();
        toolbox::pool().fail_after(allowed);
        const OsErr e = Attach_Port_To_Dib(o);
        // The refusal is no longer pending once it has been used, so this tells whether an
        // allocation really failed. It has to be read before the next line switches the refusal
        // off.
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        if (e == 0) {
            EXPECT_FALSE(failed) << "attached with an allocation refused";
            // The call needs two blocks, so success with fewer allowed would mean that one was
            // taken without being counted.
            EXPECT_GE(allowed, 2) << "both blocks were had after " << allowed;
            EXPECT_EQ(map->kind, kPixelMapTopDown);
            break;
        }
        EXPECT_TRUE(failed) << "refused with every allocation had";
        EXPECT_EQ(map->kind, kPixelMapDib) << allowed;
        // The same pointer, and not merely equal contents, shows that the old picture was never
        // given up. It may be released only once the new blocks are in hand.
        EXPECT_EQ(map->dib, dib) << allowed;
        EXPECT_EQ(Dib_Height(map->dib), 2) << allowed;
        EXPECT_TRUE(pixels_are(pixels(o), {"...", "..."})) << allowed;
        EXPECT_EQ(toolbox::pool().live_blocks(), live) << allowed;
    }
}

// The tank's offscreen is made top-down at once: it must be the same as one made and attached.
TEST_F(Port, NewTopDownOffscreen_SameAsMadeThenAttached) {
    const Rect16 rect{10, 20, 14, 23};  // 3 x 4 away from the origin: rows padded to 4 bytes
    Offscreen_Port* attached = nullptr;
    ASSERT_EQ(New_Offscreen(&attached, 8, &rect), 0);
    // The owners dispose of both offscreens at the end of the test, as these were not made through
    // make() and the fixture does not hold them.
    const OwnedOffscreen attached_owner(attached);
    Attach_Port_To_Dib(attached);
    Offscreen_Port* made = nullptr;
    ASSERT_EQ(New_Top_Down_Offscreen(&made, &rect), 0);
    const OwnedOffscreen made_owner(made);
    Drawing_Port* current = nullptr;
    Get_Port(&current);
    // Two offscreens exist by now, so this shows that the one made later has taken over as the
    // current port.
    EXPECT_EQ(current, made);

    const Pixel_Map* want = Port_Pixel_Map(attached);
    const Pixel_Map* got = Port_Pixel_Map(made);
    EXPECT_EQ(got->kind, kPixelMapTopDown);
    // The pixels live in the section and not behind the header in the DIB's own block.
    EXPECT_EQ(got->bits, got->section);
    // The comparison covers the header and the whole colour table, and with them the negative
    // height.
    EXPECT_EQ(0, std::memcmp(got->dib, want->dib, kDibHeaderSize + kDibPaletteBytes));
    EXPECT_TRUE(got->bounds == want->bounds);
    EXPECT_TRUE(made->port_rect == attached->port_rect);
    EXPECT_TRUE(pixels_are(pixels(made), {"000", "000", "000", "000"}));
}

TEST_F(Port, NewTopDownOffscreen_OutOfMemoryLeavesNothing) {
    const Rect16 rect{0, 0, 4, 3};
    for (long allowed = 0;; ++allowed) {
        SCOPED_TRACE(testing::Message() << "allocation " << allowed);
        ASSERT_LT(allowed, 20000);
        const size_t live = toolbox::pool().live_blocks();
        toolbox::pool().fail_after(allowed);
        // The pointer starts as a value that is not null, so finding null after a failure shows
        // that the call itself cleared it.
        Offscreen_Port* made = reinterpret_cast<Offscreen_Port*>(1);
        const OsErr e = New_Top_Down_Offscreen(&made, &rect);
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        if (e == 0) {
            EXPECT_FALSE(failed) << "made with an allocation refused";
            // Making the offscreen takes at least five blocks, so success with fewer allowed would
            // mean that some went uncounted.
            EXPECT_GE(allowed, 5) << "every block was had after " << allowed;
            Dispose_Offscreen(made);
            break;
        }
        EXPECT_TRUE(failed) << "refused with every allocation had";
        EXPECT_EQ(made, nullptr) << allowed;
        // A failure part of the way through must give back each block it had already taken.
        EXPECT_EQ(toolbox::pool().live_blocks(), live) << allowed;
    }
}

TEST_F(Port, ClearBlackAndShapes_UseForegroundAndBackground) {
    Offscreen_Port* o = make(6, 4);
    Clear_Offscreen_Black(o);
    EXPECT_TRUE(pixels_are(pixels(o), {"000000", "000000", "000000", "000000"}));
    Set_Port(o);
    const Rect16 inner{1, 1, 3, 5};
    // Erasing paints with the background, which is white, or index 255, in a new port.
    Erase_Rect(&inner);
    EXPECT_TRUE(pixels_are(pixels(o), {"000000", "0....0", "0....0", "000000"}));
    const Rgb48 c{0x3333, 0x3333, 0x3333};  // index 1
    Set_Fore_Color(&c);
    // The frame is one pixel thick and lies inside the rect: for a width of 6 its right edge is
    // column 5.
    Rect_Frame(&o->port_rect);
    EXPECT_TRUE(pixels_are(pixels(o), {"111111", "1....1", "1....1", "111111"}));
}

TEST_F(Port, ClipRegionAndOrigin_LimitAndShiftShapes) {
    Offscreen_Port* o = make(4, 2);
    Region clip = New_Region();
    const Rect16 left_half{0, 0, 2, 2};
    Set_Rect_Region(clip, &left_half);
    Set_Clip_Region(clip);
    Dispose_Region(clip);  // the port keeps a copy
    const Rgb48 black{0, 0, 0};
    Set_Fore_Color(&black);
    Paint_Rect(&o->port_rect);
    EXPECT_TRUE(pixels_are(pixels(o), {"00..", "00.."}));

    Region none = New_Region();
    Set_Empty_Region(none);
    // An empty region and no region are different things: the first would clip everything away, so
    // the handle itself has to be dropped to lift the clip.
    none->handle.reset();
    Set_Clip_Region(none);  // a null handle removes the clip
    Region got = New_Region();
    Get_Clip_Region(got);
    EXPECT_FALSE(got->handle);
    Set_Port_Origin(-2, 0);  // logical (0, 0) is pixel (2, 0)
    const Rect16 one{0, 0, 1, 1};
    Erase_Rect(&one);
    Paint_Rect(&one);
    // Pixel (2, 0) was outside the old clip, so writing it shows both that the clip is gone and
    // that the origin moves the shape two columns to the right.
    EXPECT_TRUE(pixels_are(pixels(o), {"000.", "00.."}));
    Dispose_Region(none);
    Dispose_Region(got);
}

TEST_F(Port, Colours_RoundTripThroughBytes) {
    // The colours belong to the current port, so there has to be one before they are set.
    make(1, 1);
    const Rgb48 c{65535, 32768, 0};
    // Red is in the lowest byte, then green, then blue. Each 16-bit part is scaled by 255/65535
    // and rounded down, so 32768 becomes 127, or 0x7F.
    EXPECT_EQ(Rgb_To_Color(&c), 0x02007FFFu);
    Set_Fore_Color(&c);
    Rgb48 back_out;
    Rgb48 fore_out;
    Get_Fore_Color(&fore_out);
    // A byte goes back to 16 bits by multiplying by 257, so 127 gives 32639 and not the 32768 that
    // was set. Colours therefore come back exactly only if they are multiples of 257.
    EXPECT_EQ(fore_out, (Rgb48{65535, 32639, 0}));
    const Rgb48 b{30000, 30000, 30000};
    Set_Back_Color(&b);
    Get_Back_Color(&back_out);
    EXPECT_EQ(back_out, (Rgb48{116 * 257, 116 * 257, 116 * 257}));
    Reset_Pen();
    Drawing_Port* p = nullptr;
    Get_Port(&p);
    // Reset_Pen makes only the pen colour white again; the foreground set above stays.
    EXPECT_EQ(p->pen_colour, kWhiteColor);
    EXPECT_EQ(p->foreground, Rgb_To_Color(&c));
}

TEST_F(Port, LineAndArc_DrawInForeground) {
    Offscreen_Port* o = make(8, 8);
    Clear_Offscreen_Black(o);
    Set_Port(o);
    const Rgb48 white{65535, 65535, 65535};
    Set_Fore_Color(&white);
    Move_Pen_To(0, 0);
    Draw_Line_To(4, 0);
    // The pen moves to the end point, but that pixel is not drawn: columns 0 to 3 are white and
    // column 4 is still black.
    EXPECT_EQ(o->pen_h, 4);
    EXPECT_TRUE(pixels_are(pixels(o), {"....0000"}));
    // The right half of the circle in an 8 x 8 rect: from twelve o'clock, 180 degrees clockwise.
    Clear_Offscreen_Black(o);  // also makes the foreground black again
    Set_Port(o);
    Set_Fore_Color(&white);
    const Rect16 all{0, 0, 8, 8};
    Paint_Arc(&all, 0, 180);
    const plat::Surface s = pixels(o);
    EXPECT_EQ(s.at(6, 4), 255);
    EXPECT_EQ(s.at(1, 4), 0);
    EXPECT_EQ(s.at(0, 0), 0);  // outside the oval
}

TEST_F(Port, RegionCalls_ArithmeticAndRectData) {
    Region a = New_Region();
    Region b = New_Region();
    const Rect16 ra{0, 0, 4, 4};
    const Rect16 rb{2, 2, 6, 6};
    Set_Rect_Region(a, &ra);
    Set_Rect_Region(b, &rb);
    Union_Region(a, b, b);
    // The union is split into bands of rows: rows 0 and 1 are 4 wide, rows 2 and 3 are 6 wide, and
    // rows 4 and 5 are 4 wide starting at column 2. The result goes into b, which is also an
    // operand.
    EXPECT_EQ(b->handle->rects().size(), 3u);
    const Rect16 probe{5, 5, 6, 6};
    // This rect lies inside the union's bounds but in none of its three rects, so a test against
    // the bounds alone would wrongly accept it.
    const Rect16 gap{4, 0, 6, 2};
    EXPECT_EQ(Rect_In_Region(&probe, b), 1);
    EXPECT_EQ(Rect_In_Region(&gap, b), 0);
    Offset_Region(a, 10, 0);
    EXPECT_EQ(a->handle->bounds(), (plat::Rect{10, 0, 14, 4}));

    // The data is a header with the number of rects at byte 8, followed by the rects as four
    // 32-bit values each. The block belongs to the caller, who gives it back with Dispose_Ptr.
    u8* data = Get_Region_Rects(b);
    ASSERT_NE(data, nullptr);
    u32 count = 0;
    std::memcpy(&count, data + 8, 4);
    EXPECT_EQ(count, 3u);
    i32 first[4];
    std::memcpy(first, data + kRegionDataHeader, 16);
    EXPECT_EQ(first[0], 0);  // left, top, right, bottom
    EXPECT_EQ(first[2], 4);
    EXPECT_EQ(first[3], 2);
    Dispose_Ptr(data);
    Dispose_Region(a);
    Dispose_Region(b);
    // Disposing of a null region is allowed and does nothing.
    Dispose_Region(nullptr);
}

TEST_F(Port, RegionShapes_PaintEraseFrameFill) {
    // An L of two rects; brush and foreground index 1, background white.
    const Rgb48 grey{0x3333, 0x3333, 0x3333};
    // Framing gives the same picture as painting because the L is at most two pixels thick, so
    // each of its pixels lies on the edge.
    const struct {
        const char* name;
        void (*draw)(Region);
        std::vector<std::string> want;
    } cases[] = {
        {"paint", &Paint_Region, {"111.", "111.", "1...", "1..."}},
        {"fill", &Fill_Region, {"111.", "111.", "1...", "1..."}},
        {"erase", &Erase_Region, {"...0", "...0", ".000", ".000"}},
        {"frame", &Region_Frame, {"111.", "111.", "1...", "1..."}},
    };
    for (const auto& c : cases) {
        Offscreen_Port* o = make(4, 4);
        Clear_Offscreen_Black(o);
        Set_Port(o);
        // Erasing paints white, which could not be seen on white, so that case alone starts from
        // black.
        if (std::string(c.name) != "erase")
            gfx_test::paint(pixels(o), {"....", "....", "....", "...."});
        Set_Fore_Color(&grey);
        Region l = New_Region();
        Region foot = New_Region();
        const Rect16 top{0, 0, 2, 3};
        const Rect16 stem{2, 0, 4, 1};
        Set_Rect_Region(l, &top);
        Set_Rect_Region(foot, &stem);
        // The second part is joined into l, which is both operand and result. The foot is a
        // separate region and still has to be disposed of.
        Union_Region(l, foot, l);
        c.draw(l);
        EXPECT_TRUE(pixels_are(pixels(o), c.want)) << c.name;
        Dispose_Region(l);
        Dispose_Region(foot);
    }
}

TEST_F(Port, BadPixelMapKind_SetsDrawErrorAndDrawsNothing) {
    Offscreen_Port* o = make(2, 1);
    // No pixel map kind has this value, so the paint finds nothing to draw into. It returns
    // nothing itself, and the failure can only be read through Get_Draw_Error.
    Port_Pixel_Map(o)->kind = 7;
    Paint_Rect(&o->port_rect);
    EXPECT_EQ(Get_Draw_Error(), -151);  // no device context for a paint
    EXPECT_EQ(Get_Draw_Error(), 0);     // reading cleared it
    // The right kind is put back before the pixels are read and before the fixture disposes of the
    // offscreen.
    Port_Pixel_Map(o)->kind = kPixelMapDib;
    EXPECT_TRUE(pixels_are(pixels(o), {".."}));
}

TEST_F(Port, WindowPort_DrawsIntoTargetAndReportsChange) {
    plat::PlainSurfaceTarget window(4, 3);
    Offscreen_Port* o = make(4, 3);
    Attach_Port_To_Window(o, &window);
    Set_Port(o);
    const Rgb48 grey{0x3333, 0x3333, 0x3333};
    Set_Fore_Color(&grey);
    // The rect covers row 1, columns 1 and 2, and is reported below as left 1, top 1, right 3,
    // bottom 2.
    const Rect16 r{1, 1, 2, 3};
    Paint_Rect(&r);
    // The paint lands in the window's own surface, whose untouched pixels are 0 and not the 255 of
    // a new offscreen.
    EXPECT_TRUE(pixels_are(window.surface().view(), {"0000", "0110", "0000"}));
    EXPECT_EQ(window.last_changed(), (plat::Rect{1, 1, 3, 2}));
}

}  // namespace
