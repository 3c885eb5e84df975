// Benchmark: open a file of 2,000 resources (~2 MB), read them all, change 100 and write back,
// against one plain read of the same file in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"

namespace {

constexpr int kResources = 2000;
constexpr int kChanged = 100;
constexpr Res_Type kType = Four_CC("FshI");

const std::string& bench_file() {
    static const std::string path = [] {
        char tmpl[] = "/tmp/lumarind-bench-XXXXXX";
        const std::string dir = mkdtemp(tmpl);
        const std::string file = dir + "/bench.rez";
        Init_Res_Manager();
        Create_Res_File(file);
        const i16 f = Open_Res_File(file);
        for (int i = 0; i < kResources; ++i) {
            Mem_Handle h = New_Handle(1000 + i % 100);
            std::memset(*h, i & 0xFF, Get_Handle_Size(h));
            Add_Res(h, kType, static_cast<u16>(1280 + i), nullptr);
        }
        Update_Res_File(f);
        Close_Res_File(f);
        Close_Res_Manager();
        Destroy_Memory_Pool();
        return file;
    }();
    return path;
}

void open_read_change_write(const std::string& file) {
    Init_Res_Manager();
    const i16 f = Open_Res_File(file);
    for (int i = 0; i < kResources; ++i) {
        Mem_Handle h = Get_Res(kType, static_cast<u16>(1280 + i));
        if (i % (kResources / kChanged) == 0) {
            (*h)[0] ^= 1;
            Set_Res_Changed(h);
        }
    }
    Update_Res_File(f);
    Close_Res_File(f);
    Close_Res_Manager();
    Destroy_Memory_Pool();
}

void BM_PlainRead(benchmark::State& state) {
    const std::string& file = bench_file();
    for (auto _ : state) benchmark::DoNotOptimize(plat::read_file_bytes(file));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// The ratio counter compares with plain reads timed in the same iterations.
void BM_OpenReadChangeWrite(benchmark::State& state) {
    const std::string& file = bench_file();
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{};
    Clock::duration work{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(plat::read_file_bytes(file));
        const auto t1 = Clock::now();
        open_read_change_write(file);
        work += Clock::now() - t1;
        plain += t1 - t0;
    }
    state.counters["ratio_to_plain_read"] =
        std::chrono::duration<double>(work).count() / std::chrono::duration<double>(plain).count();
}
BENCHMARK(BM_OpenReadChangeWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
