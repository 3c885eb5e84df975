// Pictures: stored BMP images to 8-bit DIBs and back, BMP files, remapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "res_fixture.h"
#include "toolbox/memory_pool.h"
#include "toolbox/res/picture.h"

using toolbox::Add_Res;
using toolbox::Alloc_Dib;
using toolbox::Close_Res_File;
using toolbox::Dib_Block_Size;
using toolbox::Dispose_Picture;
using toolbox::Dispose_Ptr;
using toolbox::Four_CC;
using toolbox::Free_Dib;
using toolbox::Get_Picture_Data_Size;
using toolbox::Get_Res;
using toolbox::Get_Res_Error;
using toolbox::Load_Dib;
using toolbox::Load_Dib_From_Memory;
using toolbox::Load_Picture_Data;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Ptr;
using toolbox::Open_Res_File;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Read_Dib_Image;
using toolbox::Remap_Dib_To_Palette;
using toolbox::Remove_Res;
using toolbox::Res_Disk_Size;
using toolbox::Update_Res_File;

namespace {

using namespace restest;

using Pictures = ResTest;

const Picture_Rec& rec(Mem_Handle h) {
    return *reinterpret_cast<const Picture_Rec*>(*h);
}

TEST_F(Pictures, Stored8Bit_LoadsWithFrameAndRecomputedSizes_AndWritesBackAs1114Bytes) {
    const Bytes image = bmp_image(8, 10, 3, 256, [](int x, int y) { return x * 10 + y; });
    Mem_Handle h = New_Handle(sizeof(Picture_Rec));
    ASSERT_EQ(Load_Picture_Data(image, h), 0);
    const Picture_Rec& p = rec(h);
    EXPECT_EQ(p.frame.bottom, 3);
    EXPECT_EQ(p.frame.right, 10);
    EXPECT_EQ(bytes::load_u32_le(p.dib + 20), 36u);
    EXPECT_EQ(bytes::load_u32_le(p.dib + 32), 256u);
    EXPECT_EQ(p.bits[12 * 2 + 9], 92);  // row 2 from the bottom, x 9
    const Bytes out = Picture_To_Bmp_Image(p);
    EXPECT_EQ(out.size(), 1114u);
    EXPECT_EQ(bytes::load_u32_le(out.data() + 10), 1078u);
    EXPECT_EQ(out, image);
    Dispose_Picture(h);
}

// A picture's rows are decoded into memory that is not cleared first: its header and the padding
// of its rows come out whole all the same, in a small block and in a large one that held other
// bytes before.
TEST_F(Pictures, ALoadedPicture_IsWholeInMemoryThatHeldOtherBytes) {
    for (const i32 width : {10, 301}) {
        SCOPED_TRACE(width);
        const i32 height = width == 10 ? 3 : 300;
        const Bytes image =
            bmp_image(8, width, height, 256, [](int x, int y) { return (x + 3 * y) % 251; });
        const u32 size =
            toolbox::kDibHeaderSize + toolbox::kDibPaletteBytes + (width + 3) / 4 * 4 * height;
        void* held = New_Ptr(size);
        ASSERT_NE(held, nullptr);
        std::memset(held, 0xAB, size);
        Dispose_Ptr(held);
        Mem_Handle h = New_Handle(sizeof(Picture_Rec));
        ASSERT_EQ(Load_Picture_Data(image, h), 0);
        EXPECT_EQ(Picture_To_Bmp_Image(rec(h)), image);
        Dispose_Picture(h);
    }
}

TEST_F(Pictures, FourAndOneBit_AreWidenedTo8Bits) {
    for (u16 bits : {u16{4}, u16{1}}) {
        const Bytes image =
            bmp_image(bits, 5, 2, 0, [&](int x, int y) { return (x + y) % (1 << bits); });
        Mem_Handle h = New_Handle(sizeof(Picture_Rec));
        ASSERT_EQ(Load_Picture_Data(image, h), 0);
        EXPECT_EQ(bytes::load_u16_le(rec(h).dib + 14), 8);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 5; ++x) EXPECT_EQ(rec(h).bits[8 * y + x], (x + y) % (1 << bits));
        }
        // The colour table is kept.
        EXPECT_EQ(rec(h).dib[40 + 4 * 1 + 2], 254);
        Dispose_Picture(h);
    }
}

