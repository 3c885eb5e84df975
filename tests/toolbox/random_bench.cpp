// Cost of the engine's draws (context lookup and scripted-draw check) against a bare generator.
#include <benchmark/benchmark.h>

#include "tests/common/bench_ratios.h"
#include "toolbox/random.h"

using toolbox::Draw_Random;
using toolbox::Ranged_Random;
using toolbox::Reset_Random;

namespace {

// The step wraps modulo 2^32 and keeps bits 16 to 30, so results lie in 0..32767. From state 1 the
// next state is 2745024, which gives 41, the first value Draw_Random also returns from seed 1.
void BM_BareGenerator(benchmark::State& state) {
    u32 generator = 1;
    for (auto _ : state) {
        generator = generator * 214013u + 2531011u;
        benchmark::DoNotOptimize(static_cast<i16>((generator >> 16) & 0x7FFF));
    }
}
BENCHMARK(BM_BareGenerator);

void BM_DrawRandom(benchmark::State& state) {
    // Starts from the seed-1 state, whatever ran before.
    Reset_Random();
    for (auto _ : state) benchmark::DoNotOptimize(Draw_Random());
}
BENCHMARK(BM_DrawRandom);

void BM_RangedRandom(benchmark::State& state) {
    Reset_Random();
    for (auto _ : state) benchmark::DoNotOptimize(Ranged_Random(1, 100));
}
BENCHMARK(BM_RangedRandom);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_with_ratios(argc, argv);
}
