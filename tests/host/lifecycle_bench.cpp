// Opening a tank that was closed for a week (load and catch-up) and its write-back, against a
// baseline measured in the same run: writing the aquarium file's bytes once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "host/aquarium_exports.h"
#include "host/engine_lock.h"
#include "host/registration.h"
#include "model/aquarium_file/aquarium_file.h"
#include "model/disk/tank_records.h"
#include "model/world.h"
#include "platform/module.h"
#include "platform/window/headless_host.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/lumarind_host/engine_binding.h"

namespace fs = std::filesystem;

namespace {

constexpr u32 kWeekSeconds = 7 * 24 * 3600;

std::string g_tank;
i32 g_aquarium = 0;

// Sets the stored tank clock back a week, through the engine's own resource manager (the tank is
// closed meanwhile).
void close_the_tank_a_week_ago() {
    const i16 file = Open_Res_File(std::string_view(g_tank));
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

void BM_WriteFileBytesOnce(benchmark::State& state) {
    std::ifstream in(g_tank, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    const std::string copy = g_tank + ".copy";
    for (auto _ : state) {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    fs::remove(copy);
}
BENCHMARK(BM_WriteFileBytesOnce);

void BM_OpenAfterClosedWeek(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        close_the_tank_a_week_ago();
        state.ResumeTiming();
        if (Open(g_aquarium, g_tank.c_str()) != 1) state.SkipWithError("Open failed");
        state.PauseTiming();
        Close(g_aquarium);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAfterClosedWeek)->Unit(benchmark::kMillisecond);

void BM_WriteBack(benchmark::State& state) {
    if (Open(g_aquarium, g_tank.c_str()) != 1) state.SkipWithError("Open failed");
    host::WriteLockGuard lock;
    World& w = world();
    for (auto _ : state) {
        // Everything that carries a changed flag is written, as after a busy five minutes.
        w.light.changed = w.food_timer.changed = w.heater.changed = w.filter.changed = 1;
        if (Save_All_Records() != 0) state.SkipWithError("write-back failed");
    }
    Close(g_aquarium);
}
BENCHMARK(BM_WriteBack);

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
    g_aquarium = Register(pictures.tank_picture(), pictures.full_screen_picture(), "1.1", 32, 0);
    g_tank = (root / "bench.lmn").string();
    if (g_aquarium == 0) return fail("Register refused");
    if (New(g_aquarium, g_tank.c_str(), 640, 480) != 1) return fail("New refused");
    Close(g_aquarium);
    benchmark::RunSpecifiedBenchmarks();
    UnRegister(g_aquarium);
    fs::remove_all(root);
    return 0;
}
