// Tables given pair by pair, the lookup contract, and the relations between tables: copies for
// other sprite sets, extensions, the fixed odd-index sets and the identical tables.
#include <gtest/gtest.h>

#include "genetics/remap/remap_variants.h"
#include "tests/genetics/remap_fixture.h"

using namespace remap_test;

namespace {

// The tables given in full, in grouped form.
struct Given {
    int id;
    const char* grouped;
};

const Given kGiven[] = {
    {0,
     "9 <- 8; 14 <- 10; 21 <- 14; 15 <- 16 50 246; 71 <- 18 24 30 34 66 68 104 132 140; "
     "22 <- 20 94; 29 <- 26 28 32 52 58 60 62 70 92 96 98 102 138; "
     "107 <- 54 106 130 134 166 172 174 176 240; 28 <- 56 64; 51 <- 86; 100 <- 88 136; "
     "216 <- 100 250; 220 <- 142 170; 222 <- 178; 223 <- 242; 142 <- 252"},
    {200,
     "9 <- 8; 14 <- 10 51; 21 <- 14; 15 <- 16 50 246; 71 <- 18 24 30 34 66 68 104 132 140; "
     "22 <- 20 94; 29 <- 26 28 32 52 58 60 62 70 92 96 98 102 138; "
     "107 <- 54 106 130 134 166 172 174 176 240; 28 <- 56 64; 51 <- 86; 50 <- 87; "
     "100 <- 88 136; 216 <- 100 250; 220 <- 142 170; 222 <- 178; 223 <- 242; 142 <- 252"},
    {2519,
     "17 <- 2; 14 <- 22; 21 <- 28; 84 <- 126; 114 <- 162; 157 <- 164 168 198 204 206; "
     "163 <- 170; 64 <- 216"},
    {2522,
     "23 <- 2; 17 <- 8; 22 <- 10 14 16; 29 <- 22; 71 <- 28; 121 <- 126 164 198; 114 <- 162; "
     "152 <- 168; 42 <- 204; 78 <- 206; 107 <- 216"},
};

TEST(RemapGiven, TablesGivenPairByPairAreExact) {
    for (const Given& g : kGiven) {
        SCOPED_TRACE("variant " + std::to_string(g.id));
        auto t = table(g.id);
        ASSERT_TRUE(t);
        EXPECT_EQ(*t, grouped(g.grouped));
    }
}

// The worked example, byte for byte over all 256 indices.
TEST(RemapGiven, WorkedExample2522ByteForByte) {
    const Pairs pairs = pair_list(
        "2>23 8>17 10>22 14>22 16>22 22>29 28>71 126>121 162>114 164>121 168>152 198>121 "
        "204>42 206>78 216>107");
    for (int i = 0; i < 256; ++i) {
        const auto it = pairs.find(i);
        EXPECT_EQ(Remap_Variant_2522(static_cast<u8>(i)), it == pairs.end() ? i : it->second) << i;
    }
}

TEST(RemapLookup, ListedIndicesChangeOnceAndOthersStay) {
    // A listed index goes to its new index and no further, even where that is listed too.
    EXPECT_EQ(Remap_Variant_2522(10), 22);
    EXPECT_EQ(Remap_Variant_2522(22), 29);
    EXPECT_EQ(Remap_Variant_200(10), 14);
    EXPECT_EQ(Remap_Variant_200(14), 21);
    // Below the first, inside the span but unlisted, and above the last listed index.
    for (int i : {0, 1, 3, 100, 215, 217, 255}) EXPECT_EQ(Remap_Variant_2522(i), i);
    for (int i : {0, 1, 3, 217, 255}) EXPECT_EQ(Remap_Variant_2519(i), i);
    EXPECT_EQ(Remap_Variant_2519(2), 17);
    for (int i : {164, 168, 198, 204, 206}) EXPECT_EQ(Remap_Variant_2519(i), 157);
    for (int i : {0, 9, 253, 254, 255}) EXPECT_EQ(Remap_Variant_200(i), i);
    EXPECT_EQ(Remap_Variant_200(8), 9);
    EXPECT_EQ(Remap_Variant_200(252), 142);
}

}  // namespace
