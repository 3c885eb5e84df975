// Packed sprites: keep tables, run drawing at several sizes, gap filling, remapping, the
// colour-variant hook and streams that do not fit their frame or their buffer.
#include <array>
#include <vector>

#include "tests/toolbox/draw_fixture.h"
#include "toolbox/draw/sprite.h"

using namespace toolbox;

namespace {

using gfx_test::pixels_are;

// Builds a run stream in a handle.
class Stream {
  public:
    // A literal run is a positive count followed by that many colour bytes. The count is cast to
    // i16, so a run must stay below 32768 bytes, and an empty vector would write count 0, which is
    // the end mark.
    Stream& literal(const std::vector<u8>& bytes) {
        count(static_cast<i16>(bytes.size()));
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Stream& literal(const std::string& pixels) {
        std::vector<u8> bytes;
        for (char c : pixels) bytes.push_back(gfx_test::index_of(c));
        return literal(bytes);
    }
    // A repeat run is a negative count and a single colour byte: repeat(8, 7) appends F8 FF 07.
    // With n = 0 it writes an end mark and one stray byte, which a test below uses as filler.
    Stream& repeat(int n, u8 colour) {
        count(static_cast<i16>(-n));
        data_.push_back(colour);
        return *this;
    }
    // Counts are stored low byte first whatever the machine's own order: 50 becomes 32 00, and -8
    // becomes F8 FF.
    Stream& count(i16 n) {
        data_.push_back(static_cast<u8>(n & 0xFF));
        data_.push_back(static_cast<u8>((n >> 8) & 0xFF));
        return *this;
    }
    // The end mark is appended to the builder's own bytes, so asking one Stream for two sprites
    // would put two marks in the second. The frame is given as top, left, bottom, right, hence
    // height before width. The sprite carries a new handle that Stream does not keep or dispose.
    Packed_Sprite sprite(i16 width, i16 height, bool end = true) {
        if (end) count(0);
        Mem_Handle h = New_Handle(static_cast<i32>(data_.size()));
        // Without runs and without an end mark the handle has size 0 and holds null. The copied
        // range is then empty too, so nothing is written through it.
        std::copy(data_.begin(), data_.end(), *h);
        return {{0, 0, height, width}, 0, h, static_cast<u32>(data_.size())};
    }

  private:
    std::vector<u8> data_;
};

using Sprite = DrawTest;

// Entry i tells how many times source line i is drawn, so the entries add up to m: 10 -> 7 has
// seven ones, and 4 -> 9 gives 3 + 2 + 2 + 2. Shrinking spreads the dropped lines over the whole
// length instead of cutting off one end.
TEST(KeepTable, Examples) {
    const struct {
        int n, m;
        std::vector<int> want;
    } cases[] = {
        {10, 7, {1, 0, 1, 1, 0, 1, 1, 1, 0, 1}},
        {10, 3, {0, 1, 0, 0, 0, 1, 0, 0, 1, 0}},
        {5, 5, {1, 1, 1, 1, 1}},
        {4, 6, {1, 2, 1, 2}},
        {4, 9, {3, 2, 2, 2}},
        {3, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::array<i8, kKeepTableSize> t{};
        ASSERT_TRUE(Make_Scale_Table(c.n, c.m, t.data()));
        EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + c.n), c.want) << c.n << "->" << c.m;
    }
    std::array<i8, kKeepTableSize + 8> big{};
    // Source sizes of 0 and 201 are refused with false, so callers have to keep frames within the
    // table before they rely on its entries.
    EXPECT_FALSE(Make_Scale_Table(201, 100, big.data()));
    EXPECT_FALSE(Make_Scale_Table(0, 5, big.data()));
    ASSERT_TRUE(Make_Scale_Table(2, 30000, big.data()));  // huge growth stays in range
    // Each of the two lines would need 15000 copies, but an i8 entry holds 127 at most. A plain
    // cast of 15000 would give -104, so a positive entry shows that the value was limited, not
    // wrapped.
    EXPECT_GT(big[0], 0);
}

// A 10 x 4 sprite: a literal run over rows 0-1, a repeat run for row 2, a literal run for row 3.
Packed_Sprite sample() {
    // The first run is 20 pixels long on a frame 10 wide, so drawing has to carry one run over a
    // row edge. The runs add up to 40 pixels, exactly 10 x 4, and the dots are holes through which
    // the background shows.
    return Stream()
        .literal(std::string("12.4567.91") + "1.34.6789.")
        .repeat(10, 5)
        .literal("9.8.7.6.5.")
        .sprite(10, 4);
}

TEST_F(Sprite, DrawnAt100_60_30Percent_Golden) {
    const struct {
        i16 width, height;
        std::vector<std::string> want;
    } cases[] = {
        {10, 4, {"1204567091", "1034067890", "5555555555", "9080706050"}},
        {8, 3, {"12456791", "55555555", "90070650"}},  // columns 2 and 7, row 1 dropped
        {6, 2, {"133680", "987765"}},                  // gaps filled from the last opaque colour
        {3, 1, {"555"}},
    };
    const Packed_Sprite s = sample();
    for (const auto& c : cases) {
        // A fresh tank for each size keeps an earlier, larger picture from showing around a
        // smaller one. Its background is expected to be colour 0, which is what the holes turn
        // into at 100 and 80 %.
        Offscreen_Port* tank = make(32, 24);
        Attach_Port_To_Dib(tank);
        const Rect16 at{0, 0, c.height, c.width};
        Draw_Sprite_Scaled(-1, &at, s, tank);
        // The compared area is one column wider and one row taller than the picture. The expected
        // rows get a matching margin of 0, so a pixel drawn just past the right or bottom edge
        // fails the test.
        EXPECT_TRUE(pixels_are(pixels(tank).subregion({0, 0, c.width + 1, c.height + 1}),
                               [&] {
                                   auto rows = c.want;
                                   for (auto& r : rows) r += "0";
                                   rows.push_back(std::string(c.width + 1, '0'));
                                   return rows;
                               }()))
            << c.width << " wide";
    }
}

TEST_F(Sprite, EdgeCases_Table) {
    const Packed_Sprite wrap = Stream().repeat(8, 7).sprite(4, 2);
    // The end mark comes before the literal run, so the two 7s behind it must not be read.
    const Packed_Sprite empty = Stream().count(0).literal("77").sprite(2, 1);
    const Packed_Sprite skip = Stream().repeat(2, 255).literal("12").sprite(4, 1);
    const Packed_Sprite gap = Stream().literal("77.77").sprite(5, 1);
    const Packed_Sprite overrun = Stream().repeat(12, 7).sprite(4, 1);
    // Drawing 5 columns as 4 drops the middle one, so "7.8.9" leaves 7, two holes and 9. At
    // exactly 80 % the holes stay open and show the background 3, giving 7339.
    const Packed_Sprite holes = Stream().literal("7.8.9").literal("1.2.3").sprite(5, 2);
    const struct {
        const char* name;
        Packed_Sprite sprite;
        Rect16 at;
        std::vector<std::string> want;
    } cases[] = {
        {"run wraps rows", wrap, {0, 0, 2, 4}, {"7777", "7777", "3333"}},
        {"end mark first", empty, {0, 0, 1, 2}, {"3333", "3333", "3333"}},
        {"transparent run moves on", skip, {0, 0, 1, 4}, {"3312", "3333", "3333"}},
        {"full width keeps hole", gap, {0, 0, 1, 5}, {"77377", "33333", "33333"}},
        {"60 % fills hole", gap, {0, 0, 1, 3}, {"7773", "3333", "3333"}},
        {"80 % keeps holes", holes, {0, 0, 2, 4}, {"73393", "13333", "33333"}},
        {"run past the frame stops", overrun, {0, 0, 1, 4}, {"7777", "3333", "3333"}},
        {"partly off the surface", wrap, {-1, -2, 1, 2}, {"7733", "3333", "3333"}},
        {"below the surface", wrap, {2, 3, 4, 7}, {"3333", "3333", "3337"}},
        {"inverted destination keeps nothing", wrap, {0, 4, 2, 0}, {"3333", "3333", "3333"}},
    };
    for (const auto& c : cases) {
        Offscreen_Port* dst = make(5, 3);
        // Colour 3 is used by none of the sprites except in "holes", where that 3 falls on the
        // last drawn column, so a 3 elsewhere in the result means the pixel was left alone.
        pixels(dst).fill(3);
        // The keep tables are not passed to the drawing call, so they must be made first, for the
        // same destination and frame size. Tables left from the previous case would scale this
        // sprite wrongly.
        Make_Sprite_Scale_Tables(&c.at, c.sprite.frame.right, c.sprite.frame.bottom);
        // The drawing call takes the clip through a non-const pointer, so it gets a copy and the
        // sprite's own frame stays intact. Starting from the whole frame means that nothing is
        // clipped away.
        Rect16 clip = c.sprite.frame;
        Draw_Packed_Picture(-1, &c.sprite, Port_Pixel_Map(dst), &c.at, &clip);
        EXPECT_TRUE(pixels_are(pixels(dst), c.want)) << c.name;
    }
}

// Gaps are filled below 80 % of the frame's width, on both sides of that edge.
TEST_F(Sprite, FillsGaps_BelowEightyPercentOfTheFrame) {
    const struct {
        i16 width;
        i32 frame_width;
        bool fills;
    } cases[] = {
        {19, 24, true},    // 79.2 %
        {79, 100, true},   // 79 %
        {80, 100, false},  // 80 %
        {4, 5, false},     // 80 %
        {3, 5, true},      // 60 %
        {24, 24, false},   // full size
        {48, 24, false},   // twice the size
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sprite_Fills_Gaps(Rect16{0, 0, 1, c.width}, c.frame_width), c.fills)
            << c.width << " of " << c.frame_width;
}

// One run of eight pixels covers both rows, so the clip has to cut inside the run, after its first
// four pixels. Checking clips at run starts alone would let row 1 through.
TEST_F(Sprite, ClipRect_FirstRowOnly) {
    const Packed_Sprite s = Stream().repeat(8, 7).sprite(4, 2);
    Offscreen_Port* dst = make(4, 2, {"....", "...."});
    const Rect16 at{0, 0, 2, 4};
    Make_Sprite_Scale_Tables(&at, 4, 2);
    Rect16 clip{0, 0, 1, 4};
    Draw_Packed_Picture(-1, &s, Port_Pixel_Map(dst), &at, &clip);
    EXPECT_TRUE(pixels_are(pixels(dst), {"7777", "...."}));
}

TEST_F(Sprite, BadFramesAndShortStreams_DrawNothingOutside) {
    Offscreen_Port* dst = make(4, 2, {"....", "...."});
    const Rect16 at{0, 0, 2, 4};
    // These tables fit a 4 x 2 frame and are not remade for the cases below, so frames 0 and 201
    // wide must be turned down by the drawing call itself.
    Make_Sprite_Scale_Tables(&at, 4, 2);
    const struct {
        const char* name;
        Packed_Sprite sprite;
    } cases[] = {
        {"zero width", Stream().repeat(8, 7).sprite(0, 2)},
        {"too wide", Stream().repeat(8, 7).sprite(201, 2)},
        // A literal run claiming 50 bytes with 3 present, and no end mark.
        {"literal past buffer", Stream().count(50).repeat(0, 7).sprite(4, 2, false)},
        {"count cut in half",
         [] {
             Packed_Sprite s = Stream().repeat(1, 7).sprite(4, 2, false);
             Set_Handle_Size(s.stream, 4);  // the repeat run and one byte of the next count
             s.stream_size = 4;
             return s;
         }()},
        // The handle holds a second run and an end mark, but the stream ends before the second
        // run's colour.
        {"stream shorter than its handle",
         [] {
             Packed_Sprite s = Stream().repeat(1, 7).repeat(1, 7).sprite(4, 2);
             s.stream_size = 5;
             return s;
         }()},
    };
    // All cases draw on the same surface without clearing it, so a stray pixel from any of them
    // shows in the final check. The last two each draw their valid first run on the same pixel.
    // The 50-byte literal is dropped whole: even the three bytes that are present are not drawn.
    for (const auto& c : cases) {
        Rect16 clip = c.sprite.frame;
        Draw_Packed_Picture(-1, &c.sprite, Port_Pixel_Map(dst), &at, &clip);
    }
    EXPECT_TRUE(pixels_are(pixels(dst), {"7...", "...."}));  // only the valid single-pixel run
}

// The table is static because the pointer is used after this function has returned. Its values are
// in the second order, so a 255 from it reaches the surface as 0 and not as the transparent 255.
// Variants other than 3 get null, which leaves the colours as they are.
const u8* to_black(i16 variant) {
    static std::array<u8, 256> table = [] {
        std::array<u8, 256> t{};
        t.fill(255);  // the second order's black
        return t;
    }();
    return variant == 3 ? table.data() : nullptr;
}

// The variant is passed to each drawing and must be back at -1 afterwards, or the next sprite
// would be recoloured as well. The same sprite is drawn with no source, with a table and with a
// variant that has none, giving 77, 00 and 77.
TEST_F(Sprite, ColourVariant_AppliesDuringOneDrawingOnly) {
    const Packed_Sprite s = Stream().repeat(2, 7).sprite(2, 1);
    Offscreen_Port* dst = make(2, 1, {".."});
    const Rect16 at{0, 0, 1, 2};
    Make_Sprite_Scale_Tables(&at, 2, 1);
    Rect16 clip = s.frame;
    Draw_Packed_Picture(3, &s, Port_Pixel_Map(dst), &at, &clip);
    EXPECT_TRUE(pixels_are(pixels(dst), {"77"})) << "no table source yet: identity";
    EXPECT_EQ(Get_Colour_Variant(), -1);

    struct ToBlack : ColourVariantTables {
        const u8* table(i16 variant) override { return to_black(variant); }
    } tables;
    Set_Colour_Variant_Tables(&tables);
    // The clip is set again before each drawing because the previous call had write access to it.
    clip = s.frame;
    Draw_Packed_Picture(3, &s, Port_Pixel_Map(dst), &at, &clip);
    EXPECT_TRUE(pixels_are(pixels(dst), {"00"}));
    EXPECT_EQ(Get_Colour_Variant(), -1);
    clip = s.frame;
    Draw_Packed_Picture(5, &s, Port_Pixel_Map(dst), &at, &clip);  // a variant without a table
    EXPECT_TRUE(pixels_are(pixels(dst), {"77"}));
    // The source lives on this test's stack, so it has to be unhooked before the test returns.
    // Otherwise later drawings would call through a dangling pointer.
    Set_Colour_Variant_Tables(nullptr);
}

TEST_F(Sprite, RemapSpriteRows_TranslatesSecondOrderOnce) {
    // Second-order white (0) and black (255), literal and repeated.
    Packed_Sprite s = Stream().literal(std::vector<u8>{0, 255}).repeat(2, 0).sprite(4, 1);
    // The colours are rewritten inside the sprite's stream, while the run counts must stay as they
    // are. The literal's count is 02 00, and translating its 00 like a colour would turn it into a
    // different run length.
    Remap_Sprite_Rows(&s);
    Offscreen_Port* dst = make(4, 1, {"3333"});
    const Rect16 at{0, 0, 1, 4};
    Make_Sprite_Scale_Tables(&at, 4, 1);
    Rect16 clip = s.frame;
    Draw_Packed_Picture(-1, &s, Port_Pixel_Map(dst), &at, &clip);
    // Second-order white becomes the transparent index and is skipped.
    EXPECT_TRUE(pixels_are(pixels(dst), {"3033"}));
}

}  // namespace

