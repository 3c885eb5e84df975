// Tables given pair by pair, the lookup contract, and the relations between tables: copies for
// other sprite sets, extensions, the fixed odd-index sets and the identical tables.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "genetics/remap/remap_variants.h"
#include "tests/genetics/remap_fixture.h"

using namespace genetics;

using namespace remap_test;

namespace {

// The tables given in full, in grouped form.
struct Given {
    int id;
    // Text in the form that grouped() reads: "9 <- 8" means that index 8 becomes 9, so the new
    // index stands on the left and its sources on the right.
    const char* grouped;
};

// Each entry has to be complete, because the test compares whole maps: a pair left out here fails
// as surely as a wrong one. Tables 0 and 200 differ just at 51 and 87, which 200 sends to 14 and
// 50.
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
    {59,
     "45 <- 2; 49 <- 6; 51 <- 8; 52 <- 10; 57 <- 14; 9 <- 16; 91 <- 18; 50 <- 20; 16 <- 22; "
     "133 <- 24 96; 98 <- 26; 59 <- 28 58 64; 205 <- 30; 175 <- 32 174; 95 <- 34 216; 87 <- 44; "
     "93 <- 50; 94 <- 52; 97 <- 54; 99 <- 56; 163 <- 60; 170 <- 62 68; 193 <- 66; 104 <- 70; "
     "250 <- 86 92; 130 <- 88; 136 <- 94 100; 165 <- 98; 187 <- 102; 201 <- 104 140 176; "
     "141 <- 106; 251 <- 128 250; 252 <- 130; 169 <- 132; 171 <- 134 170; "
     "253 <- 136 166 172 178; 127 <- 138; 177 <- 142; 243 <- 208 214; 101 <- 218; 221 <- 220; "
     "179 <- 222; 255 <- 224 234 244 254; 209 <- 232; 241 <- 240; 214 <- 242; 248 <- 246; "
     "249 <- 248; 172 <- 252"},
    {87,
     "245 <- 6 246; 14 <- 8 44 51 86; 22 <- 10 250; 16 <- 12 22 52 58; "
     "29 <- 14 18 20 26 28 30 34 48 54 56 64 70 90 92 128; "
     "35 <- 24 32 60 62 66 96 102 132 138 216; 15 <- 50; 50 <- 87; 216 <- 68 98 134; "
     "143 <- 94 100 104 140 218 220; 218 <- 106 176; 136 <- 130; 221 <- 142; 99 <- 170; "
     "253 <- 172 178; 243 <- 208 214; 179 <- 222; 255 <- 224 234 244 254; 209 <- 232; "
     "239 <- 240; 214 <- 242; 43 <- 248; 172 <- 252"},
    {144,
     "245 <- 6 246; 15 <- 8 44 50 86; 22 <- 10 250; 9 <- 12 16 22 52 58; "
     "8 <- 14 18 20 26 28 30 34 48 54 56 64 70 90 92 128; "
     "23 <- 24 32 60 62 66 68 96 98 102 130 132 134 136 138 172 178 216 232; "
     "16 <- 94 100 104 140 218 220; 179 <- 106 176 222 252; 221 <- 142; 99 <- 170; "
     "243 <- 208 214; 255 <- 224 234 244 254; 239 <- 240; 214 <- 242; 44 <- 248"},
    {300,
     "245 <- 6 246; 9 <- 7; 14 <- 8 44 86; 16 <- 9 12 22 52 58; "
     "22 <- 10 15 224 234 244 250 254 255; 29 <- 14 18 20 26 28 30 34 48 54 56 64 70 90 92 128; "
     "71 <- 24 32 60 62 66 96 102 130 132 136 138 216; 35 <- 50 208 214 222 232 242; 59 <- 57; "
     "95 <- 59; 216 <- 68 98 134; 107 <- 94 100 104 140 218 220; 218 <- 106 176 240; "
     "100 <- 142; 99 <- 170; 70 <- 172 178; 43 <- 248; 28 <- 252"},
    {460,
     "245 <- 6 246; 59 <- 8 10 12 16 22 44 52 58 86 106 142 170 172 176 178 208 214 222 224 232 "
     "234 240 242 244 250 252 254 255; 8 <- 14 18 20 26 28 30 34 48 54 56 64 70 90 92 128; "
     "16 <- 24 32 60 62 66 94 96 100 102 104 132 138 140 216 218 220; "
     "23 <- 50 68 98 130 134 136; 43 <- 248"},
    {751,
     "9 <- 8 16 20 22 50 94 246; 14 <- 10; 52 <- 14; "
     "23 <- 18 24 30 34 66 68 100 104 132 140 216 250; "
     "17 <- 26 28 32 52 56 58 60 62 64 70 92 96 98 102 138; "
     "58 <- 54 106 130 134 142 166 170 172 174 176 214 220 232 240 254; 51 <- 86; "
     "94 <- 88 136 178 218 222 252; 137 <- 208; 101 <- 224 234 242 244 255"},
    {946,
     "109 <- 6 10 44; 72 <- 8 12 16 46 246; 114 <- 14 22 50 52 58 80 88 94 124 250; "
     "77 <- 18 48 54; 195 <- 20 24 26 60 62 92 164 170 176; "
     "193 <- 28 34 70 86 122 130 166 216 218 220 232; 41 <- 30 68 174 204; 47 <- 32 104 140; "
     "1 <- 42 78 84 114 120; 83 <- 56 90 96 98 128 134; "
     "200 <- 64 100 106 136 142 172 214 248 252; 2 <- 126 162; 9 <- 132 168; 89 <- 138; "
     "201 <- 178 208 222 224 234 240 244 254 255"},
    {1000,
     "22 <- 6 8 10 12 14 16 17 20 26 46 50 54 78 88 120 122 246; 16 <- 15; "
     "29 <- 18 22 24 30 34 48 52 58 60 68 92 94 116 126 130 134 178 204 222 240 254 255; "
     "71 <- 28 32 44 56 80 90 96 98 104 132 136 162 164 170 174 214; 17 <- 36 42 72 114; "
     "107 <- 62 64 86 100 128 138 140 142 166 168 172 202 206 232 234 244 248 250 252; "
     "218 <- 70 106 176 208 220; 21 <- 84; 216 <- 124; 23 <- 224"},
    {2000,
     "1 <- 6 8 10 12 14 16 20 26 36 42 46 50 54 72 78 88 114 120 122 246; "
     "37 <- 18 22 24 30 34 48 52 58 60 68 92 94 116 126 130 134 204; "
     "115 <- 28 32 44 56 80 84 90 96 98 104 124 132 136 162 164 170 174 216; "
     "158 <- 62 64 86 100 128 138 140 142 166 168 172 206 232 248 250 252; "
     "200 <- 178 202 222 240; 36 <- 106 176 220; 79 <- 70 218; 250 <- 29 59 135; "
     "249 <- 57 65 85 133; 252 <- 63 169; 253 <- 171 207; 251 <- 217; 87 <- 101; 221 <- 241"},
    {603,
     "9 <- 2; 8 <- 7; 15 <- 8 9 86; 14 <- 10 20 22 94 208 224; "
     "21 <- 14 26 28 32 52 56 58 60 62 64 70 92 96 98 102 138; "
     "64 <- 18 24 30 34 66 68 100 104 132 140 216 242 244 250 255; 16 <- 50 246; 52 <- 51; "
     "57 <- 54 106 130 134 166 172 174 176 214 232 234 240 254; 58 <- 88 136 178 218 222 252; "
     "56 <- 142 170 220"},
    {2519,
     "17 <- 2; 14 <- 22; 21 <- 28; 84 <- 126; 114 <- 162; 157 <- 164 168 198 204 206; "
     "163 <- 170; 64 <- 216"},
    {551,
     "14 <- 22 220; 21 <- 28 94; 64 <- 100 136 216 218 255; "
     "50 <- 130 166 172 208 222 232 250 252; 245 <- 178; 8 <- 234 254"},
    {610,
     "44 <- 3 9; 194 <- 8; 36 <- 10 14; 52 <- 11 17; 50 <- 15 21; 109 <- 16 50 246; "
     "200 <- 18 24 30 34 66 68 100 104 132 140 216 242 244 250 255; 49 <- 19; "
     "114 <- 20 22 94; 58 <- 23; 193 <- 26 28 32 52 58 60 62 70 92 96 98 102 138; "
     "158 <- 44 56 64; 248 <- 45 55; 88 <- 47 53; 247 <- 49; 87 <- 51; "
     "252 <- 54 106 130 134 166 172 174 176 214 232 240 254; 93 <- 57 63; 94 <- 59 65; "
     "79 <- 86; 249 <- 87; 166 <- 88 136 178 218 222 252; 130 <- 89 95; 92 <- 91; "
     "250 <- 93 123; 136 <- 101; 128 <- 127; 173 <- 131 137; 129 <- 142 170 220; "
     "222 <- 143 221; 137 <- 219; 232 <- 224"},
    {2522,
     "23 <- 2; 17 <- 8; 22 <- 10 14 16; 29 <- 22; 71 <- 28; 121 <- 126 164 198; 114 <- 162; "
     "152 <- 168; 42 <- 204; 78 <- 206; 107 <- 216"},
    {3053,
     "23 <- 2; 17 <- 8; 22 <- 10 14 16 17; 16 <- 15; 29 <- 22; 71 <- 28; "
     "121 <- 126 164 178 198; 92 <- 136 222; 114 <- 162; 152 <- 168; 156 <- 170 200; "
     "86 <- 172 208 232 250 252 254; 42 <- 204; 78 <- 206; 107 <- 216 255; 98 <- 240"},
    {2564, "14 <- 22; 21 <- 28; 64 <- 216"},
    {2596, "14 <- 22 51; 21 <- 28; 64 <- 216; 50 <- 87"},
};

