// One animation pass of a tank like the sample (640 x 480, 24 fish moving by a few pixels among
// still plants and accessories, each fish's part of the tank recomposed and shown), against one
// memcpy of the tank picture in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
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
using bench_tank::fish_frame;
using bench_tank::offscreen;

namespace {

constexpr i16 kWidth = 640, kHeight = 480;
constexpr int kFish = 24;

struct SampleTank {
    OffscreenRef picture;
    OffscreenRef window;
    std::vector<Packed_Sprite> frames;

    SampleTank() {
        Init_Drawing();
        World& w = world();
        w.aquarium.tank_rect = {0, 0, kHeight, kWidth};
        w.light.lamp_on = 1;
        picture = offscreen(kWidth, kHeight);
        Attach_Port_To_Dib(picture.get());
        window = offscreen(kWidth, kHeight);
        w.display.window_port = window;
        w.display.work_offscreen = picture;
        auto background = offscreen(kWidth, kHeight);
        Pixel_Map_Surface(*Port_Pixel_Map(background.get())).fill(30);
        New_Background_Scene_Object(background);
        Species_Record species;
        species.id = 600;
        i16 s = -1;
        Add_Species_Record(species, s);
        std::mt19937 rng(11);
        for (int i = 0; i < 12; ++i) {
            auto p =
                offscreen(static_cast<i16>(40 + rng() % 60), static_cast<i16>(80 + rng() % 120));
            Pixel_Map_Surface(*Port_Pixel_Map(p.get())).fill(static_cast<u8>(40 + i));
            Scene_Object o;
            o.type = i % 2 ? kScenePlant : kSceneAccessory;
            o.depth = static_cast<i16>(1 + rng() % 400);
            const i16 left = static_cast<i16>(rng() % (kWidth - 100));
            o.rect = {static_cast<i16>(kHeight - p->port_rect.bottom), left, kHeight,
                      static_cast<i16>(left + p->port_rect.right)};
            o.picture = p;
            i16 at = -1;
            Insert_Sprite(o, at);
        }
        for (int i = 0; i < kFish; ++i) {
            Fish_Record fish;
            fish.species = s;
            i16 f = -1;
            Add_Fish_Record(fish, f);
            const i16 fw = static_cast<i16>(40 + rng() % 50), fh = static_cast<i16>(fw / 2);
            frames.push_back(fish_frame(fw, fh, static_cast<u8>(100 + i * 4)));
            Scene_Object o;
            o.type = kSceneFish;
            o.index = f;
            o.depth = static_cast<i16>(1 + rng() % 400);
            const i16 top = static_cast<i16>(4 + rng() % (kHeight - fh - 8)),
                      left = static_cast<i16>(4 + rng() % (kWidth - fw - 8));
            o.rect = {top, left, static_cast<i16>(top + fh), static_cast<i16>(left + fw)};
            o.sprite = frames.back();
            i16 at = -1;
            Insert_Sprite(o, at);
        }
        // As in the program, the tank is drawn whole before it is animated (the still objects
        // join the kept layer).
        for (int i = 0; i < 3; ++i) Redraw_Tank_Region(nullptr);
    }
    ~SampleTank() {
        Set_Port(nullptr);
        Dispose_World();
        for (const Packed_Sprite& f : frames) Dispose_Handle(f.stream);
        picture = nullptr;
        window = nullptr;
        Shutdown_Graphics();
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
