// Milli-values and Boolean words: conversions between their stored and memory forms.
#include "model/disk/stored_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using disk::Bool_Word;
using disk::Milli_Value;

TEST(MilliValue, WritingTruncatesTowardZero) {
    struct Case {
        double value;
        i32 stored;
    };
    // The negative rows tell truncation from rounding down: -0.0019 gives -1.9 thousandths and
    // must store -1, not -2. The last two rows are the i32 limits, the lower one written as a
    // subtraction to keep its literal within int.
    const Case cases[] = {
        {2.9999, 2999},
        {-1.5, -1500},
        {0.0009, 0},
        {-0.0009, 0},
        {0.0005, 0},
        {-0.0019, -1},
        {1.0, 1000},
        {-0.0957, -95},
        {0.0, 0},
        {2147483.647, 2147483647},
        {-2147483.648, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(disk::real_to_milli(c.value).stored, c.stored) << c.value;
    }
}

// Converting a double outside the integer's range is undefined in C++, so such values must be
// caught before the cast: too large or too small gives the nearest limit, and NaN gives 0.
TEST(MilliValue, OutOfRangeAndNaN_AreHeldInsteadOfUndefined) {
    EXPECT_EQ(disk::real_to_milli(1e12).stored, std::numeric_limits<i32>::max());
    EXPECT_EQ(disk::real_to_milli(-1e12).stored, std::numeric_limits<i32>::min());
    EXPECT_EQ(disk::real_to_milli(std::numeric_limits<double>::infinity()).stored,
              std::numeric_limits<i32>::max());
    EXPECT_EQ(disk::real_to_milli(std::nan("")).stored, 0);
}

TEST(MilliValue, ReadingMultipliesByOneThousandth) {
    EXPECT_DOUBLE_EQ(disk::milli_to_real(Milli_Value{2999}), 2.999);
    EXPECT_DOUBLE_EQ(disk::milli_to_real(Milli_Value{-1500}), -1.5);
}

// A value read from disk and written back unchanged must keep its stored form; plain truncation
// of value x 0.001 x 1000.0 lowers some of them by one.
TEST(MilliValue, ReadThenWrite_KeepsEveryStoredValue) {
    auto keeps = [](i32 n) {
        return disk::real_to_milli(disk::milli_to_real(Milli_Value{n})).stored == n;
    };
    // ASSERT stops at the first failing value instead of reporting up to six million.
    for (i32 n = -3'000'000; n <= 3'000'000; ++n) ASSERT_TRUE(keeps(n)) << n;
    // The counter is i64 because the last step goes beyond the i32 maximum and would overflow an
    // i32.
    for (i64 n = std::numeric_limits<i32>::min(); n <= std::numeric_limits<i32>::max();
         n += 9'973) {
        ASSERT_TRUE(keeps(static_cast<i32>(n))) << n;
    }
    // The stride starts at the minimum and its last sample falls 5088 short of the maximum, so the
    // maximum needs its own check.
    EXPECT_TRUE(keeps(std::numeric_limits<i32>::max()));
    EXPECT_TRUE(keeps(std::numeric_limits<i32>::min()));
}

TEST(MilliValue, ArraysConvertElementwise) {
    const std::array<Milli_Value, 3> stored{Milli_Value{1}, Milli_Value{-2500}, Milli_Value{0}};
    const auto reals = disk::milli_to_reals(stored);
    EXPECT_DOUBLE_EQ(reals[1], -2.5);
    EXPECT_EQ(disk::reals_to_milli(reals), stored);
}

// The two directions are not inverses for odd words: 1 reads as flag 0, which writes back as 0. A
// record that must keep its bytes therefore has to hold the stored word, not the flag.
TEST(BoolWord, OnlyExactly256IsTrue_AndOnlyAByteOf1WritesTrue) {
    struct Case {
        i16 word;
        u8 flag;
    };
    for (const Case& c :
         {Case{256, 1}, Case{1, 0}, Case{0, 0}, Case{-1, 0}, Case{257, 0}, Case{512, 0}}) {
        EXPECT_EQ(disk::bool_word_to_flag(Bool_Word{c.word}), c.flag) << c.word;
    }
    for (const Case& c : {Case{256, 1}, Case{0, 0}, Case{0, 2}, Case{0, 255}}) {
        EXPECT_EQ(disk::flag_to_bool_word(c.flag).stored, c.word) << int(c.flag);
    }
}

}  // namespace
