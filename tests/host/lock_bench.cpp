// Cost of taking and giving back the engine lock without contention, against a plain mutex.
#include <benchmark/benchmark.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "host/engine.h"
#include "host/engine_lock.h"
#include "tests/common/bench_ratios.h"

using host::Acquire_Read_Lock;
using host::Acquire_Write_Lock;
using host::Release_Read_Lock;
using host::Release_Write_Lock;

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

// A write attempt while another thread (the worker parked in a send) keeps the write lock: the
// refusal comes after the short bounded try, against the uncontended round trip above.
void BM_EngineWriteRefused(benchmark::State& state) {
    host::Engine engine;
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    std::thread holder([&] {
        engine.lock().write_mutex().lock();
        held.store(true);
        while (!done.load()) std::this_thread::yield();
        engine.lock().write_mutex().unlock();
    });
    while (!held.load()) std::this_thread::yield();
    for (auto _ : state) benchmark::DoNotOptimize(Acquire_Write_Lock());
    done.store(true);
    holder.join();
}
BENCHMARK(BM_EngineWriteRefused);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_with_ratios(argc, argv);
}
