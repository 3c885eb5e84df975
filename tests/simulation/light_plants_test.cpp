// Plants, lamp switches and the light timer.
#include "simulation/light_plants.h"

#include <gtest/gtest.h>

#include <map>

#include "model/lifecycle.h"
#include "sim_fixture.h"
#include "simulation/catch_up.h"
#include "simulation/equipment.h"
#include "simulation/process_tick.h"
#include "simulation/water_chemistry.h"

using toolbox::Rect16;

using namespace sim;

using namespace model;

namespace {

constexpr u32 kHour = 3600;

// Runs of each process kind through the dispatcher.
std::map<i16, int> g_runs_by_kind;
i16 counting_runner(u32 minutes, i16 index) {
    ++g_runs_by_kind[world().processes[index].kind];
    return Run_Process(minutes, index);
}

class LightPlants : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        World& w = world();
        New_Water(25.0, 100.0, &w.water);
        w.water.oxygen = 400;
        w.water.carbon_dioxide = 300;
        w.water.nitric_acid = 100;
        w.light.switch_stamp = now();
    }
    // A plant of 100 x 100 pixels: rate 10.
    i16 add_plant(i16 height = 100, i16 width = 100) {
        Plant_Record p;
        p.id = 1;
        p.picture_rect = Rect16{0, 0, height, width};
        i16 index = -1;
        EXPECT_EQ(Add_Plant_Record(p, index), 0);
        return index;
    }
    struct Levels {
        double oxygen, carbon_dioxide, nitric_acid;
    };
    Levels levels() const {
        const Water_Record& w = world().water;
        return {w.oxygen, w.carbon_dioxide, w.nitric_acid};
    }
    void expect_levels(const Levels& expected) const {
        const Levels now = levels();
        EXPECT_NEAR(now.oxygen, expected.oxygen, 1e-9);
        EXPECT_NEAR(now.carbon_dioxide, expected.carbon_dioxide, 1e-9);
        EXPECT_NEAR(now.nitric_acid, expected.nitric_acid, 1e-9);
    }
    void start_timer(i16 lit, i16 dark, u8 lamp) {
        world().light.lit_hours = lit;
        world().light.dark_hours = dark;
        world().light.lamp_on = lamp;
        ASSERT_EQ(Set_Light_Timer(true), 1);
    }
};

// A day of a plant of rate 10: 1.0 mg of oxygen made, 0.1 of carbon dioxide and 0.25 of nitric
// acid taken in the light; in the dark the oxygen and carbon dioxide go the other way.
TEST_F(LightPlants, PlantProcess_ActsByTheLamp) {
    struct Case {
        u8 lamp;
        u32 minutes;
        Levels change;
    };
    const Case cases[] = {
        {1, 1440, {1.0, -0.1, -0.25}},
        {0, 1440, {-1.0, 0.1, 0.0}},
        {1, 360, {0.25, -0.025, -0.0625}},
    };
    const i16 plant = add_plant();
    const i16 at = add_process(kProcessPlant, 5, plant, now());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lamp " << int(c.lamp) << ", " << c.minutes);
        world().light.lamp_on = c.lamp;
        world().light.switch_stamp = now() - 600;
        const Levels before = levels();
        EXPECT_EQ(Run_Process(c.minutes, at), 0);
        expect_levels({before.oxygen + c.change.oxygen,
                       before.carbon_dioxide + c.change.carbon_dioxide,
                       before.nitric_acid + c.change.nitric_acid});
        EXPECT_EQ(world().light.switch_stamp, now());
    }
}

TEST_F(LightPlants, PlantProcess_NoAreaChangesNothing) {
    const i16 plant = add_plant(0, 100);
    const i16 at = add_process(kProcessPlant, 5, plant, now());
    world().light.switch_stamp = now() - 600;
    const Levels before = levels();
    EXPECT_EQ(Run_Process(1440, at), -1);
    expect_levels(before);
    EXPECT_EQ(world().light.switch_stamp, now() - 600);
}

// A switch applies every plant's effect since the last one with the lamp of that period; a second
// switch within the same simulated minute only changes the lamp.
TEST_F(LightPlants, LightSwitch_AppliesThePeriodWithItsOwnLamp) {
    add_plant();
    add_plant(50, 100);  // rate 5
    world().light.lamp_on = 0;
    world().light.switch_stamp = now() - 1440 * 60;  // a dark day
    const Levels before = levels();
    EXPECT_EQ(Apply_Light_Switch(1), 0);
    expect_levels({before.oxygen - 1.5, before.carbon_dioxide + 0.15, before.nitric_acid});
    EXPECT_EQ(world().light.lamp_on, 1);
    EXPECT_EQ(world().light.switch_stamp, now());
    EXPECT_EQ(Apply_Light_Switch(0), -1);
    EXPECT_EQ(world().light.lamp_on, 0);
    expect_levels({before.oxygen - 1.5, before.carbon_dioxide + 0.15, before.nitric_acid});
}

