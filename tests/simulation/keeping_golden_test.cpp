// A month of a closed tank of six fed fish, caught up day by day: kept (heater, filter, plants
// under the light timer) and neglected (none of them). Checkpoints worked out by hand (the
// heater's warming, the chlorine escaping under the lamp and in the dark) and the seeded values of
// the month's end guard the whole chain of the water.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/fish_access.h"
#include "model/lifecycle.h"
#include "model/tank_setters.h"
#include "simulation/catch_up.h"
#include "simulation/fish_health.h"
#include "simulation/light_plants.h"
#include "simulation/water_chemistry.h"
#include "tests/simulation/sim_fixture.h"
#include "toolbox/random.h"

using toolbox::Rect16;
using toolbox::Set_Random_Seed;

using namespace sim;

using namespace model;

namespace {

constexpr u64 kHour = 3600;
constexpr u64 kDay = 24 * kHour;
constexpr int kFishCount = 6;
constexpr double kTapChlorine = 1.1;  // per litre
// Chlorine lost per litre in a day under 12 lit and 12 dark hours (gone after 5760 lit or 10080
// dark minutes), and in a dark day.
constexpr double kChlorineLitDarkDay = kTapChlorine * (720.0 / 5760 + 720.0 / 10080);
constexpr double kChlorineDarkDay = kTapChlorine * 1440.0 / 10080;

struct WaterSeen {
    double temperature, ph, carbon_dioxide, nitric_acid, ammonia, chlorine, dirtiness;
};

class KeepingMonth : public simtest::SimTank {
  protected:
    void build(bool kept) {
        Set_Random_Seed(1234);
        World& w = world();
        New_Water(20.0, 100.0, &w.water);
        w.aquarium.speed = 1.0;
        w.heater.power = 100;  // 1 degree an hour in 100 litres
        w.heater.maximum = 32;
        w.heater.minimum = 15;
        w.heater.setting = 25;
        w.filter.strength = 100;
        w.filter.dirtiness = 20;
        Species_Record& s = w.species[species];
        // Ideal and live ranges of temperature, pH, gH, carbon dioxide, nitric acid, ammonia,
        // chlorine and minerals (per litre): the ammonia of a month without a filter is too much.
        const LiveRateRow rows[8] = {
            {28, 22, 32, 16, 5}, {8.5, 6, 9, 5, 1},   {20, 0.1, 20, 0.1, 5}, {40, 0, 80, 0, 20},
            {80, 0, 150, 0, 50}, {0.7, 0, 0.8, 0, 2}, {1.2, 0, 3, 0, 2},     {900, 0, 900, 0, 100},
        };
        for (int r = 0; r < 8; ++r) s.LIVE_RATE[r] = rows[r];
        s.live_water_effect = {1, 1, 0.2, 1, 0, 0, 0, 0, 0, 0, 0};
        s.grow.lifeSpan = 1000 * 1440;
        s.preferred_foods.count = 1;
        s.preferred_foods.codes[0] = 2;
        for (int i = 0; i < kFishCount; ++i) {
            const i16 f = add_fish();
            fish(f).age = 100 * 1440;
            fish(f).condition.eaten = fish(f).condition.stomach_capacity;
            ASSERT_EQ(Add_Fish_Processes(f), 0);
        }
        ASSERT_EQ(Add_Tank_Process(), 0);
        // Both are fed by the feeder every 8 hours, a little more than the six fish eat.
        Food_Record food;
        food.id = 100;
        food.type_code = 2;
        food.portion = 24;
        food.stock = 30000;
        food.piece_size = 4;
        food.composition = {40, 5, 5, 30, 10, 10};
        i16 food_index = -1;
        ASSERT_EQ(Add_Food_Record(food, food_index), 0);
        Set_Food_Timer(1, now() + 60, 8 * kHour);
        if (!kept) return;
        ASSERT_EQ(Add_Heater_Process(), 0);
        ASSERT_EQ(Add_Filter_Process(), 0);
        Plant_Record plant;
        plant.id = 1;
        plant.picture_rect = Rect16{0, 0, 100, 100};
        i16 plant_index = -1;
        ASSERT_EQ(Add_Plant_Record(plant, plant_index), 0);
        ASSERT_EQ(Add_Plant_Process(plant_index), 0);
        w.light.lamp_on = 1;
        w.light.lit_hours = 12;
        w.light.dark_hours = 12;
        ASSERT_EQ(Set_Light_Timer(true), 1);
    }
    // Closes the tank for `seconds` and catches it up.
    void close_for(u64 seconds) {
        calendar.seconds += seconds;
        ASSERT_EQ(Catch_Up_Simulation(), 0);
    }
    static double per_litre(double amount) { return amount / world().water.volume; }
    static WaterSeen seen() {
        const Water_Record& w = world().water;
        return {w.temperature,
                w.ph,
                per_litre(w.carbon_dioxide),
                per_litre(w.nitric_acid),
                per_litre(w.ammonia),
                per_litre(w.chlorine),
                world().filter.dirtiness};
    }
    static void expect_near(const WaterSeen& got, const WaterSeen& want) {
        constexpr double kClose = 1e-4;
        EXPECT_NEAR(got.temperature, want.temperature, kClose);
        EXPECT_NEAR(got.ph, want.ph, kClose);
        EXPECT_NEAR(got.carbon_dioxide, want.carbon_dioxide, kClose);
        EXPECT_NEAR(got.nitric_acid, want.nitric_acid, kClose);
        EXPECT_NEAR(got.ammonia, want.ammonia, kClose);
        EXPECT_NEAR(got.chlorine, want.chlorine, kClose);
        EXPECT_NEAR(got.dirtiness, want.dirtiness, kClose);
    }
    int sick_or_dead() const {
        int n = 0;
        for (i16 f = 0; f < world().fish.count(); ++f)
            n += Is_Fish_Dead(f) || world().fish[f].condition.sickness >= 0;
        return n;
    }
    int lowest_health() const {
        int lowest = 100;
        for (i16 f = 0; f < world().fish.count(); ++f)
            lowest = std::min<int>(lowest, world().fish[f].condition.health);
        return lowest;
    }
};

TEST_F(KeepingMonth, Kept_TheWaterStaysWithinTheSpeciesRangeAndTheFishThrive) {
    build(true);
    close_for(6 * kHour);
    // The heater warmed the water 5 degrees in 5 hours and stopped; 6 lit hours of chlorine went.
    EXPECT_DOUBLE_EQ(world().water.temperature, 25.0);
    EXPECT_NEAR(seen().chlorine, kTapChlorine * (1 - 360.0 / 5760), 1e-9);
    close_for(18 * kHour);
    EXPECT_NEAR(seen().chlorine, kTapChlorine - kChlorineLitDarkDay, 1e-9);
    close_for(kDay);
    EXPECT_NEAR(seen().chlorine, kTapChlorine - 2 * kChlorineLitDarkDay, 1e-9);
    for (int day = 3; day <= 30; ++day) {
        close_for(kDay);
        SCOPED_TRACE(day);
        EXPECT_TRUE(Is_Water_Acceptable(species));
        EXPECT_EQ(sick_or_dead(), 0);
    }
    EXPECT_DOUBLE_EQ(seen().chlorine, 0.0);
    EXPECT_EQ(lowest_health(), 100);
    expect_near(seen(), {25.0, 6.98994, 15.51685, 1.08683, 0.60783, 0.0, 27.96167});
}

TEST_F(KeepingMonth, Neglected_AmmoniaRisesAndTheFishFallIll) {
    build(false);
    close_for(kDay);
    EXPECT_NEAR(seen().chlorine, kTapChlorine - kChlorineDarkDay, 1e-9);
    const WaterSeen first_day = seen();
    for (int day = 2; day <= 15; ++day) close_for(kDay);
    const WaterSeen mid_month = seen();
    EXPECT_EQ(lowest_health(), 80) << "the water is not yet harmful";
    for (int day = 16; day <= 30; ++day) close_for(kDay);
    const WaterSeen month = seen();
    EXPECT_LT(first_day.ammonia, mid_month.ammonia);
    EXPECT_LT(mid_month.ammonia, month.ammonia);
    EXPECT_LT(first_day.nitric_acid, mid_month.nitric_acid);
    EXPECT_LT(mid_month.nitric_acid, month.nitric_acid);
    EXPECT_FALSE(Is_Water_Acceptable(species));
    EXPECT_LT(lowest_health(), 30);
    EXPECT_GT(sick_or_dead(), 0);
    expect_near(month, {20.0, 6.99268, 15.41852, 0.01730, 1.10950, 0.0, 20.0});
}

}  // namespace
