// Backdrop bitmaps: 1, 4 and 8 bits read into an 8-bit engine-palette picture, deeper and
// compressed ones refused as the user is told, and hostile files refused without reading past
// their data. Bitmaps written by a common tool (ImageMagick, see bitmaps/make_bitmaps.sh) besides
// the ones built here.
#include "presentation/bitmap_file.h"

#include "fuzz/bitmap_targets.h"
#include "platform/file.h"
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

// A bitmap of the tool-written set.
Bytes tool_bitmap(const char* name) {
    const auto bytes = plat::read_file_bytes(std::string(TOOL_BITMAPS_DIR) + "/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes ? Bytes(bytes->begin(), bytes->end()) : Bytes{};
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

TEST_F(BitmapFile, EveryPlainDepth_BecomesEnginePaletteIndices) {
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
}

// What a common tool writes: its plain 1-, 4- and 8-bit bitmaps (also with the old 12-byte header)
// are read pixel for pixel; its RLE8 and 24-bit ones, and an RLE4 one, are refused with -38.
TEST_F(BitmapFile, ToolWrittenBitmaps_PlainOnesReadCompressedAndDeepOnesRefused) {
    const auto load_file = [](const char* name) { return load(tool_bitmap(name)); };
    const u8 R = nearest(255, 0, 0), G = nearest(0, 255, 0), B = nearest(0, 0, 255),
             W = nearest(255, 255, 255), K = nearest(0, 0, 0), Y = nearest(255, 255, 0);
    // colours.ppm, from the top row down.
    const std::vector<u8> colours = {R, R, G, G, B, B, W, K, R, G, B, W,
                                     Y, Y, Y, K, K, K, K, W, K, W, K, W};
    for (const char* name : {"colours_4bit.bmp", "colours_4bit_old_header.bmp"}) {
        SCOPED_TRACE(name);
        const Loaded l = load_file(name);
        ASSERT_EQ(l.code, 0);
        EXPECT_EQ(l.width, 6);
        EXPECT_EQ(l.height, 4);
        EXPECT_EQ(l.top_down, colours);
    }
    const Loaded mono = load_file("mono_1bit.bmp");  // mono.pbm: 1 is black
    ASSERT_EQ(mono.code, 0);
    EXPECT_EQ(mono.top_down,
              (std::vector<u8>{K, W, K, W, K, W, K, W, K, W, W, W, W, K, K, K, K, K}));
    const Loaded gradient = load_file("gradient_8bit.bmp");  // red at the top, blue at the bottom
    ASSERT_EQ(gradient.code, 0);
    EXPECT_EQ(gradient.width, 4);
    EXPECT_EQ(gradient.height, 20);
    EXPECT_EQ(gradient.at(3, 0), R);
    EXPECT_EQ(gradient.at(0, 19), B);

    // RLE4 (which the tool does not write): a run of 5 alternating 0xF and 0x1, end of line,
    // absolute "3 4 5", end of bitmap.
    const std::pair<const char*, Bytes> refused[] = {
        {"RLE8", tool_bitmap("colours_rle8.bmp")},
        {"24 bits", tool_bitmap("colours_24bit.bmp")},
        {"RLE4", rle_image(4, 6, 2, 16, {5, 0xF1, 0, 0, 0, 3, 0x34, 0x50, 0, 1})},
    };
    for (const auto& [what, image] : refused) {
        SCOPED_TRACE(what);
        const size_t before = live_blocks();
        EXPECT_EQ(load(image).code, kErrBitmapNotSupported);
        EXPECT_EQ(live_blocks(), before);
    }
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
    // RLE data that claims more bytes than the file holds.
    Bytes rle_cut = rle_image(8, 4, 2, 256, {3, 7, 0, 1});
    bytes::store_u32_le(rle_cut.data() + 14 + 20, 400);
    struct Case {
        const char* what;
        Bytes image;
        i16 expected;
    };
    const Case cases[] = {
        {"24 bits over rows too short for them", deep, kErrBitmapUnreadable},
        {"bit fields", bitfields, kErrBitmapNotSupported},
        {"more colours than the depth holds", too_many_colours, kErrBitmapUnreadable},
        {"pixel rows cut short", cut, kErrBitmapUnreadable},
        {"not a bitmap", Bytes{'B', 'M', 1, 2}, kErrBitmapUnreadable},
        {"RLE data past the file's end", rle_cut, kErrBitmapUnreadable},
        {"RLE, however its runs go", rle_image(8, 4, 2, 256, {5, 1, 0, 1}), kErrBitmapNotSupported},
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
