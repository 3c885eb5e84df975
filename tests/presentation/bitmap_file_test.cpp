// Backdrop bitmaps: every depth and compression read into an 8-bit engine-palette picture, and
// hostile files refused without reading past their data.
#include "presentation/bitmap_file.h"

#include "fuzz/bitmap_targets.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/res/picture.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;
using restest::bmp_image;

// A BMP file image of an RLE bitmap: 40-byte header, `colours` grey entries, then `runs`.
Bytes rle_image(u16 bits, i32 width, i32 height, u32 colours, const Bytes& runs) {
    Bytes out(14 + 40, 0);
    out[0] = 'B';
    out[1] = 'M';
    u8* h = out.data() + 14;
    bytes::store_u32_le(h, 40);
    bytes::store_i32_le(h + 4, width);
    bytes::store_i32_le(h + 8, height);
    bytes::store_u16_le(h + 12, 1);
    bytes::store_u16_le(h + 14, bits);
    bytes::store_u32_le(h + 16, bits == 8 ? 1 : 2);
    bytes::store_u32_le(h + 20, static_cast<u32>(runs.size()));
    bytes::store_u32_le(h + 32, colours);
    for (u32 i = 0; i < colours; ++i) {
        const u8 v = static_cast<u8>(i * 255 / (colours - 1));
        out.insert(out.end(), {v, v, v, 0});
    }
    bytes::store_u32_le(out.data() + 10, static_cast<u32>(out.size()));
    out.insert(out.end(), runs.begin(), runs.end());
    bytes::store_u32_le(out.data() + 2, static_cast<u32>(out.size()));
    return out;
}

class BitmapFile : public PresentationTest {
  protected:
    // The picture's pixel (x, y from the top) as an engine index, and its size.
    struct Loaded {
        i16 code = 0;
        i32 width = 0, height = 0;
        std::vector<u8> top_down;
        u8 at(i32 x, i32 y) const { return top_down[static_cast<size_t>(y * width + x)]; }
    };
    static Loaded load(const Bytes& image) {
        Loaded out;
        Mem_Handle picture = nullptr;
        out.code = Load_Bitmap_Image(image, &picture);
        if (out.code != 0) {
            EXPECT_EQ(picture, nullptr);
            return out;
        }
        const auto* rec = reinterpret_cast<const Picture_Rec*>(*picture);
        out.width = rec->frame.right;
        out.height = rec->frame.bottom;
        const u32 row = Dib_Row_Bytes(out.width);
        for (i32 y = 0; y < out.height; ++y)
            for (i32 x = 0; x < out.width; ++x)
                out.top_down.push_back(rec->bits[row * static_cast<u32>(out.height - 1 - y) + x]);
        Dispose_Picture(picture);
        return out;
    }
    static u8 nearest(u8 r, u8 g, u8 b) { return Get_Engine_Palette()->nearest({r, g, b}); }
};

TEST_F(BitmapFile, EveryDepthAndCompression_BecomesEnginePaletteIndices) {
    // bmp_image's colour table: entry i is (red 255 - i, green 5i, blue 3i); rows from the bottom.
    auto colour = [](u32 i) {
        return nearest(static_cast<u8>(255 - i), static_cast<u8>(i * 5), static_cast<u8>(i * 3));
    };
    const Loaded one = load(bmp_image(1, 9, 2, 2, [](int x, int) { return x & 1; }));
    ASSERT_EQ(one.code, 0);
    EXPECT_EQ(one.width, 9);
    EXPECT_EQ(one.at(0, 0), colour(0));
    EXPECT_EQ(one.at(1, 1), colour(1));
    const Loaded four = load(bmp_image(4, 5, 3, 16, [](int x, int y) { return x + 5 * y; }));
    ASSERT_EQ(four.code, 0);
    EXPECT_EQ(four.at(3, 2), colour(3));   // the bottom row
    EXPECT_EQ(four.at(4, 0), colour(14));  // the top row
    const Loaded eight = load(bmp_image(8, 4, 2, 256, [](int x, int y) { return 40 * x + y; }));
    ASSERT_EQ(eight.code, 0);
    EXPECT_EQ(eight.at(2, 1), colour(80));

    // RLE8: bottom row "7 7 7 2", top row absolute "1 2 3" then end of bitmap.
    const Loaded rle8 = load(rle_image(8, 4, 2, 256, {3, 7, 1, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}));
    ASSERT_EQ(rle8.code, 0);
    const auto grey = [](u32 i, u32 n) {
        const u8 v = static_cast<u8>(i * 255 / (n - 1));
        return nearest(v, v, v);
    };
    EXPECT_EQ(rle8.at(0, 1), grey(7, 256));
    EXPECT_EQ(rle8.at(3, 1), grey(2, 256));
    EXPECT_EQ(rle8.at(2, 0), grey(3, 256));
    EXPECT_EQ(rle8.at(3, 0), grey(0, 256));  // not written: index 0
    // RLE4: a run of 5 alternating 0xF and 0x1, end of line, a move one right, absolute "3 4 5".
    const Loaded rle4 =
        load(rle_image(4, 6, 2, 16, {5, 0xF1, 0, 0, 0, 2, 1, 0, 0, 3, 0x34, 0x50, 0, 1}));
    ASSERT_EQ(rle4.code, 0);
    EXPECT_EQ(rle4.at(0, 1), grey(15, 16));
    EXPECT_EQ(rle4.at(1, 1), grey(1, 16));
    EXPECT_EQ(rle4.at(4, 1), grey(15, 16));
    EXPECT_EQ(rle4.at(0, 0), grey(0, 16));
    EXPECT_EQ(rle4.at(1, 0), grey(3, 16));
    EXPECT_EQ(rle4.at(3, 0), grey(5, 16));
}

