// Water shocks, the shocking and plain adders, the water change and the dilution of what lies
// and dissolves in the tank.
#include "simulation/water_change.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/food_lists.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "sim_fixture.h"
#include "simulation/equipment.h"
#include "simulation/water_adders.h"
#include "simulation/water_chemistry.h"
#include "simulation/water_shocks.h"
#include "toolbox/numbers.h"
#include "toolbox/random.h"
#include "toolbox/result_codes.h"

using namespace sim;

using namespace model;

namespace {

using toolbox::random_draw_for;
using toolbox::Round_Double;

// Rows of the tolerance table.
constexpr int kTemperature = 0;
constexpr int kPh = 1;
constexpr int kHardness = 2;
constexpr int kChlorine = 6;

class WaterChange : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        World& w = world();
        load_sickness_slot();
        New_Water(25.0, 100.0, &w.water);
        w.heater.power = 100;
        w.heater.maximum = 32;
        w.heater.minimum = 15;
        w.heater.setting = 25;
        // Power 0: a damage of d takes round(1.2 x d / 20) health points.
        fish_index = add_fish();
        fish(fish_index).condition.power = 0;
        // Every change is borne unless a test lowers a tolerance.
        for (LiveRateRow& row : w.species[species].LIVE_RATE) row.rateOfChange = 1000;
    }
    void tolerate(int row, i16 rate) {
        world().species[species].LIVE_RATE[row].rateOfChange = rate;
    }
    i16 health() { return fish(fish_index).condition.health; }
    void fill_process_list() {
        while (!world().processes.full()) add_process(1, 0, 0, now());
    }
    i16 fish_index = -1;
};

using Shock = i16 (*)(i16, double);

i16 sim_round(double v) {
    return static_cast<i16>(Round_Double(v));
}

// A change within the tolerance passes; beyond it the fish takes change / tolerance x 250 (a
// tolerance below 1 counts as 1); a paused tank shocks nobody.
TEST_F(WaterChange, Shock_DamageByChangeOverTolerance) {
    struct Case {
        Shock shock;
        int row;
        i16 tolerance;
        double change;
        double speed;
        i16 result, health;
    };
    const Case cases[] = {
        {Chlorine_Shock, kChlorine, 3, 3.0, 1, -1, 80},  // within: no shock
        {Chlorine_Shock, kChlorine, 0, 2.0, 1, 0, 50},   // 500: 30 points
        {Chlorine_Shock, kChlorine, -5, 0.5, 1, 0, 72},  // 125 (tolerance 1): 7.5 -> 8
        {PH_Shock, kPh, 1, -3.0, 1, 0, 35},              // 750: 45 points, the size counts
        {Hardness_Shock, kHardness, 2, 3.0, 1, 0, 57},   // 375: 22.5 -> 23
        {Chlorine_Shock, kChlorine, 0, 2.0, 0, -1, 80},  // paused
        {Mineral_Shock, 7, 10, 12.0, 1, 0, 62},          // 300: 18 points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << " tolerance " << c.tolerance << " change " << c.change);
        fish(fish_index).condition.health = 80;
        world().aquarium.speed = c.speed;
        tolerate(c.row, c.tolerance);
        EXPECT_EQ(c.shock(fish_index, c.change), c.result);
        EXPECT_EQ(health(), c.health);
    }
}

// Beyond the tolerance a healthy fish falls ill in 40 of 100 cases instead of taking damage; a
// sick fish always takes the damage.
TEST_F(WaterChange, TemperatureShock_IllnessOrDamage) {
    struct Case {
        i16 roll;
        bool sick_before;
        bool falls_ill;
        i16 health;
    };
    const Case cases[] = {{40, false, true, 80}, {41, false, false, 50}, {1, true, false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll << " sick " << c.sick_before);
        Fish_Condition& condition = fish(fish_index).condition;
        condition.health = 80;
        condition.sickness = c.sick_before ? 0 : kNoIndex;
        world().processes.clear();
        tolerate(kTemperature, 1);
        toolbox::context().random.scripted = {random_draw_for(1, 100, c.roll)};
        EXPECT_EQ(Temperature_Shock(fish_index, -2.0), 0);
        EXPECT_EQ(health(), c.health);
        EXPECT_EQ(Find_Process(kProcessFish, kFishIllness, fish_index) >= 0, c.falls_ill);
    }
}