TEST_F(Pictures, UnusableImages_AreRefused) {
    const Bytes good = bmp_image(8, 4, 4, 0, [](int, int) { return 1; });
    auto with = [&](size_t at, u32 value, int width = 4) {
        Bytes b = good;
        if (width == 4) bytes::store_u32_le(b.data() + at, value);
        if (width == 2) bytes::store_u16_le(b.data() + at, static_cast<u16>(value));
        return b;
    };
    struct Case {
        const char* what;
        Bytes image;
        i16 expected;
    } cases[] = {
        {"no BM", with(0, 0x4141, 2), 99},
        {"truncated pixels", Bytes(good.begin(), good.end() - 1), 99},
        {"header only", Bytes(good.begin(), good.begin() + 20), 99},
        {"24 bits", with(14 + 14, 24, 2), 99},
        {"compressed", with(14 + 16, 1), 99},
        {"top-down", with(14 + 8, static_cast<u32>(-4)), 99},
        {"huge width", with(14 + 4, 0x7FFFFFFF), 99},
        {"header size 12", with(14, 12), 99},
    };
    for (const Case& c : cases) {
        Mem_Handle h = New_Handle(sizeof(Picture_Rec));
        EXPECT_EQ(Load_Picture_Data(c.image, h), c.expected) << c.what;
        Dispose_Picture(h);
    }
}

TEST_F(Pictures, ColoursUsedZero_LoadsWithAFullTable) {
    const Bytes image = bmp_image(4, 2, 2, 0, [](int, int) { return 3; });
    ASSERT_EQ(bytes::load_u32_le(image.data() + 14 + 32), 0u);
    EXPECT_EQ(Get_Picture_Data_Size(image, 1), image.size());
    EXPECT_EQ(Get_Picture_Data_Size(image, 0), image.size());
    EXPECT_EQ(Get_Picture_Data_Size(image, 7), 7u);
}

TEST_F(Pictures, DataSizeOfExtremeDimensions_IsRefusedNotWrapped) {
    // A stored width or height of INT_MIN has no int magnitude (std::abs overflowed; UBSan caught it).
    Bytes image = bmp_image(8, 2, 2, 0, [](int, int) { return 1; });
    for (const size_t field : {size_t{14 + 4}, size_t{14 + 8}}) {
        Bytes bad = image;
        bytes::store_u32_le(bad.data() + field, 0x80000000u);
        EXPECT_EQ(Get_Picture_Data_Size(bad, 1), 0u) << "field at " << field;
    }
}

TEST_F(Pictures, AllocDib_8Bit3x2) {
    u8* dib = Alloc_Dib(8, 3, 2);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(bytes::load_u32_le(dib + 20), 8u);
    EXPECT_EQ(Dib_Block_Size(dib), 1072u);
    EXPECT_EQ(bytes::load_u32_le(dib + 40 + 4 * 15), 0xFFFFFFu);
    EXPECT_EQ(bytes::load_u32_le(dib + 40 + 4 * 31), 0xFFFFFFu);
    EXPECT_EQ(bytes::load_u32_le(dib + 40 + 4 * 9), 0xFF0000u);
    Free_Dib(dib);
}

TEST_F(Pictures, LoadDib_WithoutFileHeader_TopDownAnd4Bit) {
    const Bytes bare = bmp_image(
        8, 3, 2, 0, [](int x, int y) { return x + 3 * y; }, false);
    u8* dib = Load_Dib_From_Memory(bare);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib[1064 + 4 + 2], 5);  // second row, x 2
    Free_Dib(dib);

    Bytes top_down = bmp_image(4, 3, 2, 0, [](int x, int y) { return x + 3 * y; });
    bytes::store_i32_le(top_down.data() + 14 + 8, -2);  // the same rows read as top-down
    dib = Load_Dib_From_Memory(top_down);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(bytes::load_i32_le(dib + 8), 2);
    EXPECT_EQ(dib[1064 + 0], 3);  // the bottom row is the file's second row
    EXPECT_EQ(dib[1064 + 4], 0);
    Free_Dib(dib);

    EXPECT_EQ(Load_Dib(path("none.bmp")), nullptr);
}

