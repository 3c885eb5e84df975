// Surfaces, regions, copies, lines, text and PNG output of the platform drawing layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/gfx/blit.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/png_writer.h"
#include "platform/gfx/region.h"
#include "platform/gfx/text.h"
#include "tests/platform/gfx_pixels.h"

namespace {

using gfx_test::paint;
using gfx_test::pixels_are;
using plat::Rect;
using plat::Region;

// Draws on small owned surfaces and compares the result with pixel rows written out as digits, so
// an expected picture can be read in the test itself. Rects are half-open: left and top belong to
// them, right and bottom do not. The region, byte-copy and mark tests work out the answer a
// second, slower way or through a sibling call and demand equality. Random input comes from fixed
// seeds, so a failing round comes back on every run. Tests share no surfaces, and each builds its
// own.
TEST(Surface, BottomUpView_AddressesLastStoredRowFirst) {
    uint8_t bits[8] = {1, 1, 1, 1, 2, 2, 2, 2};  // two rows of 3 pixels padded to 4
    const plat::Surface s = plat::Surface::bottom_up(bits, 3, 2, 4);
    EXPECT_EQ(s.at(0, 0), 2);
    EXPECT_EQ(s.at(2, 1), 1);
    EXPECT_EQ(s.subregion({1, 1, 9, 9}).width(), 2);
}

TEST(Region, Arithmetic_GivesCanonicalBands) {
    // The two squares overlap in {2, 2, 4, 4}, so their union has three bands: rows 0-1 hold a
    // alone (0 to 4), rows 2-3 both (0 to 6), rows 4-5 b alone (2 to 6). Rects are listed top to
    // bottom, and neighbours that could form one rect must have been merged.
    const Region a(Rect{0, 0, 4, 4});
    const Region b(Rect{2, 2, 6, 6});
    struct Case {
        const char* name;
        Region got;
        std::vector<Rect> want;
    } cases[] = {
        {"union", plat::unite(a, b), {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
        {"intersect", plat::intersect(a, b), {{2, 2, 4, 4}}},
        {"difference", plat::subtract(a, b), {{0, 0, 4, 2}, {0, 2, 2, 4}}},
        {"disjoint intersect", plat::intersect(a, Region(Rect{10, 10, 12, 12})), {}},
        {"touching union merges", plat::unite(a, Region(Rect{0, 4, 4, 8})), {{0, 0, 4, 8}}},
        {"side by side merges", plat::unite(a, Region(Rect{4, 0, 8, 4})), {{0, 0, 8, 4}}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.rects(), c.want) << c.name;
}

// The canonical bands of a set of pixels: each row's runs, rows with the same runs one band.
std::vector<Rect> canonical_bands(const std::function<bool(int, int)>& inside, int size) {
    std::vector<Rect> out;
    // The runs of the band being built, with band_first the index in out of its first rect. A row
    // joins the band only if its runs equal these.
    std::vector<std::pair<int, int>> band_runs;
    size_t band_first = 0;
    for (int y = 0; y < size; ++y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < size; ++x)
            if (inside(x, y)) {
                // A run's second value is its exclusive right end, so a pixel at exactly that x
                // continues the run; any other starts a new one.
                if (!runs.empty() && runs.back().second == x)
                    ++runs.back().second;
                else
                    runs.emplace_back(x, x + 1);
            }
        // An empty row never lengthens a band. It falls through, adds no rect and leaves band_runs
        // empty, so equal runs on both sides of a gap become two bands.
        const bool lengthens =
            !runs.empty() && runs == band_runs && !out.empty() && out.back().bottom == y;
        if (lengthens) {
            // A band has one rect per run, and all of them must grow together: with runs 0-2 and
            // 5-7, two rects get the new bottom.
            for (size_t i = band_first; i < out.size(); ++i) out[i].bottom = y + 1;
            continue;
        }
        band_first = out.size();
        for (auto [l, r] : runs) out.push_back({l, y, r, y + 1});
        band_runs = runs;
    }
    return out;
}

// Unions of two rects (the old and new places of a moved object) and of larger regions give the
// canonical bands of their pixels, whichever comes first: seeded rects on a small grid, nested,
// overlapping, touching, apart and empty.
TEST(Region, Union_OfRectsAndRegions_IsTheCanonicalBandsOfItsPixels) {
    uint32_t seed = 99;
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // The low bits of such a generator repeat after few steps, which is why the result is
        // taken from bit 8 up.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    constexpr int kSize = 12;
    auto random_rect = [&] {
        // The rect stays within the grid that canonical_bands scans and may have no width or
        // height: left 11 leaves next(2), so right is 11 or 12. A rect past the grid would make
        // the expected bands too small.
        const int left = next(kSize), top = next(kSize);
        return Rect{left, top, left + next(kSize - left + 1), top + next(kSize - top + 1)};
    };
    for (int round = 0; round < 4000; ++round) {
        const Rect a = random_rect(), b = random_rect(), c = random_rect();
        const Region two = plat::unite(Region(a), Region(b));
        ASSERT_EQ(two.rects(),
                  canonical_bands(
                      [&](int x, int y) { return a.contains(x, y) || b.contains(x, y); }, kSize))
            << "round " << round;
        const std::vector<Rect> three = canonical_bands(
            [&](int x, int y) { return a.contains(x, y) || b.contains(x, y) || c.contains(x, y); },
            kSize);
        // The larger region is given once as the first operand and once as the second, since a
        // union must not depend on the order.
        ASSERT_EQ(plat::unite(two, Region(c)).rects(), three) << "round " << round;
        ASSERT_EQ(plat::unite(Region(c), two).rects(), three) << "round " << round << ", c first";
    }
}

TEST(Region, Queries_RectInRegionAndBounds) {
    // Two squares that share no pixel. A query must look at the rects themselves, because the
    // bounds, {0, 0, 7, 7}, also cover the gap.
    const Region r = plat::unite(Region(Rect{0, 0, 2, 2}), Region(Rect{5, 5, 7, 7}));
    EXPECT_TRUE(r.intersects({1, 1, 3, 3}));
    EXPECT_FALSE(r.intersects({2, 2, 5, 5}));  // the gap between the two
    EXPECT_FALSE(r.intersects({1, 1, 1, 5}));  // empty rect
    EXPECT_EQ(r.bounds(), (Rect{0, 0, 7, 7}));
    EXPECT_TRUE(r.contains(6, 6));
    EXPECT_FALSE(r.contains(2, 2));
}

TEST(Region, Polygon_TriangleCoversPixelCentres) {
    // The slanted side is x + y = 4. Pixel (2, 0) has its centre at 2.5 + 0.5 = 3 and is covered;
    // (3, 0) has its centre at 3.5 + 0.5 = 4, on the side itself, and is not. So the rows hold 3,
    // 2, 1 and 0 pixels.
    const plat::Point tri[] = {{0, 0}, {4, 0}, {0, 4}};
    plat::OwnedSurface s(5, 4, 0);
    plat::fill_region(s.view(), Region::from_polygon(tri), 1);
    EXPECT_TRUE(pixels_are(s.view(), {"11100", "11000", "10000", "00000"}));
}

TEST(Region, Ellipse_IsSymmetricAndInsideItsRect) {
    // A circle of radius 3 around (3, 3). The centre of the corner pixel, (0.5, 0.5), is about 3.5
    // away and stays out; its neighbour's, (1.5, 0.5), is about 2.9 away and is in. A rect without
    // width gives an empty region.
    const Region e = Region::from_ellipse({0, 0, 6, 6});
    plat::OwnedSurface s(6, 6, 0);
    plat::fill_region(s.view(), e, 1);
    EXPECT_TRUE(pixels_are(s.view(), {"011110", "111111", "111111", "111111", "111111", "011110"}));
    EXPECT_TRUE(Region::from_ellipse({0, 0, 0, 5}).empty());
}

TEST(Region, Border_IsOnePixelInside) {
    plat::OwnedSurface s(5, 4, 0);
    plat::fill_region(s.view(), Region(Rect{0, 0, 5, 4}).border(), 1);
    EXPECT_TRUE(pixels_are(s.view(), {"11111", "10001", "10001", "11111"}));
}

TEST(Blit, TransparentCopy_SkipsKey) {
    plat::OwnedSurface src(2, 2);
    paint(src.view(), {".7", "7."});
    plat::OwnedSurface dst(2, 2, 3);
    // The order is destination, where to, source, what from, clip, and last the index to skip. The
    // two pixels painted as dots leave the 3 beneath them.
    ASSERT_TRUE(plat::blit(dst.view(), {0, 0, 2, 2}, src.view(), {0, 0, 2, 2}, {0, 0, 2, 2}, 255));
    EXPECT_TRUE(pixels_are(dst.view(), {"37", "73"}));
}

// Rows are copied a chunk at a time with one more chunk ending at the row's end: every length
// around the chunk sizes, at every offset of a row, keeps exactly the key's bytes of the
// destination and touches nothing around the row.
TEST(Blit, OpaqueBytes_EveryLengthAndOffsetAsByteByByte) {
    constexpr uint8_t kKey = 7;
    uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (size_t n = 0; n <= 100; ++n) {
        for (size_t offset = 0; offset < 3; ++offset) {
            // The row lies 20 bytes into onto, with 20 more behind it. As the whole vector is
            // compared, a chunk that writes too far on either side shows up as a difference.
            std::vector<uint8_t> source(n + offset), onto(n + offset + 40);
            // About a third of the bytes are made the key on purpose; chance alone would give one
            // in 256, too few to mix kept and copied bytes within a chunk.
            for (uint8_t& b : source) b = next() % 3 == 0 ? kKey : next();
            for (uint8_t& b : onto) b = next();
            std::vector<uint8_t> expected = onto;
            for (size_t i = 0; i < n; ++i)
                if (source[offset + i] != kKey) expected[20 + i] = source[offset + i];
            plat::copy_opaque_bytes(onto.data() + 20, source.data() + offset, n, kKey);
            ASSERT_EQ(onto, expected) << n << " bytes from offset " << offset;
        }
    }
}

// The still layer's pixels are put back a chunk at a time where a rank lies above the given one:
// every length and offset as byte by byte, nothing touched around the row.
TEST(Blit, RankedBytes_EveryLengthAndOffsetAsByteByByte) {
    constexpr uint8_t kRank = 2;
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (size_t n = 0; n <= 100; ++n) {
        for (size_t offset = 0; offset < 3; ++offset) {
            std::vector<uint8_t> source(n + offset), ranks(n + offset), onto(n + offset + 40);
            for (uint8_t& b : source) b = next();
            // Ranks on both sides of the given one, and ranks above 127 (compared unsigned).
            for (uint8_t& r : ranks) r = next() % 4 == 0 ? 200 : next() % 5;
            for (uint8_t& b : onto) b = next();
            std::vector<uint8_t> expected = onto;
            // Only a rank strictly above 2 lets the source through: 3, 4 and 200 do, while 0, 1
            // and 2 itself keep the destination's byte.
            for (size_t i = 0; i < n; ++i)
                if (ranks[offset + i] > kRank) expected[20 + i] = source[offset + i];
            plat::copy_bytes_ranked_above(onto.data() + 20, source.data() + offset,
                                          ranks.data() + offset, n, kRank);
            ASSERT_EQ(onto, expected) << n << " bytes from offset " << offset;
        }
    }
}

// A mark lands exactly where the same transparent copy writes, scaled and clipped alike.
TEST(Blit, Mark_WritesWhereTheTransparentCopyWrites) {
    plat::OwnedSurface src(4, 3);
    // No pixel is painted 0 and both destinations start at 0, so a nonzero pixel in the plain copy
    // shows that something was written there. A 0 here would look like a skipped pixel.
    paint(src.view(), {"1.34", ".6.8", "9.1."});
    const struct {
        plat::Rect onto;
        plat::Rect clip;
    } cases[] = {
        {{0, 0, 4, 3}, {0, 0, 9, 7}},   // unscaled
        {{1, 1, 9, 7}, {0, 0, 9, 7}},   // grown both ways
        {{2, 0, 5, 2}, {0, 0, 9, 7}},   // shrunk
        {{-2, 1, 6, 6}, {1, 2, 4, 5}},  // off the edge and clipped
    };
    for (const auto& c : cases) {
        plat::OwnedSurface copied(9, 7, 0);
        plat::OwnedSurface marked(9, 7, 0);
        plat::blit(copied.view(), c.onto, src.view(), {0, 0, 4, 3}, c.clip, 255);
        // Takes the copy's arguments, the skipped index 255 included, plus the index to write, 5,
        // in place of the source's own pixels.
        plat::blit_mark(marked.view(), c.onto, src.view(), {0, 0, 4, 3}, c.clip, 255, 5);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(marked.view().at(x, y), copied.view().at(x, y) != 0 ? 5 : 0)
                    << x << "," << y << " onto " << c.onto.left << "," << c.onto.top;
    }
}

TEST(Blit, ScaledBothWays_NearestNeighbour) {
    plat::OwnedSurface src(4, 2);
    paint(src.view(), {"1234", "5678"});
    plat::OwnedSurface up(8, 4, 0);
    plat::blit(up.view(), {0, 0, 8, 4}, src.view(), {0, 0, 4, 2}, {0, 0, 8, 4});
    EXPECT_TRUE(pixels_are(up.view(), {"11223344", "11223344", "55667788", "55667788"}));
    // Halving takes the source pixel under each destination centre: x 0 gives 0.5 * 2 = 1, x 1
    // gives 1.5 * 2 = 3, and y gives 0.5 * 2 = 1. Columns 1 and 3 of the second row are 6 and 8.
    plat::OwnedSurface down(2, 1, 0);
    plat::blit(down.view(), {0, 0, 2, 1}, src.view(), {0, 0, 4, 2}, {0, 0, 2, 1});
    EXPECT_TRUE(pixels_are(down.view(), {"68"}));
}

// Scaled up or down only, each row is a source row's span: clipped on the left, and through the
// transparent key (as the filter is drawn into the tank, stretched to its height).
TEST(Blit, ScaledOnlyUpOrDown_CopiesEachSourceRowsSpan) {
    plat::OwnedSurface src(4, 2);
    paint(src.view(), {"1234", "5678"});
    // The width stays 4 and the height doubles. Source column 0 would land on x 1, which the clip
    // cuts off, so the first pixel written is column 1 on x 2: the source position has to move
    // along with the clipped left edge.
    plat::OwnedSurface up(6, 4, 0);
    ASSERT_TRUE(plat::blit(up.view(), {1, 0, 5, 4}, src.view(), {0, 0, 4, 2}, {2, 0, 6, 4}));
    EXPECT_TRUE(pixels_are(up.view(), {"002340", "002340", "006780", "006780"}));
    // Two rows shrink to one, and the second is the one taken (0.5 * 2 = 1). Its dot keeps the
    // destination's 3, giving 1334.
    paint(src.view(), {"5678", "1.34"});
    plat::OwnedSurface down(4, 1, 3);
    ASSERT_TRUE(plat::blit(down.view(), {0, 0, 4, 1}, src.view(), {0, 0, 4, 2}, {0, 0, 4, 1}, 255));
    EXPECT_TRUE(pixels_are(down.view(), {"1334"}));
}

TEST(Blit, ClipAndSurfaceEdge_NothingWrittenOutside) {
    plat::OwnedSurface src(4, 4, 9);
    plat::OwnedSurface dst(4, 4, 0);
    // Half outside the destination and clipped to its first column.
    plat::blit(dst.view(), {-2, 0, 2, 4}, src.view(), {0, 0, 4, 4}, {0, 0, 1, 4});
    EXPECT_TRUE(pixels_are(dst.view(), {"9000", "9000", "9000", "9000"}));
    // A source rect reaching past its surface, here to 6 on one of 4 by 4, makes the copy report
    // failure, unlike a destination rect over the edge, which is cut.
    EXPECT_FALSE(plat::blit(dst.view(), {0, 0, 4, 4}, src.view(), {2, 2, 6, 6}, {0, 0, 4, 4}));
}

TEST(Blit, RasterOps_CombineIndices) {
    // With 1100 here and 1010 in the destination, the low four bits go through each pairing of
    // source and destination bit once. The high bits are 0 in both, so the inverting operations
    // must set them: Nor gives 11110001.
    plat::OwnedSurface src(1, 1, 0b1100);
    const struct {
        plat::RasterOp op;
        uint8_t want;
    } cases[] = {
        {plat::RasterOp::Copy, 0b1100},    {plat::RasterOp::Or, 0b1110},
        {plat::RasterOp::Xor, 0b0110},     {plat::RasterOp::NotSource, 0b11110011},
        {plat::RasterOp::Nor, 0b11110001}, {plat::RasterOp::Xnor, 0b11111001},
        {plat::RasterOp::And, 0b1000},
    };
    for (const auto& c : cases) {
        plat::OwnedSurface dst(1, 1, 0b1010);
        plat::blit_rop(dst.view(), {0, 0, 1, 1}, src.view(), {0, 0, 1, 1}, {0, 0, 1, 1}, c.op);
        EXPECT_EQ(dst.view().at(0, 0), c.want) << static_cast<int>(c.op);
    }
}

TEST(Draw, Line_ExcludesEndPointAndHonoursClip) {
    plat::OwnedSurface s(5, 3, 0);
    // Covers (0, 0), (1, 1), (2, 1) and (3, 2); the end point (4, 2) stays 0. Lines joined end to
    // start thus draw a shared point once.
    plat::draw_line(s.view(), {0, 0}, {4, 2}, 1, 0);
    EXPECT_TRUE(pixels_are(s.view(), {"10000", "01100", "00010"}));
    const Region clip(Rect{0, 0, 2, 3});
    // Would run from x 0 to 4, but the clip ends at 2, so two pixels change and the 1 left at (3,
    // 2) by the first line survives.
    plat::draw_line(s.view(), {0, 2}, {5, 2}, 2, 1, &clip);
    EXPECT_TRUE(pixels_are(s.view(), {"10000", "01100", "22010"}));
}

TEST(Palette, Nearest_LowestIndexWinsTie) {
    plat::Palette p;
    p[3] = {10, 10, 10};
    p[7] = {10, 10, 10};
    p[0] = {200, 200, 200};
    // The remaining entries are made white so that no default colour can come nearer than the two
    // equal ones.
    for (int i = 1; i < 256; ++i)
        if (i != 3 && i != 7) p[i] = {255, 255, 255};
    EXPECT_EQ(p.nearest({12, 12, 12}), 3);
}

TEST(Text, JapaneseFont_RendersInkInsideClip) {
    auto font = plat::Font::open("sans-serif:lang=ja", 16);
    ASSERT_NE(font, nullptr) << "no Japanese font installed";
    const std::u32string text = plat::utf8_to_code_points("あいう");
    const int width = font->text_width(text);
    // The text starts at x 2 and is wider than 20, so it runs past the clip's right edge at 20.
    // Were it narrower, the check on x below would prove nothing.
    EXPECT_GT(width, 20);
    plat::OwnedSurface s(64, 24, 0);
    font->draw(s.view(), 2, 18, text, 5, {0, 0, 20, 24});
    int ink = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            if (s.view().at(x, y) == 5) {
                ++ink;
                EXPECT_LT(x, 20);
            }
    // Without a lower bound a font that draws nothing would pass.
    EXPECT_GT(ink, 10);
}

TEST(Text, Utf8Decoding_ReplacesInvalidBytes) {
    EXPECT_EQ(plat::utf8_to_code_points("a\xE3\x81\x82"), U"aあ");
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, b would become part of it.
    EXPECT_EQ(plat::utf8_to_code_points("\xFF"
                                        "b"),
              U"\uFFFDb");
    // A sequence cut off after two of its three bytes gives one replacement character, not one per
    // byte.
    EXPECT_EQ(plat::utf8_to_code_points("\xE3\x81"), U"\uFFFD");
}

TEST(Png, WritesIndexedImage) {
    plat::OwnedSurface s(3, 2, 1);
    plat::Palette p;
    p[1] = {255, 0, 0};
    const std::string path = ::testing::TempDir() + "gfx_test.png";
    ASSERT_TRUE(plat::write_png(path, s.view(), p));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG signature starts with a byte that is not text, followed by the letters PNG, so the
    // comparison begins at the second byte.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(path.c_str());
    EXPECT_FALSE(plat::write_png("/nonexistent-dir/x.png", s.view(), p));
}

}  // namespace