// A shock that kills names its value as the cause; a dead fish feels nothing more.
TEST_F(WaterChange, Shock_KillsWithItsCause) {
    fish(fish_index).condition.health = 15;
    tolerate(kChlorine, 0);
    EXPECT_EQ(Chlorine_Shock(fish_index, 2.0), -2);
    EXPECT_EQ(fish(fish_index).death_cause, 7);
    toolbox::context().random.scripted = {random_draw_for(1, 100, 1)};
    EXPECT_EQ(Temperature_Shock(fish_index, 9.0), -1);
    EXPECT_EQ(Find_Process(kProcessFish, kFishIllness, fish_index), -1);
}

// The shocking adders apply what the setter allows, per litre for amounts; the change holds what
// was really applied afterwards.
TEST_F(WaterChange, Adders_ApplyWhatTheSetterAllowsAndShockWithIt) {
    World& w = world();
    tolerate(kChlorine, 0);
    w.water.chlorine = 20 * 100;  // at its limit
    double change = 50;
    EXPECT_EQ(Add_To_Chlorine(change), -1);
    EXPECT_EQ(change, 0);
    EXPECT_EQ(health(), 80);

    w.water.chlorine = 0;
    change = 200;  // 2 mg/l
    EXPECT_EQ(Add_To_Chlorine(change), 0);
    EXPECT_EQ(w.water.chlorine, 200);
    EXPECT_EQ(health(), 50);

    change = 0;
    EXPECT_EQ(Add_To_Ammonia(change), -1);
    w.aquarium.speed = 0;  // paused: the water changes, nobody is shocked
    change = -500;
    EXPECT_EQ(Add_To_Chlorine(change), 0);
    EXPECT_EQ(change, -200);
    EXPECT_EQ(health(), 50);

    w.aquarium.speed = 1;
    tolerate(kTemperature, 0);
    toolbox::context().random.scripted = {random_draw_for(1, 100, 99)};
    change = 1.0;  // degrees, not per litre: 250
    EXPECT_EQ(Add_To_Temperature(change), 0);
    EXPECT_EQ(w.water.temperature, 26);
    EXPECT_EQ(health(), 35);
}

// Carbon dioxide moves the pH too: both shocks reach the fish.
TEST_F(WaterChange, CarbonDioxide_ShocksWithThePhChange) {
    World& w = world();
    tolerate(3, 1000);
    tolerate(kPh, 0);
    const double ph_before = w.water.ph;
    double change = 40 * 100;
    EXPECT_EQ(Add_To_Carbon_Dioxide(change), 0);
    ASSERT_NE(w.water.ph, ph_before);
    const double points = std::fabs(w.water.ph - ph_before) * 250 / 20;
    EXPECT_EQ(health(), 80 - sim_round(1.2 * points));
}

TEST_F(WaterChange, PlainAdders_GiveTheChangeReallyApplied) {
    World& w = world();
    w.water.oxygen = 0;
    const double saturated = Oxygen_Saturation(25) * 100;
    EXPECT_DOUBLE_EQ(Add_To_Oxygen(5000), saturated);  // held to the saturation
    EXPECT_EQ(Add_To_Oxygen(1), 0);                    // nothing more fits
    EXPECT_DOUBLE_EQ(Add_To_Oxygen(-100), 100);        // the size of the change
    EXPECT_EQ(Add_To_Oxygen(0), 0);
    w.water.calcium = 100;
    EXPECT_EQ(Add_To_Calcium(-300), -100);  // held at 0
    EXPECT_EQ(Add_To_Magnesium(0), 0);
    EXPECT_EQ(health(), 80);  // no shocks
}

