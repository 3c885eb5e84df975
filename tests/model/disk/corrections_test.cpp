// Corrections and defaults applied when fish types, foods and medicines are read.
#include "model/disk/corrections.h"

#include <gtest/gtest.h>

#include <numeric>

#include "model/disk/codes.h"

namespace {

using disk::LiveRate;
using disk::LiveRateTable;

// A fish type whose every row holds 1 / 2 / 3 / 4 (and rate 5), with the mineral ideal maximum
// given in thousandths.
disk::FishTypeDisk fish_type(i16 species, i32 mineral_ideal_max) {
    // Just the start id and the live rates are set here, because the tests that use this helper
    // compare rate tables and nothing else.
    disk::FishTypeDisk type;
    type.startId = species;
    for (auto& row : type.live_rates) {
        // Milli_Value holds thousandths, so 1000 reads as 1.0. Each pair puts the maximum first,
        // so the row reads back as ideal maximum 1, ideal minimum 2, live maximum 3, live minimum
        // 4. The numbers do not form a real range; they only have to differ, so that a swapped
        // column shows.
        row.ideal = {disk::Milli_Value{1000}, disk::Milli_Value{2000}};
        row.live = {disk::Milli_Value{3000}, disk::Milli_Value{4000}};
        // The rate is a plain number, not thousandths: 5 stays 5 in the table.
        row.rateOfChange = 5;
    }
    // This has to follow the loop, which would otherwise put 1000 back into the mineral row.
    type.live_rates[disk::kLiveMineral].ideal.max = disk::Milli_Value{mineral_ideal_max};
    return type;
}

// read_live_rates converts without correcting anything, so it can serve as the reference for
// uncorrected types further down.
TEST(FishTypeCorrections, ReadRowsConvertTheStoredValues) {
    const LiveRateTable table = disk::read_live_rates(fish_type(2400, 1500));
    EXPECT_EQ(table[disk::kLiveTemp], (LiveRate{1, 2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(table[disk::kLiveMineral].ideal_max, 1.5);
}

// A type of these species counts as old when its mineral ideal maximum is below 999.0: 998'999
// thousandths is corrected here, 999'000 is kept in the next test. The corrected maximum is 1000,
// so corrected values no longer meet that condition.
TEST(FishTypeCorrections, OldTypesOfTheSixSpeciesGetTheTable) {
    // This is what every row of fish_type reads back as, so a case that names it expects the
    // correction to leave that row alone.
    const LiveRate kept{1, 2, 3, 4, 5};
    // In LiveRate order this is an ideal range of 0 to 1000, a live range of 0 to 1000 and a rate
    // of 1000.
    const LiveRate mineral{1000, 0, 1000, 0, 1000};
    struct Case {
        i16 species;
        LiveRate mineral, ph, gh;
        LiveRate carbon_dioxide, nitric_acid, ammonia, chlorine;
    };
    // A correction may replace part of a row. For species 600 nitric acid gets only a new live
    // maximum, 40, ammonia an ideal maximum of 2 and a live maximum of 20, chlorine a live maximum
    // of 2; the remaining numbers match the stored row. Species 400 differs in its mineral rate,
    // 10 instead of 1000, and species 200 is the one whose carbon dioxide changes.
    const Case cases[] = {
        {1200, mineral, {7.0, 5.0, 9.0, 3.0, 5}, {12, 4, 15, 0, 5}, kept, kept, kept, kept},
        {1000, mineral, {7.5, 6.0, 9.5, 4.0, 5}, {15, 4, 20, 0, 5}, kept, kept, kept, kept},
        {800, mineral, {7.5, 6.0, 9.5, 4.0, 5}, {15, 4, 20, 0, 5}, kept, kept, kept, kept},
        {600,
         mineral,
         {7.5, 5.5, 9.5, 3.5, 5},
         {12, 4, 15, 0, 5},
         kept,
         {1, 2, 40, 4, 5},
         {2, 2, 20, 4, 5},
         {1, 2, 2, 4, 5}},
        {400,
         {1000, 0, 1000, 0, 10},
         {7.5, 6.0, 9.5, 4.0, 5},
         {15, 4, 20, 0, 5},
         kept,
         kept,
         kept,
         kept},
        {200,
         mineral,
         {7.5, 5.0, 9.5, 3.0, 5},
         {15, 4, 20, 0, 5},
         {65, 0, 70, 0, 5},
         kept,
         kept,
         kept},
    };
    for (const Case& c : cases) {
        const LiveRateTable table = disk::live_rate_table(fish_type(c.species, 998'999));
        EXPECT_EQ(table[disk::kLiveMineral], c.mineral) << c.species;
        EXPECT_EQ(table[disk::kLivePh], c.ph) << c.species;
        EXPECT_EQ(table[disk::kLiveGh], c.gh) << c.species;
        EXPECT_EQ(table[disk::kLiveCarbonDioxide], c.carbon_dioxide) << c.species;
        EXPECT_EQ(table[disk::kLiveNitricAcid], c.nitric_acid) << c.species;
        EXPECT_EQ(table[disk::kLiveAmmonia], c.ammonia) << c.species;
        EXPECT_EQ(table[disk::kLiveChlorine], c.chlorine) << c.species;
        // Temperature is left as stored for all six species.
        EXPECT_EQ(table[disk::kLiveTemp], kept) << c.species;
    }
}

// Two conditions must both hold for a correction. Species 1200 and 200 fail on the value, with
// 1200 exactly on the edge at 999'000; species 300, 2400 and 1400 fail on the species, although
// their maximum of 0 is far below the limit.
TEST(FishTypeCorrections, FilledMineralRowOrOtherSpecies_KeepTheirValues) {
    struct Case {
        i16 species;
        i32 mineral_ideal_max;
    };
    for (const Case& c :
         {Case{1200, 999'000}, Case{200, 1'000'000}, Case{300, 0}, Case{2400, 0}, Case{1400, 0}}) {
        const auto type = fish_type(c.species, c.mineral_ideal_max);
        // Comparing whole tables also catches a change to a row that the previous test does not
        // look at.
        EXPECT_EQ(disk::live_rate_table(type), disk::read_live_rates(type)) << c.species;
    }
}

// The list holds consecutive codes from 100, so codes(31) ends in 130 and the last code tells how
// many stored entries survived.
disk::WordListDisk codes(int count) {
    disk::WordListDisk list;
    list.values.resize(static_cast<std::size_t>(count));
    std::iota(list.values.begin(), list.values.end(), i16{100});
    return list;
}

// The list holds at most 32 codes. Stored codes come first, then the fixed codes of the species as
// long as they fit; a missing list stays empty and gets no fixed codes.
TEST(PreferredFoods, FixedCodesAreAppendedWhileThereIsRoom) {
    struct Case {
        i16 species;
        std::optional<disk::WordListDisk> stored;
        std::size_t count;
        std::vector<i16> tail;
        i16 status;
    };
    // For species 400 the fixed codes are 3 and 9. With 30 stored codes both fit and make 32; with
    // 31 only the 3 fits and the status stays 0; with 33 the stored list itself is cut after 131
    // and the status reports it. Species 300 has no fixed codes, so its two stay alone.
    const Case cases[] = {
        {400, codes(30), 32, {3, 9}, 0},
        {400, codes(31), 32, {130, 3}, 0},
        {400, codes(33), 32, {130, 131}, disk::kCodeTooManyPreferredFoods},
        {400, std::nullopt, 0, {}, disk::kCodeMissingPreferredFoods},
        {1800, codes(1), 3, {3, 9}, 0},
        {800, codes(2), 4, {4, 8}, 0},
        {2000, codes(0), 1, {9}, 0},
        {1400, codes(2), 3, {101, 9}, 0},
        {300, codes(2), 2, {100, 101}, 0},
    };
    for (const Case& c : cases) {
        const auto foods = disk::preferred_foods(c.species, c.stored);
        EXPECT_EQ(foods.status, c.status) << c.species;
        // The size must be right before the tail is taken: on a shorter list the subtraction below
        // would step in front of the first element.
        ASSERT_EQ(foods.codes.size(), c.count) << c.species;
        const std::vector<i16> tail(foods.codes.end() - static_cast<std::ptrdiff_t>(c.tail.size()),
                                    foods.codes.end());
        EXPECT_EQ(tail, c.tail) << c.species;
    }
}

// A missing list and an empty one differ: the first gives the five defaults, the second means no
// sickness at all.
TEST(Susceptibilities, MissingListGivesFiveDefaults_LongListIsClampedToEight) {
    EXPECT_EQ(disk::susceptible_sicknesses(std::nullopt),
              (std::vector<i16>{400, 401, 402, 403, 404}));
    EXPECT_EQ(disk::susceptible_sicknesses(codes(3)), (std::vector<i16>{100, 101, 102}));
    EXPECT_EQ(disk::susceptible_sicknesses(codes(8)).size(), 8u);
    EXPECT_EQ(disk::susceptible_sicknesses(codes(12)),
              (std::vector<i16>{100, 101, 102, 103, 104, 105, 106, 107}));
    EXPECT_TRUE(disk::susceptible_sicknesses(codes(0)).empty());
}

// Without a stored record the defaults apply to the species in general, but the move percentage
// still depends on the species: 0 for 2400 and 70 for 400.
TEST(FishTypeExtra, MissingRecordGivesTheDefaults) {
    const auto extra = disk::fish_type_extra(2400, std::nullopt);
    EXPECT_EQ(extra.move_percent, 0);
    EXPECT_EQ(extra.floor_egg_width, 40);
    EXPECT_EQ(extra.floor_egg_height, 15);
    EXPECT_EQ(extra.spawn_egg_width, 40);
    EXPECT_EQ(extra.spawn_egg_height, 30);
    EXPECT_EQ(extra.min_clutch, 26);
    EXPECT_EQ(extra.max_clutch, 13);
    // Both arrays start at zero, so the comparison also requires that no other amount has a
    // default effect.
    std::array<double, disk::kAmountCount> live{}, dead{};
    live[disk::kOxygen] = -0.0957;
    live[disk::kCarbonDioxide] = 0.0957;
    dead[disk::kAmmonia] = 0.0957;
    EXPECT_EQ(extra.live_effect, live);
    EXPECT_EQ(extra.dead_effect, dead);
    EXPECT_EQ(disk::fish_type_extra(400, std::nullopt).move_percent, 70);
}

// Stored values win except where a species has fixed ones. Species 400 and 1800 override the move
// percentage.
TEST(FishTypeExtra, StoredValuesWithTheFixedOverrides) {
    disk::FishTypeExtraDisk stored;
    stored.move_percent = 5;
    stored.min_clutch = 3;
    stored.max_clutch = 9;
    stored.live_effect[disk::kOxygen] = disk::Milli_Value{-200};
    stored.live_effect[disk::kFat] = disk::Milli_Value{1500};
    stored.dead_effect[disk::kAmmonia] = disk::Milli_Value{700};

    const auto plain = disk::fish_type_extra(2400, stored);
    EXPECT_EQ(plain.move_percent, 5);
    EXPECT_EQ(plain.min_clutch, 3);
    EXPECT_EQ(plain.max_clutch, 9);
    EXPECT_DOUBLE_EQ(plain.live_effect[disk::kOxygen], -0.2);
    EXPECT_DOUBLE_EQ(plain.dead_effect[disk::kAmmonia], 0.7);

    // The fixed percentage of species 400 is 40 when a record exists, not the 70 used when it is
    // missing.
    EXPECT_EQ(disk::fish_type_extra(400, stored).move_percent, 40);
    EXPECT_EQ(disk::fish_type_extra(1800, stored).move_percent, 50);
    // Species 2000 takes the three default effects in place of the stored ones, while its move
    // percentage and its fat effect still come from the record.
    const auto species_2000 = disk::fish_type_extra(2000, stored);
    EXPECT_EQ(species_2000.move_percent, 5);
    EXPECT_EQ(species_2000.live_effect[disk::kOxygen], -0.0957);
    EXPECT_EQ(species_2000.live_effect[disk::kCarbonDioxide], 0.0957);
    EXPECT_EQ(species_2000.dead_effect[disk::kAmmonia], 0.0957);
    EXPECT_DOUBLE_EQ(species_2000.live_effect[disk::kFat], 1.5);
}

// A composition is replaced as a whole once a value exceeds its limit, and equality still passes.
// For food 200 the first value may be 10 but not 11. For food 300 either of the first two is
// enough: 16 is above 15, and 4 is above 3.
TEST(FoodCorrections, OldCompositionsAndTheTypeOfFood1100) {
    using Composition = std::array<i16, disk::kNutrientCount>;
    struct Case {
        i16 id;
        i16 type_code;
        Composition stored;
        Composition expected;
        i16 expected_type;
    };
    const Case cases[] = {
        {200, 1, {10, 9, 9, 9, 9, 9}, {10, 9, 9, 9, 9, 9}, 1},
        {200, 1, {11, 9, 9, 9, 9, 9}, {10, 2, 1, 15, 13, 7}, 1},
        {300, 2, {15, 3, 0, 0, 0, 0}, {15, 3, 0, 0, 0, 0}, 2},
        {300, 2, {16, 0, 0, 0, 0, 0}, {15, 3, 2, 10, 10, 12}, 2},
        {300, 2, {1, 4, 0, 0, 0, 0}, {15, 3, 2, 10, 10, 12}, 2},
        {1100, 3, {50, 50, 0, 0, 0, 0}, {50, 50, 0, 0, 0, 0}, 8},
        {400, 3, {50, 50, 0, 0, 0, 0}, {50, 50, 0, 0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        disk::FoodDisk food;
        food.type_code = c.type_code;
        food.composition = c.stored;
        // The record is changed in place and does not carry its own id, so the caller has to pass
        // it.
        disk::fix_food_record(food, c.id);
        EXPECT_EQ(food.composition, c.expected) << c.id;
        EXPECT_EQ(food.type_code, c.expected_type) << c.id;
    }
}

// Medicine 900 is the control: its oxygen effect must stay at 300, while the other two get -50
// thousandths, whatever was stored.
TEST(DrugCorrections, Medicines1100And1700LowerOxygen) {
    for (i16 id : {1100, 1700, 900}) {
        disk::DrugDisk drug;
        drug.effects[disk::kOxygen] = disk::Milli_Value{300};
        drug.effects[disk::kCarbonDioxide] = disk::Milli_Value{7};
        disk::fix_drug_resource(drug, id);
        EXPECT_EQ(drug.effects[disk::kOxygen].stored, id == 900 ? 300 : -50) << id;
        // Carbon dioxide stays at 7 for all three, so the fix touches the oxygen entry without
        // clearing its neighbours.
        EXPECT_EQ(drug.effects[disk::kCarbonDioxide].stored, 7);
    }
}

}  // namespace
