// The tank, heater and filter processes and the heater and filter care operations.
#include "simulation/equipment.h"

#include <gtest/gtest.h>

#include "model/process_list.h"
#include "sim_fixture.h"
#include "simulation/catch_up.h"
#include "simulation/water_values.h"

using namespace sim;

using namespace model;

namespace {

using simtest::SimTank;

class Equipment : public SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        World& w = world();
        w.heater.minimum = 15;
        w.heater.maximum = 32;
        w.heater.setting = 25;
    }
    // Runs a lone entry of this kind for `minutes` through the dispatcher.
    i16 run(i16 kind, i16 sub_kind, u32 minutes) {
        const i16 at = add_process(kind, sub_kind, 0, now());
        return Run_Process(minutes, at);
    }
};

// Chlorine escapes by the lamp's state; it never goes below 0 and the process never ends.
TEST_F(Equipment, Chlorine_EscapesFasterInTheLight) {
    struct Case {
        u8 lamp;
        u32 minutes;
        double start, end;
    };
    const Case cases[] = {
        {1, 60, 110.0, 110.0 - 60 * 100 * 1.1 / 5760},  // 108.854...
        {0, 60, 110.0, 110.0 - 0.654762},
        {1, 5760, 110.0, 0.0},  // fresh tap water is clear after 4 days of light
        {0, 5760, 110.0, 110.0 - 5760 * 100 * 1.1 / 10080},
        {0, 10080, 110.0, 0.0},  // and after 7 days of darkness
        {0, 20000, 50.0, 0.0},   // held at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lamp " << int(c.lamp) << ", " << c.minutes << " min");
        world().processes.clear();
        world().light.lamp_on = c.lamp;
        world().water.chlorine = c.start;
        EXPECT_EQ(run(kProcessTank, kTankChlorine, c.minutes), 0);
        EXPECT_NEAR(world().water.chlorine, c.end, 1e-6);
        EXPECT_EQ(world().processes.count(), 1);
    }
}

TEST_F(Equipment, Chlorine_NothingToTakeWithoutTimeOrWater) {
    world().water.chlorine = 5;
    EXPECT_EQ(run(kProcessTank, kTankChlorine, 0), -1);
    world().water.volume = 0;
    EXPECT_EQ(run(kProcessTank, kTankChlorine, 60), -1);
    EXPECT_EQ(world().water.chlorine, 5);
}

TEST_F(Equipment, TankProcess_UnknownSubKindIsFatal) {
    EXPECT_EQ(run(kProcessTank, 3, 60), -3);
}

// The heater moves the water by power / volume degrees an hour, warming or cooling, never past
// its setting, and removes its entry once the water is there.
TEST_F(Equipment, Heater_StepsTowardItsSetting) {
    struct Case {
        double start, setting;
        u32 minutes;
        double end;
        i16 result;
    };
    const Case cases[] = {
        {20, 25, 60, 22, 0},                          // power 100 in 50 litres: 2 degrees an hour
        {22, 25, 150, 25, -2},                        // would pass 25: stops there and ends
        {25, 20, 60, 23, 0},                          // cools at the same rate
        {21, 20, 60, 20, -2},  {25, 25, 60, 25, -2},  // already there: ends at once
        {20, 25, 0, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.setting << ", " << c.minutes);
        World& w = world();
        w.processes.clear();
        w.water.volume = 50;
        w.heater.power = 100;
        w.water.temperature = c.start;
        w.heater.setting = c.setting;
        EXPECT_EQ(run(kProcessTank, kTankHeater, c.minutes), c.result);
        EXPECT_DOUBLE_EQ(w.water.temperature, c.end);
        EXPECT_EQ(w.processes.count(), c.result == -2 ? 0 : 1);
    }
}

// Warm water holds less oxygen: the heater's temperature goes through the setter that caps it.
TEST_F(Equipment, Heater_CapsOxygenAtTheNewSaturation) {
    World& w = world();
    w.water.volume = 50;
    w.heater.power = 100;
    w.water.temperature = 20;
    w.water.oxygen = Oxygen_Saturation(20) * 50;
    run(kProcessTank, kTankHeater, 60);
    EXPECT_DOUBLE_EQ(w.water.oxygen, Oxygen_Saturation(22) * 50);
}

// Through the real catch-up: the heater brings the water to its setting and ends itself.
TEST_F(Equipment, Heater_ReachesItsSettingAndEndsItself) {
    World& w = world();
    w.water.volume = 50;
    w.heater.power = 100;
    w.water.temperature = 20;
    EXPECT_EQ(Set_Heater_Temperature(25), 0);
    ASSERT_EQ(Find_Process(kProcessTank, kTankHeater, 0), 0);
    for (int hour = 1; hour <= 4; ++hour) {
        calendar.seconds += 3600;
        EXPECT_EQ(Run_All_Processes(now()), 0);
    }
    EXPECT_DOUBLE_EQ(w.water.temperature, 25);
    EXPECT_EQ(Find_Process(kProcessTank, kTankHeater, 0), -1);
}

