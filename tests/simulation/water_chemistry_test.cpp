// Numeric rules and water chemistry: saturation, hardness, pH, fresh water and mixing.
#include "simulation/water_chemistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sim_fixture.h"
#include "simulation/numerics.h"
#include "simulation/water_setters.h"
#include "tests/model/notice_recorder.h"

using namespace sim;

using namespace model;

namespace {

TEST(SimNumerics, Truncation_TowardZeroAndSaturating) {
    EXPECT_EQ(sim::trunc_i32(2.9), 2);
    EXPECT_EQ(sim::trunc_i32(-2.9), -2);
    EXPECT_EQ(sim::trunc_i32(1e20), std::numeric_limits<i32>::max());
    EXPECT_EQ(sim::trunc_i32(std::nan("")), 0);
    EXPECT_EQ(sim::trunc_i16(40000.0), 32767);
    EXPECT_EQ(sim::trunc_u32(-5.5), 0u);
    EXPECT_EQ(sim::trunc_u32(5e9), 0xFFFFFFFFu);
    EXPECT_EQ(sim::round_i32(2.5), 3);
    EXPECT_EQ(sim::round_i32(-2.5), -3);
    EXPECT_EQ(sim::round_i32(0.46), 0);
}

TEST(SimNumerics, ClockGapsAndGuardedDivisions) {
    EXPECT_EQ(sim::seconds_between(100, 160), 60u);
    EXPECT_EQ(sim::seconds_between(160, 100), 0u);  // the clock went back: no wrap
    EXPECT_EQ(sim::ratio_or(1.0, 0.0, 7.0), 7.0);
    EXPECT_EQ(sim::ratio_or(1.0, 4.0, 7.0), 0.25);
    EXPECT_EQ(sim::quotient_or(7, 0, -1), -1);
    EXPECT_EQ(sim::quotient_or(-7, 2, 0), -3);
    EXPECT_EQ(sim::single(0.1), static_cast<double>(0.1f));
    EXPECT_DOUBLE_EQ(sim::radians_314(180.0), 3.14);
}

TEST(WaterChemistry, OxygenSaturation_ByTemperature) {
    const std::pair<double, double> cases[] = {{15.9, 9.56}, {16.0, 9.56}, {16.5, 9.37},
                                               {20.0, 8.84}, {36.0, 6.94}, {36.1, 6.83},
                                               {-5.0, 9.56}, {90.0, 6.83}};
    for (auto [t, expected] : cases) EXPECT_DOUBLE_EQ(Oxygen_Saturation(t), expected) << t;
}

TEST(WaterChemistry, Hardness_HeldToItsRange) {
    EXPECT_DOUBLE_EQ(Calc_Hardness(1300, 10), 10.0);
    EXPECT_DOUBLE_EQ(Calc_Hardness(0, 10), 0.1);
    EXPECT_DOUBLE_EQ(Calc_Hardness(30000, 10), 20.0);
    EXPECT_DOUBLE_EQ(Calc_Hardness(5200, 100), 4.0);
    EXPECT_DOUBLE_EQ(Calc_Hardness(5200, 0), 0.1);  // no water: no division by 0
}

TEST(WaterChemistry, PH_FromTheTable) {
    struct Case {
        double gh, co2_per_litre, expected;
    };
    const Case cases[] = {
        {4, 15, 7.00},                                       // row 5, column 4, both fractions 0
        {20, 100, 6.90},                                     // last row alone
        {0.1, 100, 5.01},                                    // first row, first column
        {0.1, 0.5, 6.90},                                    // the last column
        {0.1, 0.2, 6.90},                                    // below 0.5 mg/l the last column holds
        {0.1, 0.0, 6.90}, {20, 0.5, 8.51}, {4.5, 15, 7.05},  // halfway between rows 5 and 6
        {4, 12.5, 7.10},                                     // halfway between columns 4 and 5
        {20, 500, 6.90},  // beyond the axis: the first column alone
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Calc_PH(c.gh, c.co2_per_litre * 10, 10), c.expected, 1e-9)
            << "gH " << c.gh << " CO2 " << c.co2_per_litre;
    }
    EXPECT_NEAR(Calc_PH(4, 150, 0), 8.50, 1e-9);  // no water: the lowest carbon dioxide
}

class WaterRecords : public simtest::SimTank {};

TEST_F(WaterRecords, NewWater_At20DegreesAnd100Litres) {
    Water_Record w;
    New_Water(20, 100, &w);
    EXPECT_DOUBLE_EQ(w.volume, 100);
    EXPECT_DOUBLE_EQ(w.temperature, 20);
    EXPECT_DOUBLE_EQ(w.oxygen, 884);
    EXPECT_DOUBLE_EQ(w.carbon_dioxide, 1500);
    EXPECT_DOUBLE_EQ(w.chlorine, 110);
    EXPECT_DOUBLE_EQ(w.calcium, 4200);
    EXPECT_DOUBLE_EQ(w.magnesium, 1000);
    EXPECT_DOUBLE_EQ(w.gh, 4.0);
    EXPECT_DOUBLE_EQ(w.ph, 7.00);
    EXPECT_EQ(w.nitric_acid + w.ammonia + w.protein + w.carbohydrate + w.fat + w.vitamin, 0.0);
}

