// A tank of 100 patterned fish animating: every fish drawn each step, in its colour variant
// against the same sprites without a variant, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "genetics/colour_variants.h"
#include "genetics/remap/remap_tables.h"
#include "tests/common/bench_ratios.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/sprite.h"
#include "toolbox/memory.h"
#include "tools/contentgen/pictures.h"

using namespace genetics;
using namespace toolbox;

namespace {

// Times one animation step of a tank, once with a colour variant id for each sprite and once with
// -1, and hands the pair to the ratio runner. Both benchmarks go through the same routine, which
// builds its sprites from the fish number alone, so the pixels match and the ids are the only
// difference. Setup and disposal lie outside the timed loop.
constexpr int kFish = 100;
constexpr int kW = 72;
constexpr int kH = 36;

// A fish-shaped oval in bands of Mac colours 1-254, white around it, in engine indices.
Packed_Sprite fish_sprite(int seed) {
    const u8* to_engine = Get_Mac_To_System_Map();
    std::vector<u8> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double dx = (x - kW / 2.0) / (kW / 2.0);
            const double dy = (y - kH / 2.0) / (kH / 2.0);
            // The remainder keeps the Mac colour within 1-254, so 0 and 255 never occur: seed 3 at
            // x 36, y 18 gives 1 + (21 + 9 + 3) % 254 = 34.
            px.push_back(dx * dx + dy * dy < 1 ? to_engine[1 + (seed * 7 + x / 4 + y / 6) % 254]
                                               : Get_Transparent_Index());
        }
    std::vector<u8> stream;
    contentgen::pack_runs(px, stream);
    Mem_Handle h = New_Handle(static_cast<i32>(stream.size()));
    std::copy(stream.begin(), stream.end(), *h);
    // The caller owns the handle; draw_tank disposes it after its loop.
    return {{0, 0, kH, kW}, 0, h, static_cast<u32>(stream.size())};
}

void draw_tank(benchmark::State& state, bool variants) {
    Init_Drawing();
    Set_Colour_Variant_Tables(&Genetics_Colour_Variant_Tables());
    const auto tables = Remap_Tables();
    std::vector<Packed_Sprite> sprites;
    std::vector<i16> ids;
    for (int f = 0; f < kFish; ++f) {
        sprites.push_back(fish_sprite(f));
        ids.push_back(variants ? tables[static_cast<size_t>(f * 7) % tables.size()].variant_id
                               : -1);
    }
    Offscreen_Port* tank = nullptr;
    // Edges run top, left, bottom, right. The furthest sprite starts at x 9 * 60 + 4 = 544 and y 9
    // * 44 + 2 = 398 and ends at 616 and 434, so nothing is clipped.
    const Rect16 bounds{0, 0, 480, 640};
    New_Offscreen(&tank, 8, &bounds);
    Attach_Port_To_Dib(tank);
    int step = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFish; ++f) {
            const i16 x = static_cast<i16>((f % 10) * 60 + step % 5);
            const i16 y = static_cast<i16>((f / 10) * 44 + step % 3);
            const Rect16 at{y, x, static_cast<i16>(y + kH), static_cast<i16>(x + kW)};
            Draw_Sprite_Scaled(ids[static_cast<size_t>(f)], &at, sprites[static_cast<size_t>(f)],
                               tank);
        }
        ++step;
        benchmark::ClobberMemory();
    }
    // Counts the whole box, transparent pixels included: 100 * 72 * 36 = 259,200 bytes a step.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFish * kW * kH);
    Set_Colour_Variant_Tables(nullptr);
    Set_Port(nullptr);
    Dispose_Offscreen(tank);
    for (Packed_Sprite& s : sprites) Dispose_Handle(s.stream);
}

void BM_Tank_NoVariant(benchmark::State& state) {
    draw_tank(state, false);
}
BENCHMARK(BM_Tank_NoVariant)->Unit(benchmark::kMicrosecond);

void BM_Tank_Variants(benchmark::State& state) {
    draw_tank(state, true);
}
BENCHMARK(BM_Tank_Variants)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // These strings must match the benchmark function names, so a rename has to be made here too.
    return bench::run_with_ratios(argc, argv, {{"BM_Tank_Variants", "BM_Tank_NoVariant"}});
}