TEST(RemapGiven, TablesGivenPairByPairAreExact) {
    for (const Given& g : kGiven) {
        SCOPED_TRACE("variant " + std::to_string(g.id));
        auto t = table(g.id);
        // A null here ends the whole test, so the dereference below is not reached and the entries
        // after the absent id are not compared.
        ASSERT_TRUE(t);
        EXPECT_EQ(*t, grouped(g.grouped));
    }
}

// The worked example, byte for byte over all 256 indices.
// Given as index>new pairs.
TEST(RemapGiven, Table851IsExact) {
    const Pairs pairs = pair_list(
        "6>1 8>1 10>1 12>1 14>1 16>1 18>2 20>1 22>2 24>2 26>1 28>9 30>2 32>9 34>2 36>1 42>1 44>9 "
        "46>1 48>2 50>1 52>2 54>1 56>9 58>2 60>2 62>15 64>15 68>2 70>16 72>1 78>1 80>9 84>9 86>15 "
        "88>1 90>9 92>2 94>2 96>9 98>9 100>15 104>9 106>8 114>1 116>2 120>1 122>1 124>9 126>2 "
        "128>15 130>2 132>9 134>2 136>9 138>15 140>15 142>15 162>9 164>9 166>15 168>15 170>9 "
        "172>15 174>9 176>8 178>17 202>52 204>2 206>15 208>52 214>52 216>9 218>16 220>8 222>17 "
        "224>52 232>15 234>52 240>17 244>52 246>1 248>15 250>15 252>15 254>52 255>52");
    const Pairs* t = table(851);
    ASSERT_NE(t, nullptr);
    // The family map holds every index that the routine changes, so equality of the maps also
    // shows that indices not named above, such as 0 and 7, stay as they are.
    EXPECT_EQ(*t, pairs);
}

