// Hot drawing paths against memcpy of the same bytes in the same run: transparent copy of a
// 640 x 480 surface, a 96 x 64 sprite drawn 1,000 times at 70 %, 90 % and full size, a
// 10-character Japanese name.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "tests/common/bench_ratios.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/sprite.h"
#include "toolbox/draw/text.h"

using namespace toolbox;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSpriteW = 96;
constexpr int kSpriteH = 64;
constexpr int kSpriteDraws = 1000;
constexpr int kTextDraws = 10000;

// The rectangle takes top, left, bottom, right, so the height comes before the width. The caller
// owns the port and has to dispose of it.
Offscreen_Port* offscreen(int w, int h) {
    Offscreen_Port* o = nullptr;
    const Rect16 r{0, 0, static_cast<i16>(h), static_cast<i16>(w)};
    New_Offscreen(&o, 8, &r);
    return o;
}

// memcpy of `bytes` bytes `repeats` times per iteration.
void memcpy_baseline(benchmark::State& state, size_t bytes, int repeats) {
    // Filling both buffers first touches their memory before the timing starts. ClobberMemory then
    // makes the compiler treat each copy as seen, so that it cannot drop or merge the repeats.
    std::vector<u8> a(bytes, 1);
    std::vector<u8> b(bytes, 2);
    for (auto _ : state) {
        for (int i = 0; i < repeats; ++i) {
            std::memcpy(b.data(), a.data(), bytes);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes * repeats);
}

void BM_Memcpy_Surface(benchmark::State& state) {
    memcpy_baseline(state, kWidth * kHeight, 1);
}
BENCHMARK(BM_Memcpy_Surface);

void BM_TransparentCopy_Surface(benchmark::State& state) {
    Init_Drawing();
    Offscreen_Port* src = offscreen(kWidth, kHeight);
    Offscreen_Port* dst = offscreen(kWidth, kHeight);
    Attach_Port_To_Dib(dst);
    const plat::Surface s = Pixel_Map_Surface(*Port_Pixel_Map(src));
    // Blocks of 7 x 5 pixels, a third of them 255 and the others 40, so the value can change every
    // 7 pixels along a row and the copy meets short stretches of both.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            s.at(x, y) = static_cast<u8>((x / 7 + y / 5) % 3 ? 40 : 255);
    for (auto _ : state) {
        Copy_Offscreen_Bits(src->pixel_map, dst->pixel_map, &src->port_rect, &dst->port_rect,
                            kCopyTransparent, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
    // The port is let go before its surfaces are disposed of, so that no disposed port stays
    // current.
    Set_Port(nullptr);
    Dispose_Offscreen(src);
    Dispose_Offscreen(dst);
}
BENCHMARK(BM_TransparentCopy_Surface);

void BM_Memcpy_Sprite(benchmark::State& state) {
    memcpy_baseline(state, kSpriteW * kSpriteH, kSpriteDraws);
}
BENCHMARK(BM_Memcpy_Sprite);

// An oval fish in stripes, run-length coded as the content tools code it.
Packed_Sprite fish_sprite() {
    std::vector<u8> px;
    for (int y = 0; y < kSpriteH; ++y)
        for (int x = 0; x < kSpriteW; ++x) {
            // Scales the position to -1..1 from the centre; inside the ellipse the value steps
            // through 30 to 33 in stripes 5 pixels wide, and outside it is 255.
            const double dx = (x - kSpriteW / 2.0) / (kSpriteW / 2.0);
            const double dy = (y - kSpriteH / 2.0) / (kSpriteH / 2.0);
            px.push_back(dx * dx + dy * dy < 1 ? static_cast<u8>(30 + (x / 5) % 4) : 255);
        }
    std::vector<u8> stream;
    // Writes a signed 16-bit count, low byte first: negative for one value repeated, positive for
    // that many literal bytes, zero for the end. The sprite's 6144 pixels keep every count in
    // range. The first run is row 0 and 37 pixels of row 1, 133 in all, written as 7B FF and then
    // the value 255; runs may cross rows.
    auto count = [&](int n) {
        stream.push_back(static_cast<u8>(n & 0xFF));
        stream.push_back(static_cast<u8>((n >> 8) & 0xFF));
    };
    size_t i = 0;
    while (i < px.size()) {
        size_t j = i;
        while (j < px.size() && px[j] == px[i]) ++j;
        if (j - i >= 3) {
            count(-static_cast<int>(j - i));
            stream.push_back(px[i]);
            i = j;
            continue;
        }
        // Gathers short runs into one literal stretch until a run of three or more begins. The run
        // at i is shorter than three, so k moves at least once: the outer loop always advances and
        // no zero count is written before the end.
        size_t k = i;
        while (k < px.size()) {
            size_t r = k;
            while (r < px.size() && px[r] == px[k]) ++r;
            if (r - k >= 3) break;
            k = r;
        }
        count(static_cast<int>(k - i));
        stream.insert(stream.end(), px.begin() + i, px.begin() + k);
        i = k;
    }
    count(0);
    // The handle passes to the caller inside the returned sprite; draw_scaled disposes of it.
    Mem_Handle h = New_Handle(static_cast<i32>(stream.size()));
    std::copy(stream.begin(), stream.end(), *h);
    return {{0, 0, kSpriteH, kSpriteW}, 0, h, static_cast<u32>(stream.size())};
}

// The sprite drawn at `percent` of its size 1,000 times: below 80 % its gaps are filled.
void draw_scaled(benchmark::State& state, int percent) {
    Init_Drawing();
    Offscreen_Port* tank = offscreen(kWidth, kHeight);
    Attach_Port_To_Dib(tank);
    const Packed_Sprite sprite = fish_sprite();
    // Whole-number division rounds the size down: 70 % of 96 x 64 gives 67 x 44, and 90 % gives 86
    // x 57.
    const Rect16 at{100, 100, static_cast<i16>(100 + kSpriteH * percent / 100),
                    static_cast<i16>(100 + kSpriteW * percent / 100)};
    for (auto _ : state) {
        for (int i = 0; i < kSpriteDraws; ++i) Draw_Sprite_Scaled(-1, &at, sprite, tank);
        benchmark::ClobberMemory();
    }
    // Counts the full-size pixels at each percentage, the same bytes as BM_Memcpy_Sprite, so that
    // the ratios share one base.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSpriteW * kSpriteH *
                            kSpriteDraws);
    Set_Port(nullptr);
    Dispose_Offscreen(tank);
    Dispose_Handle(sprite.stream);
}

void BM_Sprite_Shrunk70(benchmark::State& state) {
    draw_scaled(state, 70);
}
BENCHMARK(BM_Sprite_Shrunk70)->Unit(benchmark::kMillisecond);

void BM_Sprite_Shrunk90(benchmark::State& state) {
    draw_scaled(state, 90);
}
BENCHMARK(BM_Sprite_Shrunk90)->Unit(benchmark::kMillisecond);

void BM_Sprite_Unscaled(benchmark::State& state) {
    draw_scaled(state, 100);
}
BENCHMARK(BM_Sprite_Unscaled)->Unit(benchmark::kMillisecond);

// The name's box is about 10 x 12 by 12 pixels; the baseline copies that many bytes.
constexpr int kTextBytes = 10 * 12 * 12;

void BM_Memcpy_Text(benchmark::State& state) {
    memcpy_baseline(state, kTextBytes, kTextDraws);
}
BENCHMARK(BM_Memcpy_Text);

void BM_Text_JapaneseName(benchmark::State& state) {
    Init_Drawing();
    Offscreen_Port* o = offscreen(200, 20);
    const std::string cp932 = plat::utf8_to_cp932("ルマリンド金魚の名前").value();
    // Starts with the single length byte Draw_PString reads: ten characters of two bytes each make
    // it 20. A name of more than 255 bytes would not fit.
    std::vector<u8> name{static_cast<u8>(cp932.size())};
    name.insert(name.end(), cp932.begin(), cp932.end());
    Set_Port(o);
    Move_Pen_To(2, 16);
    for (auto _ : state) {
        for (int i = 0; i < kTextDraws; ++i) Draw_PString(name.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTextBytes * kTextDraws);
    Set_Port(nullptr);
    Dispose_Offscreen(o);
}
BENCHMARK(BM_Text_JapaneseName)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Each pair sets a benchmark against its memcpy baseline by registered name, so renaming a
    // benchmark function means changing its string here too.
    return bench::run_with_ratios(argc, argv,
                                  {
                                      {"BM_TransparentCopy_Surface", "BM_Memcpy_Surface"},
                                      {"BM_Sprite_Shrunk70", "BM_Memcpy_Sprite"},
                                      {"BM_Sprite_Shrunk90", "BM_Memcpy_Sprite"},
                                      {"BM_Sprite_Unscaled", "BM_Memcpy_Sprite"},
                                      {"BM_Text_JapaneseName", "BM_Memcpy_Text"},
                                  });
}
