// The generator's random ranges, gene draws and name picks, driven by scripted draws.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fishgen/fish_individuals.h"
#include "fishgen/generator_files.h"
#include "fishgen/genes.h"
#include "model/disk/genes_record.h"
#include "toolbox/memory.h"
#include "toolbox/random.h"

using toolbox::Dispose_Handle;
using toolbox::Mem_Handle;
using toolbox::New_Handle;

using disk::Check_Genes_Record;

namespace {

// The largest draw these tests script, where a draw is a number from 0 to 32767. A range divides
// by it, so its upper bound is reached by this one draw alone unless both bounds are equal.
constexpr i16 kLastDraw = 32767;

TEST(RandomRange, DivisorIs32767_HiOnlyForTheLastDraw) {
    const struct {
        i16 lo, hi, r, expected;
    } cases[] = {
        {1, 100, 0, 1},       {1, 100, 32766, 99},  {1, 100, kLastDraw, 100}, {7, 7, 12345, 7},
        {10, 3, 0, 10},       {10, 3, 32766, 4},    {10, 3, kLastDraw, 3},    {1, 0, 0, 1},
        {1, 0, kLastDraw, 0}, {0, 200, 16384, 100}, {-5, 5, kLastDraw, 5},
    };
    for (const auto& c : cases) {
        toolbox::script_random({c.r});
        EXPECT_EQ(fishgen::Random_Range(c.lo, c.hi), c.expected)
            << c.lo << ".." << c.hi << " r " << c.r;
    }
}

// Walks all 32768 draws. The 99 values below 100 share the draws 0 to 32766, about 330.98 each:
// value 1 takes r 0 to 330, because 331 * 99 already exceeds 32767.
TEST(RandomRange, OneToHundredGivesEachValueBelowHundredEquallyOften) {
    std::array<int, 101> hits{};
    for (int r = 0; r <= kLastDraw; ++r) {
        toolbox::script_random({static_cast<i16>(r)});
        ++hits[static_cast<size_t>(fishgen::Random_Range(1, 100))];
    }
    for (int v = 1; v < 100; ++v) EXPECT_TRUE(hits[v] == 330 || hits[v] == 331) << v;
    EXPECT_EQ(hits[100], 1);
}

// Each change pairs an index with its new weight. Indexes 0 to 6 are the choices of locus 0, 7 to
// 9 those of locus 1, 10 and 11 the mean range of locus 2, 12 to 14 the choices of locus 3. Three
// groups of seven follow: low and high pairs for loci 4 to 6, then the group's own weight at 21,
// 28 or 35.
fishgen::Gene_Weights weights_with(std::initializer_list<std::pair<size_t, i16>> changes) {
    // Locus 0 all equal, loci 1 and 3 all equal, wide mean ranges, three equal groups.
    fishgen::Gene_Weights w{1,   1, 1,   1, 1, 1,   1, 1,   1, 1,   0, 100, 1,   1, 1,   0, 100, 0,
                            100, 0, 100, 1, 0, 100, 0, 100, 0, 100, 1, 0,   100, 0, 100, 0, 100, 1};
    for (auto [at, value] : changes) w[at] = value;
    return w;
}

std::vector<u8> bytes_of(const fishgen::Gene_Weights& w) {
    std::vector<u8> out;
    for (i16 v : w) {
        // Low byte first. The cast to u16 before the shift keeps the bit pattern of a negative
        // weight, so -1 becomes FF FF.
        out.push_back(static_cast<u8>(v));
        out.push_back(static_cast<u8>(static_cast<u16>(v) >> 8));
    }
    return out;
}

// The sum of a locus must be from 1 to 32767: 20000 + 20000 + 1 is refused, 32765 + 1 + 1 just
// fits. The negative weight sits in a locus whose sum is still 1 - 1 + 5 = 5, so a check of sums
// alone would let it through.
TEST(GeneWeights, UnusableWeightsAreRefused) {
    const struct {
        const char* what;
        fishgen::Gene_Weights w;
        bool usable;
    } cases[] = {
        {"defaults", weights_with({}), true},
        {"locus 0 sums to 0",
         weights_with({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}), false},
        {"negative weight", weights_with({{8, -1}, {9, 5}}), false},
        {"16-bit sum wraps", weights_with({{12, 20000}, {13, 20000}}), false},
        {"sum at the limit", weights_with({{12, 32765}}), true},
        {"group weights sum to 0", weights_with({{21, 0}, {28, 0}, {35, 0}}), false},
        {"mean above 100", weights_with({{11, 101}}), false},
        {"lowest above highest", weights_with({{10, 60}, {11, 50}}), false},
        {"negative mean", weights_with({{17, -1}}), false},
        {"unchosen group's range still checked", weights_with({{35, 0}, {34, 101}}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fishgen::Read_Gene_Weights(bytes_of(c.w)).has_value(), c.usable) << c.what;
    }
    const auto whole = bytes_of(weights_with({}));
    // 36 weights of two bytes make 72 bytes, so 71 cut the last weight in half.
    EXPECT_FALSE(fishgen::Read_Gene_Weights(std::span(whole).first(71)));
}

TEST(GeneWeights, DrawsFollowTheWeightsAndPassTheCheck) {
    const struct {
        const char* what;
        fishgen::Gene_Weights w;
        void (*expect)(const disk::Genes_Record&, u8 sex);
    } cases[] = {
        {"only choice 0 at locus 0", weights_with({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}),
         [](const disk::Genes_Record& g, u8 sex) {
             EXPECT_EQ(g.genes[0], 2);
             EXPECT_EQ(g.genes[7], 4);
             EXPECT_EQ(sex, 'M');
         }},
        {"only female choices", weights_with({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
         [](const disk::Genes_Record&, u8 sex) { EXPECT_EQ(sex, 'F'); }},
        {"mean 30", weights_with({{10, 30}, {11, 30}}),
         [](const disk::Genes_Record& g, u8) {
             // The two genes of a locus lie seven apart and add up to twice the mean. Equal lowest
             // and highest fix the mean at 30, hence 60.
             EXPECT_EQ(g.genes[2] + g.genes[9], 60);
             EXPECT_TRUE(g.genes[2] >= 0 && g.genes[2] <= 60);
         }},
        {"mean 80", weights_with({{10, 80}, {11, 80}}),
         [](const disk::Genes_Record& g, u8) {
             // With a sum of 160 and no gene above 100, neither gene can fall below 60.
             EXPECT_TRUE(g.genes[2] >= 60 && g.genes[2] <= 100);
             EXPECT_EQ(g.genes[9], 160 - g.genes[2]);
         }},
        {"group 2 only",
         weights_with({{21, 0}, {28, 0}, {35, 5}, {29, 40}, {30, 40}, {31, 7}, {32, 7}}),
         [](const disk::Genes_Record& g, u8) {
             EXPECT_EQ(g.genes[4] + g.genes[11], 80);
             EXPECT_EQ(g.genes[5] + g.genes[12], 14);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 200; ++i) {
            u8 sex = 0;
            const disk::Genes_Record g = fishgen::Generate_Genes(c.w, sex);
            c.expect(g, sex);
            for (size_t locus = 0; locus < 7; ++locus) {
                // These loci hold the gene pairs of a weighted choice, not a pair spread around a
                // mean.
                if (locus == 0 || locus == 1 || locus == 3) continue;
                EXPECT_TRUE(g.genes[locus] >= 0 && g.genes[locus] <= 100);
                EXPECT_TRUE(g.genes[locus + 7] >= 0 && g.genes[locus + 7] <= 100);
            }
            Mem_Handle h = New_Handle(32);
            disk::pack_into(g, std::span<u8>(*h, 32));
            EXPECT_EQ(Check_Genes_Record(h), 0);
            (*h)[3] ^= 1;  // one gene changed
            EXPECT_EQ(Check_Genes_Record(h), disk::kGenesCheckFailed);
            Dispose_Handle(h);
        }
    }
}

TEST(GeneWeights, SmallWeightsAreFarFromFair) {
    // Locus 1 weights (50, 50, 0) over every value of its draw: choice 0 16,549 times.
    int choice0 = 0;
    for (int r = 0; r <= kLastDraw; ++r) {
        // The second scripted draw is the one locus 1 uses; the first goes to locus 0.
        toolbox::script_random({0, static_cast<i16>(r), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        u8 sex = 0;
        const auto g = fishgen::Generate_Genes(weights_with({{7, 50}, {8, 50}, {9, 0}}), sex);
        choice0 += g.genes[8] == 2 ? 1 : 0;  // choice 0 is (2, 2), choice 1 (2, 1)
    }
    // Matches a pick of choice 0 while Random_Range(1, 100) is at most 50, which holds for r 0 to
    // 16548. Choice 1 gets the other 16219 draws, 330 fewer.
    EXPECT_EQ(choice0, 16549);
}

// Counts 2..21 make fish; any other count is refused before a fish is made or the file touched.
TEST(GenerateAllPersonal, CountsOutsideTwoToTwentyOneAreRefused) {
    fishgen::Generate_State state;
    for (const i16 count : {i16{0}, i16{1}, i16{22}}) {
        EXPECT_EQ(fishgen::Generate_All_Personal(state, -1, count), fishgen::kBadFishCount) << count;
    }
}

TEST(PickUniqueName, FirstUnusedOfFiveDrawsElseTheFifth) {
    std::array<u8, 100> used{};
    toolbox::script_random({0});
    EXPECT_EQ(fishgen::Pick_Unique_Name(3, used), 1);
    EXPECT_EQ(used[0], 1);
    // Draw 0 gives name 1, already used, twice; 16384 gives 1 + 16384 * 2 / 32767 = 2, which is
    // free. Name n is marked at used[n - 1].
    toolbox::script_random({0, 0, 16384});
    EXPECT_EQ(fishgen::Pick_Unique_Name(3, used), 2);
    toolbox::script_random({0, 0, 0, 0, 0});
    EXPECT_EQ(fishgen::Pick_Unique_Name(3, used), 1);  // all used: the fifth, nothing marked
    EXPECT_EQ(used[2], 0);
}

}  // namespace