TEST(RemapGiven, WorkedExample2522ByteForByte) {
    const Pairs pairs = pair_list(
        "2>23 8>17 10>22 14>22 16>22 22>29 28>71 126>121 162>114 164>121 168>152 198>121 "
        "204>42 206>78 216>107");
    for (int i = 0; i < 256; ++i) {
        // Calls the routine itself instead of going through the stored map, and result_of fills in
        // the unlisted indices: 8 must give 17, while 9 must give 9.
        EXPECT_EQ(Remap_Variant_2522(static_cast<u8>(i)), result_of(pairs, i)) << i;
    }
}

// The same ten indices in six tables of different looks; 0 stands for unchanged.
TEST(RemapGiven, SixLooksAtTheSameIndices) {
    // Column k of each row belongs to indices[k]: the row of 67 starts with 0, so index 6 must be
    // unlisted there, and its second figure, 43, is the new index of 14.
    const int indices[] = {6, 14, 28, 30, 32, 100, 104, 218, 250, 255};
    const std::pair<int, std::array<int, 10>> rows[] = {
        {67, {0, 43, 245, 247, 245, 43, 247, 249, 43, 0}},
        {3500, {245, 29, 29, 29, 71, 107, 107, 107, 22, 22}},
        {3503, {245, 193, 193, 115, 200, 158, 194, 200, 37, 123}},
        {3506, {245, 5, 5, 5, 5, 11, 11, 11, 4, 50}},
        {327, {245, 29, 29, 198, 210, 107, 206, 107, 22, 22}},
        {845, {109, 114, 193, 41, 47, 159, 47, 193, 114, 158}},
    };
    for (const auto& [id, expected] : rows) {
        const Pairs* t = table(id);
        // An id without a table is passed over, so this test does not require the six tables to
        // exist.
        if (!t) continue;
        for (int k = 0; k < 10; ++k) {
            auto it = t->find(indices[k]);
            // An unlisted index is turned into 0 to match the rows, so a row has no way to ask for
            // a real new index of 0.
            EXPECT_EQ(it == t->end() ? 0 : it->second, expected[k]) << id << " at " << indices[k];
        }
    }
}

TEST(RemapLookup, ListedIndicesChangeOnceAndOthersStay) {
    // A listed index goes to its new index and no further, even where that is listed too.
    EXPECT_EQ(Remap_Variant_2522(10), 22);
    // This shows that 22 is listed as well: a routine that looked its own result up again would
    // give 29 for 10.
    EXPECT_EQ(Remap_Variant_2522(22), 29);
    EXPECT_EQ(Remap_Variant_200(10), 14);
    EXPECT_EQ(Remap_Variant_200(14), 21);
    // Below the first, inside the span but unlisted, and above the last listed index.
    for (int i : {0, 1, 3, 100, 215, 217, 255}) EXPECT_EQ(Remap_Variant_2522(i), i);
    // The listed indices of 2519 run from 2 to 216, so 0 and 1 lie below them, 3 lies between, and
    // 217 and 255 lie above.
    for (int i : {0, 1, 3, 217, 255}) EXPECT_EQ(Remap_Variant_2519(i), i);
    EXPECT_EQ(Remap_Variant_2519(2), 17);
    for (int i : {164, 168, 198, 204, 206}) EXPECT_EQ(Remap_Variant_2519(i), 157);
    // For 200 the listed indices run from 8 to 252. Index 9 is the new index of 8 but has no pair
    // of its own, so it stays.
    for (int i : {0, 9, 253, 254, 255}) EXPECT_EQ(Remap_Variant_200(i), i);
    EXPECT_EQ(Remap_Variant_200(8), 9);
    EXPECT_EQ(Remap_Variant_200(252), 142);
    // 3 goes to 44 although 44 is itself listed (to 158).
    EXPECT_EQ(Remap_Variant_610(3), 44);
    EXPECT_EQ(Remap_Variant_610(44), 158);
    // 14 is a new index of 551 but not listed by it.
    for (auto [i, n] : {std::pair{22, 14}, {216, 64}, {255, 64}, {14, 14}, {1, 1}, {0, 0}})
        EXPECT_EQ(Remap_Variant_551(i), n) << i;
    // 248 is a shade-class source of 2010 and a new index of another class.
    EXPECT_EQ(Remap_Variant_2010(248), 250);
    EXPECT_EQ(Remap_Variant_2010(18), 248);
    // Stays unchanged although it lies between 18 and 248, which both change.
    EXPECT_EQ(Remap_Variant_2010(246), 246);
}

// These sets hold pairs for odd indices in the form that pair_list reads, and the relations below
// add them whole. kOddOfSet18 at the end is different: it names indices without new ones, because
// it serves as a list of pairs to take out.
constexpr const char* kRose = "51>14 87>50";
constexpr const char* kGold = "51>11 65>137 93>53 101>131 171>131 217>131 219>95";
constexpr const char* kIndigo = "137>135 173>207 217>170 219>171 221>143";
constexpr const char* kTwoPair = "15>16 17>22";
constexpr const char* kFivePair = "9>44 15>7 17>50 51>87 93>128";
constexpr const char* kThreePair = "9>7 15>10 51>52";
// The fourteen indices on the left come back in relations() as a drop list, and so do those of
// kBlues and kReds. Those lists are written out by hand, so a change to one of these sets has to
// be carried over to them.
constexpr const char* kGreys =
    "29>250 57>249 59>250 63>252 65>249 85>249 101>87 133>249 135>250 169>252 171>253 207>253 "
    "217>251 241>221";
constexpr const char* kBlues = "29>206 59>122 63>194 65>198 217>162 219>201";
constexpr const char* kReds = "85>57 133>57 135>100 169>216 171>222 207>222 241>221";
constexpr const char* kOddOfSet18 = "7 9 15 17 23 51 57 59 95 99";

// A table stated as another table with some pairs taken out and some put in.
struct Relation {
    int id;
    int base;
    // Read by index_list, so plain numbers split by spaces. An index that the base does not list
    // does no harm, since erasing it changes nothing.
    std::string drop;  // indices whose pairs the base loses
    // Read by pair_list, as in "51>14 87>50". An index that the base already lists gets this new
    // index in place of its old one.
    std::string add;   // pairs put in
};

