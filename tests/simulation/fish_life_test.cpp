// Growth at the stage boundaries, digestion, starvation and metabolism of a fish.
#include "simulation/fish_life.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_looks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sim_fixture.h"
#include "simulation/fish_traits.h"
#include "simulation/process_tick.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

// The tests call the life functions directly with the minutes that have passed, so no clock has to
// run. Unless a test sets a frame source the fish has no picture, and values derived from its size
// fall back as the tests without a frame show.
class FishLife : public simtest::SimTank {
  protected:
    // Builds a free-standing entry that is never put in the process list. The step functions can
    // then be judged by their result alone: 0 when the step ran, -1 when it is not due yet, -2
    // when the fish died and its process is gone.
    Process_Entry entry_for(i16 fish_index, i16 sub_kind) {
        Process_Entry e;
        e.kind = kProcessFish;
        e.sub_kind = sub_kind;
        e.index = fish_index;
        return e;
    }
};

TEST_F(FishLife, GrowFish_StageBoundaries) {
    const i16 s3200 = add_species(3200);
    const u32 start = 20 * 1440;                           // adultStart
    const u32 adult = static_cast<u32>(0.8 * 100 * 1440);  // adult age 115200
    struct Case {
        u32 age;
        i16 stage, v, h;
    };
    // Sizes run linearly between the stage ends and are truncated. Half of the young span gives 40
    // + 60 / 2 = 70 high and 50 + 50 / 2 = 75 wide. Age 72000, midway between 28800 and 115200,
    // gives 55 + 45 / 2 = 77.5, so 77.
    const Case cases[] = {
        {0, 2, 40, 50},  // the babyShrink percents
        {start / 2, 2, 70, 75},
        {start - 1, 2, 99, 99},  // truncated just below the full young sprite
        {start, 3, 55, 55},      // adult at the start percent of species 3200
        {(start + adult) / 2, 3, 77, 77},
        {adult, 3, 100, 100},
    };
    const i16 f = add_fish(s3200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        Grow_Fish(f, c.age);
        EXPECT_EQ(fish(f).life_stage, c.stage);
        EXPECT_EQ(fish(f).size_v, c.v);
        EXPECT_EQ(fish(f).size_h, c.h);
    }
}

TEST_F(FishLife, GrowFish_AdultStartAtTheAdultAge_SpanOfOneMinute) {
    const i16 s3200 = add_species(3200);
    // The adult start now equals the adult age, which would leave a growth span of zero to divide
    // by. The expected widths put the start one minute earlier: 115199 already shows the adult
    // start percent 55, not the 99 of a nearly grown young fish.
    world().species[s3200].grow.adultStart = 115200;
    const i16 f = add_fish(s3200);
    Grow_Fish(f, 115199);
    EXPECT_EQ(fish(f).size_h, 55);
    Grow_Fish(f, 115200);
    EXPECT_EQ(fish(f).size_h, 100);
}

TEST_F(FishLife, AgeFish_PastTheLifeSpan_OldAgeDamage) {
    const i16 f = add_fish();
    // The age starts exactly at the life span of 100 days, so all of the 600 minutes that follow
    // count as old age.
    fish(f).age = 100 * 1440;
    fish(f).condition.power = 0;
    fish(f).inherited.power_base = 0;
    Age_Fish(f, 600);  // trunc(600 x 100 / 600) = 100 points, 5 before the power factor
    EXPECT_EQ(fish(f).age, 100u * 1440 + 600);
    EXPECT_EQ(fish(f).condition.health, 80 - 6);  // round(1.2 x 5)
    EXPECT_EQ(fish(f).life_stage, 3);
    EXPECT_EQ(fish(f).size_v, 100);
}

