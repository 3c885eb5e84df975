// Dosing from stock, the dissolving tablet, the release over time, cures, side effects, the
// harm to laid eggs, and the healing object's cure.
#include "simulation/fish_damage.h"
#include "simulation/medicine.h"

#include <gtest/gtest.h>

#include "model/fish_access.h"
#include "model/food_lists.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "sim_fixture.h"
#include "simulation/water_chemistry.h"
#include "toolbox/random.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

using toolbox::random_draw_for;

class Medicine : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        World& w = world();
        load_sickness_slot();
        New_Water(25.0, 100.0, &w.water);
    }
    i16 add_drug(i16 kind, i16 stock, i16 dose = 0) {
        Drug_Record d;
        d.id = 900;
        d.kind = kind;
        d.stock = stock;
        d.dose = dose;
        d.potency = 5;
        d.cure_mask = 1;  // cures sickness 0
        i16 index = -1;
        EXPECT_EQ(Add_Drug_Record(d, index), 0);
        return index;
    }
    i16 add_clutch(i16 count, u32 laid_time) {
        Egg_Record e;
        e.id = static_cast<u16>(700 + world().eggs.count());
        e.count = count;
        e.laid_time = laid_time;
        i16 index = -1;
        EXPECT_EQ(Add_Egg_Record(e, index), 0);
        return index;
    }
    Drug_Record& drug(i16 index) { return world().drugs[index]; }
};

// What the stock gives is dropped as a tablet at the top of the tank and recorded for release.
TEST_F(Medicine, Dose_TakesWhatTheStockGives) {
    const i16 d = add_drug(kDrugWater, 4);
    calendar.seconds += 100;
    EXPECT_EQ(Dose_Drug(d, 10), 0);
    EXPECT_EQ(drug(d).stock, 0);
    EXPECT_EQ(drug(d).dose, 4);
    ASSERT_EQ(world().tablets.count(), 1);
    const Drug_Tablet& t = world().tablets[0];
    EXPECT_EQ(t.medicine, d);
    EXPECT_EQ(t.radius, 1);
    EXPECT_EQ(t.position.v, world().aquarium.tank_rect.top);
    EXPECT_EQ(t.fade_step, 5000);  // 20000 / 4
    EXPECT_EQ(t.colour, (Rgb48{65535, 65535, 65535}));
    // Its release counts from the dose.
    const i16 at = Find_Process(kProcessDrug, kDrugRelease, d);
    ASSERT_GE(at, 0);
    EXPECT_EQ(world().processes[at].last_run, now());
    // A second dose adds to the same process.
    drug(d).stock = 100;
    EXPECT_EQ(Dose_Drug(d, 50), 0);
    EXPECT_EQ(drug(d).dose, 54);
    EXPECT_EQ(world().processes.count(), 1);
    EXPECT_EQ(world().tablets[1].fade_step, 1000);  // 400, at least 1000
    EXPECT_TRUE(host.alerts.empty());
}