// Builds the list of claims. Their order does not matter, because each is compared with the real
// tables and not with an earlier result. An id may come twice with different bases, as 3056 does
// with 578 and 3055, and must then satisfy both.
std::vector<Relation> relations() {
    std::vector<Relation> r;
    // For v = 310 this says that 410 is 310 without the ten odd indices. The row for 310 further
    // down states the way back from 410 with the new indices given, so the two together fix which
    // of those odd pairs 310 has.
    for (int v = 300; v <= 383; ++v) r.push_back({v + 100, v, kOddOfSet18, ""});
    // k = 0 gives 200 from 0: the pairs 51>14 and 87>50 are the whole difference, as the grouped
    // forms of both tables above also show.
    for (int k = 0; k <= 5; ++k) r.push_back({200 + k, k, "", kRose});
    r.push_back({206, 9, "", kIndigo});
    // kIndigo does not put 37 back, so 207 must leave it unchanged. The same goes for 1 and 171 in
    // the row of 209.
    r.push_back({207, 10, "37", kIndigo});
    r.push_back({208, 11, "", kIndigo});
    r.push_back({209, 12, "1 171", kIndigo});
    r.push_back({210, 13, "", kIndigo});
    r.push_back({211, 14, "", kIndigo});
    // Bases 15 to 17 have no copy in this group, so the distance from base to id drops here from
    // 197 to 194.
    r.push_back({212, 18, "", kGold});
    r.push_back({213, 19, "", kGold});
    for (int k = 0; k <= 3; ++k) r.push_back({214 + k, 20 + k, "", kGold});
    // Here the bases have the higher ids: 87 comes from 171 and 92 from 176.
    for (int k = 0; k <= 5; ++k) r.push_back({87 + k, 171 + k, "", kRose});
    for (int k = 0; k <= 2; ++k) r.push_back({96 + k, 177 + k, "", kIndigo});
    r.push_back({110, 188, "", kGold});
    // The same five pairs appear further down as kDullFive, and the four pairs given to 318 and
    // 319 appear there as kPaleFour.
    for (int k = 0; k <= 1; ++k) r.push_back({310 + k, 410 + k, "", "9>7 15>50 23>58 51>87 57>93"});
    for (int k = 2; k <= 4; ++k) r.push_back({310 + k, 410 + k, "", "15>50"});
    for (int k = 8; k <= 9; ++k) r.push_back({310 + k, 410 + k, "", "9>10 15>16 17>16 51>52"});
    // 310 and 3504 both add nothing but odd indices to 410, so together these rows also make the
    // two agree at the even indices.
    r.push_back({3504, 410, "", kFivePair});
    r.push_back({3505, 411, "", kFivePair});
    r.push_back({3506, 418, "", kThreePair});
    r.push_back({3507, 419, "", kThreePair});
    r.push_back({3510, 428, "", kTwoPair});
    r.push_back({3511, 429, "", kTwoPair});
    r.push_back({3518, 451, "", kThreePair});
    r.push_back({3519, 452, "", kThreePair});
    // With nothing taken out or put in, the relation claims plain equality: 881 to 883 are the
    // same tables as 981 to 983, which kIdentical names as well.
    for (int k = 1; k <= 3; ++k) r.push_back({880 + k, 980 + k, "", ""});
    for (int k = 0; k <= 5; ++k) r.push_back({1012 + k, 945 + k, "", kFivePair});
    for (auto [id, base] : {std::pair{1010, 934}, {1011, 935}, {1018, 960}, {1019, 961}})
        r.push_back({id, base, "", kTwoPair});
    r.push_back({1009, 933, "", kTwoPair});
    // 1000 comes from 906 with 15>16 and 17>22 added. In the grouped form of 1000 above, 15 and 17
    // are accordingly the sole odd sources besides 255.
    for (int k = 0; k <= 2; ++k) r.push_back({1000 + k, 906 + k, "", kTwoPair});
    // 214 is taken out and no added pair brings it back, so 1003 has to leave it unchanged. The
    // next row goes the other way and gives 214 the new index 193.
    r.push_back({1003, 915, "214", kFivePair});
    r.push_back({1004, 916, "", std::string(kFivePair) + " 214>193"});
    r.push_back({1005, 917, "", kFivePair});
    // The space before 208 is needed, because pair_list splits at spaces: without it the last pair
    // of kThreePair would run into the next one as "51>52208>16".
    r.push_back({1006, 924, "", std::string(kThreePair) + " 208>16 214>16"});
    r.push_back({1007, 925, "", std::string(kThreePair) + " 208>94 214>94"});
    r.push_back({1008, 926, "", kThreePair});
    // The dropped indices are exactly those of kReds, so these copies replace that odd set with
    // kRose. The two loops after this one do the same with the indices of kGreys, putting in kRose
    // and kGold.
    for (auto [id, base] : {std::pair{2084, 2015}, {2085, 2016}, {2087, 2018}, {2088, 2019}})
        r.push_back({id, base, "85 133 135 169 171 207 241", kRose});
    for (auto [id, base] : {std::pair{2086, 2017}, {2089, 2020}})
        r.push_back({id, base, "29 57 59 63 65 85 101 133 135 169 171 207 217 241", kRose});
    for (int k = 0; k <= 5; ++k)
        r.push_back(
            {2090 + k, 2048 + k, "29 57 59 63 65 85 101 133 135 169 171 207 217 241", kGold});
    // The six dropped indices are those of kBlues. 217 and 219 belong to kIndigo too, so they come
    // back with other new indices: 217 goes to 170 in the copy, where kBlues has 162.
    for (int k = 0; k <= 3; ++k) r.push_back({2096 + k, 2003 + k, "29 59 63 65 217 219", kIndigo});
    r.push_back({2100, 2007, "29 59 63 65 217 219", kIndigo});
    r.push_back({2101, 2008, "29 59 63 65 217 219", kIndigo});
    constexpr const char* kLightPair = "7>8 9>15 51>52";
    constexpr const char* kWarmFive = "7>9 9>16 15>22 57>59 59>95";
    constexpr const char* kFourOdd = "7>44 17>11 95>89 99>101";
    constexpr const char* kDullFive = "9>7 15>50 23>58 51>87 57>93";
    constexpr const char* kPaleFour = "9>10 15>16 17>16 51>52";
    // The first row spells out std::pair so that the type of the list can be deduced; the plain
    // braces after it are converted to that type.
    for (auto [id, base] :
         {std::pair{1020, 962}, {3521, 454}, {3050, 550}, {3053, 559}, {3058, 568}, {3059, 582}})
        r.push_back({id, base, "", kTwoPair});
    for (auto [id, base] : {std::pair{1021, 963}, {3060, 572}, {3052, 556}, {3057, 567}})
        r.push_back({id, base, "", kThreePair});
    for (auto [id, base] : {std::pair{1063, 740},
                            {3051, 553},
                            {3054, 562},
                            {3055, 563},
                            {3056, 578},
                            {3512, 436},
                            {3513, 437},
                            {3514, 438},
                            {3515, 439},
                            {3516, 440},
                            {3517, 441}})
        r.push_back({id, base, "", kFivePair});
    for (auto [id, base] : {std::pair{501, 551}, {330, 430}})
        r.push_back({id, base, "", kLightPair});
    r.push_back({370, 470, "", kWarmFive});
    for (auto [id, base] : {std::pair{375, 475}, {507, 557}}) r.push_back({id, base, "", kFourOdd});
    r.push_back({340, 440, "", kDullFive});
    for (auto [id, base] : {std::pair{342, 442}, {504, 554}}) r.push_back({id, base, "", "15>50"});
    for (auto [id, base] : {std::pair{372, 472}, {519, 569}})
        r.push_back({id, base, "", kPaleFour});
    // The text "1>2 " ends in a space to keep it apart from the first pair of kWarmFive, and the
    // copies get six pairs in all.
    for (auto [id, base] : {std::pair{509, 559}, {806, 906}})
        r.push_back({id, base, "", std::string("1>2 ") + kWarmFive});
    // 65, 101 and 219 are dropped and then set again by kGold, so of the dropped indices 29 and 63
    // are the ones gone from all six copies, along with 9 from 2585 and 59 from 2588. The extra
    // indices begin with a space because they are appended to a list split at spaces.
    for (int k = 0; k <= 5; ++k) {
        std::string drop = "29 63 65 101 219";
        if (k == 1) drop += " 9";
        if (k == 4) drop += " 59";
        r.push_back({2584 + k, 2543 + k, drop, kGold});
    }
    // 3059 is also stated above from 582. This row ties it to its neighbour 3058, from which it
    // may differ at 16 and 22 alone, both going to 21.
    r.push_back({3059, 3058, "", "16>21 22>21"});
    r.push_back({3062, 3061, "", "22>21"});
    // Seven even sources all go to 39, replacing what 3055 gives them where it lists them.
    r.push_back({3056, 3055, "", "12>39 18>39 90>39 96>39 104>39 120>39 126>39"});
    // 780 and 783 list no odd index but 255, as TablesHundredUpKeepThePairsOfTheirArt requires, so
    // the lower tables of these two rows have one odd pair more than the upper ones.
    r.push_back({680, 780, "", "101>94"});
    r.push_back({683, 783, "", "129>86"});
    return r;
}

