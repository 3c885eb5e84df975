// The engine palette, the second colour order and the blend fill.
#include <set>

#include "tests/toolbox/draw_fixture.h"
#include "toolbox/draw/region.h"

using namespace toolbox;

namespace {

using Palette = DrawTest;

TEST_F(Palette, EngineColours_BlackFirstWhiteLastAllDistinct) {
    const plat::Palette& p = *Get_Engine_Palette();
    EXPECT_EQ(p[0], (plat::Rgb{0, 0, 0}));
    EXPECT_EQ(p[19], (plat::Rgb{0x00, 0xFF, 0x33}));
    EXPECT_EQ(p[20], (plat::Rgb{0x11, 0x11, 0x11}));  // the second order's last grey, read back
    EXPECT_EQ(p[255], (plat::Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Get_Transparent_Index(), 255);
    // The set drops repeated colours, so a size of 256 means that no two indices share one. The
    // maps between the two colour orders depend on this: a repeated colour would have no single
    // index to go back to.
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& c : p.colours()) seen.insert({c.r, c.g, c.b});
    EXPECT_EQ(seen.size(), 256u);
}

// Entries 0 to 214 are the 6 x 6 x 6 colour cube from white downwards in steps of 0x33, with blue
// changing fastest. Its 216th colour, black, is held back for entry 255, and the ramps fill 215 to
// 254.
TEST_F(Palette, SecondOrder_CubeRampsAndInverseMaps) {
    const auto mac = Make_Mac_Colour_Table();
    EXPECT_EQ(mac[0], (plat::Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(mac[1], (plat::Rgb{0xFF, 0xFF, 0xCC}));
    EXPECT_EQ(mac[214], (plat::Rgb{0x00, 0x00, 0x33}));
    EXPECT_EQ(mac[215], (plat::Rgb{0xEE, 0x00, 0x00}));
    EXPECT_EQ(mac[254], (plat::Rgb{0x11, 0x11, 0x11}));
    EXPECT_EQ(mac[255], (plat::Rgb{0, 0, 0}));
    const u8* to_engine = Get_Mac_To_System_Map();
    const u8* to_mac = Get_System_To_Mac_Map();
    EXPECT_EQ(to_engine[0], 255);
    EXPECT_EQ(to_engine[255], 0);
    for (int i = 0; i < 256; ++i) {
        // Getting each of the 256 indices back means that no two share an engine index, so both
        // maps are complete and undo each other. The next check ties them to the colours and not
        // merely to each other.
        EXPECT_EQ(to_mac[to_engine[i]], i);
        EXPECT_EQ((*Get_Engine_Palette())[to_engine[i]], mac[i]);
    }
}

TEST_F(Palette, ShutdownForgetsMaps) {
    // TearDown calls Shutdown_Graphics once more after this, so the function has to stand being
    // called twice.
    Shutdown_Graphics();
    EXPECT_EQ(Get_Engine_Palette(), nullptr);
    EXPECT_EQ(Get_Mac_To_System_Map(), nullptr);
    EXPECT_EQ(Engine_Colours()[255], (plat::Rgb{255, 255, 255}));  // built-in table remains
}

// A 16 x 16 offscreen holding every index once.
Offscreen_Port* all_indices(Offscreen_Port* o) {
    // Index i lies at column i % 16 of row i / 16, so 255 is at (15, 15). The tests below use the
    // same sum to find a colour's pixel after the blend.
    for (int i = 0; i < 256; ++i) DrawTest::pixels(o).at(i % 16, i / 16) = static_cast<u8>(i);
    return o;
}

TEST_F(Palette, BlendFill_Highlight116OnBlackGives140Of256) {
    Offscreen_Port* o = all_indices(make(16, 16));
    // A null region means the whole offscreen. With highlight 116 a pixel keeps 256 - 116 = 140
    // parts of 256 of its own colour, and the black foreground adds nothing to it.
    Fill_Offscreen(o, nullptr);
    const plat::Surface s = pixels(o);
    const u8 white = 255;
    const u8 red = index_of({0xFF, 0, 0});
    // The blend gives 139, or 0x8B, which is not a grey of the palette, so the pixel takes the
    // nearest one, 0x88.
    EXPECT_EQ(s.at(white % 16, white / 16), index_of({0x88, 0x88, 0x88}));  // 255 x 140/256 = 139
    EXPECT_EQ(s.at(red % 16, red / 16), index_of({0x88, 0, 0}));
    EXPECT_EQ(s.at(0, 0), 0);
    // The fill blends through the port but must leave it as it found it, with the same kind of
    // pixel map and the normal transfer mode.
    EXPECT_EQ(Port_Pixel_Map(o)->kind, kPixelMapDib);
    EXPECT_EQ(o->transfer_mode, kModeNormal);
}

// A highlight of zero gives the foreground no weight, so each colour blends to itself. It then
// finds its own index again only because the palette holds each colour once.
TEST_F(Palette, BlendFill_HighlightZeroChangesNothing) {
    Offscreen_Port* o = all_indices(make(16, 16));
    const Rgb48 zero{0, 0, 0};
    Set_Highlight_Color(&zero);
    Set_Pen_Mode(kModeBlend);
    // Paint_Rect takes no port. It draws into the current one, which is the offscreen that make()
    // created last.
    Paint_Rect(&o->port_rect);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(pixels(o).at(i % 16, i / 16), i);
}

// With a full highlight the foreground replaces the pixel outright, so the result shows which
// foreground the blend used. If the blend prepared for red were still in use after the change to
// blue, the right pixel would come out red.
TEST_F(Palette, BlendFill_ForegroundChangeRebuildsAndOutsideRectIgnored) {
    Offscreen_Port* o = make(2, 1, {"..", ".."});
    const Rgb48 full{65535, 65535, 65535};
    const Rgb48 red{65535, 0, 0};
    const Rgb48 blue{0, 0, 65535};
    Set_Highlight_Color(&full);
    Set_Pen_Mode(kModeBlend);
    Set_Fore_Color(&red);
    const Rect16 left{0, 0, 1, 1};
    const Rect16 right{0, 1, 1, 2};
    // This rect lies wholly beyond the 2 x 1 map, so painting it must neither fail nor touch the
    // two pixels.
    const Rect16 outside{5, 5, 9, 9};
    Paint_Rect(&left);
    Set_Fore_Color(&blue);
    Paint_Rect(&right);
    Paint_Rect(&outside);
    EXPECT_EQ(pixels(o).at(0, 0), index_of({0xFF, 0, 0}));
    EXPECT_EQ(pixels(o).at(1, 0), index_of({0, 0, 0xFF}));
}

TEST_F(Palette, BlendFill_RegionRestrictsToItsRects) {
    Offscreen_Port* o = make(4, 2, {"....", "...."});
    Region r = New_Region();
    const Rect16 a{0, 0, 1, 1};
    const Rect16 b{1, 3, 2, 4};
    Region rb = New_Region();
    Set_Rect_Region(r, &a);
    Set_Rect_Region(rb, &b);
    // The two rects sit in opposite corners, so the region's bounds are the whole map. The pixels
    // checked at (1, 0) and (0, 1) are inside the bounds but in neither rect, and must stay white.
    Union_Region(r, rb, r);
    Fill_Offscreen(o, r);
    const u8 g = index_of({0x88, 0x88, 0x88});
    EXPECT_EQ(pixels(o).at(0, 0), g);
    EXPECT_EQ(pixels(o).at(3, 1), g);
    EXPECT_EQ(pixels(o).at(1, 0), 255);
    EXPECT_EQ(pixels(o).at(0, 1), 255);
    Dispose_Region(r);
    Dispose_Region(rb);
}

// The port's clip limits the blend as every other drawing: a rect, a region and an arc each
// blend only their pixels inside it.
TEST_F(Palette, BlendFill_KeepsToThePortsClip) {
    Offscreen_Port* o = make(8, 8);
    const Rect16 whole = o->port_rect;
    const Rect16 clip{0, 3, 8, 5};  // the middle two columns
    const Region region = New_Region();
    Set_Rect_Region(region, &whole);
    const Rgb48 full{65535, 65535, 65535}, red{65535, 0, 0};
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        // Filling the surface directly goes round the port's clip, so each shape starts from an
        // all-white map.
        pixels(o).fill(255);
        Clip_To_Rect(&clip);
        Set_Highlight_Color(&full);
        Set_Fore_Color(&red);
        Set_Pen_Mode(kModeBlend);
        if (shape == 0) Paint_Rect(&whole);
        if (shape == 1) Paint_Region(region);
        if (shape == 2) Paint_Arc(&whole, 0, 360);
        Set_Pen_Mode(kModeNormal);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 3 && x < 5;
                if (!inside) EXPECT_EQ(pixels(o).at(x, y), 255) << x << "," << y;
            }
        // Pixel (4, 4) lies within the clip and within all three shapes, the arc too, so it shows
        // that the shape was drawn at all and not merely clipped away.
        EXPECT_EQ(pixels(o).at(4, 4), index_of({0xFF, 0, 0}));
    }
    Dispose_Region(region);
}

}  // namespace
