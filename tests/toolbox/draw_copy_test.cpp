// Copies between pixel maps: every copy mode, transparency, scaling, clipping and masks.
#include <vector>

#include "tests/toolbox/draw_fixture.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/region.h"

using namespace toolbox;

namespace {

using gfx_test::pixels_are;
using Copy = DrawTest;

// Each wanted row can be worked out from the bits. With 12 (1100) over 10 (1010), Or gives 14, Xor
// gives 6, Nor gives 255 - 14 = 241 and Xnor gives 255 - 6 = 249. NotSource ignores the
// destination, so 12 becomes 243. The transparent mode differs from the opaque ones only at source
// 255, where the 10 stays.
TEST_F(Copy, EveryMode_GoldenPixels) {
    // Source 1 2 / 12 255 onto a destination of 10 everywhere (bitwise on indices).
    const struct {
        i16 mode;
        std::vector<u8> want;
    } cases[] = {
        {kCopyOr, {11, 10, 14, 255}},         {kCopyXor, {11, 8, 6, 245}},
        {kCopyNotSource, {254, 253, 243, 0}}, {kCopyNor, {244, 245, 241, 0}},
        {kCopyXnor, {244, 247, 249, 10}},     {kCopyBlit, {1, 2, 12, 255}},
        {kCopyOpaque, {1, 2, 12, 255}},       {3, {1, 2, 12, 255}},  // unknown modes copy opaquely
        {kCopyTransparent, {1, 2, 12, 10}},
    };
    for (const auto& c : cases) {
        // Both maps are made anew for each mode, since a copy changes its destination and the next
        // mode must start from 10 again.
        Offscreen_Port* src = make(2, 2);
        const plat::Surface s = pixels(src);
        s.at(0, 0) = 1;
        s.at(1, 0) = 2;
        s.at(0, 1) = 12;
        s.at(1, 1) = 255;
        Offscreen_Port* dst = make(2, 2);
        pixels(dst).fill(10);
        Copy_Offscreen(dst->port_rect, src, dst, c.mode, nullptr);
        const plat::Surface d = pixels(dst);
        // The pixels are listed row by row, and at() takes the column first, so at(1, 0) is the
        // second value of the top row.
        EXPECT_EQ((std::vector<u8>{d.at(0, 0), d.at(1, 0), d.at(0, 1), d.at(1, 1)}), c.want)
            << "mode " << c.mode;
    }
}

// The dot stands for index 255. Where the source has it, the destination keeps its 3, and the two
// 7s are written.
TEST_F(Copy, Transparent_SkipsWhite) {
    Offscreen_Port* src = make(2, 2, {".7", "7."});
    Offscreen_Port* dst = make(2, 2, {"33", "33"});
    Copy_Offscreen(dst->port_rect, src, dst, kCopyTransparent, nullptr);
    EXPECT_TRUE(pixels_are(pixels(dst), {"37", "73"}));
}

// A mark takes the place of every pixel a transparent copy would write, 0 included; a window is
// refused whatever the mark.
TEST_F(Copy, Mark_WritesTheMarkWhereATransparentCopyWould) {
    const struct {
        // Mark 0 is in the table because it is an ordinary index here and must be written like any
        // other, not taken to mean "no mark".
        u8 mark;
        std::vector<std::string> want;
    } cases[] = {{0, {"30", "03"}}, {5, {"35", "53"}}, {9, {"39", "93"}}};
    for (const auto& c : cases) {
        Offscreen_Port* src = make(2, 2, {".7", "7."});
        Offscreen_Port* dst = make(2, 2, {"33", "33"});
        EXPECT_EQ(Mark_Pixel_Maps(Port_Pixel_Map(src), Port_Pixel_Map(dst), &src->port_rect,
                                  &dst->port_rect, c.mark),
                  0);
        EXPECT_TRUE(pixels_are(pixels(dst), c.want)) << "mark " << int{c.mark};

        plat::PlainSurfaceTarget window(2, 2);
        Offscreen_Port* view = make(2, 2);
        Attach_Port_To_Window(view, &window);
        window.surface().view().fill(3);
        // The same source and mark that succeeded above now give 26, because the destination map
        // belongs to a window. The window's 3s must stay, so the refusal has to come before any
        // pixel is written.
        EXPECT_EQ(Mark_Pixel_Maps(Port_Pixel_Map(src), Port_Pixel_Map(view), &src->port_rect,
                                  &view->port_rect, c.mark),
                  26);
        EXPECT_TRUE(pixels_are(window.surface().view(), {"33", "33"})) << "mark " << int{c.mark};
    }
}

// The rects alone set the scale: the whole source is stretched over the destination rect. Going up
// from 4 x 3 to 8 x 6, each source pixel becomes a 2 x 2 block.
TEST_F(Copy, Scaled_UpAndDownOn8x6) {
    Offscreen_Port* src = make(4, 3, {"1234", "5678", "9012"});
    Offscreen_Port* big = make(8, 6);
    Copy_Offscreen(big->port_rect, src, big, kCopyOpaque, nullptr);
    EXPECT_TRUE(pixels_are(
        pixels(big), {"11223344", "11223344", "55667788", "55667788", "99001122", "99001122"}));
    Offscreen_Port* small = make(2, 1, {"..", ".."});
    const Rect16 whole = small->port_rect;
    Copy_Offscreen(whole, big, small, kCopyOpaque, nullptr);
    // Shrinking 8 x 6 to 2 x 1 makes each result pixel stand for a 4 x 6 block. The wanted values
    // are those at the middle of each block, columns 2 and 6 of row 3, which hold 6 and 8. Taking
    // the top left corner of each block would give 1 and 3 instead.
    EXPECT_TRUE(pixels_are(pixels(small), {"68"}));
}

TEST_F(Copy, HalfOutside_CopiesMatchingHalfOfSource) {
    Offscreen_Port* src = make(4, 1, {"1234"});
    Offscreen_Port* dst = make(4, 1, {"...."});
    const Rect16 source_rect{0, 0, 1, 4};
    // Rect16 runs top, left, bottom, right, so this covers columns 2 to 5 of a map 4 wide. Both
    // rects are 4 wide, so nothing is scaled: columns 2 and 3 take source columns 0 and 1, and the
    // rest is cut off, not squeezed in.
    const Rect16 half_out{0, 2, 1, 6};
    Copy_Offscreen_Bits(src->pixel_map, dst->pixel_map, &source_rect, &half_out, kCopyOpaque,
                        nullptr);
    EXPECT_TRUE(pixels_are(pixels(dst), {"..12"}));
    // A source rect without width has nothing to scale from. The copy must leave the destination
    // as it was.
    const Rect16 zero_width{0, 1, 1, 1};
    Copy_Offscreen_Bits(src->pixel_map, dst->pixel_map, &zero_width, &dst->port_rect, kCopyOpaque,
                        nullptr);
    EXPECT_TRUE(pixels_are(pixels(dst), {"..12"}));
}

TEST_F(Copy, Mask_RestrictsDestination) {
    Offscreen_Port* src = make(4, 2, {"1111", "1111"});
    Offscreen_Port* dst = make(4, 2, {"....", "...."});
    Region mask = New_Region();
    // The mask covers row 1, columns 1 and 2, in the destination's coordinates.
    const Rect16 m{1, 1, 2, 3};
    Set_Rect_Region(mask, &m);
    Copy_Offscreen(dst->port_rect, src, dst, kCopyOpaque, mask);
    EXPECT_TRUE(pixels_are(pixels(dst), {"....", ".11."}));
    // The second copy runs over the result of the first: 1 xor 1 gives 0 inside the mask. Outside
    // it a stray write would show as 254, from 1 xor 255.
    Copy_Offscreen(dst->port_rect, src, dst, kCopyXor, mask);
    EXPECT_TRUE(pixels_are(pixels(dst), {"....", ".00."}));
    Dispose_Region(mask);
}

TEST_F(Copy, TopDownAndWindowDestinations) {
    Offscreen_Port* src = make(2, 2, {"12", "34"});
    Offscreen_Port* tank = make(2, 2);
    // Attaching turns the rows top-down, while the source is stored bottom-up. The copy has to
    // bring the two row orders together, or the picture would come out upside down.
    Attach_Port_To_Dib(tank);
    Copy_Offscreen(tank->port_rect, src, tank, kCopyOpaque, nullptr);
    EXPECT_TRUE(pixels_are(pixels(tank), {"12", "34"}));

    plat::PlainSurfaceTarget window(3, 2);
    Offscreen_Port* view = make(3, 2);
    Attach_Port_To_Window(view, &window);
    const Rect16 at{0, 1, 2, 3};
    Copy_Offscreen_Bits(tank->pixel_map, view->pixel_map, &tank->port_rect, &at, kCopyOpaque,
                        nullptr);
    EXPECT_TRUE(pixels_are(window.surface().view(), {"012", "034"}));
    // plat::Rect runs left, top, right, bottom, unlike Rect16, so the destination {0, 1, 2, 3} is
    // reported as {1, 0, 3, 2}. Only the copied part counts as changed, not the whole window.
    EXPECT_EQ(window.last_changed(), (plat::Rect{1, 0, 3, 2}));
}

// With no error the stepped copy returns 0 and samples like the plain scaled copy: 4 x 2 down to 2
// x 1 takes columns 1 and 3 of row 1, which are 6 and 8.
TEST_F(Copy, Stepped_PlainCopyWhenNoError) {
    Offscreen_Port* src = make(4, 2, {"1234", "5678"});
    Offscreen_Port* dst = make(2, 1, {".."});
    EXPECT_EQ(Copy_Offscreen_Stepped(dst->port_rect, src, dst, kCopyOpaque, nullptr), 0);
    EXPECT_TRUE(pixels_are(pixels(dst), {"68"}));
}

}  // namespace