// Takes the base by value, so the table kept in family() is left as it was. Dropping comes before
// adding, so an index named in both ends up with the added pair: with 65 dropped and 65>137 added,
// the result lists 65 once, as 137.
Pairs apply(Pairs base, const Relation& rel) {
    for (int i : index_list(rel.drop)) base.erase(i);
    for (auto [i, n] : pair_list(rel.add)) base[i] = n;
    return base;
}

TEST(RemapRelations, CopiesAndExtensionsHoldExactly) {
    int checked = 0;
    for (const Relation& rel : relations()) {
        const Pairs* t = table(rel.id);
        const Pairs* base = table(rel.base);
        // A relation with no table for its id or its base is passed over; checked counts those
        // that were really compared.
        if (!t || !base) continue;
        ++checked;
        EXPECT_EQ(*t, apply(*base, rel)) << rel.id << " from " << rel.base;
    }
    // Without this, a run in which all relations were passed over would succeed having compared
    // nothing.
    EXPECT_GT(checked, 0);
}

// Copies for another body class: at the even indices and black exactly the pairs of their base,
// at the other odd indices exactly the odd-index set of their run.
TEST(RemapRelations, BodyClassCopiesKeepTheEvenPairsAndCarryTheirOddSet) {
    struct Copy {
        int id;
        int base;
        // Pairs expected at the odd indices other than 255, in the form for pair_list; an empty
        // text demands that there be none.
        const char* odd;
    };
    std::vector<Copy> copies;
    // The bases jump from 14 to 18, so they are listed one by one. The first two go with kIndigo
    // and the other six with kGold, the same split as in relations().
    const int bases_of_210[] = {13, 14, 18, 19, 20, 21, 22, 23};
    for (int k = 0; k < 8; ++k)
        copies.push_back({210 + k, bases_of_210[k], k < 2 ? kIndigo : kGold});
    for (int k = 0; k <= 9; ++k) copies.push_back({400 + k, 300 + k, ""});
    for (int k = 0; k <= 5; ++k) copies.push_back({2590 + k, 2555 + k, kIndigo});
    for (int k = 0; k <= 3; ++k) copies.push_back({2596 + k, 2564 + k, kRose});
    // Takes one half of a table. Black, 255, is odd by number but goes with the even half:
    // split(t, true) keeps 51 and leaves out 255, while split(t, false) keeps 8 and 255.
    auto split = [](const Pairs& t, bool odd) {
        Pairs out;
        for (auto [i, n] : t)
            if ((i % 2 == 1 && i != 255) == odd) out[i] = n;
        return out;
    };
    int checked = 0;
    for (const Copy& c : copies) {
        const Pairs* t = table(c.id);
        const Pairs* base = table(c.base);
        if (!t || !base) continue;
        ++checked;
        // The odd pairs of the base play no part. The even halves have to match each other, while
        // the odd half of the copy is held against the stated text.
        EXPECT_EQ(split(*t, false), split(*base, false)) << c.id << " from " << c.base;
        EXPECT_EQ(split(*t, true), pair_list(c.odd)) << c.id;
    }
    EXPECT_GT(checked, 0);
}