// Load_Dib keeps a bitmap as it is stored, whatever its depth and compression: the header with
// its colours used and image size filled in, the colour table, the pixel data. Whether the
// system can use it is its callers' question.
TEST_F(Pictures, LoadDib_ReadsEveryDepthAndCompressionAsStored) {
    const std::string file = path("pic.bmp");
    write_file(file, bmp_image(1, 9, 1, 0, [](int x, int) { return x & 1; }));
    u8* dib = Load_Dib(file);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(bytes::load_u16_le(dib + 14), 1);
    EXPECT_EQ(bytes::load_u32_le(dib + 32), 2u);  // colours used, from 0
    EXPECT_EQ(bytes::load_u32_le(dib + 20), 4u);  // image size: one row of 4 bytes
    EXPECT_EQ(dib[40 + 8], 0x55);                 // the first 8 pixels, after the 2 colours
    Free_Dib(dib);

    Bytes rle = bmp_image(8, 4, 2, 256, [](int, int) { return 0; });
    bytes::store_u32_le(rle.data() + 14 + 16, 1);  // RLE8: "4 x 7", end of bitmap
    bytes::store_u32_le(rle.data() + 14 + 20, 4);
    const size_t data_at = rle.size() - 8;
    rle.resize(data_at);
    rle.insert(rle.end(), {4, 7, 0, 1});
    Bytes rle_unsized = rle;  // no size given: as long as the plain rows would be
    bytes::store_u32_le(rle_unsized.data() + 14 + 20, 0);
    rle_unsized.resize(rle_unsized.size() + 4, 0);
    Bytes deep = bmp_image(8, 2, 1, 0, [](int, int) { return 0; });
    bytes::store_u16_le(deep.data() + 14 + 14, 24);  // 24 bits: one row of 8 bytes, no table
    bytes::store_u32_le(deep.data() + 14 + 20, 0);
    bytes::store_u32_le(deep.data() + 10, 14 + 40);
    const struct {
        const char* what;
        Bytes image;
        u16 bits;
        u32 compression, colours, image_size;
    } cases[] = {
        {"RLE8", rle, 8, 1, 256, 4},
        {"RLE8 without its size", rle_unsized, 8, 1, 256, 8},
        {"24 bits", deep, 24, 0, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file, c.image);
        dib = Load_Dib(file);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(bytes::load_u16_le(dib + 14), c.bits);
        EXPECT_EQ(bytes::load_u32_le(dib + 16), c.compression);
        EXPECT_EQ(bytes::load_u32_le(dib + 32), c.colours);
        EXPECT_EQ(bytes::load_u32_le(dib + 20), c.image_size);
        if (c.compression == 1) {
            EXPECT_EQ(dib[40 + 1024], 4);  // the data as stored
        }
        Free_Dib(dib);
    }
    // A depth above 8 bits takes no colour table, whatever depth it is; no depth above 32 bits,
    // nor a depth of 0, is an image, whatever the bytes after it hold.
    for (const u16 bits : {0, 9, 32, 33}) {
        SCOPED_TRACE(bits);
        Bytes image = deep;
        bytes::store_u16_le(image.data() + 14 + 14, bits);
        image.resize(image.size() + 16, 0);
        write_file(file, image);
        dib = Load_Dib(file);
        EXPECT_EQ(dib != nullptr, bits != 0 && bits <= 32);
        if (dib != nullptr) {
            EXPECT_EQ(bytes::load_u32_le(dib + 32), 0u);
            Free_Dib(dib);
        }
    }
}