TEST_F(BitmapFile, HostileFiles_AreRefused) {
    Bytes deep = bmp_image(8, 4, 2, 256, [](int, int) { return 0; });
    bytes::store_u16_le(deep.data() + 14 + 14, 24);
    Bytes bitfields = bmp_image(8, 4, 2, 256, [](int, int) { return 0; });
    bytes::store_u32_le(bitfields.data() + 14 + 16, 3);
    Bytes too_many_colours = bmp_image(4, 4, 2, 16, [](int, int) { return 0; });
    bytes::store_u32_le(too_many_colours.data() + 14 + 32, 17);
    Bytes cut = bmp_image(8, 40, 20, 256, [](int, int) { return 0; });
    cut.resize(cut.size() - 30);
    Bytes rle_wrong_depth = rle_image(8, 4, 1, 256, {4, 1, 0, 1});
    bytes::store_u32_le(rle_wrong_depth.data() + 14 + 16, 2);
    struct Case {
        const char* what;
        Bytes image;
        i16 expected;
    };
    const Case cases[] = {
        {"24 bits", deep, kErrBitmapNotSupported},
        {"bit fields", bitfields, kErrBitmapNotSupported},
        {"more colours than the depth holds", too_many_colours, kErrBitmapUnreadable},
        {"pixel rows cut short", cut, kErrBitmapUnreadable},
        {"not a bitmap", Bytes{'B', 'M', 1, 2}, kErrBitmapUnreadable},
        {"a run past the row", rle_image(8, 4, 2, 256, {5, 1, 0, 1}), kErrBitmapUnreadable},
        {"rows past the top", rle_image(8, 2, 1, 256, {2, 1, 0, 0, 2, 1, 0, 1}),
         kErrBitmapUnreadable},
        {"a delta out of the picture", rle_image(8, 4, 2, 256, {0, 2, 9, 0, 0, 1}),
         kErrBitmapUnreadable},
        {"absolute pixels past the data", rle_image(8, 8, 1, 256, {0, 6, 1, 2}),
         kErrBitmapUnreadable},
        {"no end mark", rle_image(8, 4, 1, 256, {4, 1}), kErrBitmapUnreadable},
        {"an RLE4 mark on 8 bits", rle_wrong_depth, kErrBitmapUnreadable},
        {"a negative RLE height", rle_image(8, 4, -1, 256, {4, 1, 0, 1}), kErrBitmapUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = live_blocks();
        EXPECT_EQ(load(c.image).code, c.expected);
        EXPECT_EQ(live_blocks(), before);
    }
    Mem_Handle picture = nullptr;
    EXPECT_EQ(Load_Bitmap_File(dir_ + "/missing.bmp", &picture), kErrBitmapUnreadable);
}

TEST_F(BitmapFile, MutatedBitmaps_AreRefusedOrReadSafely) {
    const Bytes seeds[] = {
        bmp_image(8, 5, 4, 256, [](int x, int y) { return x * y; }),
        bmp_image(1, 9, 2, 2, [](int x, int) { return x & 1; }),
        rle_image(8, 4, 2, 256, {3, 7, 1, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}),
        rle_image(4, 6, 2, 16, {5, 0xF1, 0, 0, 0, 2, 1, 0, 0, 3, 0x34, 0x50, 0, 1}),
    };
    std::mt19937 rng(1904);
    for (const Bytes& seed : seeds) {
        for (int i = 0; i < 1500; ++i) {
            ASSERT_EQ(fuzz::read_bitmap(restest::mutate_bytes(seed, rng)), 0u)
                << "blocks leaked, run " << i;
        }
    }
}

}  // namespace