// Body-2 tables of sprite sets 27 and 26: each is the common-group table of its look and shade
// with one of the odd-index extensions added and every other pair the same.
TEST(RemapRelations, BodyTwoTablesAreTheirLooksTablesWithAnExtension) {
    // Each row couples an id with the table it extends. Which extension applies is not stated
    // here, so a failure says that none of the three fits.
    const std::pair<int, int> rows[] = {
        {1060, 728}, {1061, 729}, {1062, 739}, {1063, 740}, {1064, 741}, {1065, 736},
        {1066, 737}, {1067, 738}, {1068, 754}, {1069, 756}, {3500, 400}, {3501, 401},
        {3502, 402}, {3503, 409}, {3508, 420}, {3509, 427},
    };
    for (auto [id, base] : rows) {
        const Pairs *t = table(id), *b = table(base);
        if (!t || !b) continue;
        bool found = false;
        // apply reads just the drop and add texts, so the ids in this temporary Relation merely
        // fill its fields. Once found is true, the remaining comparisons are skipped.
        for (const char* ext : {kTwoPair, kThreePair, kFivePair})
            found = found || *t == apply(*b, {id, base, "", ext});
        EXPECT_TRUE(found) << id << " from " << base;
    }
}

// The new index a table gives `index`; -1 when it does not list it.
int new_index(const Pairs& t, int index) {
    // Unlike result_of, this keeps an unlisted index apart from a listed one, so a pair that one
    // table has and the other lacks counts as a difference.
    const auto it = t.find(index);
    return it == t.end() ? -1 : it->second;
}

// The common-group tables 700-783 and 900-983 hold exactly the pairs of the body-0 tables 100
// below at the indices of their sets' art, which is all they list. Stated exceptions: 705 and 605
// at 232; 709, 718, 731, 732, 737 and 739 at black; 909-911, 960 and 962 at 208 and 214; 938 and
// 971 at black.
TEST(RemapRelations, TablesHundredUpKeepThePairsOfTheirArt) {
    const struct {
        int first;
        int last;
        // The even indices and 255 that the upper tables may list, as text for index_list.
        const char* art;
        // Keyed by the lower id, so 605 stands for the comparison of 605 with 705.
        std::map<int, std::string> exceptions;  // base id -> indices where the two differ
    } relations[] = {
        {600,
         683,
         "2 8 10 14 16 18 20 22 24 26 28 30 32 34 44 50 52 54 56 58 60 62 64 66 68 70 86 88 92 94 "
         "96 98 100 102 104 106 128 130 132 134 136 138 140 142 166 170 172 174 176 178 208 214 "
         "216 218 220 222 224 232 234 240 242 244 246 248 250 252 254 255",
         {{605, "232"},
          {609, "255"},
          {618, "255"},
          {631, "255"},
          {632, "255"},
          {637, "255"},
          {639, "255"}}},
        {800,
         883,
         "6 8 10 12 14 16 18 20 22 24 26 28 30 32 34 36 42 44 46 48 50 52 54 56 58 60 62 64 68 70 "
         "72 78 80 84 86 88 90 92 94 96 98 100 104 106 114 116 120 122 124 126 128 130 132 134 136 "
         "138 140 142 162 164 166 168 170 172 174 176 178 202 204 206 208 214 216 218 220 222 224 "
         "232 234 240 244 246 248 250 252 254 255",
         {{809, "208 214"},
          {810, "208 214"},
          {811, "208 214"},
          {860, "208 214"},
          {862, "208 214"},
          {838, "255"},
          {871, "255"}}},
    };
    for (const auto& r : relations) {
        const auto indices = index_list(r.art);
        const std::set<int> art(indices.begin(), indices.end());
        for (int v = r.first; v <= r.last; ++v) {
            const Pairs *t = table(v), *up = table(v + 100);
            // Both ranges have to be complete: an absent table ends the test here, where other
            // tests in this file pass over it.
            ASSERT_TRUE(t && up) << v;
            // The lower table is filtered by the art but the upper one is taken whole, so a pair
            // it holds elsewhere shows up as a difference. Table 610 sends 3 to 44, but 3 is not
            // in the art, so 710 must not list 3.
            Pairs expected, actual = *up;
            for (auto [i, n] : *t)
                if (art.count(i)) expected[i] = n;
            if (auto e = r.exceptions.find(v); e != r.exceptions.end()) {
                // A named exception is a real difference at one of its indices at least.
                bool differs = false;
                for (int i : index_list(e->second)) {
                    // Compared before the erasures, since afterwards neither map holds the index.
                    // For 809 a difference at 208 or at 214 is enough. Erasing from both sides
                    // then lets the rest of the table be compared exactly.
                    differs = differs || new_index(expected, i) != new_index(actual, i);
                    expected.erase(i);
                    actual.erase(i);
                }
                EXPECT_TRUE(differs)
                    << v + 100 << " keeps the pairs of " << v << " at " << e->second;
            }
            EXPECT_EQ(actual, expected) << v + 100 << " from " << v;
        }
        // Goes through the upper tables again without regard to the exceptions, so that a listed
        // index outside the art is reported by its own number.
        for (const auto& [id, t] : family()) {
            if (id < r.first + 100 || id > r.last + 100) continue;
            for (auto [i, n] : t) EXPECT_TRUE(art.count(i)) << id << " lists " << i;
        }
    }
}