// A bitmap loads with sides of 1 to 32767 pixels (frames are 16-bit rectangles), in either row
// order; any other side is refused.
TEST_F(Pictures, LoadDib_TakesSidesOf1To32767Pixels) {
    const struct {
        i32 width, height;
        bool loads;
    } cases[] = {
        {0, 1, false},     {1, 1, true},     {1, 0, false},     {32767, 1, true},
        {32768, 1, false}, {1, 32767, true}, {1, -32767, true}, {1, -32768, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        u8* dib =
            Load_Dib_From_Memory(bmp_image(8, c.width, c.height, 0, [](int, int) { return 1; }));
        EXPECT_EQ(dib != nullptr, c.loads);
        if (dib != nullptr) Free_Dib(dib);
    }
}

// A bitmap with a longer information header (here the 124-byte form) loads with the 40-byte one:
// its size word says 40, and the colour table follows it.
TEST_F(Pictures, LoadDib_TakesALongerHeaderAs40Bytes) {
    Bytes image = bmp_image(8, 4, 2, 0, [](int x, int y) { return x + 4 * y; });
    image.insert(image.begin() + 14 + 40, 84, 0);
    bytes::store_u32_le(image.data() + 14, 124);
    bytes::store_u32_le(image.data() + 10, bytes::load_u32_le(image.data() + 10) + 84);
    u8* dib = Load_Dib_From_Memory(image);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(bytes::load_u32_le(dib), 40u);
    EXPECT_EQ(bytes::load_u32_le(dib + 40 + 4 * 5), 0x00FA190Fu);  // blue 15, green 25, red 250
    EXPECT_EQ(dib[1064 + 4 + 3], 7);
    Free_Dib(dib);
}

// A colour table longer than the depth can index is refused; one as long loads. Above 8 bits a
// table is kept as stored, up to 256 colours.
TEST_F(Pictures, LoadDib_RefusesMoreColoursThanTheDepthHas) {
    const struct {
        u16 bits;
        u32 colours;
        bool loads;
    } cases[] = {{1, 2, true},   {1, 3, false},  {4, 16, true},
                 {4, 17, false}, {8, 256, true}, {8, 257, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.colours) + " colours");
        u8* dib =
            Load_Dib_From_Memory(bmp_image(c.bits, 2, 1, c.colours, [](int, int) { return 1; }));
        EXPECT_EQ(dib != nullptr, c.loads);
        if (dib != nullptr) Free_Dib(dib);
    }
    for (const u32 colours : {256u, 257u}) {
        SCOPED_TRACE(std::to_string(colours) + " colours at 24 bits");
        u8* dib = Read_Dib_Image(bmp_image(24, 2, 1, colours, [](int, int) { return 0; }));
        EXPECT_EQ(dib != nullptr, colours <= 256);
        if (dib != nullptr) {
            EXPECT_EQ(bytes::load_u32_le(dib + 32), colours);
            Free_Dib(dib);
        }
    }
}

// Plain rows take the bytes their size needs, whatever smaller image size the header gives: a
// file that holds them all loads them all, one that does not is refused.
TEST_F(Pictures, LoadDib_PlainRowsNeedAllTheirBytes) {
    Bytes image = bmp_image(8, 4, 2, 0, [](int x, int y) { return 1 + x + 4 * y; });
    bytes::store_u32_le(image.data() + 14 + 20, 2);  // rows of 4 bytes: 8 needed
    const std::string file = path("pic.bmp");
    write_file(file, image);
    u8* dib = Load_Dib(file);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(bytes::load_u32_le(dib + 20), 8u);
    EXPECT_EQ(dib[1064 + 7], 8);  // the last pixel
    Free_Dib(dib);
    image.resize(image.size() - 6);  // 2 of the 8 bytes left
    write_file(file, image);
    EXPECT_EQ(Load_Dib(file), nullptr);
}

