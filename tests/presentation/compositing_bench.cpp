// Drawing a full 1920 x 1035 tank (256 fish, 100 plants and accessories, 100 food pieces) and
// moving one fish by one pixel, each against one memcpy of the tank picture in the same run.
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
#include "toolbox/bytes.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

// Times several ways of redrawing one large tank and pairs them with a plain copy of the same
// picture, so the results read as ratios rather than bare times. The benchmarks share a single
// tank, built on first use, and the process-wide world it fills. Fish rectangles changed by one
// benchmark are therefore still in place for the next, so those that draw fish set the fish size
// before their timed loop. The main function names the pairs to compare.
constexpr i16 kWidth = 1920, kHeight = 1035;

struct Tank : bench_tank::Tank {
    // Position in the scene list, not a fish record number; it is looked up once, after the base
    // constructor has inserted the objects.
    i16 moved = -1;
    Tank()
        : bench_tank::Tank({.width = kWidth,
                            .height = kHeight,
                            .still_objects = 100,
                            .still_width = 80,
                            .still_width_span = 80,
                            .still_height = 100,
                            .still_height_span = 150,
                            .still_room = 200,
                            .fish = 256,
                            .fish_width = 40,
                            .fish_width_span = 80,
                            .fish_margin = 0,
                            .food_pieces = 100,
                            .seed = 7}) {
        moved = Find_Sprite(kSceneFish, 128);
    }
};

Tank& tank() {
    // Built on the first call, so each benchmark calls this before its loop to keep construction
    // out of the timing.
    static Tank t;
    return t;
}

void BM_MemcpyTankPicture(benchmark::State& state) {
    Tank& t = tank();
    const Pixel_Map* map = Port_Pixel_Map(t.picture.get());
    const size_t size = Dib_Row_Bytes(kWidth) * kHeight;
    std::vector<u8> copy(size);
    for (auto _ : state) {
        std::memcpy(copy.data(), map->section, size);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyTankPicture)->Unit(benchmark::kMicrosecond);

// Every fish drawn at `percent` of its frame (100: adults; below: growing fish, shrunk).
void size_fish(i32 percent) {
    // Starts at 1 because entry 0 is the background.
    SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        Scene_Object& o = scene[i];
        if (o.type != kSceneFish) continue;
        // Sizes come from the sprite's frame, not the current rectangle, so repeated calls do not
        // compound and 100 restores full size. Multiplying first keeps precision: a width of 79 at
        // 90 percent gives 7110 / 100 = 71.
        o.rect.bottom = static_cast<i16>(o.rect.top + o.sprite.frame.bottom * percent / 100);
        o.rect.right = static_cast<i16>(o.rect.left + o.sprite.frame.right * percent / 100);
    }
}

void BM_DrawWholeTank(benchmark::State& state) {
    Tank& t = tank();
    size_fish(static_cast<i32>(state.range(0)));
    const Rect16 all = world().aquarium.tank_rect;
    Offscreen_Port* background = world().scene[0].picture.get();
    for (auto _ : state) {
        Copy_Offscreen_Bits(background->pixel_map, t.picture->pixel_map, &all, &all, kCopyOpaque,
                            nullptr);
        Draw_Sprites_Below(world().scene.count(), all, nullptr, t.picture.get());
        benchmark::ClobberMemory();
    }
    // Leaves out the background; food pieces are kept in a separate list and are not counted.
    state.counters["objects"] = world().scene.count() - 1;
}
BENCHMARK(BM_DrawWholeTank)->Arg(100)->Arg(90)->Unit(benchmark::kMicrosecond);

// The tank redraw of every layer and the copy to the window.
void BM_RedrawWholeTank(benchmark::State& state) {
    // Called for its side effect: the world must be filled before the fish are sized.
    tank();
    size_fish(100);
    for (auto _ : state) {
        Redraw_Tank_Region(nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawWholeTank)->Unit(benchmark::kMicrosecond);

void BM_MoveOneFishOnePixel(benchmark::State& state) {
    Tank& t = tank();
    size_fish(100);
    Scene_Object& fish = world().scene[t.moved];
    i16 step = 1;
    for (auto _ : state) {
        Rect16 r = fish.rect;
        r.left = static_cast<i16>(r.left + step);
        r.right = static_cast<i16>(r.right + step);
        // Flipping the sign makes successive shifts cancel, so the fish does not drift across the
        // tank however many iterations run.
        step = static_cast<i16>(-step);
        Move_Sprite(t.moved, fish.sprite, r, t.picture.get());
    }
}
BENCHMARK(BM_MoveOneFishOnePixel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // These names must match the registered ones, including the argument suffix; the 90 percent
    // run has no pair here.
    return bench::run_with_ratios(argc, argv, {},
                                  {{"BM_RedrawWholeTank", "BM_MemcpyTankPicture"},
                                   {"BM_DrawWholeTank/100", "BM_MemcpyTankPicture"},
                                   {"BM_MoveOneFishOnePixel", "BM_MemcpyTankPicture"}});
}