namespace {

// Seeded random streams, frames, destinations and clips: nothing is written outside the pixels
// (the sanitizer builds catch any stray access) and the bytes around the surface stay intact.
TEST_F(Sprite, RandomStreams_NeverWriteOutsideTheSurface) {
    u32 seed = 12345;
    // A fixed seed and unsigned arithmetic that wraps give the same sequence on each run, so a
    // failing round can be repeated. The low 8 bits are shifted out because in a generator of this
    // kind they repeat after few steps.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<u32>(range));
    };
    Offscreen_Port* dst = make(13, 7);
    Pixel_Map* map = Port_Pixel_Map(dst);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 63. An empty stream gives a handle that holds null, which is why
        // the copy below is skipped for it.
        std::vector<u8> bytes(static_cast<size_t>(next(64)));
        for (u8& b : bytes) b = static_cast<u8>(next(256));
        Mem_Handle h = New_Handle(static_cast<i32>(bytes.size()));
        if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), *h);
        // Corners are drawn independently, so frames can be empty, inverted or start at negative
        // coordinates. Braces evaluate their members from left to right, which keeps the order of
        // the random numbers fixed; function arguments would not.
        const Packed_Sprite s{{static_cast<i16>(next(5) - 2), static_cast<i16>(next(5) - 2),
                               static_cast<i16>(next(20) - 2), static_cast<i16>(next(20) - 2)},
                              static_cast<i16>(next(10) - 3),
                              h,
                              static_cast<u32>(bytes.size())};
        const Rect16 at{static_cast<i16>(next(30) - 10), static_cast<i16>(next(40) - 15),
                        static_cast<i16>(next(30) - 5), static_cast<i16>(next(40) - 5)};
        // An empty or inverted frame has a size of 0 or less, which the tables refuse, so at least
        // 1 is passed. The sprite itself keeps its bad frame, and the drawing call has to cope
        // with it.
        Make_Sprite_Scale_Tables(&at, std::max(1, s.frame.right - s.frame.left),
                                 std::max(1, s.frame.bottom - s.frame.top));
        Rect16 clip{static_cast<i16>(next(20) - 5), static_cast<i16>(next(20) - 5),
                    static_cast<i16>(next(30)), static_cast<i16>(next(30))};
        Draw_Packed_Picture(static_cast<i16>(next(3) - 1), &s, map, &at, &clip);
        Dispose_Handle(h);
    }
    // Row padding bytes (13 wide, rows of 16) are never touched.
    const plat::Surface px = pixels(dst);
    // The padding is still expected to hold 255, so a run that goes past column 12 shows up here
    // even though it stays inside the surface's memory.
    for (int y = 0; y < 7; ++y)
        for (int x = 13; x < 16; ++x) EXPECT_EQ(px.row(y)[x], 255) << x << "," << y;
}

}  // namespace

