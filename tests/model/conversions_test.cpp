// Milli-values and Boolean words.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/conversions.h"

using namespace model;

namespace {

TEST(Conversions, MilliValueTruncatesTowardZero) {
    // 2.9999 gives 2999, not 3000, and -0.0009 gives 0 where rounding down would give -1. Values
    // too large for the type stop at its limits, and NaN becomes 0.
    const std::pair<double, Milli_Value> cases[] = {
        {2.9999, 2999},
        {-1.5, -1500},
        {0.0009, 0},
        {-0.0009, 0},
        {7.25, 7250},
        {0.0, 0},
        {1e12, std::numeric_limits<Milli_Value>::max()},
        {-1e12, std::numeric_limits<Milli_Value>::min()},
        {std::nan(""), 0},
    };
    for (auto [value, stored] : cases) EXPECT_EQ(Double_To_Milli(value), stored) << value;
    EXPECT_DOUBLE_EQ(Milli_To_Double(-1500), -1.5);
}

TEST(Conversions, BlocksAndRowsConvertEveryValue) {
    std::array<Milli_Value, 11> stored{};
    // Runs from -7500 to 7500 in steps of 1500, covering both signs and zero.
    for (int i = 0; i < 11; ++i) stored[i] = (i - 5) * 1500;
    ElevenDoubles values;
    Milli_To_Doubles(values, stored);
    EXPECT_DOUBLE_EQ(values[0], -7.5);
    EXPECT_DOUBLE_EQ(values[10], 7.5);
    std::array<Milli_Value, 11> back{};
    // Multiples of 1.5 are exact in binary, so truncation loses nothing on the way back.
    Doubles_To_Milli(values, back);
    EXPECT_EQ(back, stored);

    LiveRateRow row;
    // Four different values expose swapped arguments; the rate stays 3, not divided by 1000.
    Read_Live_Rate_Row(row, 28000, 22000, 32000, 18000, 3);
    EXPECT_DOUBLE_EQ(row.ideal_max, 28.0);
    EXPECT_DOUBLE_EQ(row.ideal_min, 22.0);
    EXPECT_DOUBLE_EQ(row.live_max, 32.0);
    EXPECT_DOUBLE_EQ(row.live_min, 18.0);
    EXPECT_EQ(row.rateOfChange, 3);
}

TEST(Conversions, BoolWordIsTrueOnlyFor256) {
    const std::pair<Bool_Word, u8> reads[] = {{256, 1}, {1, 0}, {0, 0}, {257, 0}, {-1, 0}};
    for (auto [word, flag] : reads) {
        // 9 is neither result, so an output left unwritten fails.
        u8 out = 9;
        Word_To_Bool(out, word);
        EXPECT_EQ(out, flag) << word;
    }
    // Only a flag of exactly 1 becomes 256; other nonzero flags, 2 and 255, become 0.
    const std::pair<u8, Bool_Word> writes[] = {{1, 256}, {0, 0}, {2, 0}, {255, 0}};
    for (auto [flag, word] : writes) {
        Bool_Word out = 9;
        Bool_To_Word(flag, out);
        EXPECT_EQ(out, word) << int{flag};
    }
}

}  // namespace
