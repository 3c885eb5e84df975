// Catch-up of one simulated year at speed 1 for a tank of 256 fish with its tank, heater and
// filter processes, against the same passes with empty process bodies measured in the same run;
// then the same tank kept: plants under the light timer and a water medicine dissolving.
#include <benchmark/benchmark.h>

#include "model/lifecycle.h"
#include "model/world.h"
#include "platform/clock.h"
#include "simulation/catch_up.h"
#include "simulation/eating.h"
#include "simulation/light_plants.h"
#include "simulation/medicine.h"
#include "simulation/process_tick.h"
#include "tests/common/bench_ratios.h"
#include "tests/simulation/runner_of.h"

using toolbox::Rect16;

using namespace sim;

using namespace model;

namespace {

constexpr u32 kYear = 365 * 86400;
constexpr u64 kNow = 3'000'000'000;

class FixedCalendar : public plat::ClockSource {
  public:
    uint64_t monotonic_ms() override { return 0; }
    std::optional<plat::LocalTime> local_now() override {
        plat::LocalTime t;
        t.year_day = static_cast<int>(kNow / 86400);
        t.hour = static_cast<int>(kNow % 86400 / 3600);
        t.minute = static_cast<int>(kNow % 3600 / 60);
        t.second = static_cast<int>(kNow % 60);
        return t;
    }
};

u64 g_runs = 0;

// The real bodies; every hunger entry finds its fish fed first, so the tank stays alive all year.
i16 real_bodies(u32 minutes, i16 index) {
    ++g_runs;
    Process_Entry& entry = world().processes[index];
    if (entry.kind == kProcessFish && entry.sub_kind == kFishHunger) {
        Fish_Record& fish = world().fish[entry.index];
        fish.condition.eaten = fish.condition.stomach_capacity;
    }
    return Run_Process(minutes, index);
}

// The real bodies; every hunger entry feeds its fish through the eating path, so that the
// waste of what it ate goes to the waste process.
i16 fed_bodies(u32 minutes, i16 index) {
    ++g_runs;
    const Process_Entry& entry = world().processes[index];
    if (entry.kind == kProcessFish && entry.sub_kind == kFishHunger) Fish_Eat(entry.index, 1000);
    return Run_Process(minutes, index);
}

i16 empty_bodies(u32, i16) {
    ++g_runs;
    return 0;
}

// With `food`: a food kind with plenty lying in the tank, decaying all year.
void build_tank(bool food = false) {
    Dispose_World();
    Reset_Simulation();
    World& w = world();
    w.aquarium.clock = static_cast<u32>(kNow - kYear);
    w.aquarium.tank_rect = Rect16{0, 0, 480, 640};
    w.water = Water_Record{};
    w.water.volume = 200;
    w.water.temperature = 25;
    w.water.oxygen = 1600;
    w.water.ammonia = 100;
    w.heater.power = 100;
    w.heater.minimum = 15;
    w.heater.maximum = 32;
    w.heater.setting = 26;
    w.filter.strength = 100;
    w.filter.dirtiness = 20;
    Add_Tank_Process();
    if (food) {
        Food_Record record;
        record.id = 100;
        record.amount_lying = 32000;
        record.composition = {40, 5, 5, 30, 10, 10};
        i16 index = -1;
        Add_Food_Record(record, index);
        Add_Food_Process(index);
    }
    Add_Heater_Process();
    Add_Filter_Process();
    Species_Record s;
    s.id = 600;
    s.grow = {40, 50, 0, 60 * 1440, 0, 20 * 365 * 1440};
    s.unhealthyValRes = 30;
    // The fish never come of breeding age: the year measures keeping, not breeding (these fish
    // have no scene objects to court with).
    s.breed.breedAge = 32767;
    for (LiveRateRow& row : s.LIVE_RATE) row = {1e6, -1e6, 2e6, -2e6, 0};
    s.live_water_effect = {-0.001, 0.001, 0.001, 0.001, 0, 0, 0, 0.001, 0, 0, 0};
    s.dead_water_effect = {0, 0, 0, 0.01, 0, 0, 0, 0.01, 0.01, 0.01, 0};
    i16 species = -1;
    Add_Species_Record(s, species);
    for (int i = 0; i < 256; ++i) {
        Fish_Record f;
        f.species = species;
        f.life_stage = 3;
        f.size_v = f.size_h = 100;
        f.sex = i % 2 ? 'F' : 'M';
        f.condition = {80, 10, 30, 100, 10, 10, 20, 50, 50, 50, -1, 0, 0};
        i16 index = -1;
        Add_Fish_Record(f, index);
        Add_Fish_Processes(index);
    }
}

// Sixteen plants under a light timer of `lit` and `dark` hours started a year ago, and a water
// medicine dissolving all year.
void keep_tank(i16 lit, i16 dark) {
    World& w = world();
    for (int i = 0; i < 16; ++i) {
        Plant_Record plant;
        plant.id = static_cast<u16>(1 + i);
        plant.picture_rect = Rect16{0, 0, 120, 40};
        i16 index = -1;
        Add_Plant_Record(plant, index);
        Add_Plant_Process(index);
    }
    Drug_Record drug;
    drug.id = 900;
    drug.kind = kDrugWater;
    drug.dose = 32767;
    drug.effects[2] = 0.001;
    i16 index = -1;
    Add_Drug_Record(drug, index);
    Add_Drug_Process(index);
    w.aquarium.speed = 1.0;
    w.light.lamp_on = 1;
    w.light.lit_hours = lit;
    w.light.dark_hours = dark;
    Set_Light_Timer(true);
    w.light.next_switch = w.aquarium.clock + static_cast<u32>(lit) * 3600;
    w.light.switch_stamp = w.aquarium.clock;
}

struct Keeping {
    bool food = false;
    i16 lit_hours = 0;  // 0: no plants, timer or medicine
    i16 dark_hours = 0;
};

void run_year(benchmark::State& state, i16 (*bodies)(u32, i16), Keeping keeping = {}) {
    FixedCalendar calendar;
    plat::set_clock_source(&calendar);
    simtest::RunnerOf runner(bodies);
    sim::set_process_runner(&runner);
    u64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        build_tank(keeping.food);
        if (keeping.lit_hours > 0) keep_tank(keeping.lit_hours, keeping.dark_hours);
        g_runs = 0;
        state.ResumeTiming();
        const i16 result = Catch_Up_Simulation();
        runs += g_runs;
        if (result != 0) {
            state.SkipWithError("the catch-up failed");
            break;
        }
    }
    state.counters["process_runs"] =
        benchmark::Counter(static_cast<double>(runs) / state.iterations());
    state.counters["ns_per_run"] = benchmark::Counter(
        static_cast<double>(runs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    sim::set_process_runner(nullptr);
    plat::set_clock_source(nullptr);
}

void BM_CatchUpYear_EmptyBodies(benchmark::State& state) {
    run_year(state, &empty_bodies);
}

void BM_CatchUpYear_256Fish(benchmark::State& state) {
    run_year(state, &real_bodies);
}

void BM_CatchUpYear_256FishEatingWithFoodAndWaste(benchmark::State& state) {
    run_year(state, &fed_bodies, {.food = true});
}

// Kept: the light timer switching every 12 hours or every hour; either way the lamp follows at
// the end of each six-hour step.
void BM_CatchUpYear_256FishKept12hTimer(benchmark::State& state) {
    run_year(state, &real_bodies, {.lit_hours = 12, .dark_hours = 12});
}

void BM_CatchUpYear_256FishKept1hTimer(benchmark::State& state) {
    run_year(state, &real_bodies, {.lit_hours = 1, .dark_hours = 1});
}

BENCHMARK(BM_CatchUpYear_EmptyBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUpYear_256Fish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUpYear_256FishEatingWithFoodAndWaste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUpYear_256FishKept12hTimer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUpYear_256FishKept1hTimer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_with_ratios(argc, argv);
}