// A dose that cannot be given is reported and leaves stock, dose and tablets as they were.
TEST_F(Medicine, Dose_FailureLeavesEverythingAsItWas) {
    struct Case {
        const char* what;
        i16 stock;
        bool tablets_full, processes_full;
        i16 result;
    };
    const Case cases[] = {
        {"no stock", 0, false, false, kCodeNoStock},
        {"tablet list full", 5, true, false, 79},
        {"process list full", 5, false, true, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World& w = world();
        w.drugs.clear();
        w.tablets.clear();
        w.processes.clear();
        host.alerts.clear();
        const i16 d = add_drug(kDrugWater, c.stock, 3);
        i16 at = -1;
        while (c.tablets_full && !w.tablets.full())
            ASSERT_EQ(Add_Drug_Tablet(Drug_Tablet{}, at), 0);
        while (c.processes_full && !w.processes.full()) add_process(1, 0, 0, now());
        const i16 tablets = w.tablets.count();
        EXPECT_EQ(Dose_Drug(d, 2), c.result);
        EXPECT_EQ(drug(d).stock, c.stock);
        EXPECT_EQ(drug(d).dose, 3);
        EXPECT_EQ(w.tablets.count(), tablets);
        EXPECT_EQ(host.alerts.size(), 1u);
    }
}

// A cure drug releases 1.2 units a minute, any other 0.2, at most what is dissolved.
TEST_F(Medicine, DoseForTime) {
    struct Case {
        i16 kind, dose;
        u32 minutes;
        i16 released;
    };
    const Case cases[] = {
        {kDrugCure, 100, 25, 30}, {kDrugWater, 100, 25, 5}, {kDrugWater, 100, 4, 0},
        {kDrugCure, 7, 25, 7},    {kDrugCure, 100, 0, 0},   {kDrugWater, 32767, 4000000000u, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.minutes);
        world().drugs.clear();
        const i16 d = add_drug(c.kind, 0, c.dose);
        EXPECT_EQ(Drug_Dose_For_Time(c.minutes, d), c.released);
    }
}

// A water drug changes the water by released x effect until its dose is out, then ends.
TEST_F(Medicine, WaterDrug_ReleasesIntoTheWaterAndEnds) {
    World& w = world();
    const i16 d = add_drug(kDrugWater, 0, 10);
    drug(d).effects[kWaterNitricAcid] = 2.0;
    drug(d).effects[kWaterChlorine] = -1.0;
    ASSERT_EQ(Add_Drug_Process(d), 0);
    const double nitric = w.water.nitric_acid;
    const double chlorine = w.water.chlorine;
    EXPECT_EQ(Run_Process(25, 0), 0);  // 5 units
    EXPECT_DOUBLE_EQ(w.water.nitric_acid, nitric + 10);
    EXPECT_DOUBLE_EQ(w.water.chlorine, chlorine - 5);
    EXPECT_EQ(drug(d).dose, 5);
    EXPECT_EQ(Run_Process(4, 0), -1);  // nothing due
    EXPECT_EQ(Run_Process(100, 0), -2);
    EXPECT_EQ(drug(d).dose, 0);
    EXPECT_DOUBLE_EQ(w.water.nitric_acid, nitric + 20);
    EXPECT_EQ(w.processes.count(), 0);
}

TEST_F(Medicine, UnknownKind_EndsWithoutReleasing) {
    const i16 d = add_drug(3, 0, 10);
    ASSERT_EQ(Add_Drug_Process(d), 0);
    EXPECT_EQ(Run_Process(60, 0), -2);
    EXPECT_EQ(drug(d).dose, 10);
    EXPECT_EQ(world().processes.count(), 0);
}

// Cure drugs act only in live steps of at least 10 minutes: nothing is released in a catch-up.
TEST_F(Medicine, CureDrug_WaitsForALiveStep) {
    const i16 d = add_drug(kDrugCure, 0, 100);
    ASSERT_EQ(Add_Drug_Process(d), 0);
    world().run.Catch_Up_Flag = 1;
    EXPECT_EQ(Run_Process(360, 0), -1);
    world().run.Catch_Up_Flag = 0;
    EXPECT_EQ(drug(d).dose, 100);
    EXPECT_EQ(Run_Process(9, 0), -1);
    EXPECT_EQ(Run_Process(50, 0), 0);  // 60 units at once
    EXPECT_EQ(drug(d).dose, 40);
}

// Strength = potency x released / volume. Above 5 every live fish is overdosed by
// (s - 5) x 100 / 5; a fish the drug does not cure suffers the side effect; a sick fish it cures
// has its sickness lowered in 90 of 100 cases.
TEST_F(Medicine, CureDrug_TreatsEveryLiveFish) {
    struct Case {
        double volume;  // potency 5, 12 units released: strength 60 / volume
        bool sick;
        i16 roll;
        i16 health, sick_level;
    };
    const Case cases[] = {
        {10, false, 1, 80 - 1 - 1, -1},  // strength 6: 20 + 20 (1.2 points each)
        {10, true, 89, 79, 0},           // overdose, then the cure: 20 - 20, cured
        {10, true, 90, 79, 20},          // overdose, the cure missed
        {12, false, 1, 80, -1},          // strength 5: side effect 5 (0.3 points)
        {12, true, 1, 80, 15},           // strength 5: sickness lowered by 5
        {70, true, 1, 80, 20},           // strength below 1: no treatment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "volume " << c.volume << " sick " << c.sick << " roll " << c.roll);
        World& w = world();
        w.fish.clear();
        w.drugs.clear();
        w.processes.clear();
        w.water.volume = c.volume;
        const i16 f = add_fish();
        fish(f).condition.power = 0;
        if (c.sick) {
            ASSERT_EQ(Make_Fish_Sick(f, 0), 0);
        }
        const i16 dead = add_fish();
        fish(dead).death_time = now();
        const i16 d = add_drug(kDrugCure, 0, 100);
        const i16 at = add_process(kProcessDrug, kDrugRelease, d, now());
        toolbox::context().random.scripted = {random_draw_for(1, 100, c.roll)};
        Run_Process(10, at);
        EXPECT_EQ(fish(f).condition.health, c.health);
        EXPECT_EQ(fish(f).condition.sick_level, c.sick ? c.sick_level : 0);
        EXPECT_EQ(fish(dead).condition.health, 80);
    }
}

// A sickness lowered to 0 is cured: the illness process ends and the cure is reported.
TEST_F(Medicine, CureDrug_CuresTheIllness) {
    world().water.volume = 1;  // strength 60: overdose 1100
    const i16 f = add_fish();
    fish(f).condition.health = 100;
    fish(f).condition.power = 99;
    ASSERT_EQ(Make_Fish_Sick(f, 0), 0);
    const i16 d = add_drug(kDrugCure, 0, 100);
    ASSERT_EQ(Add_Drug_Process(d), 0);
    host.events.clear();
    toolbox::context().random.scripted = {random_draw_for(1, 100, 1)};
    Run_Process(10, Find_Process(kProcessDrug, kDrugRelease, d));
    EXPECT_EQ(fish(f).condition.sickness, kNoIndex);
    EXPECT_EQ(Find_Process(kProcessFish, kFishIllness, f), -1);
    EXPECT_EQ(host.events, (std::vector<simtest::Event>{{f, kEventCured, 0}}));
}

// The step whose release ends the dose removes the drug's own entry, however many entries before
// it the same step removed: a cure ends the illness process, an overdose death the fish's
// processes, lost eggs the clutch's process. The entry after it stays.
TEST_F(Medicine, LastRelease_RemovesItsOwnEntryWhenEarlierOnesWent) {
    struct Case {
        const char* what;
        double volume;  // potency 5, 12 units released: strength 60 / volume
        bool sick;
        i16 health;
        bool clutch;
        bool dies;
    };
    const Case cases[] = {
        {"cured", 12, true, 80, false, false},
        {"killed by the overdose", 1, false, 11, false, true},
        {"eggs lost (and the overdosed fish)", 1, false, 80, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World& w = world();
        w.fish.clear();
        w.eggs.clear();
        w.drugs.clear();
        w.processes.clear();
        w.water.volume = c.volume;
        const i16 f = add_fish();
        fish(f).condition.health = c.health;
        fish(f).condition.power = 0;
        if (c.sick) {
            ASSERT_EQ(Make_Fish_Sick(f, 0), 0);
            fish(f).condition.sick_level = 5;
        } else if (c.clutch) {
            add_process(kProcessEgg, 0, add_clutch(30, now()), now());
        } else {
            add_process(kProcessFish, kFishIllness, f, now());
        }
        const i16 d = add_drug(kDrugCure, 0, 12);
        const i16 at = add_process(kProcessDrug, kDrugRelease, d, now());
        add_process(kProcessPlant, 0, 0, now());
        ASSERT_EQ(at, 1);
        toolbox::context().random.scripted = {random_draw_for(1, 100, 1)};
        EXPECT_EQ(Run_Process(10, at), -2);
        EXPECT_EQ(drug(d).dose, 0);
        ASSERT_EQ(w.processes.count(), 1);
        EXPECT_EQ(w.processes[0].kind, kProcessPlant);
        EXPECT_EQ(fish(f).condition.sickness, kNoIndex);
        EXPECT_EQ(Is_Fish_Dead(f), c.dies);
        EXPECT_EQ(w.eggs.count(), 0);
    }
}

// Every laid clutch loses strength / 15 of its eggs; 15 or more ends it; carried clutches stay.
TEST_F(Medicine, Eggs_HarmedByStrength) {
    const i16 laid = add_clutch(30, now());
    const i16 carried = add_clutch(30, 0);
    Drug_Harms_Eggs(3, 0);
    EXPECT_EQ(world().eggs[laid].count, 24);
    EXPECT_EQ(world().eggs[carried].count, 30);
    Drug_Harms_Eggs(15, 0);
    ASSERT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(world().eggs[0].laid_time, 0u);
    EXPECT_EQ(host.events, (std::vector<simtest::Event>{{laid, kEventClutchLost, 11}}));
}

// The healing object cures randomly picked fish of sickness 7, one pick per 20 minutes while the
// minutes exceed 6 - the fish count.
TEST_F(Medicine, HealingObject_CuresSickness7) {
    World& w = world();
    EXPECT_EQ(Heal_Disease_7(60, 0), 0);  // no fish
    const i16 healthy = add_fish();
    const i16 sick = add_fish();
    fish(sick).condition.sickness = 7;
    fish(sick).condition.sick_level = 40;
    const i16 accessory = add_process(kProcessAccessory, 0, 0, now() - 600);
    ASSERT_EQ(Add_Illness_Process(sick), 0);
    EXPECT_EQ(Heal_Disease_7(4, accessory), -1);  // 4 minutes, not above 6 - 2
    toolbox::context().random.scripted = {random_draw_for(0, 1, healthy),
                                          random_draw_for(0, 1, sick)};
    EXPECT_EQ(Heal_Disease_7(40, accessory), -2);
    EXPECT_EQ(fish(sick).condition.sickness, kNoIndex);
    EXPECT_EQ(fish(sick).condition.sick_level, 0);
    EXPECT_EQ(Find_Process(kProcessFish, kFishIllness, sick), -1);
    EXPECT_EQ(w.processes[0].last_run, now());
    EXPECT_EQ(host.events, (std::vector<simtest::Event>{{sick, kEventCured, 7}}));
    toolbox::context().random.scripted = {random_draw_for(0, 1, healthy)};
    EXPECT_EQ(Heal_Disease_7(20, 0), 0);
    // Eight fish, all sick with it: 61 minutes give four picks (61, 41, 21 and 1 left), however
    // far 6 - the fish count lies below 0.
    while (w.fish.count() < 8) add_fish();
    for (i16 f = 0; f < 8; ++f) fish(f).condition.sickness = 7;
    host.events.clear();
    for (i16 f = 2; f < 7; ++f) toolbox::context().random.scripted.push_back(random_draw_for(0, 7, f));
    Heal_Disease_7(61, 0);
    EXPECT_EQ(host.events.size(), 4u);
    toolbox::context().random.scripted.clear();
}

}  // namespace
