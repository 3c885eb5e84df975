// The simulation tick's result codes and cursor, whole-list passes, the catch-up after opening,
// the automatic feeder's catch-up and the close-time settling.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "sim_fixture.h"
#include "simulation/catch_up.h"
#include "simulation/process_tick.h"
#include "simulation/simulation_speed.h"
#include "toolbox/result_codes.h"

using toolbox::kCodeStopped;

using namespace sim;

using namespace model;

namespace {

// A process dispatcher that records its calls and answers from a script (0 once it runs out).
struct ScriptedRunner {
    // Static because the runner is handed over as a plain function pointer and has no object of
    // its own. Both containers therefore outlive a test, and SetUp and the table loops must clear
    // or replace them.
    static inline std::deque<i16> answers;
    static inline std::vector<std::pair<u32, i16>> calls;  // minutes, entry index
    // The call is recorded before the answer is taken, so a body that answers with an error or a
    // fatal code still counts as a call.
    static i16 run(u32 minutes, i16 entry_index) {
        calls.emplace_back(minutes, entry_index);
        if (answers.empty()) return 0;
        const i16 r = answers.front();
        answers.pop_front();
        return r;
    }
};

// Puts the scripted runner in place of the real process bodies, so the tests see which entry was
// started with how many minutes, while the tick, the cursor and the stamps are the real code. A
// test that needs the real bodies passes nullptr to set_process_runner.
class SimTick : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        ScriptedRunner::answers.clear();
        ScriptedRunner::calls.clear();
        sim::set_process_runner(&scripted_);
    }
    const std::vector<std::pair<u32, i16>>& calls() { return ScriptedRunner::calls; }
    // A member rather than a local of SetUp, because set_process_runner gets its address and the
    // object must live as long as the test body runs.
    simtest::RunnerOf scripted_{&ScriptedRunner::run};
};

