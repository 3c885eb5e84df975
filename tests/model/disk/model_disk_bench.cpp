// Cost of reading and writing back fish records, against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "model/disk/fish_records.h"
#include "tests/common/bench_ratios.h"

namespace {

// All three benchmarks start from these same bytes, so their times can be compared with one
// another.
std::vector<u8> sample_fish() {
    disk::Fish_Info_Record fish;
    fish.species_name = *disk::Name256::from("Neon Tetra");
    fish.name = *disk::Name34::from("Nemo");
    fish.mother.name = *disk::Name34::from("Mum");
    fish.father.name = *disk::Name34::from("Dad");
    fish.age = 43210;
    fish.acceleration = disk::Milli_Value{1500};
    return disk::pack(fish);
}

// Baseline: copying the record's bytes, what a raw struct copy would cost.
void BM_CopyBytes(benchmark::State& state) {
    const std::vector<u8> stored = sample_fish();
    // Allocated before the loop, so that the baseline times the copy and not the allocation.
    std::vector<u8> out(stored.size());
    for (auto _ : state) {
        std::memcpy(out.data(), stored.data(), stored.size());
        // Without these two calls the compiler could drop a copy whose result is not read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBytes);

void BM_UnpackFish(benchmark::State& state) {
    const std::vector<u8> stored = sample_fish();
    for (auto _ : state) {
        auto fish = disk::unpack<disk::Fish_Info_Record>(stored);
        benchmark::DoNotOptimize(fish);
    }
}
BENCHMARK(BM_UnpackFish);

void BM_WriteBackFish(benchmark::State& state) {
    std::vector<u8> stored = sample_fish();
    // Unpacked once outside the loop, so the timing covers the writing alone. The buffer is reused
    // on each pass.
    const auto fish = *disk::unpack<disk::Fish_Info_Record>(stored);
    for (auto _ : state) {
        disk::write_back(fish, std::span<u8>(stored));
        benchmark::DoNotOptimize(stored.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteBackFish);

}  // namespace

// A main of its own, in place of the library's standard one, sends the run through
// run_with_ratios.
int main(int argc, char** argv) {
    return bench::run_with_ratios(argc, argv);
}