namespace {

// Variant 4 recolours every index; the others have no table.
struct Shuffled : ColourVariantTables {
    // Multiplying by an odd number modulo 256 gives each index a colour of its own, so two
    // mixed-up pixels cannot look alike. No index maps to itself either: i * 7 + 3 - i is odd and
    // so never a multiple of 256.
    const u8* table(i16 variant) override {
        static std::array<u8, 256> shuffled = [] {
            std::array<u8, 256> t{};
            for (int i = 0; i < 256; ++i) t[i] = static_cast<u8>(i * 7 + 3);
            return t;
        }();
        return variant == 4 ? shuffled.data() : nullptr;
    }
};

// Without gap filling a sprite is unpacked and copied row by row; run by run is the reference.
// Seeded streams of runs, some cut short or limited in count, some recoloured, drawn unscaled and
// scaled (80 % to twice the width, any height), partly off the surface and clipped, draw the
// same pixels both ways. Frames up to 69 wide and literal runs up to 80 bytes give rows copied in
// several blocks of 16 bytes.
TEST_F(Sprite, RandomRuns_RowWiseAndRunByRunAgree) {
    u32 seed = 777;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<u32>(range));
    };
    const u8 transparent = Get_Transparent_Index();
    Shuffled tables;
    Set_Colour_Variant_Tables(&tables);
    constexpr i16 kWide = 80;
    Offscreen_Port* row_wise = make(kWide, 12);
    Offscreen_Port* run_by_run = make(kWide, 12);
    for (int round = 0; round < 3000; ++round) {
        const auto w = static_cast<i16>(2 + next(68));
        const auto h = static_cast<i16>(1 + next(8));
        Stream stream;
        for (int runs = next(14); runs > 0; --runs) {
            // About one colour in four is transparent, so that rows get holes in places where a
            // row-wise copy must leave the surface alone.
            const auto colour = [&] { return next(4) == 0 ? transparent : u8(next(256)); };
            if (next(2) == 0) {
                std::vector<u8> bytes(static_cast<size_t>(1 + next(80)));
                for (u8& b : bytes) b = colour();
                stream.literal(bytes);
            } else {
                stream.repeat(1 + next(50), colour());
            }
        }
        // One stream in four has no end mark, and both ways must then stop at the end of the
        // buffer.
        Packed_Sprite s = stream.sprite(w, h, next(4) != 0);
        // A run count of 0 sets no limit. Otherwise drawing may stop after 1 to 7 runs, before the
        // end mark is reached.
        s.run_count = static_cast<i16>(next(3) == 0 ? next(8) : 0);
        const i16 variant = next(3) == 0 ? 4 : -1;
        const bool scaled = next(3) != 0;
        // The width is rounded up so that it never falls below 80 % of the frame, where gap
        // filling would start. For w = 7 at 80 %, (560 + 99) / 100 gives 6; rounding down would
        // give 5, which is 71 %.
        const auto width = static_cast<i16>(scaled ? (w * (80 + next(121)) + 99) / 100 : w);
        const auto height = static_cast<i16>(scaled ? 1 + next(2 * h) : h);
        // A width can reach 138, more than the surface's 80, and the range for next() would then
        // be 0 or negative. Such sprites take the first branch, with a left edge from -8 to 3. The
        // others normally fit between the side edges.
        const auto left = static_cast<i16>(next(4) == 0 || width > kWide ? next(12) - 8
                                                                         : next(kWide - width + 1));
        const auto top = static_cast<i16>(next(4) == 0 ? next(10) - 5 : next(4));
        const Rect16 at{top, left, static_cast<i16>(top + height), static_cast<i16>(left + width)};
        const Rect16 clip =
            next(2) == 0 ? s.frame
                         : Rect16{static_cast<i16>(next(h + 1)), static_cast<i16>(next(w + 1)),
                                  static_cast<i16>(next(h + 2)), static_cast<i16>(next(w + 2))};
        pixels(row_wise).fill(3);
        pixels(run_by_run).fill(3);
        Make_Sprite_Scale_Tables(&at, w, h);
        // Each call gets its own clip, so a change made by the first cannot affect the second. The
        // tables made above serve both.
        Rect16 clip_a = clip, clip_b = clip;
        Draw_Packed_Picture(variant, &s, Port_Pixel_Map(row_wise), &at, &clip_a);
        draw_packed_picture_run_by_run(variant, &s, Port_Pixel_Map(run_by_run), &at, &clip_b);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < kWide; ++x)
                ASSERT_EQ(pixels(row_wise).at(x, y), pixels(run_by_run).at(x, y))
                    << "round " << round << " at " << x << "," << y << ", " << w << "x" << h
                    << " drawn " << width << "x" << height << " at " << left << "," << top;
        Dispose_Handle(s.stream);
    }
    Set_Colour_Variant_Tables(nullptr);
}

}  // namespace
