// From genes to phenotype, sex and pattern code.
#include <gtest/gtest.h>

#include <array>

#include "genetics/phenotype.h"
#include "tests/genetics/genes_fixture.h"

using namespace model;

using namespace genetics;

namespace {

using genetest::genes;

// Each gene set holds two copies of seven values, and the phenotype is read from them in pairs. In
// the first case 1 and 3 make class 5, 1 and 1 in the fourth place make kind 3, and 25 and 26 make
// the mean 25, rounded down. In the last case 0 with 101 and 101 with 100 would average to 50 and
// 100, inside the range, yet the mean must be -1: one allele out of range spoils the pair.
TEST(Phenotype, AllelesGiveTheirValues) {
    struct Case {
        const char* what;
        disk::Genes genes;
        Phenotype expected;
        u8 sex;
    } cases[] = {
        {"male class 5, flag 1, kind 3",
         genes({1, 1, 25, 1, 75, 100, 0}, {3, 1, 26, 1, 76, 100, 1}),
         {5, 1, 25, 3, 75, 100, 0},
         'M'},
        {"class 7 from (4, 1), flag 2 from (2, 1), kind 4",
         genes({4, 2, 26, 1, 0, 0, 0}, {1, 1, 27, 2, 0, 0, 0}),
         {7, 2, 26, 4, 0, 0, 0},
         'M'},
        {"class 6 from (2, 3), kind 5",
         genes({2, 2, 0, 2, 0, 0, 0}, {3, 2, 0, 2, 0, 0, 0}),
         {6, 2, 0, 5, 0, 0, 0},
         'M'},
        {"class 8 from (4, 2)",
         genes({4, 1, 0, 1, 0, 0, 0}, {2, 1, 0, 1, 0, 0, 0}),
         {8, 1, 0, 3, 0, 0, 0},
         'M'},
        {"female class 9 from (1, 1)",
         genes({1, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}),
         {9, 1, 0, 3, 0, 0, 0},
         'F'},
        {"female class 10 from (2, 1)",
         genes({2, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}),
         {10, 1, 0, 3, 0, 0, 0},
         'F'},
        {"(3, 3) is no class and reads as female",
         genes({3, 1, 0, 1, 0, 0, 0}, {3, 1, 0, 1, 0, 0, 0}),
         {0, 1, 0, 3, 0, 0, 0},
         'F'},
        {"values out of range",
         genes({5, 3, 0, 0, -1, 101, 50}, {1, 1, 101, 1, 0, 100, 50}),
         {0, 0, -1, 0, -1, -1, 50},
         'F'},
    };
    for (const Case& c : cases) {
        Phenotype p;
        Genes_To_Phenotype(c.genes, p);
        EXPECT_EQ(p, c.expected) << c.what;
        // The sex comes from the computed phenotype, not from the genes. Classes 5 to 8 give 'M';
        // 9, 10 and the invalid 0 give 'F', so an 'F' does not prove that the class is valid.
        EXPECT_EQ(Sex_From_Phenotype(p), c.sex) << c.what;
    }
}

// The code is a decimal number with one digit per property. For the example, class 9 under flag 2
// gives 400'000, mean 30 of locus 2 gives 30'000, mean 60 under kind 4 puts a 2 in both X and Y
// for 2'200, mean 90 gives 30 and mean 10 gives 0, in all 432'230. The later rows each break one
// input and expect no code.
TEST(PatternCode, DigitsFollowThePhenotypeAndTheSex) {
    constexpr i64 kNone = -1;
    struct Case {
        const char* what;
        Phenotype p;
        u8 sex;
        i64 code;
    } cases[] = {
        {"male class 6, flag 1, means 0", {6, 1, 0, 3, 0, 0, 0}, 'M', 1'200'000},
        {"male class 7, flag 1, means 0", {7, 1, 0, 3, 0, 0, 0}, 'M', 1'100'000},
        {"male class 8, flag 2", {8, 2, 0, 3, 0, 0, 0}, 'M', 300'000},
        {"female class 9, kind 4, the example", {9, 2, 30, 4, 60, 90, 10}, 'F', 432'230},
        {"female class 10", {10, 2, 0, 3, 0, 0, 0}, 'F', 500'000},
        {"kind 0 leaves locus 4 unexamined", {9, 2, 30, 0, -1, 90, 10}, 'F', 430'030},
        {"kind 3 with no mean of locus 4", {9, 2, 30, 3, -1, 90, 10}, 'F', kNone},
        {"kind 3 fills Y only", {5, 2, 0, 3, 100, 0, 0}, 'M', 300},
        {"kind 5 fills X only", {5, 2, 0, 5, 51, 0, 0}, 'M', 2'000},
        {"band digit runs 0 3 2 1: 40 gives 3", {5, 2, 40, 3, 0, 0, 0}, 'M', 30'000},
        {"mean 80 gives 1", {5, 2, 80, 3, 0, 0, 0}, 'M', 10'000},
        {"mean 75 gives 2, T and S bands", {5, 2, 75, 3, 0, 26, 76}, 'M', 20'013},
        {"'M' with a female class", {9, 2, 0, 3, 0, 0, 0}, 'M', kNone},
        {"'F' with a male class", {5, 2, 0, 3, 0, 0, 0}, 'F', kNone},
        {"no class", {0, 2, 0, 3, 0, 0, 0}, 'M', kNone},
        {"another sex byte", {5, 2, 0, 3, 0, 0, 0}, 'X', kNone},
        {"flag 0", {5, 0, 0, 3, 0, 0, 0}, 'M', kNone},
        {"mean of locus 2 invalid", {5, 2, -1, 3, 0, 0, 0}, 'M', kNone},
        {"mean of locus 5 invalid", {5, 2, 0, 3, 0, -1, 0}, 'M', kNone},
        {"mean of locus 6 above 100", {5, 2, 0, 3, 0, 0, 101}, 'M', kNone},
    };
    for (const Case& c : cases) {
        const auto code = Pattern_Code_Of(c.p, c.sex);
        // Presence is tested, not the value, because 0 is a valid code. Codes are not negative
        // here, so -1 can stand for an absent one.
        EXPECT_EQ(code ? static_cast<i64>(*code) : kNone, c.code) << c.what;
    }
}

// Goes through the genes rather than a handmade phenotype, so rounding and banding are tested
// together: 25 and 26 average to 25 and stay in band 0, while 26 and 27 give 26 and reach band 1.
// The pair 0 and 101 would average to 50, but yields no code.
TEST(PatternCode, ColourMeansRoundDownAndBandAtTheirEdges) {
    struct Case {
        i16 a, b;
        i64 ones;  // the S digit, or -1 for none
    } cases[] = {{25, 26, 0}, {26, 27, 1}, {75, 76, 2}, {100, 100, 3}, {0, 101, -1}};
    for (const Case& c : cases) {
        Phenotype p;
        Genes_To_Phenotype(genes({3, 2, 0, 1, 0, 0, c.a}, {1, 2, 0, 1, 0, 0, c.b}), p);
        const auto code = Pattern_Code_Of(p, 'M');
        // S is the last decimal digit, so the remainder by 10 isolates it.
        EXPECT_EQ(code ? static_cast<i64>(*code % 10) : -1, c.ones) << c.a << " " << c.b;
    }
}

// Every band's both edges, in every digit that reads a band: the band digit M of locus 2 runs
// 0, 3, 2, 1 over the bands, the digits X, Y, T and S run 0, 1, 2, 3; a mean outside 0 to 100
// gives no code.
TEST(PatternCode, EveryDigitBandsBothEdgesOfEveryBand) {
    constexpr i64 kNone = -1;
    const struct Edge {
        i16 mean;
        i64 band;
    } edges[] = {{0, 0},  {25, 0}, {26, 1},  {50, 1},     {51, 2},
                 {75, 2}, {76, 3}, {100, 3}, {-1, kNone}, {101, kNone}};
    // The kind decides where the mean of locus 4 lands: 3 fills Y, 5 fills X and 4 fills both,
    // hence the place 1'100 for XY.
    const struct Digit {
        const char* name;
        i16 kind;
        i16 Phenotype::*mean;
        i64 place;
        std::array<i64, 4> digit_of_band;
    } digits[] = {
        {"M", 3, &Phenotype::mean2, 10'000, {0, 3, 2, 1}},
        {"X", 5, &Phenotype::mean4, 1'000, {0, 1, 2, 3}},
        {"Y", 3, &Phenotype::mean4, 100, {0, 1, 2, 3}},
        {"XY", 4, &Phenotype::mean4, 1'100, {0, 1, 2, 3}},
        {"T", 3, &Phenotype::mean5, 10, {0, 1, 2, 3}},
        {"S", 3, &Phenotype::mean6, 1, {0, 1, 2, 3}},
    };
    for (const Digit& d : digits) {
        for (const Edge& e : edges) {
            // Class 5 under flag 2 with all means 0 codes to 0, so the one mean set below accounts
            // for the whole code.
            Phenotype p{5, 2, 0, d.kind, 0, 0, 0};
            p.*d.mean = e.mean;
            // The missing band is handled first, since -1 cast to size_t would index far outside
            // the array. For M, mean 26 lies in band 1, whose digit is 3, so 30'000 is expected.
            const i64 expected =
                e.band == kNone ? kNone : d.digit_of_band[static_cast<size_t>(e.band)] * d.place;
            const auto code = Pattern_Code_Of(p, 'M');
            EXPECT_EQ(code ? static_cast<i64>(*code) : kNone, expected)
                << "digit " << d.name << ", mean " << e.mean;
        }
    }
}

TEST(PatternCode, LookupWritesTheFishOrNothingChanges) {
    Fish_Record fish;
    // A male record makes the female class 9 below a mismatch. The set and variant differ from
    // what the later lookups write, so an unwanted write would show.
    fish.sex = 'M';
    fish.sprite_set = 12;
    fish.colour_variant = 345;
    EXPECT_EQ(Phenotype_To_Pattern({9, 2, 0, 3, 0, 0, 0}, fish), -1);
    EXPECT_EQ(fish.sprite_set, 12);
    EXPECT_EQ(fish.colour_variant, 345);
    // Code 0: set 37, variant 2549.
    EXPECT_EQ(Phenotype_To_Pattern({5, 2, 0, 3, 0, 0, 0}, fish), 0);
    EXPECT_EQ(fish.sprite_set, 37);
    EXPECT_EQ(fish.colour_variant, 2549);
    // S = 3 under flag 2: no variant (-1 in the record).
    EXPECT_EQ(Phenotype_To_Pattern({5, 2, 0, 3, 0, 0, 100}, fish), 0);
    // The same record is reused, so the -1 below must replace the 2549 left by the lookup before.
    // The return value is still 0: a missing variant is not a failure.
    EXPECT_EQ(fish.sprite_set, 41);
    EXPECT_EQ(fish.colour_variant, -1);
}

}  // namespace
