// Remapping preview pictures onto the preview palette and drawing them into 32-bit pixels.
#include <gtest/gtest.h>

#include "tests/toolbox/res_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/res/picture.h"
#include "updater/preview.h"

using toolbox::Destroy_Memory_Pool;
using toolbox::Dispose_Picture;
using toolbox::Load_Picture_Data;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Picture_Rec;
using toolbox::Remap_Dib_To_Palette;

namespace {

using namespace updater;
using restest::Bytes;

constexpr size_t kHeader = 40;

// A packed DIB (no file header) of `colours` table entries in a block with room for 256.
Bytes dib_block(u16 bits, i32 width, i32 height, u32 colours, u8 value, size_t capacity = 0) {
    Bytes image = restest::bmp_image(
        bits, width, height, colours, [value](int, int) { return value; }, false);
    const size_t image_bytes = image.size() - kHeader - 4 * (colours ? colours : 1u << bits);
    image.resize(std::max(capacity, kHeader + 1024 + image_bytes), 0xEE);
    return image;
}

PreviewPalette grey_ramp() {
    PreviewPalette p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<u8>(i), static_cast<u8>(i), static_cast<u8>(i)};
    return p;
}

TEST(UpdaterPreview, ShortColourTable_PixelsMoveBehind256EntriesAndAreRemapped) {
    Bytes dib = dib_block(8, 4, 2, 16, 5);
    // Entry 5 of the fixture's table is (red 250, green 25, blue 15): nearest grey 97.
    ASSERT_TRUE(Remap_Dib_To_Palette(dib.data(), dib.size(), grey_ramp()));
    EXPECT_EQ(bytes::load_u32_le(dib.data() + 32), 256u);
    const u8* pixels = dib.data() + kHeader + 1024;  // moved up by 960 bytes
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i], 97) << i;
    EXPECT_EQ(dib[kHeader + 4 * 200], 200);  // the table is the palette's
}

TEST(UpdaterPreview, RefusedPictures_AreLeftAsTheyWere) {
    struct Case {
        const char* what;
        Bytes dib;
        size_t capacity;
    };
    Bytes too_many = dib_block(8, 4, 2, 0, 1);
    bytes::store_u32_le(too_many.data() + 32, 300);
    Bytes deep = dib_block(8, 4, 2, 0, 1);
    bytes::store_u16_le(deep.data() + 14, 24);
    Bytes tall = dib_block(8, 4, 2, 0, 1);
    bytes::store_i32_le(tall.data() + 8, 5000);
    const Case cases[] = {{"more than 256 colours", too_many, too_many.size()},
                          {"24 bits", deep, deep.size()},
                          {"rows beyond the block", tall, tall.size()},
                          {"block too small", dib_block(8, 4, 2, 0, 1), kHeader + 1000}};
    for (const Case& c : cases) {
        Bytes dib = c.dib;
        EXPECT_FALSE(Remap_Dib_To_Palette(dib.data(), c.capacity, grey_ramp())) << c.what;
        EXPECT_EQ(dib, c.dib) << c.what;
    }
}

TEST(UpdaterPreview, Rle8_RunsAndAbsoluteRunsRemapped_PaddingAndEndsRespected) {
    ColourMap map{};
    for (int i = 0; i < 256; ++i) map[i] = static_cast<u8>(i + 100);
    // A run of 4 x 2, an absolute run of 3 (1, 2, 3) and its padding byte, a delta, end of
    // line, end of bitmap, then bytes that must stay.
    Bytes stream{4, 2, 0, 3, 1, 2, 3, 9, 0, 2, 5, 5, 0, 0, 0, 1, 7, 7};
    EXPECT_TRUE(Remap_Pixels_Rle8(stream, map));
    EXPECT_EQ(stream, (Bytes{4, 102, 0, 3, 101, 102, 103, 9, 0, 2, 5, 5, 0, 0, 0, 1, 7, 7}));
    // Without an end code, and with an absolute run reaching past the end, the walk stops there.
    Bytes open_ended{2, 1, 2, 1};
    EXPECT_FALSE(Remap_Pixels_Rle8(open_ended, map));
    EXPECT_EQ(open_ended, (Bytes{2, 101, 2, 101}));
    Bytes cut{0, 200, 1, 2};
    EXPECT_FALSE(Remap_Pixels_Rle8(cut, map));
    EXPECT_EQ(cut, (Bytes{0, 200, 1, 2}));
}

TEST(UpdaterPreview, SizeImageZero_RowsArePaddedToFourBytes) {
    Bytes dib = dib_block(8, 10, 2, 0, 3);
    bytes::store_u32_le(dib.data() + 20, 0);
    dib.resize(kHeader + 1024 + 24);  // two rows of 12 bytes exactly
    EXPECT_TRUE(Remap_Dib_To_Palette(dib.data(), dib.size(), grey_ramp()));
    dib.pop_back();
    EXPECT_FALSE(Remap_Dib_To_Palette(dib.data(), dib.size(), grey_ramp()));
}

TEST(UpdaterPreview, Draw_StretchesThePictureOverTheTarget) {
    // A 2 x 2 picture: bottom row indices 0, 255; top row 128, 64.
    Bytes image = restest::bmp_image(8, 2, 2, 0,
                                     [](int x, int y) { return y == 0 ? x * 255 : 128 - 64 * x; });
    Mem_Handle picture = New_Handle(sizeof(Picture_Rec));
    ASSERT_EQ(Load_Picture_Data(image, picture), 0);
    const PreviewPalette palette = Load_Pict_Palette();
    std::vector<u32> pixels(4 * 4, 0);
    const Updater_Picture_Target target{pixels.data(), 4, 4, 4};
    ASSERT_EQ(Draw_Picture(&target, picture, palette), 1);
    const auto colour = [&](u8 index) {
        // The fixture's colour of `index`, then the palette's nearest colour.
        const Bytes probe = restest::bmp_image(8, 1, 1, 0, [index](int, int) { return index; });
        const u8* e = probe.data() + 14 + kHeader + 4 * index;
        u32 best = 0, best_d = ~0u;
        for (u32 p = 0; p < 256; ++p) {
            const int dr = palette[p].r - e[2], dg = palette[p].g - e[1], db = palette[p].b - e[0];
            const u32 d = static_cast<u32>(dr * dr + dg * dg + db * db);
            if (d < best_d) best_d = d, best = p;
        }
        return (u32{palette[best].r} << 16) | (u32{palette[best].g} << 8) | palette[best].b;
    };
    EXPECT_EQ(pixels[0], colour(128));    // top left
    EXPECT_EQ(pixels[3], colour(64));     // top right
    EXPECT_EQ(pixels[4 * 3], colour(0));  // bottom left
    EXPECT_EQ(pixels[4 * 3 + 3], colour(255));
    EXPECT_EQ(pixels[1], pixels[0]);  // each picture pixel covers 2 x 2
    // Drawn again, the remapped picture maps onto itself.
    std::vector<u32> again(16, 0);
    const Updater_Picture_Target second{again.data(), 4, 4, 4};
    ASSERT_EQ(Draw_Picture(&second, picture, palette), 1);
    EXPECT_EQ(again, pixels);
    EXPECT_EQ(Draw_Picture(nullptr, picture, palette), 0);
    const Updater_Picture_Target empty{nullptr, 4, 4, 4};
    EXPECT_EQ(Draw_Picture(&empty, picture, palette), 0);
    Dispose_Picture(picture);
    Destroy_Memory_Pool();
}

}  // namespace
