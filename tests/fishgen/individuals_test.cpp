// The rules of each generated fish's individual record, checked over every fish of seeded runs:
// the count's sex split, the age rules of each kind of species and the trait draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fishgen/fish_individuals.h"
#include "fishgen/generator_files.h"
#include "platform/clock.h"
#include "toolbox/random.h"

namespace {

// Ages, adult ages and life spans are held in minutes; the tests speak of whole days.
constexpr u32 kMinutesPerDay = 1440;

// Fixes the clock and the random sequence before each test, so that a check on shares of fish
// gives the same result on every run.
class FishIndividual : public testing::Test {
  protected:
    void SetUp() override {
        clock_.set_local(plat::LocalTime{2026, 100, 4, 11, 10, 20, 30});
        plat::set_clock_source(&clock_);
        toolbox::Restart_Random(20261217);
    }
    // The clock is a member of the fixture, so the pointer to it must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { plat::set_clock_source(nullptr); }

    // A species with the given id, adult age and life span in whole days, and trait pairs that
    // do not overlap, so that a draw from the wrong pair shows.
    static fishgen::Generate_State species(i16 id, u32 adult_days, u32 life_days) {
        fishgen::Generate_State s;
        s.species_id = id;
        s.species_name = "Test fish";
        s.unhealthy_value = 40;
        s.adult_start = adult_days * kMinutesPerDay;
        s.life_span = life_days * kMinutesPerDay;
        for (std::size_t pair = 0; pair < s.traits.size(); ++pair) {
            // Pair 0 covers 10 to 19, pair 1 covers 20 to 29 and so on. The higher bound is stored
            // first, so pair 0 is {19, 10}.
            const auto low = static_cast<i16>(10 * (pair + 1));
            s.traits[pair] = {static_cast<i16>(low + 9), low};
        }
        return s;
    }