// The tables of sprite sets 1, 5, 9 and 13 give their odd sources exactly one of six fixed sets,
// whole, and list no other odd index.
TEST(RemapRelations, SetsOneFiveNineThirteenCarryOneWholeOddSet) {
    // The rows for kGold, kIndigo and kRose hold copies that relations() also derives from other
    // tables by exchanging the odd set, so those tables are held to two separate statements.
    const std::pair<const char*, std::vector<int>> carriers[] = {
        {kGreys,
         {2000, 2001, 2009, 2010, 2011, 2014, 2021, 2022, 2061, 2062, 2066, 2067, 2068, 2069,
          2070}},
        {kBlues, {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2065, 2080, 2081, 2082, 2083}},
        {kReds,
         {2012, 2013, 2023, 2024, 2025, 2026, 2027, 2028, 2029, 2060, 2063, 2064, 2071, 2074,
          2077}},
        {kGold, {2090, 2091, 2092, 2093, 2094, 2095}},
        {kIndigo, {2096, 2097, 2098, 2099}},
        {kRose, {2084, 2085, 2086, 2087, 2088, 2089}},
    };
    for (const auto& [set, ids] : carriers)
        for (int id : ids) {
            const Pairs* t = table(id);
            if (!t) continue;
            // Black is not set apart here as it is in split() above: 255 is odd and none of the
            // six sets holds it, so a table in these rows that listed black would fail.
            Pairs odd;
            for (auto [i, n] : *t)
                if (i % 2 == 1) odd[i] = n;
            EXPECT_EQ(odd, pair_list(set)) << id;
        }
}

// Two-colour members agree with their one-colour partners on every source outside the second
// paint area: in sprite sets 2, 6, 10 and 14 (165 and 150 also apart from 172 and 178), and in
// sets 3, 7, 11 and 15 apart from 99.
TEST(RemapRelations, TwoColourMembersAgreeOutsideTheSecondArea) {
    // Each area list is used twice: its indices are left out when the partners are compared, and
    // are then searched for a real difference.
    const std::vector<int> area_2 = index_list(
        "12 18 24 26 30 32 48 54 60 66 68 90 96 98 102 104 132 134 138 140 170 176 "
        "214 240 242");
    const std::vector<int> area_3 =
        index_list("18 24 26 30 32 54 60 62 66 68 96 98 102 104 106 132 138 140 142 176");
    const struct {
        int a;
        int b;
        // Refers to area_2 or area_3 above, so those vectors must outlive the rows. also_apart
        // stays empty in rows that do not give it.
        const std::vector<int>& area;
        std::vector<int> also_apart = {};
    } partners[] = {
        {114, 171, area_2},     {115, 172, area_2},
        {116, 173, area_2},     {118, 175, area_2},
        {119, 176, area_2},     {160, 142, area_2},
        {161, 143, area_2},     {166, 151, area_2},
        {167, 152, area_2},     {165, 150, area_2, {172, 178}},
        {177, 123, area_2},     {177, 126, area_2},
        {178, 124, area_2},     {178, 127, area_2},
        {179, 125, area_2},     {179, 128, area_2},
        {28, 31, area_3, {99}}, {29, 32, area_3, {99}},
    };
    for (const auto& [a, b, area, also_apart] : partners) {
        const Pairs *ta = table(a), *tb = table(b);
        if (!ta || !tb) continue;
        Pairs outside_a = *ta, outside_b = *tb;
        // Walks both lists through pointers, so neither is copied. Their indices are removed from
        // both sides, whether one partner lists them or both do.
        for (const auto* apart : {&area, &also_apart})
            for (int i : *apart) {
                outside_a.erase(i);
                outside_b.erase(i);
            }
        EXPECT_EQ(outside_a, outside_b) << a << " and " << b;
        int differ = 0;
        // Counts the area indices that both partners list with different new indices; one listed
        // by a single partner adds nothing. The count must be above zero, so two equal tables
        // would not pass as partners.
        for (int i : area) differ += ta->count(i) && tb->count(i) && ta->at(i) != tb->at(i);
        EXPECT_GT(differ, 0) << a << " and " << b;
    }
}

// Ids whose tables are stated to be identical; no other two tables of the family are.
constexpr int kIdentical[][2] = {
    {61, 777},  {324, 424}, {325, 425}, {326, 426}, {448, 348}, {449, 349}, {478, 378}, {479, 379},
    {530, 580}, {531, 566}, {531, 581}, {566, 581}, {650, 750}, {663, 763}, {664, 764}, {715, 615},
    {716, 616}, {717, 617}, {724, 624}, {725, 625}, {726, 626}, {900, 800}, {901, 801}, {902, 802},
    {936, 836}, {937, 837}, {681, 781}, {682, 782}, {306, 406}, {307, 407}, {308, 408}, {350, 450},
    {363, 463}, {364, 464}, {365, 465}, {380, 480}, {381, 481}, {382, 482}, {383, 483}, {415, 315},
    {416, 316}, {417, 317}, {571, 521}, {576, 526}, {606, 706}, {607, 707}, {608, 708}, {633, 733},
    {634, 734}, {635, 735}, {881, 981}, {882, 982}, {883, 983}, {818, 918}, {819, 919}, {820, 920},
    {827, 927}, {828, 928}, {829, 929}, {433, 333}, {434, 334}, {435, 335}, {502, 552}, {505, 555},
    {561, 511}, {951, 851}, {952, 852}, {953, 853}, {955, 855}, {966, 866}, {967, 867}, {968, 868},
    {748, 648}, {749, 649}, {778, 678}, {779, 679},
};

