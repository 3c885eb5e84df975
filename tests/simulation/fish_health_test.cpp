// Damage, death, illness onset, worsening, spread and cure, and the health check.
#include "simulation/fish_damage.h"
#include "simulation/fish_health.h"

#include <gtest/gtest.h>

#include "model/process_list.h"
#include "model/scene_list.h"
#include "sim_fixture.h"
#include "simulation/process_tick.h"
#include "toolbox/random.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

using toolbox::random_draw_for;

// Fixture for the tests below: one loaded sickness that the species can catch. Most tests call the
// step functions directly with a hand-made entry, so elapsed minutes are chosen freely and no
// scheduler runs.
class FishHealth : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        World& w = world();
        // The species lists sicknesses by id, while a fish stores the index of the loaded slot. Id
        // 401 must resolve to slot 0, the index that the tests expect in condition.sickness and in
        // the events.
        load_sickness_slot();
        w.species[species].susceptibilities.count = 1;
        w.species[species].susceptibilities.sickness_ids[0] = 401;
    }
    // Counts by kind as well as index, because index means a different record for each process
    // kind: a tank entry with index 0 does not belong to fish 0.
    i16 count_entries(i16 fish_index) {
        i16 n = 0;
        for (i16 i = 0; i < world().processes.count(); ++i) {
            if (world().processes[i].kind == kProcessFish &&
                world().processes[i].index == fish_index)
                ++n;
        }
        return n;
    }
    // Builds an entry that is not in the process list. Tests pass it to Illness_Step with position
    // -1, so it suits only courses that do not end in a cure, which removes the listed entry.
    Process_Entry illness_entry(i16 fish_index) {
        Process_Entry e;
        e.kind = kProcessFish;
        e.sub_kind = kFishIllness;
        e.index = fish_index;
        return e;
    }
};

// Damage is amount / 20 points, times a factor falling from 1.2 at power 0 to 0.2 at power 99,
// then rounded. The result is 0 when health was lost and -1 when nothing was, as for zero or
// negative amounts.
TEST_F(FishHealth, Damage_SoftenedByPower) {
    struct Case {
        i16 power;
        double amount;
        i16 result;
        i16 health;
    };
    const Case cases[] = {
        {99, 20, -1, 80},                                      // 1 x 0.2 rounds to 0
        {0, 20, 0, 79},                                        // 1 x 1.2 rounds to 1
        {0, 0, -1, 80},   {0, -50, -1, 80}, {99, 100, 0, 79},  // 5 x 0.2
        {0, 100, 0, 74},                                       // 5 x 1.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        // A new fish for each case, so that health starts at 80 again.
        const i16 f = add_fish();
        fish(f).condition.power = c.power;
        EXPECT_EQ(Damage_Fish(f, c.amount, kCauseStarvation), c.result);
        EXPECT_EQ(fish(f).condition.health, c.health);
    }
}

// An amount of 20 at power 0 costs 1 x 1.2, rounded to 1 point, so health goes from 11 to 10. That
// already counts as death: the limit is above zero, and the result is -2.
TEST_F(FishHealth, HealthAtTheDeathLimit_Dies) {
    const i16 f = add_fish();
    fish(f).condition.power = 0;
    fish(f).condition.health = 11;
    Add_Fish_Processes(f);
    EXPECT_EQ(count_entries(f), 4);
    EXPECT_EQ(Damage_Fish(f, 20, kCauseIllness), -2);
    EXPECT_EQ(fish(f).death_cause, kCauseIllness);
    EXPECT_EQ(fish(f).death_time, world().aquarium.clock);
    EXPECT_EQ(host.events, (std::vector<simtest::Event>{{f, kEventFishDied, kCauseIllness}}));
    // Only the metabolism stays: a dead fish goes on changing the water.
    ASSERT_EQ(count_entries(f), 1);
    EXPECT_EQ(world().processes[0].sub_kind, kFishMetabolism);
}

// The first death stands: a second call changes neither the cause nor the event count. A nonzero
// death_time is what marks a fish as dead.
TEST_F(FishHealth, KillFish_TwiceGivesOneEvent_EvenWithoutASceneObject) {
    const i16 f = add_fish();
    Kill_Fish(f, kCauseAggression);
    Kill_Fish(f, kCauseOldAge);
    EXPECT_NE(fish(f).death_time, 0u);
    EXPECT_EQ(fish(f).death_cause, kCauseAggression);
    EXPECT_EQ(host.events.size(), 1u);
}

TEST_F(FishHealth, KillFish_InView_FloatsUp) {
    const i16 f = add_fish();
    const i16 index = add_fish_object(f);
    Kill_Fish(f, kCauseOldAge);
    const Scene_Object& dead = world().scene[index];
    EXPECT_EQ(dead.active, 1);
    EXPECT_EQ(dead.move_state, 0);  // rising
    EXPECT_EQ(dead.mover, kMoverDead);
    EXPECT_EQ(fish(f).death_time, world().aquarium.clock);
}