// Everything still falling goes; food lying in the tank, dissolved medicine and pending waste
// keep 1 - f (rounded half away from zero); what falls below one unit ends.
TEST_F(WaterChange, Dilution_KeepsTheUnexchangedShare) {
    struct Case {
        double fraction;
        i16 food, dose, waste;
        i16 food_after, dose_after, waste_after;  // -1: the process ended
    };
    const Case cases[] = {
        {0.5, 10, 3, 3, 5, 2, 2},
        {0.6, 1, 1, 1, -1, -1, -1},
        {0.0, 7, 7, 7, 7, 7, 7},
        {1.5, 9, 9, 9, -1, -1, -1},  // more than the tank: nothing is left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        World& w = world();
        w.processes.clear();
        w.foods.clear();
        w.drugs.clear();
        Food_Record food;
        food.id = 1;
        food.amount_lying = c.food;
        i16 food_index = -1, drug_index = -1, at = -1;
        ASSERT_EQ(Add_Food_Record(food, food_index), 0);
        Drug_Record drug;
        drug.id = 1;
        drug.dose = c.dose;
        ASSERT_EQ(Add_Drug_Record(drug, drug_index), 0);
        add_process(kProcessFood, 1, food_index, now());
        add_process(kProcessDrug, 8, drug_index, now());
        const i16 waste = add_process(kProcessWaste, 1, 0, now());
        w.processes[waste].value = c.waste;
        ASSERT_EQ(Add_Food_Piece(Food_Piece{}, at), 0);
        ASSERT_EQ(Add_Drug_Tablet(Drug_Tablet{}, at), 0);
        ASSERT_EQ(Add_Drug_Tablet(Drug_Tablet{}, at), 0);

        Dilute_Tank_Items(c.fraction);
        EXPECT_EQ(w.food_pieces.count(), 0);
        EXPECT_EQ(w.tablets.count(), 0);
        EXPECT_EQ(w.foods[food_index].amount_lying, std::max<i16>(c.food_after, 0));
        EXPECT_EQ(w.drugs[drug_index].dose, std::max<i16>(c.dose_after, 0));
        EXPECT_EQ(Process_Exists(kProcessFood, food_index), c.food_after >= 0);
        EXPECT_EQ(Process_Exists(kProcessDrug, drug_index), c.dose_after >= 0);
        const i16 left = Find_Process(kProcessWaste, 1, 0);
        EXPECT_EQ(left >= 0, c.waste_after >= 0);
        if (left >= 0) {
            EXPECT_EQ(w.processes[left].value, c.waste_after);
        }
    }
}

// A fish heading for food stops when the pieces are taken out; its other flags stay.
TEST_F(WaterChange, ClearFallingItems_StopsTheFoodChase) {
    const i16 at = add_fish_object(fish_index, kMoverFood | kMoverPaired | kMoverWandering);
    Food_Piece piece;
    world().scene[at].held_piece = &piece;
    Clear_Falling_Items();
    const Scene_Object* stopped = Find_Fish_Sprite_Handle(fish_index);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->held_piece, nullptr);
    EXPECT_EQ(stopped->mover, kMoverPaired | kMoverWandering);
}