// The timer's periods last lit or dark hours x 36000 / (speed x 10) wall-clock seconds from the
// speed at its start; it does not start while the speed rounds to 0 tenths, nor without hours.
TEST_F(LightPlants, LightTimer_StartsWithTheSpeedOfTheMoment) {
    struct Case {
        double speed;
        i16 lit, dark;
        u8 lamp;
        i16 result;
        u8 on;
        u32 next;  // seconds from now
    };
    const Case cases[] = {
        {1.0, 12, 12, 1, 1, 1, 43200}, {10.0, 12, 12, 1, 1, 1, 4320},
        {1.0, 12, 6, 0, 1, 1, 21600},  {0.0, 12, 12, 1, 0, 0, 0},
        {0.04, 12, 12, 1, 0, 0, 0},    {0.05, 1, 1, 1, 1, 1, 36000},  // 0.5 tenths rounds up
        {1.0, 0, 12, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " hours " << c.lit << "/" << c.dark);
        World& w = world();
        w.light = Light_Record{};
        w.aquarium.speed = c.speed;
        w.light.lit_hours = c.lit;
        w.light.dark_hours = c.dark;
        w.light.lamp_on = c.lamp;
        host.alerts.clear();
        EXPECT_EQ(Set_Light_Timer(true), c.result);
        EXPECT_EQ(w.light.timer_on, c.on);
        EXPECT_EQ(host.alerts.size(), c.result ? 0u : 1u);
        if (c.on) {
            EXPECT_EQ(w.light.next_switch, now() + c.next);
            EXPECT_EQ(w.light.timer_phase, c.lamp);
        }
    }
    EXPECT_EQ(Set_Light_Timer(false), 1);
    EXPECT_EQ(world().light.timer_on, 0);
}

// A step past several switch times toggles as often as needed; only the last phase counts, and
// the plants' effect since the stamp is applied with the lamp before the step.
TEST_F(LightPlants, LightTimerStep_CrossesSeveralPeriods) {
    add_plant();
    start_timer(1, 2, 1);  // 3600 s lit, 7200 s dark
    world().light.switch_stamp = now();
    const Levels before = levels();
    calendar.seconds += 4 * kHour;
    world().aquarium.clock = now();
    EXPECT_EQ(Light_Timer_Tick(now()), 0);
    // 1 h lit ends at 1 h, 2 h dark at 3 h, 1 h lit at 4 h: dark again until 6 h.
    EXPECT_EQ(world().light.timer_phase, 0);
    EXPECT_EQ(world().light.lamp_on, 0);
    EXPECT_EQ(world().light.next_switch, now() + 2 * kHour);
    EXPECT_NEAR(levels().oxygen, before.oxygen + 4.0 / 24, 1e-9);
    // Not yet due: nothing happens.
    calendar.seconds += kHour;
    EXPECT_EQ(Light_Timer_Tick(now()), 0);
    EXPECT_EQ(world().light.lamp_on, 0);
}

// A year of short periods is crossed at once, not period by period.
TEST_F(LightPlants, LightTimerStep_LongAbsence) {
    world().aquarium.speed = 100;
    start_timer(1, 1, 1);  // 36 s each
    const u32 start = now();
    calendar.seconds += 365u * 86400 + 10;
    Light_Timer_Step(now());
    // 876000 whole periods and 10 s: the lamp is as at the start, the next switch 26 s ahead.
    EXPECT_EQ(world().light.lamp_on, 1);
    EXPECT_EQ(world().light.next_switch, start + 365u * 86400 + 36);
}

// A loaded timer whose hours or speed give periods of no time is switched off, never looped.
TEST_F(LightPlants, LightTimer_OffWhenItCannotRun) {
    World& w = world();
    w.light.timer_on = 1;
    w.light.lit_hours = 0;
    w.light.dark_hours = 12;
    w.light.speed_tenths = 10;
    w.light.next_switch = now() - 10;
    EXPECT_EQ(Light_Timer_Tick(now()), 0);
    EXPECT_EQ(w.light.timer_on, 0);
    w.light.timer_on = 1;
    w.light.lit_hours = 12;
    w.light.speed_tenths = 0;
    Light_Timer_Tick(now());
    EXPECT_EQ(w.light.timer_on, 0);
}

// A catch-up step of six hours across six one-hour periods runs every process once with the lamp
// as it was at the step's start; the timer then catches up at the step's end: the plants made
// oxygen and took nitric acid for six lit hours, the chlorine escaped as in six lit hours, and
// the lamp's own switches apply nothing more.
TEST_F(LightPlants, CatchUp_TheLampLagsToTheEndOfTheStep) {
    World& w = world();
    w.water.chlorine = 110;
    ASSERT_EQ(Add_Plant_Process(add_plant()), 0);
    ASSERT_EQ(Add_Tank_Process(), 0);
    ASSERT_EQ(Add_Filter_Process(), 0);
    start_timer(1, 1, 1);
    const Levels before = levels();
    const double chlorine = w.water.chlorine;
    g_runs_by_kind.clear();
    simtest::RunnerOf counting(&counting_runner);
    sim::set_process_runner(&counting);
    calendar.seconds += 6 * kHour;
    EXPECT_EQ(Catch_Up_Simulation(), 0);
    sim::set_process_runner(nullptr);
    EXPECT_EQ(g_runs_by_kind[kProcessPlant], 1);
    EXPECT_EQ(g_runs_by_kind[kProcessTank], 1);
    EXPECT_EQ(g_runs_by_kind[kProcessFilter], 1);
    EXPECT_NEAR(w.water.oxygen, before.oxygen + 0.25, 1e-9);
    EXPECT_NEAR(w.water.nitric_acid, before.nitric_acid - 0.0625, 1e-9);
    EXPECT_NEAR(w.water.chlorine, chlorine - 360.0 * w.water.volume * 1.1 / 5760.0, 1e-9);
    EXPECT_EQ(w.light.lamp_on, 1);
    EXPECT_EQ(w.light.next_switch, now() + kHour);
}

}  // namespace
