// Benchmark: open a file of 2,000 resources (~2 MB), read them all, change 100 and write back,
// against baselines of the same run: one plain read of the file, and that read followed by the
// least a durable write-back can do, writing the same bytes crash-safely (a temporary file, fsync,
// rename, fsync of the folder) as the write-back does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"
#include "tests/common/bench_ratios.h"

using toolbox::Add_Res;
using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Create_Res_File;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res;
using toolbox::Init_Res_Manager;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Open_Res_File;
using toolbox::Res_Type;
using toolbox::Set_Res_Changed;
using toolbox::Update_Res_File;

namespace {

constexpr int kResources = 2000;
constexpr int kChanged = 100;
constexpr Res_Type kType = Four_CC("FshI");

// The file is built once, on the first call, and shared by the benchmarks; the static initialiser
// keeps its cost out of their timed loops, since each asks for the path before its loop.
const std::string& bench_file() {
    static const std::string path = [] {
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/lumarind-bench-XXXXXX";
        const std::string dir = mkdtemp(tmpl);
        const std::string file = dir + "/bench.rez";
        Init_Res_Manager();
        Create_Res_File(file);
        const i16 f = Open_Res_File(file);
        for (int i = 0; i < kResources; ++i) {
            // Sizes run from 1000 to 1099 bytes, 1049.5 on average, so 2000 resources hold
            // 2,099,000 bytes of data.
            Mem_Handle h = New_Handle(1000 + i % 100);
            std::memset(*h, i & 0xFF, Get_Handle_Size(h));
            // Ids run from 1280 to 3279; open_read_change_write counts through the same range.
            Add_Res(h, kType, static_cast<u16>(1280 + i), nullptr);
        }
        Update_Res_File(f);
        Close_Res_File(f);
        // The manager and the memory pool are torn down as well, so the measured runs start with
        // nothing loaded.
        Close_Res_Manager();
        Destroy_Memory_Pool();
        return file;
    }();
    return path;
}

// One whole session, from starting the manager to destroying the pool, so each pass has to read
// the resources from the file again.
void open_read_change_write(const std::string& file) {
    Init_Res_Manager();
    const i16 f = Open_Res_File(file);
    for (int i = 0; i < kResources; ++i) {
        Mem_Handle h = Get_Res(kType, static_cast<u16>(1280 + i));
        // 2000 / 100 is 20, so resources 0, 20, 40 up to 1980 are changed. Flipping the lowest bit
        // makes the bytes differ from the stored ones on each pass; a write of unchanged bytes
        // would store nothing and measure too little.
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

void BM_PlainReadAndSafeWrite(benchmark::State& state) {
    const std::string& file = bench_file();
    const std::string copy = file + ".copy";
    for (auto _ : state) {
        const auto bytes = plat::read_file_bytes(file);
        // A missing read or a failed write marks the benchmark as failed instead of letting it
        // report a time for work not done.
        if (!bytes || !plat::write_file_atomically(
                          copy, {reinterpret_cast<const char*>(bytes->data()), bytes->size()})) {
            state.SkipWithError("safe write failed");
        }
    }
    std::filesystem::remove(copy);
}
BENCHMARK(BM_PlainReadAndSafeWrite)->Unit(benchmark::kMillisecond);

// The counters compare with the baselines timed in the same iterations (the disk's pace drifts).
void BM_OpenReadChangeWrite(benchmark::State& state) {
    const std::string& file = bench_file();
    const std::string copy = file + ".copy";
    using Clock = std::chrono::steady_clock;
    // Sums over the iterations: plain is the read alone, safe the read and the atomic write, work
    // the resource session.
    Clock::duration plain{};
    Clock::duration safe{};
    Clock::duration work{};
    for (auto _ : state) {
        // The baselines run with the timer paused, so they stay out of the reported time but meet
        // the disk in the same state as the work that follows.
        state.PauseTiming();
        const auto t0 = Clock::now();
        const auto bytes = plat::read_file_bytes(file);
        const auto t1 = Clock::now();
        plat::write_file_atomically(copy,
                                    {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        const auto t2 = Clock::now();
        state.ResumeTiming();
        open_read_change_write(file);
        work += Clock::now() - t2;
        plain += t1 - t0;
        // Counted from t0, not t1, so it includes the read. A read of 2 ms and a write of 8 ms add
        // 2 to plain and 10 to safe.
        safe += t2 - t0;
    }
    std::filesystem::remove(copy);
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    // Both sums cover the same iterations, so their quotient needs no division by the count: 30 ms
    // of work against 10 ms of reading gives 3.
    state.counters["ratio_to_plain_read"] = seconds(work) / seconds(plain);
    state.counters["ratio_to_read_and_safe_write"] = seconds(work) / seconds(safe);
}
BENCHMARK(BM_OpenReadChangeWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios need finished timings, so they are printed after the run; each pair names the
    // measured benchmark first and its baseline second.
    reporter.print_time_ratios({
        {"BM_OpenReadChangeWrite", "BM_PlainRead"},
        {"BM_OpenReadChangeWrite", "BM_PlainReadAndSafeWrite"},
    });
    return 0;
}