TEST_F(FishLife, AgeFish_ZeroLifeSpan_NoDivisionByZero) {
    // With both ages at zero every span of the growth and ageing formulas is empty. The step of 0
    // minutes meets the fish at the very end of its life span, the step of 1440 well past it.
    world().species[species].grow.lifeSpan = 0;
    world().species[species].grow.adultStart = 0;
    // A known frame, so that the speeds are computed.
    struct KnownFrame : FishFrames {
        void fish_frame(Packed_Sprite& out, i16, i16, i16) override {
            out = Packed_Sprite{};
            out.frame = Rect16{0, 0, 10, 20};
        }
    } frames;
    Set_Fish_Frames(&frames);
    const i16 f = add_fish();
    Age_Fish(f, 0);
    Age_Fish(f, 1440);
    // The frame source is a local object, so it is unset before it goes out of scope and no later
    // call can reach it.
    Set_Fish_Frames(nullptr);
    EXPECT_GE(fish(f).condition.power, 1);
    EXPECT_GE(fish(f).speed.lowest_speed, 1);
}

TEST_F(FishLife, AgeFish_WithoutAFrame_KeepsTheStoredCapacityAndSpeeds) {
    const i16 f = add_fish();
    fish(f).condition.stomach_capacity = 20;
    fish(f).speed.lowest_speed = 2;
    fish(f).speed.highest_speed = 9;
    fish(f).changed = 0;
    // A step of zero minutes still goes through the derived values. Without a frame there is no
    // area to derive them from, so the stored ones have to survive instead of being overwritten
    // with the results of an empty picture.
    Age_Fish(f, 0);
    EXPECT_EQ(fish(f).condition.stomach_capacity, 20);
    EXPECT_EQ(fish(f).speed.lowest_speed, 2);
    EXPECT_EQ(fish(f).speed.highest_speed, 9);
}

