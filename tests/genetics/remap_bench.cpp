// Recolouring a 96 x 64 fish sprite through a remap table per pixel, against the plain draw of
// the same sprite and against memcpy of its bytes, all in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "genetics/remap/remap_tables.h"
#include "genetics/remap/remap_variants.h"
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

constexpr int kSpriteW = 96;
constexpr int kSpriteH = 64;
constexpr int kDraws = 1000;
constexpr int kBytes = kSpriteW * kSpriteH;
// A variant whose table lists 87 indices, the colours the sample fish is painted in.
constexpr i16 kVariant = 1000;
constexpr Remap_Routine kTable = Remap_Variant_1000;

// The fish's pixels in engine indices: an oval in stripes of listed Mac colours, white around.
std::vector<u8> fish_pixels() {
    Init_Drawing();
    const u8* mac_to_engine = Get_Mac_To_System_Map();
    const int stripes[] = {6, 18, 28, 62, 106, 178, 250, 255};
    std::vector<u8> px;
    for (int y = 0; y < kSpriteH; ++y)
        for (int x = 0; x < kSpriteW; ++x) {
            const double dx = (x - kSpriteW / 2.0) / (kSpriteW / 2.0);
            const double dy = (y - kSpriteH / 2.0) / (kSpriteH / 2.0);
            px.push_back(dx * dx + dy * dy < 1 ? mac_to_engine[stripes[(x / 5) % 8]]
                                               : Get_Transparent_Index());
        }
    return px;
}

// The pixels run-length coded as the content tools code fish frames.
Packed_Sprite pack(const std::vector<u8>& px) {
    std::vector<u8> stream;
    contentgen::pack_runs(px, stream);
    Mem_Handle h = New_Handle(static_cast<i32>(stream.size()));
    std::copy(stream.begin(), stream.end(), *h);
    return {{0, 0, kSpriteH, kSpriteW}, 0, h, static_cast<u32>(stream.size())};
}

void BM_Memcpy_Sprite(benchmark::State& state) {
    std::vector<u8> a(kBytes, 1), b(kBytes, 2);
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            std::memcpy(b.data(), a.data(), kBytes);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes * kDraws);
}
BENCHMARK(BM_Memcpy_Sprite);

// The table as the drawing layer's colour-variant hook takes it: 256 bytes in Mac order.
const u8* table_source(i16 variant) {
    static const std::array<u8, 256> array = [] {
        std::array<u8, 256> a{};
        for (int i = 0; i < 256; ++i) a[i] = kTable(static_cast<u8>(i));
        return a;
    }();
    return variant == kVariant ? array.data() : nullptr;
}

void draw_sprite(benchmark::State& state, i16 variant) {
    const Packed_Sprite sprite = pack(fish_pixels());
    Offscreen_Port* tank = nullptr;
    const Rect16 bounds{0, 0, 480, 640};
    New_Offscreen(&tank, 8, &bounds);
    Attach_Port_To_Dib(tank);
    struct Tables : ColourVariantTables {
        const u8* table(i16 variant) override { return table_source(variant); }
    } tables;
    Set_Colour_Variant_Tables(&tables);
    const Rect16 at{100, 100, 100 + kSpriteH, 100 + kSpriteW};
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) Draw_Sprite_Scaled(variant, &at, sprite, tank);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes * kDraws);
    Set_Colour_Variant_Tables(nullptr);
    Set_Port(nullptr);
    Dispose_Offscreen(tank);
    Dispose_Handle(sprite.stream);
}

void BM_Sprite_Plain(benchmark::State& state) {
    draw_sprite(state, -1);
}
BENCHMARK(BM_Sprite_Plain)->Unit(benchmark::kMillisecond);

void BM_Sprite_Recoloured(benchmark::State& state) {
    draw_sprite(state, kVariant);
}
BENCHMARK(BM_Sprite_Recoloured)->Unit(benchmark::kMillisecond);

// The generated routine itself on every pixel, with both index conversions around it.
void BM_Routine_PerPixel(benchmark::State& state) {
    const std::vector<u8> px = fish_pixels();
    const u8* to_mac = Get_System_To_Mac_Map();
    const u8* to_engine = Get_Mac_To_System_Map();
    const u8 transparent = Get_Transparent_Index();
    std::vector<u8> out(kBytes);
    volatile Remap_Routine routine = kTable;  // called through a pointer, as a dispatch does
    for (auto _ : state) {
        for (int d = 0; d < kDraws; ++d) {
            const Remap_Routine r = routine;
            for (int i = 0; i < kBytes; ++i)
                if (px[i] != transparent) out[i] = to_engine[r(to_mac[px[i]])];
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes * kDraws);
}
BENCHMARK(BM_Routine_PerPixel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_with_ratios(argc, argv,
                                  {
                                      {"BM_Sprite_Plain", "BM_Memcpy_Sprite"},
                                      {"BM_Sprite_Recoloured", "BM_Memcpy_Sprite"},
                                      {"BM_Routine_PerPixel", "BM_Memcpy_Sprite"},
                                      {"BM_Sprite_Recoloured", "BM_Sprite_Plain"},
                                      {"BM_Routine_PerPixel", "BM_Sprite_Plain"},
                                  });
}