    plat::ManualClock clock_;
};

// The split is count / 2 rounded down: 3 gives one male, 5 gives two. Count 21 makes 20 fish, and
// 21 / 2 still puts the border after the tenth.
TEST_F(FishIndividual, TheFirstHalfOfTheCountAreMalesTheRestFemales) {
    const struct {
        i16 count;
        i16 fish;   // made by a run of this count
        i16 males;  // the first `males` fish
    } cases[] = {{2, 2, 1}, {3, 3, 1}, {5, 5, 2}, {20, 20, 10}, {21, 20, 10}};
    const auto state = species(200, 100, 1000);
    for (const auto& c : cases) {
        for (i16 number = 1; number <= c.fish; ++number) {
            EXPECT_EQ(fishgen::Fill_Fish_Individual(state, number, c.count).sex,
                      number <= c.males ? 'M' : 'F')
                << "fish " << number << " of count " << c.count;
        }
    }
}

// Per fish: its age in whole days and its condition word 5. Per run: the ages of all its fish.
using Fish_Check = std::function<void(u32 days, i16 word5)>;
using Run_Check = std::function<void(const std::vector<u32>& days)>;

// The list must not be empty, as its size is the divisor; the callers pass the 2000 ages of a
// case.
double share(const std::vector<u32>& days, const std::function<bool(u32)>& pick) {
    return static_cast<double>(std::count_if(days.begin(), days.end(), pick)) /
           static_cast<double>(days.size());
}

void expect_between(u32 days, u32 low, u32 high) {
    EXPECT_TRUE(days >= low && days <= high) << days << " days, not " << low << ".." << high;
}

TEST_F(FishIndividual, AgesFollowTheSpeciesRulesForEveryFish) {
    // Every fish but a young one of species 3400 has condition word 5 = 1.
    const auto ages = [](u32 low, u32 high) -> Fish_Check {
        // Captures by value, because low and high are gone once the outer lambda has returned,
        // long before the check is called.
        return [=](u32 days, i16 word5) {
            expect_between(days, low, high);
            EXPECT_EQ(word5, 1) << days;
        };
    };
    // A roll of 1..29 of 1..100 makes a young fish: 29 % of the fish.
    const auto young_share_near_29 = [](const std::vector<u32>& days, u32 young_below) {
        const double s = share(days, [=](u32 d) { return d < young_below; });
        // With 2000 fish a share of 29 % varies by about one percentage point, so these limits
        // leave four or more on either side.
        EXPECT_TRUE(s > 0.25 && s < 0.34) << s;
    };
    const auto adults_to_800 = [&](const std::vector<u32>& days) {
        // Adults start at day 100, so a smaller age can only come from a young fish.
        young_share_near_29(days, 100);
        // The upper limit for adults is 0.8 * 1000 = 800 days. A highest age above 700 shows that
        // the draw really reaches toward it.
        EXPECT_GT(*std::max_element(days.begin(), days.end()), 700u);
    };
    const struct {
        const char* what;
        i16 species;
        u32 adult_days, life_days;
        Fish_Check each;
        Run_Check all;
    } cases[] = {
        {"species 3400: young fish 33 to 37 days with word 5 = 30000, the rest 145 to 180", 3400,
         100, 1000,
         [&](u32 days, i16 word5) {
             // No age between 38 and 144 is valid here, so 37 parts the young from the adults, and
             // an age in that gap fails in the other branch.
             if (days <= 37) {
                 expect_between(days, 33, 37);
                 EXPECT_EQ(word5, 30000) << days;
             } else {
                 ages(145, 180)(days, word5);
             }
         },
         [&](const std::vector<u32>& days) { young_share_near_29(days, 38); }},
        {"species 10800, adult at 10 days: 3 to 8 days", 10800, 10, 1000, ages(3, 8), {}},
        {"species 11000, adult at 10 days: 3 to 8 days", 11000, 10, 1000, ages(3, 8), {}},
        {"species 10800, adult at 100 days: 30 to 80 days", 10800, 100, 110, ages(30, 80), {}},
        {"another species: young 1 to A days, the rest A to 0.8 x life span", 200, 100, 1000,
         ages(1, 800), adults_to_800},
        {"species 3600 takes the same rules", 3600, 100, 1000, ages(1, 800), adults_to_800},
        {"adult age exactly 0.8 x life span: every fish 1 to A, spread over it", 200, 80, 100,
         ages(1, 80),
         [](const std::vector<u32>& days) {
             // 0.8 * 100 equals the adult age of 80, which leaves no span for adults. If the adult
             // share were put at day 80, about 71 % of the fish would stand there; drawn from
             // 1..80, day 80 needs the highest draw.
             EXPECT_LT(share(days, [](u32 d) { return d == 80; }), 0.01);
             // An even draw over 1 to 79 puts 39 of 79 values below 40, about 49 %.
             EXPECT_GT(share(days, [](u32 d) { return d < 40; }), 0.4);
         }},
        {"adult age above the life span: every fish 1 to A", 200, 120, 100, ages(1, 120),
         [](const std::vector<u32>& days) {
             EXPECT_LT(share(days, [](u32 d) { return d == 120; }), 0.01);
         }},
        {"adult age 0: young fish 1 day, the rest 0 to 0.8 x life span", 200, 0, 100, ages(0, 80),
         [](const std::vector<u32>& days) {
             // The young draw is Random_Range(1, 0), which gives 1 for every draw but the last. So
             // the young 29 % gather on day 1, with a few adults added.
             EXPECT_GT(share(days, [](u32 d) { return d == 1; }), 0.25);
             EXPECT_GT(*std::max_element(days.begin(), days.end()), 70u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto state = species(c.species, c.adult_days, c.life_days);
        std::vector<u32> days;
        for (int run = 0; run < 100; ++run) {
            for (i16 number = 1; number <= 20; ++number) {
                const auto fish = fishgen::Fill_Fish_Individual(state, number, 21);
                // Must hold before the division below, which would otherwise drop the odd minutes
                // unseen.
                ASSERT_EQ(fish.age % kMinutesPerDay, 0u);
                // Times count seconds and ages minutes, hence the 60. The id equals the moment the
                // fish's age is counted up to.
                EXPECT_EQ(fish.birth_time + fish.age * 60, fish.own_id);
                days.push_back(fish.age / kMinutesPerDay);
                c.each(days.back(), fish.condition.eaten);
            }
        }
        // Cases written with {} have an empty function here, and calling that would throw.
        if (c.all) c.all(days);
    }
}

// Species 10800 and 11000 draw no roll: the age is the run's first draw and the health its next.
TEST_F(FishIndividual, ShortLivedSpeciesDrawTheirAgeFirst) {
    for (const i16 id : {i16{10800}, i16{11000}}) {
        const auto state = species(id, 10, 1000);
        for (const u32 seed : {1u, 77u, 4242u}) {
            toolbox::Restart_Random(seed);
            // Makes the expected draws by hand from the same seed: 3 to 8 days for an adult age of
            // 10, then health from trait pair 0. The restart below lets the fish repeat them, so
            // an extra draw before either would show.
            const i16 age = fishgen::Random_Range(3, 8);
            const i16 health = fishgen::Random_Range(10, 19);
            toolbox::Restart_Random(seed);
            const auto fish = fishgen::Fill_Fish_Individual(state, 1, 2);
            EXPECT_EQ(fish.age, static_cast<u32>(age) * kMinutesPerDay) << id << " seed " << seed;
            EXPECT_EQ(fish.condition.health, health) << id << " seed " << seed;
        }
    }
}

TEST_F(FishIndividual, TraitsComeFromTheirOwnPairs) {
    const auto state = species(200, 100, 1000);
    for (i16 number = 1; number <= 200; ++number) {
        // Numbers run over 1 to 20, so both sexes are covered.
        const auto f = fishgen::Fill_Fish_Individual(state, 1 + number % 20, 21);
        const auto& c = f.condition;
        // Each value stands beside the low bound of its pair. inherited[0] uses pair 0 as health
        // does, and inherited[4] uses pair 4, 50 to 59.
        const i16 drawn[][2] = {{c.health, 10},  {c.inertia, 20},      {c.vigour, 30},
                                {c.courage, 40}, {f.inherited[0], 10}, {f.inherited[4], 50}};
        for (const auto& [value, low] : drawn)
            EXPECT_TRUE(value >= low && value <= low + 9) << value << " not in " << low << "..";
        // The species' unhealthy value of 40 is not drawn; it turns up unchanged here and in
        // inherited[2].
        EXPECT_EQ(c.sick_threshold, 40);
        EXPECT_EQ(f.inherited[2], 40);
        // The last three inherited values repeat the drawn condition values instead of being drawn
        // anew.
        EXPECT_EQ(f.inherited[5], c.inertia);
        EXPECT_EQ(f.inherited[6], c.vigour);
        EXPECT_EQ(f.inherited[7], c.courage);
    }
}

}  // namespace