TEST_F(SimTick, EmptyList_RunsNothing) {
    EXPECT_EQ(Simulation_Tick(), 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(world().Process_Cursor, 0);
}

TEST_F(SimTick, ResultCodes_StampAndCursor) {
    struct Case {
        const char* what;
        double speed;
        // Real seconds; the simulated minutes are gap x speed / 60. An entry is due when this is
        // more than one minute: 120 s at speed 1 gives 2, while 120 s at speed 0.5 gives exactly 1
        // and does not run.
        u32 gap;  // seconds since the entry at the cursor last ran
        std::deque<i16> answers;
        i16 result;
        bool ran;
        // Set for the answer 0 alone. After any other answer in the table the old stamp stays, so
        // the minutes are not lost and count again at the next attempt.
        bool stamped;
        // The cursor moves on to 2 when the entry ran, was not due or answered -1. It stays at 1
        // after -2, because the following entry has slid into the freed place, and after an error,
        // so that the same entry is tried again.
        i16 cursor_after;  // cursor starts at 1 of 3 entries
    };
    const Case cases[] = {
        {"due, ran", 1.0, 120, {0}, 0, true, true, 2},
        {"exactly 60 x speed is not due", 1.0, 60, {}, 0, false, false, 2},
        {"half speed needs more than 120 s", 0.5, 120, {}, 0, false, false, 2},
        {"paused: never due", 0.0, 1000000, {}, 0, false, false, 2},
        {"not due (-1) moves on", 1.0, 120, {-1}, 0, true, false, 2},
        {"removed itself (-2): cursor stays", 1.0, 120, {-2}, 0, true, false, 1},
        {"error 18: retried next turn", 1.0, 120, {18}, 0, true, false, 1},
        {"fatal (-3): 4001 at once", 1.0, 120, {-3}, kCodeStopped, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new world; otherwise the three entries added below would pile up on
        // those of the case before.
        Dispose_World();
        Reset_Simulation();
        ScriptedRunner::calls.clear();
        ScriptedRunner::answers = c.answers;
        world().aquarium.speed = c.speed;
        world().aquarium.clock = now();
        for (int i = 0; i < 3; ++i) add_process(kProcessTank, 1, 0, now() - c.gap);
        world().Process_Cursor = 1;
        EXPECT_EQ(Simulation_Tick(), c.result);
        EXPECT_EQ(calls().size(), c.ran ? 1u : 0u);
        if (c.ran) {
            // The due cases have 120 s at speed 1, so the body gets 2 minutes, and the index is
            // the cursor's 1 rather than the first entry.
            EXPECT_EQ(calls()[0], (std::pair<u32, i16>{static_cast<u32>(c.gap * c.speed / 60), 1}));
        }
        EXPECT_EQ(world().processes[1].last_run, c.stamped ? now() : now() - c.gap);
        EXPECT_EQ(world().Process_Cursor, c.cursor_after);
    }
}

TEST_F(SimTick, CursorWrapsAndFoldsBackIntoTheList) {
    // All entries are stamped with the present time, so no body is due and the cursor's movement
    // is tested alone.
    for (int i = 0; i < 3; ++i) add_process(kProcessTank, 1, 0, now());
    // From 2 one step leads to 3, which is the count, so the cursor wraps to 0.
    world().Process_Cursor = 2;
    EXPECT_EQ(Simulation_Tick(), 0);
    EXPECT_EQ(world().Process_Cursor, 0);
    world().Process_Cursor = 7;  // beyond the end after removals elsewhere
    EXPECT_EQ(Simulation_Tick(), 0);
    EXPECT_EQ(world().Process_Cursor, 1);
}

TEST_F(SimTick, WallClockSetBack_NothingDueUntilItPassesTheClock) {
    // With T as the first time, entry and clock both stand at T. The wall clock goes to T - 3600
    // and nothing runs; then it goes to T + 120, and the body gets 120 / 60 = 2 minutes. The hour
    // that was repeated is not simulated twice.
    add_process(kProcessTank, 1, 0, now());
    world().aquarium.clock = now();
    calendar.seconds -= 3600;  // daylight-saving change
    EXPECT_EQ(Simulation_Tick(), 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(world().aquarium.clock, now() + 3600);  // the clock waits
    calendar.seconds += 3600 + 120;
    EXPECT_EQ(Simulation_Tick(), 0);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].first, 2u);
}

TEST_F(SimTick, EntryStampedAfterTheClock_CountsAsNoGap) {
    // An entry stamped ahead of the clock (its clock was set back since) never wraps into a
    // huge unsigned gap.
    add_process(kProcessTank, 1, 0, now() + 500);
    EXPECT_EQ(Simulation_Tick(), 0);
    EXPECT_TRUE(calls().empty());
}

TEST_F(SimTick, UnknownFishSubKind_FailsTheTurn) {
    // Without a scripted runner the real dispatcher decides, and it has to refuse the sub-kind
    // itself. The gap of 120 s makes the entry due, as otherwise it would not be reached.
    sim::set_process_runner(nullptr);
    add_process(kProcessFish, 8, add_fish(), now() - 120);
    EXPECT_EQ(Simulation_Tick(), kCodeStopped);
}

// At speed 0 the whole-list pass moves the tank entry's stamp to the given time without calling
// its body, so the pause is not made up later. The letter keeps its old stamp, and its gap goes on
// growing through the pause.
TEST_F(SimTick, AllProcesses_PausedOnlyRestampsButLetters) {
    add_process(kProcessTank, 1, 0, now() - 5000);
    add_process(kProcessLetter, 1, 0, now() - 5000);
    world().aquarium.speed = 0;
    EXPECT_EQ(Run_All_Processes(now()), 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(world().processes[0].last_run, now());
    EXPECT_EQ(world().processes[1].last_run, now() - 5000);
}

TEST_F(SimTick, AllProcesses_SkipsEntriesAheadAndRestartsAfterARemoval) {
    add_process(kProcessTank, 1, 0, now() - 600);
    add_process(kProcessTank, 1, 1, now() + 600);  // after `time`: 0 minutes, skipped
    add_process(kProcessTank, 1, 2, now() - 1200);
    // The third entry removes itself; the walk starts over and finds nothing left to run.
    ScriptedRunner::answers = {0, -2};
    static const auto remove_on_second = [](u32 minutes, i16 index) {
        const i16 r = ScriptedRunner::run(minutes, index);
        if (r == -2) Remove_Process_At(index);
        return r;
    };
    simtest::RunnerOf removing(+[](u32 m, i16 i) { return remove_on_second(m, i); });
    sim::set_process_runner(&removing);
    EXPECT_EQ(Run_All_Processes(now()), 0);
    ASSERT_EQ(calls().size(), 2u);
    // 600 s are 10 minutes for entry 0 and 1200 s are 20 for entry 2. The restart after the
    // removal does not call entry 0 again, because it was stamped as soon as it had run.
    EXPECT_EQ(calls()[0], (std::pair<u32, i16>{10, 0}));
    EXPECT_EQ(calls()[1], (std::pair<u32, i16>{20, 2}));
    EXPECT_EQ(world().processes.count(), 2);
    EXPECT_EQ(world().processes[0].last_run, now());
    EXPECT_EQ(world().aquarium.clock, now());
}

TEST_F(SimTick, AllProcesses_ABodyThatAddsAnEntry_RunsOnce) {
    // An illness that spreads adds an entry; the body that ran must not run its minutes again
    // when the walk starts over.
    add_process(kProcessTank, 1, 0, now() - 600);
    simtest::RunnerOf adding(+[](u32 minutes, i16 index) {
        const i16 r = ScriptedRunner::run(minutes, index);
        // Adds on the first call alone: a body that is wrongly run twice then shows up as a second
        // call, not as an endless chain of new entries.
        if (ScriptedRunner::calls.size() == 1) {
            Process_Entry added;
            added.kind = kProcessWaste;
            added.last_run = world().aquarium.clock;
            i16 out = -1;
            Add_Process(added, out);
        }
        return r;
    });
    sim::set_process_runner(&adding);
    EXPECT_EQ(Run_All_Processes(now()), 0);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(world().processes[0].last_run, now());
}

// A catch-up divides the absence into steps of six simulated hours, which is 21600 real seconds at
// speed 1 and 10800 at speed 2. A week of 604800 s thus takes 28 or 56 passes, and a shorter gap
// is done in a single pass of its own length.
TEST_F(SimTick, CatchUp_Table) {
    struct Case {
        const char* what;
        double speed;
        u32 absence;  // seconds since the last save
        bool cancel;
        std::deque<i16> answers;
        i16 result;
        size_t passes;
        // Shows how far the clock got: 0 when all was caught up, the whole absence when nothing
        // ran. In the fatal case it has advanced by three steps, so the step that failed is
        // counted too.
        u32 clock_after;  // seconds before now
        std::vector<i16> progress;
    };
    const u32 week = 7 * 86400;
    const Case cases[] = {
        {"paused: nothing", 0.0, week, false, {}, 0, 0, week, {}},
        {"negative speed counts as paused", -2.0, week, false, {}, 0, 0, week, {}},
        {"gap below one step: one step", 1.0, 3600, false, {}, 0, 1, 0, {10}},
        {"a week at speed 1: 28 steps", 1.0, week, false, {}, 0, 28, 0, {10}},
        {"a week at speed 2: 56 steps", 2.0, week, false, {}, 0, 56, 0, {10}},
        {"cancelled at the report", 1.0, week, true, {}, -1, 0, week, {10}},
        {"a fatal body ends it early",
         1.0,
         week,
         false,
         {0, 0, -3},
         kCodeStopped,
         3,
         week - 3 * 21600,
         {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dispose_World();
        Reset_Simulation();
        ScriptedRunner::calls.clear();
        ScriptedRunner::answers = c.answers;
        host.progress.clear();
        host.cancel = c.cancel;
        World& w = world();
        w.aquarium.speed = c.speed;
        w.aquarium.clock = now() - c.absence;
        // Stamped with the clock of the last save, so the entry has a gap in each step and the
        // number of calls equals the number of passes.
        add_process(kProcessTank, 1, 0, w.aquarium.clock);
        // Outside the one-entry list on purpose: a catch-up that ran passes must leave the cursor
        // at 0.
        w.Process_Cursor = 5;
        EXPECT_EQ(Catch_Up_Simulation(), c.result);
        EXPECT_EQ(calls().size(), c.passes);
        EXPECT_EQ(w.aquarium.clock, now() - c.clock_after);
        EXPECT_EQ(w.aquarium.speed, c.speed);
        // Holds on every way out, including paused, cancelled and fatal.
        EXPECT_EQ(w.run.Catch_Up_Flag, 0);
        EXPECT_EQ(host.progress, c.progress);
        if (c.passes > 0) {
            EXPECT_EQ(w.Process_Cursor, 0);
        }
    }
}

TEST_F(SimTick, CatchUp_EnglishEditionMarker_SkipsTheCatchUp) {
    host.language = 1;
    // With language 1 this speed is replaced by 1.0 and the call returns with the clock still a
    // day behind. The negative speed in the table above is left as it is.
    world().aquarium.speed = -0.001;
    world().aquarium.clock = now() - 86400;
    add_process(kProcessTank, 1, 0, world().aquarium.clock);
    EXPECT_EQ(Catch_Up_Simulation(), 0);
    EXPECT_EQ(world().aquarium.speed, 1.0);
    EXPECT_EQ(world().aquarium.clock, now() - 86400);
    EXPECT_TRUE(calls().empty());
}

TEST_F(SimTick, CatchUp_AWeekOfAFishLife) {
    // The real bodies run here, so this checks the steps and the fish's processes together.
    sim::set_process_runner(nullptr);
    World& w = world();
    w.water.oxygen = 700;
    w.species[species].live_water_effect[0] = -10;
    // Must come before Add_Fish_Processes, which stamps the new entries with the tank's clock. Set
    // afterwards, the entries would have no week to catch up.
    w.aquarium.clock = now() - 7 * 86400;
    const i16 f = add_fish();
    fish(f).age = 1440;
    fish(f).inherited.power_base = 50;
    ASSERT_EQ(Add_Fish_Processes(f), 0);
    EXPECT_EQ(Catch_Up_Simulation(), 0);
    // Ages are in minutes: one day at the start plus seven days of 1440 minutes. Any step lost or
    // run twice would change the sum.
    EXPECT_EQ(fish(f).age, 8u * 1440);
    EXPECT_EQ(fish(f).death_time, 0u);
    // Nobody fed it: a week of hunger weakened it.
    EXPECT_LT(fish(f).condition.health, 80);
    EXPECT_EQ(fish(f).condition.eaten, 0);
    EXPECT_LT(w.water.oxygen, 700);
    EXPECT_EQ(fish(f).life_stage, 2);
}

class SimFeeder : public SimTick {
  protected:
    i16 add_food(i16 stock, i16 portion) {
        Food_Record food;
        food.id = 100;
        food.stock = stock;
        food.portion = portion;
        i16 index = -1;
        EXPECT_EQ(Add_Food_Record(food, index), 0);
        return index;
    }
};

TEST_F(SimFeeder, FeedingsDueInOneStep) {
    const i16 food = add_food(100, 1);
    World& w = world();
    w.aquarium.speed = 2.0;
    // The feeder is on, the first feeding was due 5000 s ago and the interval is 3600 simulated
    // seconds, which is 1800 real ones at speed 2. Feedings fall at -5000, -3200 and -1400 s; the
    // next would be at +400. The stored interval stays unscaled.
    w.food_timer = {1, now() - 5000, 3600, 0};
    EXPECT_EQ(Catch_Up_Auto_Feeder(now()), 0);
    EXPECT_EQ(w.foods[food].stock, 97);  // three feedings
    EXPECT_EQ(w.food_timer.next_feeding, now() + 400);
    EXPECT_EQ(w.food_timer.interval, 3600u);
}

TEST_F(SimFeeder, IntervalZero_SwitchesTheFeederOff) {
    const i16 food = add_food(100, 1);
    // An interval of 0 would never move the next feeding forward. One feeding is given and the
    // feeder is switched off, which ends the loop.
    world().food_timer = {1, now() - 5000, 0, 0};
    EXPECT_EQ(Catch_Up_Auto_Feeder(now()), 0);
    EXPECT_EQ(world().foods[food].stock, 99);
    EXPECT_EQ(world().food_timer.on, 0);
}

TEST_F(SimFeeder, EmptyStock_JumpsToTheEndInsteadOfLooping) {
    // A feeder every second, left for years with nothing in stock: arithmetic, not 10^8 steps.
    const i16 food = add_food(0, 5);
    World& w = world();
    const u32 start = 100;
    w.food_timer = {1, start, 1, 0};
    EXPECT_EQ(Catch_Up_Auto_Feeder(now()), 0);
    EXPECT_EQ(w.food_timer.next_feeding, now());
    EXPECT_EQ(w.foods[food].portion, 0);
    w.aquarium.speed = 0.7;  // steps of trunc(1 / 0.7) = 1 s, interval 3
    w.food_timer = {1, start, 3, 0};
    EXPECT_EQ(Catch_Up_Auto_Feeder(now()), 0);
    const u32 step = 4;  // trunc(3 / 0.7)
    // The jump must land where single steps would have: on the first feeding time not before now,
    // a whole number of steps away from the start.
    EXPECT_GE(w.food_timer.next_feeding, now());
    EXPECT_LT(w.food_timer.next_feeding, now() + step);
    EXPECT_EQ((w.food_timer.next_feeding - start) % step, 0u);
}

TEST_F(SimFeeder, SettleWaste_CutsToWholeAmounts) {
    // The fraction is dropped, not rounded: 12.7 becomes 12, where rounding would give 13.
    world().water.ammonia = 12.7;
    const i16 entry = add_process(kProcessWaste, 8, 0, now());
    world().processes[entry].value = 10;
    Settle_Waste();
    EXPECT_DOUBLE_EQ(world().water.ammonia, 12.0);
    EXPECT_EQ(host.progress, std::vector<i16>{10});
}

TEST_F(SimFeeder, CloseTimeRun_BringsEverythingToNow) {
    World& w = world();
    w.aquarium.clock = now() - 3600;
    add_process(kProcessTank, 1, 0, w.aquarium.clock);
    EXPECT_EQ(Run_Simulation_Once(), 0);
    EXPECT_EQ(w.aquarium.clock, now());
    EXPECT_EQ(w.run.Catch_Up_Flag, 0);
    ASSERT_EQ(calls().size(), 1u);
    // The hour is run in one pass of 3600 / 60 = 60 minutes.
    EXPECT_EQ(calls()[0].first, 60u);
}

}  // namespace

namespace {

class SimAdders : public simtest::SimTank {
  protected:
    // Gives sub-kind and stamp of each entry in list order, whatever its kind, so the comparisons
    // below also fix the order in which the adder appends.
    std::vector<std::pair<i16, u32>> fish_entries() {
        std::vector<std::pair<i16, u32>> out;
        for (i16 i = 0; i < world().processes.count(); ++i) {
            out.emplace_back(world().processes[i].sub_kind, world().processes[i].last_run);
        }
        return out;
    }
};

TEST_F(SimAdders, FishProcesses_ByTheFishsState) {
    const u32 clock = world().aquarium.clock;
    const i16 male = add_fish();
    EXPECT_EQ(Add_Fish_Processes(male), 0);
    EXPECT_EQ(fish_entries(),
              (std::vector<std::pair<i16, u32>>{{5, clock}, {3, clock}, {4, clock}, {6, clock}}));

    Dispose_World();
    Reset_Simulation();
    // Restored after the reset so that both halves of the test expect the same stamps.
    world().aquarium.clock = clock;
    // The old index belonged to the disposed world, so the fish below needs a new species.
    species = add_species();
    const i16 female = add_fish();
    fish(female).sex = 'F';
    // An index, so 0 means ill; a healthy fish has kNoIndex here.
    fish(female).condition.sickness = 0;
    fish(female).pregnancy.pregnant = 1;
    fish(female).pregnancy.carried_egg = 3;
    fish(female).mating_state = 1;
    // The mating entry takes this time as its stamp instead of the clock, so the 99 s already
    // passed still count.
    fish(female).mating_time = clock - 99;
    EXPECT_EQ(Add_Fish_Processes(female), 0);
    EXPECT_EQ(fish_entries(), (std::vector<std::pair<i16, u32>>{{5, clock},
                                                                {3, clock},
                                                                {4, clock},
                                                                {6, clock},
                                                                {9, clock},
                                                                {7, clock},
                                                                {14, clock - 99}}));

    const i16 dead = add_fish();
    fish(dead).death_time = 5;
    EXPECT_EQ(Add_Fish_Processes(dead), 0);
    EXPECT_EQ(world().processes.count(), 8);  // the metabolism only
}

// A healthy male needs four entries and two places are free. The first two are added, the third
// fails, and the two already in the list stay there: nothing is rolled back.
TEST_F(SimAdders, FullList_StopsAtTheFirstFailure) {
    while (world().processes.count() < ProcessList::kCapacity - 2) {
        add_process(kProcessTank, 1, 0, now());
    }
    EXPECT_EQ(Add_Fish_Processes(add_fish()), kErrProcessesFull);
    EXPECT_EQ(world().processes.count(), ProcessList::kCapacity);
}

TEST_F(SimAdders, HeaterOnlyWhenItsSettingDiffers) {
    world().heater.setting = 25;  // the water's temperature
    EXPECT_EQ(Add_Heater_Process(), 0);
    EXPECT_EQ(world().processes.count(), 0);
    world().heater.setting = 26;
    EXPECT_EQ(Add_Heater_Process(), 0);
    EXPECT_EQ(world().processes.count(), 1);
}

// A speed change simulates the time up to it at the old speed; paused time is skipped.
TEST_F(SimTick, SetSimulationSpeed_RunsUpToNowAtTheOldSpeed) {
    const i16 entry = add_process(kProcessFish, kFishHunger, 0, now() - 600);
    world().aquarium.speed = 2.0;
    // The accepted range is 0 to 100 with both ends included, as the calls below show. NaN fails
    // every comparison, so the range check must be written to refuse it. A refused speed must not
    // run or stamp anything first.
    for (double refused : {100.5, -0.5, std::nan("")}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(Set_Simulation_Speed(refused), kCodeStopped);
        EXPECT_EQ(world().aquarium.speed, 2.0);
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(world().processes[entry].last_run, now() - 600);
    }

    // 600 s at speed 2 are 20 simulated minutes.
    EXPECT_EQ(Set_Simulation_Speed(0.0), 0);
    EXPECT_EQ(calls(), (std::vector<std::pair<u32, i16>>{{20, entry}}));
    EXPECT_EQ(world().processes[entry].last_run, now());
    EXPECT_EQ(world().aquarium.speed, 0.0);

    // An hour of pause is skipped: only restamped.
    calendar.seconds += 3600;
    EXPECT_EQ(Set_Simulation_Speed(100.0), 0);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(world().processes[entry].last_run, now());
    EXPECT_EQ(world().aquarium.speed, 100.0);

    // A fatal body gives 4001; the new speed is stored all the same.
    calendar.seconds += 60;
    ScriptedRunner::answers = {kStepFatal};
    EXPECT_EQ(Set_Simulation_Speed(1.0), kCodeStopped);
    // 60 s at the old speed of 100 are 100 minutes; at the new speed of 1 it would have been a
    // single minute.
    EXPECT_EQ(calls().back(), (std::pair<u32, i16>{100, entry}));
    EXPECT_EQ(world().aquarium.speed, 1.0);
}

}  // namespace