// A bitmap with the old 12-byte information header loads as one with the 40-byte header: the
// header widened (its own size word included), each 3-byte colour entry made 4 bytes.
TEST_F(Pictures, LoadDib_WidensTheOld12ByteHeader) {
    Bytes old(14 + 12, 0);  // 4 bits, 3 x 2, 16 entries of 3 bytes, rows of 4 bytes
    old[0] = 'B';
    old[1] = 'M';
    bytes::store_u32_le(old.data() + 10, 14 + 12 + 16 * 3);
    bytes::store_u32_le(old.data() + 14, 12);
    bytes::store_u16_le(old.data() + 14 + 4, 3);
    bytes::store_u16_le(old.data() + 14 + 6, 2);
    bytes::store_u16_le(old.data() + 14 + 8, 1);
    bytes::store_u16_le(old.data() + 14 + 10, 4);
    for (u8 i = 0; i < 16; ++i)
        old.insert(old.end(), {i, static_cast<u8>(2 * i), static_cast<u8>(255 - i)});
    old.insert(old.end(), {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0});
    const std::string file = path("old.bmp");
    write_file(file, old);
    u8* dib = Load_Dib(file);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(bytes::load_u32_le(dib), 40u);
    EXPECT_EQ(bytes::load_i32_le(dib + 4), 3);
    EXPECT_EQ(bytes::load_i32_le(dib + 8), 2);
    EXPECT_EQ(bytes::load_u16_le(dib + 14), 4);
    EXPECT_EQ(bytes::load_u32_le(dib + 32), 16u);
    EXPECT_EQ(bytes::load_u32_le(dib + 40 + 4 * 5), 0x00FA0A05u);  // blue, green, red, 0
    EXPECT_EQ(dib[40 + 64 + 4], 0x45);                             // the second row
    Free_Dib(dib);
    // Widened to 8 bits, the colour table is found after the header.
    dib = Load_Dib_From_Memory(old);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(bytes::load_u32_le(dib + 40 + 4 * 5), 0x00FA0A05u);
    EXPECT_EQ(dib[1064 + 1], 2);
    EXPECT_EQ(dib[1064 + 4 + 2], 6);
    Free_Dib(dib);
}

TEST_F(Pictures, Remap_ToA256Palette_KeepsBlockAndPixelPosition) {
    u8* dib = Load_Dib_From_Memory(bmp_image(8, 2, 1, 0, [](int x, int) { return x; }));
    ASSERT_NE(dib, nullptr);
    std::vector<u32> palette(256, 0xFFFFFF);
    palette[7] = 0xFF0000;  // entry 0 of the picture is (255, 0, 0)
    u8* same = Remap_Dib_To_Palette(dib, palette);
    EXPECT_EQ(same, dib);
    EXPECT_EQ(dib[1064], 7);
    EXPECT_EQ(Dib_Block_Size(dib), 1064u + 4u);
    Free_Dib(dib);
}

// Every pixel value, in rows whose length is no multiple of the 64 pixels remapped at a time.
TEST_F(Pictures, Remap_MovesEveryPixelValueToItsColoursEntry) {
    auto pixel = [](int x, int y) { return (x * 7 + y * 61) & 255; };
    u8* dib = Load_Dib_From_Memory(bmp_image(8, 131, 3, 256, pixel));
    ASSERT_NE(dib, nullptr);
    std::vector<u32> palette(256);
    for (u32 i = 0; i < 256; ++i) {
        const u8* e = dib + 40 + 4 * i;  // blue, green, red
        palette[255 - i] = (u32{e[2]} << 16) | (u32{e[1]} << 8) | e[0];
    }
    dib = Remap_Dib_To_Palette(dib, palette);
    ASSERT_NE(dib, nullptr);
    const u32 row = 132;  // 131 pixels padded to 4 bytes
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 131; ++x)
            ASSERT_EQ(dib[1064 + row * y + x], 255 - pixel(x, y)) << x << ", " << y;
    Free_Dib(dib);
}

