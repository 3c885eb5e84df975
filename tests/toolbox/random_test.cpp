// The engine's random generator: its sequence, the seed restart rule, ranges and the test hook.
#include "toolbox/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "toolbox/context.h"

using toolbox::Draw_Random;
using toolbox::Ranged_Random;
using toolbox::Reset_Random;
using toolbox::Set_Random_Seed;

namespace {

class Random : public ::testing::Test {
  protected:
    // Replaces the whole random state in the shared context, so a seed or leftover scripted draw
    // cannot reach the next test; those expecting 41 first rely on it.
    void TearDown() override { toolbox::context().random = {}; }

    static std::vector<i16> draws(int count) {
        std::vector<i16> values;
        for (int i = 0; i < count; ++i) values.push_back(Draw_Random());
        return values;
    }
};

TEST_F(Random, SeededWithOne_DrawsTheKnownSequence) {
    const std::vector<i16> expected = {41, 18467, 6334};
    EXPECT_EQ(draws(3), expected);  // a fresh context starts as the drawing start-up leaves it
    Reset_Random();
    EXPECT_EQ(draws(3), expected);
}

TEST_F(Random, SameSeedTwice_DoesNotRestart_NewSeedDoes) {
    constexpr u32 kSeed = 3034713600u;
    Set_Random_Seed(kSeed);
    const std::vector<i16> sequence = draws(6);

    // Puts another seed in use, so that setting kSeed again below counts as a change and restarts
    // the sequence.
    Set_Random_Seed(1);
    EXPECT_EQ(draws(1), std::vector<i16>{41});
    Set_Random_Seed(kSeed);  // a different seed: the sequence restarts from it
    EXPECT_EQ(draws(3), std::vector<i16>(sequence.begin(), sequence.begin() + 3));
    Set_Random_Seed(kSeed);  // the seed already in use: the sequence goes on
    EXPECT_EQ(draws(3), std::vector<i16>(sequence.begin() + 3, sequence.end()));
}

TEST_F(Random, RangedRandom_StaysWithinBothBounds) {
    struct Case {
        i16 lo, hi;
    };
    const Case cases[] = {{1, 100}, {5, 5}, {0, 1}, {-10, 10}, {-16384, 16383}, {0, 32767}};
    for (const auto& c : cases) {
        // The two draws are used up in order: 0 has to land on lo and 32767 on hi.
        toolbox::script_random({0, 32767});  // the lowest and highest draws
        EXPECT_EQ(Ranged_Random(c.lo, c.hi), c.lo);
        EXPECT_EQ(Ranged_Random(c.lo, c.hi), c.hi);
    }

    // Indexed by the roll itself; the bounds are asserted before the increment, so the index stays
    // inside the array.
    std::array<int, 102> seen{};
    for (int i = 0; i < 20000; ++i) {
        const i16 roll = Ranged_Random(1, 100);
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 100);
        ++seen[roll];
    }
    // 20000 rolls over 100 values average 200 each, so a floor of 100 catches a skewed spread
    // without being tight.
    for (int value = 1; value <= 100; ++value) EXPECT_GT(seen[value], 100) << value;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Ranged_Random(5, 5), 5);
}

TEST_F(Random, ScriptedDraws_ComeFirstAndLeaveTheGeneratorAlone) {
    toolbox::script_random({7, toolbox::random_draw_for(1, 100, 37)});
    EXPECT_EQ(Draw_Random(), 7);
    EXPECT_EQ(Ranged_Random(1, 100), 37);
    // 41 and 18467 open the seed-1 sequence, which shows that the two scripted draws did not
    // advance the generator.
    EXPECT_EQ(draws(2), (std::vector<i16>{41, 18467}));
}

TEST_F(Random, DrawForRange_GivesEveryValueOfTheRange) {
    struct Case {
        i16 lo, hi;
    };
    const Case cases[] = {{1, 100}, {0, 0}, {-5, 3}, {15, 785}, {0, 32767}};
    for (const auto& c : cases) {
        // The counter is wider than i16 because one range ends at 32767: an i16 could not step
        // past it to end the loop.
        for (i32 value = c.lo; value <= c.hi; ++value) {
            toolbox::script_random({toolbox::random_draw_for(c.lo, c.hi, static_cast<i16>(value))});
            ASSERT_EQ(Ranged_Random(c.lo, c.hi), value) << c.lo << ".." << c.hi;
        }
    }
}

}  // namespace
