// Starting the sound library with the full sound file, and loading and playing one sound, beside
// reading the sound file once (the baseline) — on OpenAL's null output.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "lmdsound_library.h"
#include "platform/file.h"
#include "tests/common/bench_ratios.h"

namespace {

const std::string kDataDir = LUMARIND_DATA_DIR;

soundtest::SoundLibrary& library() {
    static soundtest::SoundLibrary sound(kDataDir);
    return sound;
}

void BM_ReadSoundFileOnce(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::read_file_bytes(kDataDir + "/LM_WAVES.REZ"));
}
BENCHMARK(BM_ReadSoundFileOnce)->Unit(benchmark::kMicrosecond);

void BM_StartAndShutDown(benchmark::State& state) {
    auto& sound = library();
    for (auto _ : state) {
        if (sound(0, 0, 1) != 1) state.SkipWithError("start failed");
        sound(1);
    }
}
BENCHMARK(BM_StartAndShutDown)->Unit(benchmark::kMicrosecond);

// Load (read, parse, fill a buffer) and play one sound, then unload it for the next round.
void BM_LoadAndPlay(benchmark::State& state) {
    auto& sound = library();
    const auto id = static_cast<uint32_t>(state.range(0));
    sound(0, 0, 1);
    for (auto _ : state) {
        if (sound(3, id) != 1) state.SkipWithError("play failed");
        sound(6, id);
    }
    sound(1);
}
BENCHMARK(BM_LoadAndPlay)->Arg(1000)->Arg(9000)->Unit(benchmark::kMicrosecond);

// Playing a sound that is loaded already: a rewind and a play.
void BM_PlayLoaded(benchmark::State& state) {
    auto& sound = library();
    sound(0, 0, 1);
    sound(2, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(sound(3, 1000));
    sound(1);
}
BENCHMARK(BM_PlayLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string root = (std::filesystem::temp_directory_path() / "lumarind-bench-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr) return 1;
    setenv("LUMARIND_SYSTEM_ROOT", root.c_str(), 1);
    bench::run_with_ratios(argc, argv);
    std::filesystem::remove_all(root);
    return 0;
}