// During a catch-up nobody watches the fish rise, so it is put straight into its final state,
// inactive on the floor, and its death is stamped with the catch-up clock instead of the present.
TEST_F(FishHealth, KillFish_WhileCatchingUp_LiesOnTheFloorAtTheCatchUpClock) {
    const i16 f = add_fish();
    world().display.gravel.height = 20;
    const i16 index = add_fish_object(f);
    world().run.Catch_Up_Flag = 1;
    world().run.Catch_Up_Clock = now() - 1000;
    // Scripts the one random value for the resting place: a roll of 300 in the range 15 to 625,
    // which returns as the second coordinate below.
    toolbox::context().random.scripted = {random_draw_for(15, 625, 300)};
    Kill_Fish(f, kCauseOldAge);
    const Scene_Object& dead = world().scene[index];
    EXPECT_EQ(dead.active, 0);
    EXPECT_EQ(dead.move_state, 3);
    EXPECT_EQ(dead.mover, kMoverDead);
    EXPECT_EQ(dead.point, (Point16{460, 300}));
    EXPECT_EQ(fish(f).death_time, now() - 1000);
}

// Illness can begin only when damage leaves health below the threshold. Each case loses 2 points:
// 31 becomes 29 and allows a roll, 40 becomes 38 and does not.
TEST_F(FishHealth, IllnessOnset) {
    struct Case {
        const char* what;
        i16 health;
        i16 sickness;
        std::vector<i16> draws;
        bool falls_ill;
    };
    // Draws are listed in the order they are used: first the 1 in 5 roll, then the choice of
    // sickness, whose range is 0 to 0 because the species has just one.
    const Case cases[] = {
        {"below the threshold, roll 1 of 5",
         31,
         -1,
         {random_draw_for(1, 5, 1), random_draw_for(0, 0, 0)},
         true},
        {"below the threshold, roll 2 of 5", 31, -1, {random_draw_for(1, 5, 2)}, false},
        {"still above the threshold", 40, -1, {}, false},
        {"already ill: no roll", 31, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.events.clear();
        const i16 f = add_fish();
        fish(f).condition.power = 0;
        fish(f).condition.health = c.health;
        fish(f).condition.sickness = c.sickness;
        toolbox::context().random.scripted.assign(c.draws.begin(), c.draws.end());
        Damage_Fish(f, 40, kCauseTemperature);  // 2 x 1.2 = 2 points
        // A leftover draw would mean that an expected roll never took place.
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
        EXPECT_EQ(!host.events.empty(), c.falls_ill);
        if (c.falls_ill) {
            EXPECT_EQ(host.events[0], (simtest::Event{f, kEventFellIll, 0}));
            EXPECT_EQ(fish(f).condition.sickness, 0);
            EXPECT_EQ(fish(f).condition.sick_level, 20);
            EXPECT_EQ(fish(f).condition.vigour, 40);  // cut by the strength, 20 %
            EXPECT_EQ(fish(f).condition.sick_since, world().aquarium.clock);
            EXPECT_EQ(count_entries(f), 1);
        }
    }
}

// With no susceptibility to choose from, Pick_Sickness gives kNoIndex, and Make_Fish_Sick must
// refuse that value with -1 rather than store it or report an event.
TEST_F(FishHealth, MakeFishSick_WithoutALoadedSickness_BeginsNothing) {
    const i16 f = add_fish();
    world().species[species].susceptibilities.count = 0;
    EXPECT_EQ(Pick_Sickness(f), kNoIndex);
    EXPECT_EQ(Make_Fish_Sick(f, kNoIndex), -1);
    EXPECT_EQ(fish(f).condition.sickness, kNoIndex);
    EXPECT_TRUE(host.events.empty());
}

// The result tells of the damage, not of the level: -1 also covers steps where the level moved but
// the damage rounded to nothing. At level 100 it is 100 x 360 / 1440 / 20 x 0.69 = 0.86, rounded
// to 1 point, hence 0.
TEST_F(FishHealth, IllnessCourse) {
    struct Case {
        const char* what;
        u32 minutes;
        i16 rate;
        i16 level;
        i16 result;
        i16 level_after;
    };
    const Case cases[] = {
        {"359 minutes: not due", 359, 36, 20, -1, 20},
        // Damage by the level: 21 x 360 / 1440 / 20 x 0.69 rounds to no damage (-1).
        {"worse by one", 360, 36, 20, -1, 21},
        {"better by one", 360, -36, 20, -1, 19},
        {"a change that rounds to 0", 360, 10, 20, -1, 20},
        {"level at the top stays and damages", 360, 36, 100, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().sicknesses[0].rate = c.rate;
        const i16 f = add_fish();
        fish(f).condition.sickness = 0;
        fish(f).condition.sick_level = c.level;
        fish(f).condition.health = 100;
        Process_Entry e = illness_entry(f);
        EXPECT_EQ(Illness_Step(c.minutes, e, -1), c.result);
        EXPECT_EQ(fish(f).condition.sick_level, c.level_after);
    }
}

// A roll of 1 to 500 at or below spread_chance passes the illness on, so 250 hits and 251 misses.
// The weakest fish catches it.
TEST_F(FishHealth, Illness_SpreadsOnlyWhenItGotWorse) {
    world().sicknesses[0].spread_chance = 250;
    const i16 sick = add_fish();
    fish(sick).condition.sickness = 0;
    fish(sick).condition.sick_level = 20;
    const i16 weak = add_fish();
    fish(weak).condition.health = 40;
    add_fish();  // healthier: not chosen
    Process_Entry e = illness_entry(sick);

    toolbox::context().random.scripted = {random_draw_for(1, 500, 251)};
    Illness_Step(360, e, -1);  // rose, but the roll misses
    EXPECT_EQ(fish(weak).condition.sickness, kNoIndex);

    toolbox::context().random.scripted = {random_draw_for(1, 500, 250)};
    Illness_Step(360, e, -1);
    EXPECT_EQ(fish(weak).condition.sickness, 0);
    EXPECT_EQ(host.events.back(), (simtest::Event{weak, kEventFellIll, 0}));

    // At 100 the level has no room to rise, and without a rise there is no spreading, though the
    // illness still does damage.
    fish(sick).condition.sick_level = 100;  // cannot rise: no roll at all
    toolbox::context().random.scripted.clear();
    const size_t events = host.events.size();
    Illness_Step(360, e, -1);
    EXPECT_EQ(host.events.size(), events);
}

TEST_F(FishHealth, Cure_WhenTheLevelReachedZero) {
    const i16 f = add_fish();
    fish(f).condition.sickness = 0;
    fish(f).condition.sick_level = 0;
    fish(f).condition.sick_since = 1234;
    const i16 index = add_process(kProcessFish, kFishIllness, f, now());
    // Taken as a copy, since the cure removes the entry from the list during the step.
    Process_Entry e = world().processes[index];
    EXPECT_EQ(Illness_Step(360, e, index), -2);
    EXPECT_EQ(fish(f).condition.sickness, kNoIndex);
    EXPECT_EQ(fish(f).condition.sick_since, 0u);
    EXPECT_EQ(fish(f).condition.vigour, 60);  // 50 + round(50 x 0.2)
    EXPECT_EQ(world().processes.count(), 0);
    EXPECT_EQ(host.events, (std::vector<simtest::Event>{{f, kEventCured, 0}}));
}

// Past the acceptable range, damage grows in proportion to the distance toward the live bound. At
// 31, halfway from 28 to 34, 2160 minutes give an amount of 50: 50 / 20 x 1.2 = 3 points, so 80
// becomes 77.
TEST_F(FishHealth, HealthCheck_Water) {
    World& w = world();
    LiveRateRow& temp = w.species[species].LIVE_RATE[0];
    // Order of the row: highest and lowest acceptable value, then highest and lowest live bound.
    // Temperatures from 22 to 28 are acceptable; 34 and 16 are the live bounds.
    temp = {28, 22, 34, 16, 0};
    const i16 f = add_fish();
    fish(f).condition.power = 0;
    struct Case {
        const char* what;
        double temperature;
        u32 minutes;
        i16 result;
        i16 health;
    };
    // Damage is not capped at the live bound: 100 degrees lies 12 times as far out as 34, so 61
    // minutes give 12 x 100 x 61 / 2160 = 339 / 10, about 34, and 34 / 20 x 1.2 rounds to 2
    // points.
    const Case cases[] = {
        {"acceptable, gain below one point", 25, 61, -1, 80},
        {"far too warm, 60 minutes: not checked yet", 100, 60, -1, 80},
        {"far too warm, 61 minutes: checked", 100, 61, 0, 78},
        {"acceptable, one point", 25, 1200, 0, 81},
        {"at the live bound: 100 points per 2160 minutes", 34, 2160, 0, 74},
        {"halfway out: half as much", 31, 2160, 0, 77},
        {"too cold, at the live bound", 16, 2160, 0, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One fish serves all cases, so its health is put back before each.
        fish(f).condition.health = 80;
        w.water.temperature = c.temperature;
        Process_Entry e;
        e.kind = kProcessFish;
        e.sub_kind = kFishHealthCheck;
        e.index = f;
        EXPECT_EQ(Health_Check_Step(c.minutes, e), c.result);
        EXPECT_EQ(fish(f).condition.health, c.health);
    }
}

// In the fixture's 100 litres the sum of 60000 is 600 a litre, inside 500 to 700. Wrapped to 16
// bits it would be -5536 and fall below the range.
TEST_F(FishHealth, Acceptable_MineralSumDoesNotWrap) {
    World& w = world();
    w.water.calcium = 30000;
    w.water.magnesium = 30000;  // 60000 would wrap to a negative 16-bit number
    w.species[species].LIVE_RATE[7] = {700, 500, 800, 0, 0};
    EXPECT_TRUE(Is_Water_Acceptable(species));
    // The same 600 now exceeds the upper acceptable value of 100, so the water is refused even
    // though it is still under the live bound of 800.
    w.species[species].LIVE_RATE[7] = {100, 0, 800, 0, 0};
    EXPECT_FALSE(Is_Water_Acceptable(species));
}

}  // namespace
