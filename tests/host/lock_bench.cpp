// Cost of taking and giving back the engine lock without contention, against a plain mutex.
#include <benchmark/benchmark.h>

#include <mutex>

#include "host/engine.h"

namespace {

void BM_StdRecursiveMutex(benchmark::State& state) {
    std::recursive_mutex m;
    for (auto _ : state) {
        m.lock();
        m.unlock();
    }
}
BENCHMARK(BM_StdRecursiveMutex);

void BM_FifoMutex(benchmark::State& state) {
    plat::FifoRecursiveMutex m;
    for (auto _ : state) {
        m.lock();
        m.unlock();
    }
}
BENCHMARK(BM_FifoMutex);

void BM_EngineReadLock(benchmark::State& state) {
    host::Engine engine;
    for (auto _ : state) {
        Acquire_Read_Lock();
        Release_Read_Lock();
    }
}
BENCHMARK(BM_EngineReadLock);

void BM_EngineWriteLock(benchmark::State& state) {
    host::Engine engine;
    for (auto _ : state) {
        Acquire_Write_Lock();
        Release_Write_Lock();
    }
}
BENCHMARK(BM_EngineWriteLock);

}  // namespace

BENCHMARK_MAIN();