TEST(RemapRelations, OnlyTheNamedTablesAreIdentical) {
    std::set<std::pair<int, int>> allowed;
    // Stored with the smaller id first, because the search below asks in that order: {448, 348} is
    // kept as 348 and 448.
    for (auto [a, b] : kIdentical) allowed.insert({std::min(a, b), std::max(a, b)});
    // Whole tables serve as keys, so ids with equal tables gather under one key. family() is
    // walked in ascending order of id, which makes each list of ids ascending too.
    std::map<Pairs, std::vector<int>> by_table;
    for (const auto& [id, pairs] : family()) by_table[pairs].push_back(id);
    // Each couple within a group has to be allowed by itself: 531, 566 and 581 carry one table, so
    // kIdentical names 531 with 566, 531 with 581, and 566 with 581.
    for (const auto& [pairs, ids] : by_table)
        for (size_t i = 0; i < ids.size(); ++i)
            for (size_t j = i + 1; j < ids.size(); ++j)
                EXPECT_TRUE(allowed.count({ids[i], ids[j]}))
                    << ids[i] << " and " << ids[j] << " carry the same table";
    // The other direction: a named couple must really be equal wherever both of its tables exist.
    for (auto [a, b] : kIdentical)
        if (table(a) && table(b)) {
            EXPECT_EQ(*table(a), *table(b)) << a << " and " << b;
        }
}

// 570-589 are 520-539 without the pairs for odd indices other than 245 and 255, except that the
// stated members give black (572, 577, 582-584) or EEEEEE (582, 583, 586, 587) another colour.
TEST(RemapRelations, TablesFiftyUpDropTheOddIndices) {
    // Keyed by the upper id and the index, so {572, 255} concerns 572 against 522 at black.
    const std::set<std::pair<int, int>> exceptions = {{572, 255}, {577, 255}, {582, 255},
                                                      {583, 255}, {584, 255}, {582, 245},
                                                      {583, 245}, {586, 245}, {587, 245}};
    for (int id = 570; id <= 589; ++id) {
        const Pairs *t = table(id), *lower = table(id - 50);
        if (!t || !lower) continue;
        // The lower table is filtered and the upper one is copied whole, so an odd pair left in
        // the upper table, other than at 245 or 255, makes the final comparison fail.
        Pairs expected, got = *t;
        for (auto [i, n] : *lower)
            if (i % 2 == 0 || i == 245 || i == 255) expected[i] = n;
        for (int i : {245, 255}) {
            if (!exceptions.count({id, i})) continue;
            // An exception must be a real difference. result_of counts an unlisted index as
            // itself, so a table that merely lacks the pair can differ too. Both sides then lose
            // the index, or the full comparison below would fail on it.
            EXPECT_NE(result_of(*t, i), result_of(*lower, i)) << id << " at " << i;
            expected.erase(i);
            got.erase(i);
        }
        EXPECT_EQ(got, expected) << id << " from " << id - 50;
    }
}

// Tables of one look and shade under another variant group give the same new index to nearly all
// the indices that both list (at most four differ): 3061-3068 and the common-group tables of their
// looks.
TEST(RemapRelations, OtherGroupsOfALookAgreeWhereBothList) {
    // The second ids follow no fixed step from the first, so each couple is written out.
    const std::pair<int, int> looks[] = {{3061, 573}, {3062, 586}, {3063, 580}, {3064, 564},
                                         {3065, 584}, {3066, 569}, {3067, 574}, {3068, 588}};
    for (auto [id, common] : looks) {
        const Pairs *t = table(id), *u = table(common);
        if (!t || !u) continue;
        // An index that one table alone lists is skipped. For the shared ones the comparison
        // yields 1 or 0, so differ is the number of unequal new indices.
        int differ = 0;
        for (auto [i, n] : *t)
            if (auto it = u->find(i); it != u->end()) differ += it->second != n;
        EXPECT_LE(differ, 4) << id << " and " << common;
    }
}

// Members whose triple runs past their block share 38 to 52 pairs with the two members beyond it.
TEST(RemapRelations, TriplesCutByTheirBlockShareTheirStatedPairs) {
    const std::array<int, 3> triples[] = {{309, 310, 311}, {418, 419, 420}};
    for (const auto& ids : triples) {
        const Pairs *a = table(ids[0]), *b = table(ids[1]), *c = table(ids[2]);
        if (!a || !b || !c) continue;
        // Counts the pairs for which all three tables list the index with the same new index.
        // Walking the first table is enough, since a pair shared by all three must be in it.
        int alike = 0;
        for (auto [i, n] : *a)
            if (b->count(i) && c->count(i) && b->at(i) == n && c->at(i) == n) ++alike;
        EXPECT_GE(alike, 38) << "triple " << ids[0];
        EXPECT_LE(alike, 52) << "triple " << ids[0];
    }
}

// Sprite set 18's triples: the three members share 20 to 50 pairs, differ at every dark
// source and give the black group three different new indices.
TEST(RemapRelations, TriplesOfSetEighteenDifferAtTheDarkSources) {
    const std::vector<int> dark = index_list("172 178 208 214 222 224 232 234 242 244 254 255");
    // Each number is the first of three consecutive ids: 300 stands for 300, 301 and 302. A triple
    // with an absent member is passed over.
    for (int first : {300, 303, 306, 351, 354, 357, 360, 363, 366, 381, 421, 424, 427}) {
        const Pairs *a = table(first), *b = table(first + 1), *c = table(first + 2);
        if (!a || !b || !c) continue;
        SCOPED_TRACE("triple " + std::to_string(first));
        int alike = 0;
        for (auto [i, n] : *a)
            if (b->count(i) && c->count(i) && b->at(i) == n && c->at(i) == n) ++alike;
        EXPECT_GE(alike, 20);
        EXPECT_LE(alike, 50);
        // Two members may agree at a dark index; the check fails when all three do. An index that
        // a table does not list counts as itself here.
        for (int i : dark)
            EXPECT_FALSE(result_of(*a, i) == result_of(*b, i) &&
                         result_of(*b, i) == result_of(*c, i))
                << i;
        // Three values in the set mean that no two members agree. A member that does not list
        // black contributes 255 itself, so at most one member of a triple can leave black
        // unchanged.
        const std::set<int> black{result_of(*a, 255), result_of(*b, 255), result_of(*c, 255)};
        EXPECT_EQ(black.size(), 3u);
    }
}

}  // namespace
