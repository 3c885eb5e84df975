// Opening a tank that was closed for a week (load and catch-up) and its write-back, empty and with
// 100 fish (which starve during the first catch-up; a fed variant keeps them alive), against baselines measured in the same run: writing the aquarium file's bytes once,
// plainly and crash-safely (a temporary file, fsync, rename), as the write-back does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "host/aquarium_exports.h"
#include "host/engine_lock.h"
#include "host/registration.h"
#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "model/world.h"
#include "platform/atomic_file.h"
#include "platform/module.h"
#include "platform/window/headless_host.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_removal.h"
#include "tank/item_import.h"
#include "tests/common/bench_ratios.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/fixtures/tank_items.h"
#include "tools/lumarind_host/host_pictures.h"

using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

using namespace model;

using namespace tank;

namespace fs = std::filesystem;

namespace {

constexpr u32 kWeekSeconds = 7 * 24 * 3600;

constexpr int kFishCount = 100;

std::string g_tank;       // an empty tank
std::string g_fish_tank;  // the same with a species and 100 fish
std::string g_living_tank;  // the same again, kept so that its fish live through a closed week
i32 g_aquarium = 0;
driver::HostPictures* g_pictures = nullptr;  // the program's side; keeps every message it answered

const std::string& tank_of(const benchmark::State& state) {
    return state.range(0) == 0 ? g_tank : g_fish_tank;
}

void add_res(Res_Type type, i16 id, std::string_view name, const std::vector<u8>& data) {
    fixtures::add_record(type, id, name, data);
}

// An adult fish of the stored species, a month old, with its header, added to the current file.
void add_adult_fish(i16 id, const std::string& name, u32 own_id, char sex) {
    disk::Fish_Info_Record fish =
        host_test::stored_fish(name, static_cast<u8>(sex), own_id, 30 * 24 * 60);
    fish.birth_time = Get_Current_Seconds() - 30 * 24 * 3600;
    add_res(disk::Fish_Info_Record::kType, id, "", disk::pack(fish));
    disk::Fish_Header_Record header;
    header.name = fish.name;
    add_res(disk::Fish_Header_Record::kFishType, id, "", disk::pack(header));
}

// A hardy species and `count` adult fish of it, half of each sex, added to a closed tank.
bool add_fish(const std::string& tank, int count) {
    const std::string species(host_test::kStoredSpecies);
    const i16 file = Open_Res_File(std::string_view(tank));
    if (file <= 0) return false;
    const i16 previous = Get_Cur_Res_File();
    Use_Res_File(file);
    const i16 type = host_test::kStoredSpeciesId;
    add_res(disk::FishTypeDisk::kType, type, species, disk::pack(fixtures::hardy_fish_type(type)));
    add_res(disk::WordListDisk::kPreferredFoodsType, type, "", *disk::pack_word_list({{1, 2}}));
    if (!fixtures::add_species_pictures(type, 40, 20)) return false;
    for (int i = 0; i < count; ++i)
        add_adult_fish(static_cast<i16>(500 + i), "Fish " + std::to_string(i),
                       static_cast<u32>(i + 1), i % 2 == 0 ? 'M' : 'F');
    const bool ok = Get_Res_Error() == 0 && Update_Res_File(file) == 1;
    Use_Res_File(previous);
    Close_Res_File(file);
    Get_Res_Error();
    return ok;
}

// A food kind the bench species eats, added to a closed tank.
bool add_food(const std::string& tank) {
    constexpr i16 kFood = 600;
    const i16 file = Open_Res_File(std::string_view(tank));
    if (file <= 0) return false;
    const i16 previous = Get_Cur_Res_File();
    Use_Res_File(file);
    disk::FoodDisk food;
    food.type_code = 1;
    food.picture_count = 1;
    add_res(disk::FoodDisk::kType, kFood, "Flakes", disk::pack(food));
    add_res(Four_CC("Fd_H"), kFood, "Flakes", std::vector<u8>(40, 0));
    const bool pictures = fixtures::add_picture(Four_CC("FDPC"), kFood, 4, 4) &&
                          fixtures::add_picture(Four_CC("FDDP"), kFood, 20, 20);
    const bool ok = pictures && Get_Res_Error() == 0 && Update_Res_File(file) == 1;
    Use_Res_File(previous);
    Close_Res_File(file);
    Get_Res_Error();
    return ok;
}

// Puts the tank back as main() made it. Every open catches up a closed week, so without this
// the fish of each run would be a week older than in the run before: measured over hundreds of
// weeks they die of age, and the benchmark measures another tank with every repetition.
void restore_as_made(const std::string& tank) {
    fs::copy_file(tank + ".made", tank, fs::copy_options::overwrite_existing);
}

// Sets the stored tank clock back a week, through the engine's own resource manager (the tank is
// closed meanwhile).
void close_the_tank_a_week_ago(const std::string& tank) {
    const i16 file = Open_Res_File(std::string_view(tank));
    Get_Res_Error();
    Mem_Handle h = nullptr;
    if (file > 0 && Load_Cur_File_Res_By_Id(&h, disk::AquaDisk::kType, disk::kTankRecordId) == 0) {
        std::span<u8> bytes(*h, Get_Handle_Size(h));
        if (auto aqua = disk::unpack<disk::AquaDisk>(bytes)) {
            aqua->clock = Get_Current_Seconds() - kWeekSeconds;
            disk::pack_into(*aqua, bytes);
            Mark_And_Write_Res(h);
        }
        Release_Res(h);
    }
    if (file > 0) Close_Res_File(file);
    Get_Res_Error();
}

// Fills every food kind's stock and turns the automatic feeder on from a week ago, twice a day,
// so that the catch-up feeds the fish of a tank closed a week ago; false when a record is missing.
bool feed_through_the_week(const std::string& tank) {
    const i16 file = Open_Res_File(std::string_view(tank));
    Get_Res_Error();
    if (file <= 0) return false;
    bool ok = Count_Cur_File_Res(disk::FoodDisk::kType) > 0;
    for (i16 i = 1; ok && i <= Count_Cur_File_Res(disk::FoodDisk::kType); ++i) {
        Mem_Handle h = nullptr;
        ok = Load_Cur_File_Res_By_Index(&h, disk::FoodDisk::kType, i) == 0;
        if (!ok) break;
        std::span<u8> bytes(*h, Get_Handle_Size(h));
        auto food = disk::unpack<disk::FoodDisk>(bytes);
        ok = food.has_value();
        if (ok) {
            food->stock = 30000;
            food->portion = 2000;  // enough for every fish at each feeding
            disk::pack_into(*food, bytes);
            ok = Mark_And_Write_Res(h) == 0;
        }
        Release_Res(h);
    }
    Mem_Handle h = nullptr;
    if (ok && Load_Cur_File_Res_By_Id(&h, disk::FoodTimerDisk::kType, disk::kTankRecordId) == 0) {
        std::span<u8> bytes(*h, Get_Handle_Size(h));
        auto feeder = disk::unpack<disk::FoodTimerDisk>(bytes);
        ok = feeder.has_value();
        if (ok) {
            feeder->on = disk::flag_to_bool_word(1);
            feeder->next_feeding = Get_Current_Seconds() - kWeekSeconds + 3600;
            feeder->interval = 12 * 3600;
            disk::pack_into(*feeder, bytes);
            ok = Mark_And_Write_Res(h) == 0;
        }
        Release_Res(h);
    } else {
        ok = false;
    }
    Close_Res_File(file);
    Get_Res_Error();
    return ok;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    return read.str();
}

void BM_WriteFileBytesOnce(benchmark::State& state) {
    const std::string bytes = file_bytes(tank_of(state));
    const std::string copy = tank_of(state) + ".copy";
    for (auto _ : state) {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    fs::remove(copy);
}
BENCHMARK(BM_WriteFileBytesOnce)->Arg(0)->Arg(kFishCount);

void BM_WriteFileSafelyOnce(benchmark::State& state) {
    const std::string bytes = file_bytes(tank_of(state));
    const std::string copy = tank_of(state) + ".copy";
    for (auto _ : state) {
        if (!plat::write_file_atomically(copy, bytes)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    fs::remove(copy);
}
BENCHMARK(BM_WriteFileSafelyOnce)->Arg(0)->Arg(kFishCount);

void BM_OpenAfterClosedWeek(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        restore_as_made(tank_of(state));
        close_the_tank_a_week_ago(tank_of(state));
        g_pictures->clear_messages();  // else the growing record of answers is timed as well
        state.ResumeTiming();
        if (Open(g_aquarium, tank_of(state).c_str()) != 1) {
            state.SkipWithError("Open failed");
            break;
        }
        state.PauseTiming();
        Close(g_aquarium);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAfterClosedWeek)->Arg(0)->Arg(kFishCount)->Unit(benchmark::kMillisecond);

// The fish of the open tank that died, as "count x cause" per death cause; empty when all live.
std::string deaths_in_open_tank() {
    host::ReadLockGuard lock;
    const World& w = world();
    std::map<u16, int> by_cause;
    for (i16 i = 0; i < w.fish.count(); ++i)
        if (w.fish[i].death_time != 0) ++by_cause[w.fish[i].death_cause];
    std::string deaths;
    for (const auto& [cause, count] : by_cause)
        deaths += std::to_string(count) + " x cause " + std::to_string(cause) + "; ";
    return deaths;
}

// As above, on a tank whose fish live through the week: the catch-up simulates living fish.
void BM_OpenAfterClosedWeek_Living(benchmark::State& state) {
    const std::string& tank = g_living_tank;
    restore_as_made(tank);
    close_the_tank_a_week_ago(tank);
    if (!feed_through_the_week(tank)) {
        state.SkipWithError("cannot set up the feeder");
        return;
    }
    if (Open(g_aquarium, tank.c_str()) != 1) {
        state.SkipWithError("Open failed");
        return;
    }
    const std::string deaths = deaths_in_open_tank();
    Close(g_aquarium);
    if (!deaths.empty()) {
        state.SkipWithError(("fish died in the first week: " + deaths).c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        restore_as_made(tank);
        close_the_tank_a_week_ago(tank);
        if (!feed_through_the_week(tank)) {
            state.SkipWithError("cannot set up the feeder");
            break;
        }
        g_pictures->clear_messages();
        state.ResumeTiming();
        if (Open(g_aquarium, tank.c_str()) != 1) {
            state.SkipWithError("Open failed");
            break;
        }
        state.PauseTiming();
        Close(g_aquarium);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAfterClosedWeek_Living)->Arg(kFishCount)->Unit(benchmark::kMillisecond);

void BM_WriteBack(benchmark::State& state) {
    if (Open(g_aquarium, tank_of(state).c_str()) != 1) state.SkipWithError("Open failed");
    host::WriteLockGuard lock;
    World& w = world();
    for (auto _ : state) {
        // Everything that carries a changed flag is written, as after a busy five minutes.
        w.light.changed = w.food_timer.changed = w.heater.changed = w.filter.changed = 1;
        for (i16 i = 0; i < w.fish.count(); ++i) w.fish[i].changed = 1;
        if (Save_All_Records() != 0) state.SkipWithError("write-back failed");
    }
    state.counters["fish"] = w.fish.count();
    Close(g_aquarium);
}
BENCHMARK(BM_WriteBack)->Arg(0)->Arg(kFishCount);

// A fish item file beside the tanks holding one fish of the bench species (own id `own_id`), the
// way an export leaves one; its path.
std::string write_item_file(const std::string& tank, u32 own_id) {
    const std::string path = tank + ".fsh";
    fs::remove(path);
    toolbox::Create_Res_File(std::string_view(path));
    const i16 file = Open_Res_File(std::string_view(path));
    const i16 previous = Get_Cur_Res_File();
    Use_Res_File(file);
    add_res(Four_CC("LMCh"), 128, "", {1, 0});
    add_adult_fish(500, "Imported " + std::to_string(own_id), own_id, 'F');
    Update_Res_File(file);
    Use_Res_File(previous);
    Close_Res_File(file);
    Get_Res_Error();
    return path;
}

// A fish brought from its item file into the tank (its species already there): the aquarium's
// change stored and synced, then the item file's. The fish leaves again between the imports.
void BM_ImportFish(benchmark::State& state) {
    if (Open(g_aquarium, tank_of(state).c_str()) != 1) state.SkipWithError("Open failed");
    host::WriteLockGuard lock;
    // Each fish is new to the ledgers, across the runs of this function too.
    static u32 own_id = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = write_item_file(tank_of(state), ++own_id);
        const i16 previous = Get_Cur_Res_File();
        const i16 item = Open_Res_File(std::string_view(path));
        Use_Res_File(previous);
        state.ResumeTiming();
        i16 id = 0;
        if (const i16 e = tank::Import_Fish_From_File(500, item, id); e != 0) {
            state.SkipWithError(("import failed with " + std::to_string(e)).c_str());
            break;
        }
        state.PauseTiming();
        Close_Res_File(item);
        Get_Res_Error();
        tank::Remove_Fish(static_cast<i16>(world().fish.count() - 1));
        Update_Res_File(Aquarium_File());
        state.ResumeTiming();
    }
    Close(g_aquarium);
}
BENCHMARK(BM_ImportFish)->Arg(kFishCount);

}  // namespace

int fail(const char* what) {
    std::fprintf(stderr, "host_lifecycle_bench: %s\n", what);
    return 1;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/lumarind-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return fail("no temporary folder");
    const fs::path root = pattern;
    fs::create_directories(root / "system");
    setenv("LUMARIND_SYSTEM_ROOT", (root / "system").c_str(), 1);
    // The engine is linked in: its folder is this program's. The ledgers go to an install folder
    // of their own, which holds a copy of the engine library as an installation would.
    const auto folder = plat::module_folder_of(reinterpret_cast<const void*>(&Register));
    if (!folder || !fixtures::write_engine_rez((*folder / "lumarind.rez").string()).empty()) {
        return fail("cannot write lumarind.rez beside the benchmark");
    }
    fs::create_directories(root / "install");
    fs::copy_file(LUMARIND_ENGINE_LIBRARY, root / "install" / "Lumarind.so");
    if (!fixtures::set_up_system((root / "install").string()).empty()) {
        return fail("cannot set up the system root");
    }
    plat::HeadlessHost window_host;
    driver::HostPictures pictures(driver::AnswerPolicy{}, nullptr);
    g_pictures = &pictures;
    g_aquarium = Register(pictures.tank_picture(), pictures.full_screen_picture(), "1.1", 32, 0);
    g_tank = (root / "bench.lmn").string();
    if (g_aquarium == 0) return fail("Register refused");
    if (New(g_aquarium, g_tank.c_str(), 640, 480) != 1) return fail("New refused");
    Close(g_aquarium);
    g_fish_tank = (root / "bench-fish.lmn").string();
    if (New(g_aquarium, g_fish_tank.c_str(), 640, 480) != 1) return fail("New refused");
    Close(g_aquarium);
    if (!add_fish(g_fish_tank, kFishCount)) return fail("cannot add the fish");
    g_living_tank = (root / "bench-living.lmn").string();
    if (New(g_aquarium, g_living_tank.c_str(), 640, 480) != 1) return fail("New refused");
    Close(g_aquarium);
    if (!add_fish(g_living_tank, kFishCount) || !add_food(g_living_tank)) {
        return fail("cannot add the fish and their food");
    }
    // Each tank is opened and closed once, so that it is kept as the program stores it: the
    // records an opening derives (such as each fish's relation record) are there, as in a tank
    // a keeper closed a week ago, and the measured openings do not make them again.
    for (const std::string* tank : {&g_tank, &g_fish_tank, &g_living_tank}) {
        if (Open(g_aquarium, tank->c_str()) != 1) return fail("cannot open a made tank");
        Close(g_aquarium);
        fs::copy_file(*tank, *tank + ".made", fs::copy_options::overwrite_existing);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_time_ratios({
        {"BM_OpenAfterClosedWeek/100", "BM_OpenAfterClosedWeek/0"},
        {"BM_OpenAfterClosedWeek_Living/100", "BM_OpenAfterClosedWeek/0"},
        {"BM_OpenAfterClosedWeek/100", "BM_WriteFileSafelyOnce/100"},
        {"BM_OpenAfterClosedWeek_Living/100", "BM_WriteFileSafelyOnce/100"},
        {"BM_WriteBack/100", "BM_WriteFileBytesOnce/100"},
        {"BM_WriteBack/100", "BM_WriteFileSafelyOnce/100"},
        {"BM_ImportFish/100", "BM_WriteFileSafelyOnce/100"},
        {"BM_WriteFileSafelyOnce/100", "BM_WriteFileBytesOnce/100"},
    });
    UnRegister(g_aquarium);
    fs::remove_all(root);
    return 0;
}