// A step of ageing that changes the fish's size, or its life stage and so its frames, sets its
// stomach and speeds from the size and frame it has at the end of the step: the same as a second
// step that reaches no further age finds.
TEST_F(FishLife, AgeFish_AcrossASizeChange_SetsStomachAndSpeedsFromTheNewSize) {
    // Young fish show a smaller first frame than adults.
    struct FramesByStage : FishFrames {
        // The stage is read at the moment of the call, so the picture changes in the middle of an
        // ageing step, as soon as the fish has grown up. Values worked out before the growth would
        // still belong to the 12 x 24 picture.
        void fish_frame(Packed_Sprite& out, i16 fish, i16, i16) override {
            out = Packed_Sprite{};
            out.frame =
                world().fish[fish].life_stage == 2 ? Rect16{0, 0, 12, 24} : Rect16{0, 0, 20, 40};
        }
    } frames;
    Set_Fish_Frames(&frames);
    const i16 s3200 = add_species(3200);
    world().species[s3200].speed.speed_factor_min = 0.5;
    world().species[s3200].speed.speed_factor_max = 2.0;
    const u32 start = 20 * 1440;  // the adult start of the species
    struct Case {
        const char* what;
        u32 age;
        u32 minutes;
    };
    // With the adult start at 28800, the first case runs from 7200 to 21600 and stays young, the
    // second from 27360 to 30240 crosses the start, and the third from 28800 to 86400 stays below
    // the adult age of 115200.
    const Case cases[] = {
        {"a young fish grows", start / 4, start / 2},
        {"a young fish becomes adult", start - 1440, 2 * 1440},
        {"an adult grows", start, 40 * 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 f = add_fish(s3200);
        fish(f).condition.eaten = 0;
        // Grow_Fish takes the age as an argument, so the record's own age is set to match. The
        // step of zero minutes after it then brings stomach and speeds in line with the starting
        // size.
        Grow_Fish(f, c.age);
        fish(f).age = c.age;
        Age_Fish(f, 0);
        const Fish_Record before = fish(f);
        Age_Fish(f, c.minutes);
        const Fish_Record after = fish(f);
        // Without a change of size the comparisons below would hold even for values left over from
        // before the step.
        ASSERT_NE(after.size_h, before.size_h);
        Age_Fish(f, 0);
        EXPECT_EQ(after.condition.stomach_capacity, fish(f).condition.stomach_capacity);
        EXPECT_EQ(after.speed.lowest_speed, fish(f).speed.lowest_speed);
        EXPECT_EQ(after.speed.highest_speed, fish(f).speed.highest_speed);
        EXPECT_NE(after.speed.highest_speed, before.speed.highest_speed);
    }
    Set_Fish_Frames(nullptr);
}

// A fish that grows up shows its colour variant from then on; a young fish shows none yet.
TEST_F(FishLife, AgeFish_AnAdultShowsItsColourVariant) {
    struct Recorded : FishColourVariants {
        std::vector<std::pair<i16, i16>> set;
        void set_variant(i16 fish, i16 variant) override { set.push_back({fish, variant}); }
    } variants;
    Set_Fish_Colour_Variants(&variants);
    const u32 start = 20 * 1440;  // the adult start of the fixture's species
    const i16 f = add_fish();
    fish(f).colour_variant = 7;
    // Two days before the adult start: the first step ends one day short of it and the second one
    // day past it. The list must then hold exactly one entry, so the variant is set once and not
    // at every step.
    fish(f).age = start - 2 * 1440;
    Age_Fish(f, 1440);
    EXPECT_EQ(fish(f).life_stage, 2);
    EXPECT_TRUE(variants.set.empty());
    Age_Fish(f, 2 * 1440);
    EXPECT_EQ(fish(f).life_stage, 3);
    EXPECT_EQ(variants.set, (std::vector<std::pair<i16, i16>>{{f, 7}}));
    Set_Fish_Colour_Variants(nullptr);
}

TEST_F(FishLife, Digestion) {
    const i16 f = add_fish();
    fish(f).condition.eaten = 10;
    EXPECT_EQ(Use_Stored_Food(f, 50), -1);  // round(0.46) = 0: minutes accumulate
    EXPECT_EQ(fish(f).condition.eaten, 10);
    EXPECT_EQ(Use_Stored_Food(f, 100), 0);  // round(0.93) = 1
    EXPECT_EQ(fish(f).condition.eaten, 9);
    // 100000 minutes would digest hundreds of units, far more than the 9 left, so the amount has
    // to stop at zero.
    EXPECT_EQ(Use_Stored_Food(f, 100000), 0);
    EXPECT_EQ(fish(f).condition.eaten, 0);
}

TEST_F(FishLife, HungerStep_DueAfter60Minutes) {
    const i16 f = add_fish();
    fish(f).condition.eaten = 10;
    Process_Entry e = entry_for(f, kFishHunger);
    EXPECT_EQ(Hunger_Step(60, e), -1);
    EXPECT_EQ(fish(f).condition.eaten, 10);
    EXPECT_EQ(Hunger_Step(61, e), 0);  // round(10 x 61 / 1080 = 0.56) = 1
    EXPECT_EQ(fish(f).condition.eaten, 9);
}

TEST_F(FishLife, Starvation) {
    struct Case {
        const char* what;
        u32 minutes;
        bool catching_up;
        i16 mouth_clutch;
        i16 result;
        i16 health;
    };
    // Hunger costs 100 points in 720 minutes, so 36 minutes give exactly 5.0. A clutch of -1 means
    // none, as 0 is a valid index. At the rate of the second case 2300 minutes would cost about 11
    // health; the brooding father loses 5.
    const Case cases[] = {
        {"36 minutes while catching up: 5.0 is not above 5", 36, true, -1, -1, 80},
        {"720 minutes: 5 points x 0.69", 720, false, -1, 0, 77},
        {"a brooding father waits a day", 1000, false, 0, -1, 80},
        {"a brooding father starves at a slower rate", 2300, false, 0, 0, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 f = add_fish();
        fish(f).condition.eaten = 0;
        fish(f).mouth_clutch = c.mouth_clutch;
        // The flag belongs to the world and not to the fish, so each case sets it; otherwise the
        // first case would leave it on for the rest.
        world().run.Catch_Up_Flag = c.catching_up;
        Process_Entry e = entry_for(f, kFishHunger);
        EXPECT_EQ(Hunger_Step(c.minutes, e), c.result);
        EXPECT_EQ(fish(f).condition.health, c.health);
    }
}

TEST_F(FishLife, Starvation_KillsAndReportsRemoval) {
    const i16 f = add_fish();
    fish(f).condition.eaten = 0;
    fish(f).condition.health = 12;
    Add_Fish_Processes(f);
    Process_Entry e = entry_for(f, kFishHunger);
    EXPECT_EQ(Hunger_Step(720, e), -2);
    EXPECT_NE(fish(f).death_time, 0u);
    EXPECT_EQ(fish(f).death_cause, kCauseStarvation);
}

TEST_F(FishLife, Metabolism_LivingAndDeadFactors) {
    World& w = world();
    w.water.oxygen = 500;
    w.water.ammonia = 5;
    w.water.carbon_dioxide = 1000;
    w.species[species].live_water_effect[0] = -100;  // oxygen
    w.species[species].live_water_effect[1] = 40;    // carbon dioxide
    w.species[species].live_water_effect[3] = -1;    // ammonia: never lowered
    w.species[species].live_water_effect[2] = 144;   // nitric acid
    w.species[species].live_water_effect[5] = -288;  // calcium: taken from the water
    w.water.calcium = 100;
    w.species[species].dead_water_effect[2] = 288;
    const i16 f = add_fish();
    Process_Entry e = entry_for(f, kFishMetabolism);
    EXPECT_EQ(Metabolism_Step(60, e), 0);
    // mass 1: 500 + (25 x 0.0076 + 0.00496) / 60 x 60 x -100 / 100
    EXPECT_NEAR(w.water.oxygen, 500 - 0.19496, 1e-9);
    // 1000 + (25 x 0.0076 + 0.0496) / 60 x 60 x 40 / 20: not divided by the volume
    EXPECT_NEAR(w.water.carbon_dioxide, 1000 + 0.4792, 1e-9);
    EXPECT_DOUBLE_EQ(w.water.ammonia, 5);
    // One hour of a daily 144 in this tank: 60 x 144 x 0.05 / 1440 = 0.3. The calcium below loses
    // 0.6 in the same way.
    EXPECT_NEAR(w.water.nitric_acid, 60 * 144 * 0.05 / 1440, 1e-12);
    EXPECT_NEAR(w.water.calcium, 100 - 60 * 288 * 0.05 / 1440, 1e-12);
    fish(f).death_time = 1;
    EXPECT_EQ(Metabolism_Step(60, e), 0);
    // The water keeps the 0.3 of the living hour. The dead hour adds 0.6 from the dead effect of
    // 288, so the total matches a single hour at 144 + 288 = 432.
    EXPECT_NEAR(w.water.nitric_acid, 60 * 432 * 0.05 / 1440, 1e-12);
}

TEST_F(FishLife, Metabolism_NoOxygenDamagesAndLeavesTheWater) {
    world().water.oxygen = 0;
    world().species[species].live_water_effect[0] = -1;
    const i16 f = add_fish();
    Process_Entry e = entry_for(f, kFishMetabolism);
    // The fish wants oxygen that is not there. The step still counts as run, the water stays at
    // zero instead of going negative, and the lack turns into damage: round(3 x 0.69) = 2.
    EXPECT_EQ(Metabolism_Step(60, e), 0);
    EXPECT_EQ(world().water.oxygen, 0);
    EXPECT_EQ(fish(f).condition.health, 78);  // 60 / 20 = 3 points x 0.69
}

TEST_F(FishLife, FishMass_AtLeastOne) {
    const i16 f = add_fish();
    // No frame source is set, so the area is zero. The mass is still held at 1, the value the
    // metabolism figures above are worked out with.
    EXPECT_EQ(Fish_Scaled_Area(f), 0);
    EXPECT_EQ(Fish_Mass(f), 1);
}

}  // namespace
