// One animation pass of a tank like the sample (640 x 480, 24 fish moving by a few pixels among
// still plants and accessories, each fish's part of the tank recomposed and shown), against one
// memcpy of the tank picture in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/compositing.h"
#include "presentation/scene_objects.h"
#include "presentation/tank_redraw.h"
#include "tests/common/bench_ratios.h"
#include "tests/presentation/bench_tank.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"

using namespace model;
using namespace toolbox;
using namespace presentation;

namespace {

constexpr i16 kWidth = 640, kHeight = 480;
constexpr int kFish = 24;

struct SampleTank : bench_tank::Tank {
    SampleTank()
        : bench_tank::Tank({.width = kWidth,
                            .height = kHeight,
                            .still_objects = 12,
                            .still_width = 40,
                            .still_width_span = 60,
                            .still_height = 80,
                            .still_height_span = 120,
                            .still_room = 100,
                            .fish = kFish,
                            .fish_width = 40,
                            .fish_width_span = 50,
                            .fish_margin = 4,
                            .food_pieces = 0,
                            .seed = 11}) {
        // As in the program, the tank is drawn whole before it is animated (the still objects
        // join the kept layer).
        for (int i = 0; i < 3; ++i) Redraw_Tank_Region(nullptr);
    }
};

SampleTank& tank() {
    static SampleTank t;
    return t;
}

// Every fish moves by (dh, dv) showing its frame.
void animation_pass(i16 dh, i16 dv) {
    SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        if (scene[i].type != kSceneFish) continue;
        Rect16 to = scene[i].rect;
        Offset_Rect(&to, dh, dv);
        Move_Sprite(i, scene[i].sprite, to, tank().picture.get());
    }
}

void BM_MemcpySampleTankPicture(benchmark::State& state) {
    const Pixel_Map* map = Port_Pixel_Map(tank().picture.get());
    const size_t size = Dib_Row_Bytes(kWidth) * kHeight;
    std::vector<u8> copy(size);
    for (auto _ : state) {
        std::memcpy(copy.data(), map->section, size);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpySampleTankPicture)->Unit(benchmark::kMicrosecond);

void BM_AnimationPass(benchmark::State& state) {
    tank();
    i16 step = 2;
    for (auto _ : state) {
        animation_pass(step, static_cast<i16>(step / 2));
        step = static_cast<i16>(-step);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AnimationPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_with_ratios(argc, argv, {},
                                  {{"BM_AnimationPass", "BM_MemcpySampleTankPicture"}});
}