// The tank water moves to the mixed water's levels, the fish feel the sudden changes, the heater
// starts again from the new temperature and the exchanged share is diluted.
TEST_F(WaterChange, ChangeWater_MovesTheTankToTheNewLevels) {
    World& w = world();
    w.water.ammonia = 300;
    w.water.nitric_acid = 2000;
    w.water.protein = 500;
    w.water.chlorine = 0;  // the old water's chlorine has escaped
    tolerate(kChlorine, 0);
    tolerate(kTemperature, 10);
    Water_Record portion;
    New_Water(15.0, 50.0, &portion);
    Water_Record result = w.water;
    Mix_Water(&result, portion);
    const i16 waste = add_process(kProcessWaste, 1, 0, now());
    w.processes[waste].value = 10;

    EXPECT_EQ(Change_Water(result, 50.0), 0);
    for (int k = 0; k < kWaterAmountCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(water_amount_at(w.water, k), water_amount_at(result, k), 1e-9);
    }
    EXPECT_DOUBLE_EQ(w.water.temperature, 20.0);
    EXPECT_NEAR(w.water.ph, result.ph, 1e-9);
    EXPECT_NEAR(w.water.gh, result.gh, 1e-9);
    // Chlorine of tap water (0.55 mg/l more after mixing half): 0.55 / 1 x 250 = 137.5, 8.25
    // points.
    EXPECT_EQ(health(), 80 - 8);
    EXPECT_GE(Find_Process(kProcessTank, kTankHeater, 0), 0);
    EXPECT_EQ(w.processes[Find_Process(kProcessWaste, 1, 0)].value, 5);
}

TEST_F(WaterChange, ChangeWater_NothingChangedOnlyDilutes) {
    World& w = world();
    tolerate(kChlorine, 0);
    const Water_Record before = w.water;
    const i16 waste = add_process(kProcessWaste, 1, 0, now());
    w.processes[waste].value = 3;
    EXPECT_EQ(Change_Water(before, 50.0), 0);
    EXPECT_EQ(health(), 80);
    EXPECT_EQ(w.processes[waste].value, 2);
    EXPECT_EQ(Find_Process(kProcessTank, kTankHeater, 0), -1);
}

// A shock the user stops while a value is changed (here the temperature: no room for the
// illness, and the question answered with stop) leaves the tank water exactly as it was.
TEST_F(WaterChange, ChangeWater_StoppedShockRestoresTheWater) {
    World& w = world();
    tolerate(kTemperature, 0);
    const Water_Record before = w.water;
    Water_Record result = before;
    result.temperature = 20;
    result.chlorine = 0;
    fill_process_list();
    toolbox::context().random.scripted = {random_draw_for(1, 100, 1)};
    EXPECT_EQ(Change_Water(result, 10.0), kCodeWaterChangeFailed);
    EXPECT_EQ(w.water.temperature, before.temperature);
    EXPECT_EQ(w.water.chlorine, before.chlorine);
}

// A stop in the closing round of shocks (a pH shock whose illness finds no room) keeps the new
// water and dilutes nothing.
TEST_F(WaterChange, ChangeWater_StopInTheClosingShocksKeepsTheNewWater) {
    World& w = world();
    tolerate(kPh, 0);
    w.species[species].susceptibilities.count = 1;
    w.species[species].susceptibilities.sickness_ids[0] = 401;
    fish(fish_index).condition.health = 31;
    const i16 waste = add_process(kProcessWaste, 1, 0, now());
    w.processes[waste].value = 3;
    Water_Record result = w.water;
    result.ph += 0.16;  // 0.16 / 1 x 250 = 40: two points, below the threshold of 30
    result.chlorine += 0.5;
    fill_process_list();
    toolbox::context().random.scripted = {random_draw_for(1, 5, 1), random_draw_for(0, 0, 0)};
    EXPECT_EQ(Change_Water(result, 50.0), kCodeWaterChangeFailed);
    EXPECT_EQ(health(), 29);
    EXPECT_EQ(w.water.chlorine, result.chlorine);
    EXPECT_EQ(w.processes[waste].value, 3);
}

// While paused the water still changes, but no fish is shocked.
TEST_F(WaterChange, ChangeWater_PausedChangesWithoutShocks) {
    World& w = world();
    w.aquarium.speed = 0;
    tolerate(kChlorine, 0);
    tolerate(kTemperature, 0);
    Water_Record result = w.water;
    result.temperature = 18;
    result.chlorine = 0;
    EXPECT_EQ(Change_Water(result, 100.0), 0);
    EXPECT_EQ(w.water.temperature, 18);
    EXPECT_EQ(w.water.chlorine, 0);
    EXPECT_EQ(health(), 80);
}

}  // namespace