// What remapping worked out for a colour table is kept for the next picture with that table; a
// table or a palette differing in one entry must be worked out afresh.
TEST_F(Pictures, Remap_AChangedTableOrPalette_IsMappedAfresh) {
    std::vector<u32> palette(256, 0x000000);
    palette[10] = 0x102030;
    palette[20] = 0xF0E0D0;
    std::vector<u32> other = palette;
    other[30] = 0x112131;
    // The index the picture's pixel (colour table entry 0) is remapped to.
    auto remapped = [](u32 colour, const std::vector<u32>& to) -> int {
        u8* dib = Load_Dib_From_Memory(bmp_image(8, 2, 1, 0, [](int, int) { return 0; }));
        if (dib == nullptr) return -1;
        dib[40] = static_cast<u8>(colour);
        dib[41] = static_cast<u8>(colour >> 8);
        dib[42] = static_cast<u8>(colour >> 16);
        dib = Remap_Dib_To_Palette(dib, to);
        const int index = dib == nullptr ? -1 : dib[1064];
        Free_Dib(dib);
        return index;
    };
    struct Case {
        const char* what;
        u32 colour;
        const std::vector<u32>& palette;
        int index;
    };
    const Case cases[] = {
        {"nearest", 0x112131, palette, 10},
        {"the same table again", 0x112131, palette, 10},
        {"one table entry changed", 0xEEDDCC, palette, 20},
        {"one palette entry changed", 0x112131, other, 30},
        {"the first inputs again", 0x112131, palette, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(remapped(c.colour, c.palette), c.index) << c.what;
}

TEST_F(Pictures, PictureResources_RoundTripThroughAFile) {
    const i16 f = fresh("a.rez");
    const Bytes image = bmp_image(8, 10, 3, 256, [](int x, int y) { return x ^ y; });
    Mem_Handle source = New_Handle(sizeof(Picture_Rec));
    ASSERT_EQ(Load_Picture_Data(image, source), 0);
    Add_Res(source, Four_CC("PICT"), 200, PStr(""));
    ASSERT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(Res_Disk_Size(Four_CC("PICT"), source), 40u + 36u + 1024u + 294u);
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    Dispose_Picture(source);
    Open_Res_File(path("a.rez"));
    Mem_Handle h = Get_Res(Four_CC("PICT"), 200);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Picture_To_Bmp_Image(rec(h)), image);
    const i32 stored_map = bytes::load_i32_le(read_file(path("a.rez")).data() + 12);
    Remove_Res(h);
    ASSERT_EQ(Update_Res_File(toolbox::Get_Cur_Res_File()), 1);
    EXPECT_EQ(wasted_of(path("a.rez")), 1114 + stored_map);
    Dispose_Picture(h);
}

// A stored picture that cannot be decoded is told as damaged; memory running out at any step of
// a picture's load is told as memory, and the picture loads once memory is back.
TEST_F(Pictures, PictureLoadFailures_TellDamageFromMemory) {
    const i16 f = fresh("a.rez");
    const Bytes image = bmp_image(8, 10, 3, 256, [](int x, int y) { return x + y; });
    for (const u16 id : {200, 201}) {
        Mem_Handle source = New_Handle(sizeof(Picture_Rec));
        ASSERT_EQ(Load_Picture_Data(image, source), 0);
        Add_Res(source, Four_CC("PICT"), id, PStr(""));
    }
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    // The second record's image no longer starts "BM".
    Bytes file = read_file(path("a.rez"));
    auto second = std::search(file.begin(), file.end(), image.begin(), image.end());
    second = std::search(second + 1, file.end(), image.begin(), image.end());
    ASSERT_NE(second, file.end());
    *second = 'X';
    write_file(path("a.rez"), file);

    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(Get_Res(Four_CC("PICT"), 201), nullptr);
    EXPECT_EQ(Get_Res_Error(), toolbox::kResNotFound);
    for (long allocations = 0;; ++allocations) {
        SCOPED_TRACE(testing::Message() << "allocation " << allocations);
        ASSERT_LT(allocations, 20000);
        toolbox::pool().fail_after(allocations);
        Mem_Handle h = Get_Res(Four_CC("PICT"), 200);
        const toolbox::OsErr error = Get_Res_Error();
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        if (h == nullptr) {
            EXPECT_TRUE(failed);
            EXPECT_EQ(error, toolbox::kMemFullErr);
            continue;
        }
        EXPECT_FALSE(failed) << "loaded with an allocation refused";
        EXPECT_EQ(Picture_To_Bmp_Image(rec(h)), image);
        break;
    }
}

}  // namespace