TEST_F(Equipment, SetHeaterTemperature_StartsRestartsAndRemovesTheHeater) {
    World& w = world();
    w.water.temperature = 25;
    Set_Heater_Temperature(28);
    EXPECT_EQ(w.heater.setting, 28);
    ASSERT_EQ(w.processes.count(), 1);

    w.processes[0].last_run = 5;
    w.aquarium.clock += 100;
    Set_Heater_Temperature(40);  // held to the maximum; the one entry restarts
    EXPECT_EQ(w.heater.setting, 32);
    ASSERT_EQ(w.processes.count(), 1);
    EXPECT_EQ(w.processes[0].last_run, w.aquarium.clock);

    Set_Heater_Temperature(25);  // the water's own temperature
    EXPECT_EQ(w.processes.count(), 0);

    w.water.temperature = 32;
    Set_Heater_Temperature(40);  // held to 32, which the water already has
    EXPECT_EQ(w.processes.count(), 0);
}

// The ammonia factor per unit of strength and day: rising with the dirt to a jump at 10, falling
// again from 50.
TEST_F(Equipment, Filter_WorksBestModeratelyDirty) {
    world().water.ammonia = 1000;
    const struct {
        double dirtiness, factor;
    } cases[] = {{0, 0}, {9.99, 0.004995}, {10, 0.0075}, {49.99, 0.0374925}, {50, 0.025}, {100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirtiness);
        Filter_Record filter;
        filter.strength = 1;
        filter.dirtiness = c.dirtiness;
        EXPECT_NEAR(Filter_Ammonia_Removal(1440, filter), c.factor, 1e-12);
    }
}

// One day of a filter of strength 100: the water before and after.
TEST_F(Equipment, Filter_OneDay) {
    struct Case {
        const char* name;
        double dirtiness, ammonia, nutrients;
        double ammonia_end, nitric_end, nutrients_end, dirtiness_end;
    };
    // At dirtiness 10: 0.75 mg ammonia a day and 72 % of each nutrient (u = 100 x 0.00008 x 90).
    const Case cases[] = {
        {"working", 10, 5.0, 10.0, 4.25, 1.5, 2.8, 10 + 0.15 * 4 * 7.2 + 0.1 * 0.75},
        {"no ammonia", 10, 0.0, 10.0, 0.0, 0.0, 2.8, 10 + 0.15 * 4 * 7.2},
        {"little ammonia", 10, 0.1, 0.0, 0.0, 0.2, 0.0, 10 + 0.1 * 0.1},
        {"dirt held", 99.9, 5.0, 10000.0, 5.0 - 0.005, 0.01, 10000.0 - 8.0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World& w = world();
        w.processes.clear();
        w.filter.strength = 100;
        w.filter.dirtiness = c.dirtiness;
        w.water.ammonia = c.ammonia;
        w.water.nitric_acid = 0;
        w.water.oxygen = 0;
        w.water.protein = w.water.carbohydrate = w.water.fat = w.water.vitamin = c.nutrients;
        EXPECT_EQ(run(kProcessFilter, kFilterWork, 1440), 0);
        EXPECT_NEAR(w.water.ammonia, c.ammonia_end, 1e-9);
        EXPECT_NEAR(w.water.nitric_acid, c.nitric_end, 1e-9);
        for (double v : {w.water.protein, w.water.carbohydrate, w.water.fat, w.water.vitamin})
            EXPECT_NEAR(v, c.nutrients_end, 1e-9);
        EXPECT_NEAR(w.filter.dirtiness, c.dirtiness_end, 1e-9);
        EXPECT_DOUBLE_EQ(w.water.oxygen, Oxygen_Saturation(25) * 100);  // 288000 mg, capped
        EXPECT_EQ(w.processes.count(), 1);
    }
}

TEST_F(Equipment, Filter_WaitsForTenMinutesOutsideACatchUp) {
    World& w = world();
    w.filter.strength = 100;
    w.filter.dirtiness = 20;
    w.water.ammonia = 5;
    EXPECT_EQ(run(kProcessFilter, kFilterWork, 9), -1);
    EXPECT_EQ(w.water.ammonia, 5);
    w.run.Catch_Up_Flag = 1;
    EXPECT_EQ(Run_Process(9, 0), 0);
    EXPECT_LT(w.water.ammonia, 5);
    w.run.Catch_Up_Flag = 0;
    EXPECT_EQ(Run_Process(10, 0), 0);
}

// A large filter over a long span: the products are computed wide, not in 16 or 32 bits.
TEST_F(Equipment, Filter_LargeStrengthAndSpanStayExact) {
    Filter_Record filter;
    filter.strength = static_cast<i16>(u16{60000});
    EXPECT_DOUBLE_EQ(Filter_Oxygen_Input(100000, filter), 2.0 * 60000 * 100000);
    world().water.ammonia = 1e12;
    filter.dirtiness = 20;
    EXPECT_DOUBLE_EQ(Filter_Ammonia_Removal(100000, filter), 60000.0 * 100000 / 1440 * 0.015);
}

TEST_F(Equipment, Cleaning_StoresTheDirtAndRestartsTheOneFilterProcess) {
    World& w = world();
    EXPECT_EQ(Apply_Filter_Cleaning(40), 0);
    EXPECT_EQ(w.filter.dirtiness, 40);
    ASSERT_EQ(w.processes.count(), 1);
    w.processes[0].last_run = 7;
    w.aquarium.clock += 500;
    EXPECT_EQ(Apply_Filter_Cleaning(-3), 0);
    EXPECT_EQ(w.filter.dirtiness, 0);
    ASSERT_EQ(w.processes.count(), 1);
    EXPECT_EQ(w.processes[0].kind, kProcessFilter);
    EXPECT_EQ(w.processes[0].sub_kind, kFilterWork);
    EXPECT_EQ(w.processes[0].last_run, w.aquarium.clock);
}

}  // namespace
