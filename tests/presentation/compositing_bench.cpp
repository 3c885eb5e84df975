// Drawing a full 1920 x 1035 tank (256 fish, 100 plants and accessories, 100 food pieces) and
// moving one fish by one pixel, each against one memcpy of the tank picture in the same run.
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
#include "toolbox/bytes.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

constexpr i16 kWidth = 1920, kHeight = 1035;

using bench_tank::fish_frame;
using bench_tank::offscreen;

struct Tank {
    OffscreenRef picture;
    OffscreenRef window;
    std::vector<Packed_Sprite> frames;
    i16 moved = -1;

    Tank() {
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
        std::mt19937 rng(7);
        for (int i = 0; i < 100; ++i) {
            auto p = offscreen(80 + rng() % 80, 100 + rng() % 150);
            Pixel_Map_Surface(*Port_Pixel_Map(p.get())).fill(static_cast<u8>(40 + i));
            Scene_Object o;
            o.type = i % 2 ? kScenePlant : kSceneAccessory;
            o.depth = static_cast<i16>(1 + rng() % 400);
            const i16 left = static_cast<i16>(rng() % (kWidth - 200));
            o.rect = {static_cast<i16>(kHeight - p->port_rect.bottom), left, kHeight,
                      static_cast<i16>(left + p->port_rect.right)};
            o.picture = p;
            i16 at = -1;
            Insert_Sprite(o, at);
        }
        for (int i = 0; i < 256; ++i) {
            Fish_Record fish;
            fish.species = s;
            i16 f = -1;
            Add_Fish_Record(fish, f);
            const i16 fw = static_cast<i16>(40 + rng() % 80), fh = static_cast<i16>(fw / 2);
            frames.push_back(fish_frame(fw, fh, static_cast<u8>(100 + i % 100)));
            Scene_Object o;
            o.type = kSceneFish;
            o.index = f;
            o.depth = static_cast<i16>(1 + rng() % 400);
            const i16 top = static_cast<i16>(rng() % (kHeight - fh)),
                      left = static_cast<i16>(rng() % (kWidth - fw));
            o.rect = {top, left, static_cast<i16>(top + fh), static_cast<i16>(left + fw)};
            o.sprite = frames.back();
            i16 at = -1;
            Insert_Sprite(o, at);
        }
        for (int i = 0; i < 100; ++i) {
            Food_Piece piece;
            piece.picture = offscreen(6, 6);
            Pixel_Map_Surface(*Port_Pixel_Map(piece.picture.get())).fill(200);
            const i16 top = static_cast<i16>(rng() % (kHeight - 6)),
                      left = static_cast<i16>(rng() % (kWidth - 6));
            piece.rect = {top, left, static_cast<i16>(top + 6), static_cast<i16>(left + 6)};
            i16 at = -1;
            w.food_pieces.append(piece, at);
        }
        moved = Find_Sprite(kSceneFish, 128);
    }
    ~Tank() {
        Set_Port(nullptr);
        Dispose_World();
        picture = nullptr;
        window = nullptr;
        Shutdown_Graphics();
    }
};

Tank& tank() {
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
    SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        Scene_Object& o = scene[i];
        if (o.type != kSceneFish) continue;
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
    state.counters["objects"] = world().scene.count() - 1;
}
BENCHMARK(BM_DrawWholeTank)->Arg(100)->Arg(90)->Unit(benchmark::kMicrosecond);

// The tank redraw of every layer and the copy to the window.
void BM_RedrawWholeTank(benchmark::State& state) {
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
        step = static_cast<i16>(-step);
        Move_Sprite(t.moved, fish.sprite, r, t.picture.get());
    }
}
BENCHMARK(BM_MoveOneFishOnePixel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_with_ratios(argc, argv, {},
                                  {{"BM_RedrawWholeTank", "BM_MemcpyTankPicture"},
                                   {"BM_DrawWholeTank/100", "BM_MemcpyTankPicture"},
                                   {"BM_MoveOneFishOnePixel", "BM_MemcpyTankPicture"}});
}