TEST_F(WaterRecords, MixWater_ByFraction) {
    world().heater.minimum = 20;
    world().heater.maximum = 30;
    Water_Record tank;
    New_Water(26, 100, &tank);
    tank.ammonia = 500;
    Water_Record added;
    New_Water(10, 50, &added);
    added.temperature = 10;

    Water_Record unchanged = tank;
    Water_Record none = added;
    none.volume = 0;
    Mix_Water(&unchanged, none);
    EXPECT_DOUBLE_EQ(unchanged.ammonia, 500);
    EXPECT_DOUBLE_EQ(unchanged.temperature, 26);

    Water_Record half = tank;
    Mix_Water(&half, added);
    EXPECT_DOUBLE_EQ(half.temperature, 20);  // 18.0 mixed, raised to the heater's minimum
    EXPECT_DOUBLE_EQ(half.ammonia, 250);
    EXPECT_DOUBLE_EQ(half.calcium, 4200 / 2.0 + 2100);
    EXPECT_DOUBLE_EQ(half.volume, 100);
    // Oxygen is held to 10 per litre here, not to the saturation.
    EXPECT_DOUBLE_EQ(half.oxygen, 0.5 * tank.oxygen + added.oxygen);

    // Hard water with 30 mg/l of carbon dioxide (gH 10, pH 7.10) half mixed with tap water:
    // 22.5 mg/l and gH 7, so pH 7.00 + 0.75 x (7.10 - 7.00) from row 7 between 30 and 20 mg/l.
    Water_Record hard = tank;
    hard.carbon_dioxide = 3000;
    hard.calcium = 12000;
    hard.gh = 10;
    hard.ph = 7.10;
    Mix_Water(&hard, added);
    EXPECT_DOUBLE_EQ(hard.carbon_dioxide, 2250);
    EXPECT_NEAR(hard.gh, 7.0, 1e-12);
    EXPECT_NEAR(hard.ph, 7.075, 1e-12);

    Water_Record hot = added;
    hot.temperature = 40;
    Water_Record warmed = tank;
    Mix_Water(&warmed, hot);
    EXPECT_DOUBLE_EQ(warmed.temperature, 30);  // 33.0 mixed, lowered to the heater's maximum

    Water_Record empty_tank;
    Mix_Water(&empty_tank, added);  // no water yet: no division by its volume
    EXPECT_DOUBLE_EQ(empty_tank.volume, 50);

    Water_Record whole = tank;
    added.volume = 100;
    Mix_Water(&whole, added);
    EXPECT_DOUBLE_EQ(whole.temperature, 10);  // replaced, not held to the heater
    EXPECT_DOUBLE_EQ(whole.ammonia, 0);
}

TEST_F(WaterRecords, RecomputeWater_AddsAndHoldsEachAmount) {
    Water_Record w;
    w.temperature = 20;
    w.volume = 10;
    Water_Additions additions{};
    additions[kWaterOxygen] = 1000;  // above saturation: 8.84 x 10
    additions[kWaterAmmonia] = 150;  // above 10 per litre
    additions[kWaterCalcium] = 100;
    additions[kWaterChlorine] = -100;  // never below 0
    Recompute_Water(additions, &w);
    EXPECT_DOUBLE_EQ(w.oxygen, 88.4);
    EXPECT_DOUBLE_EQ(w.ammonia, 100);
    EXPECT_DOUBLE_EQ(w.calcium, 520);
    EXPECT_DOUBLE_EQ(w.chlorine, 0);
    EXPECT_DOUBLE_EQ(w.gh, Calc_Hardness(620, 10));
}

// A setter that rederives another value posts that value's notices first and its own last.
TEST_F(WaterRecords, DerivingSetters_PostTheDerivedNoticesFirst) {
    model_test::RecordedNotices host;
    std::vector<std::string> notices;
    struct Case {
        const char* name;
        double (*set)(double);
        double value;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"magnesium", Set_Water_Magnesium, 50, {"1500000|603", "1500000|604", "1500000|610"}},
        {"hardness", Set_Water_GH, 8, {"1500000|603", "1500000|604"}},
        {"carbon dioxide", Set_Water_CO2, 30, {"1500000|603", "1500000|606"}},
        {"calcium", Set_Water_Calcium, 1e6, {"1500000|603", "1500000|604", "1500000|611"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.notices.clear();
        c.set(c.value);
        notices.clear();
        for (const auto& [code, text] : host.notices) {
            EXPECT_EQ(code, 2708);
            notices.push_back(text);
        }
        EXPECT_EQ(notices, c.expected);
    }
    // Calcium far above what the water holds: the hardness stops at 20.
    EXPECT_DOUBLE_EQ(world().water.gh, 20.0);
}

// A dose given while a water change is prepared comes from the stock: never more than it holds.
TEST_F(WaterRecords, ApplyDrugDose_TakesTheDoseFromTheStock) {
    Drug_Record drug;
    drug.id = 900;
    drug.kind = 2;
    drug.stock = 30;
    drug.effects[kWaterCalcium] = 50;  // per hundred units of dose
    i16 index = -1;
    ASSERT_EQ(world().drugs.append(drug, index), 0);
    struct Case {
        i16 amount;
        i16 stock_after;
        double calcium_added;
    };
    const Case cases[] = {{20, 10, 10}, {0, 10, 0}, {-5, 10, 0}, {25, 0, 5}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Water_Additions additions{};
        Apply_Drug_Dose(index, c.amount, &additions);
        EXPECT_EQ(world().drugs[index].stock, c.stock_after);
        EXPECT_DOUBLE_EQ(additions[kWaterCalcium], c.calcium_added);
    }
    EXPECT_EQ(world().drugs[index].changed, 1);
}

}  // namespace
