// Showing the engine's tank window in the program: one paint of the picture holding a 1920 x 1035
// 8-bit tank window (the surface turned into a picture with the engine's palette), a paint of a
// 100 x 100 part of it (what the worker's presents ask for), against one memcpy of the tank's
// pixels in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <cstring>
#include <vector>

#include "tests/common/bench_ratios.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1035;
ui::EngineWindowWidget* g_picture = nullptr;

void BM_MemcpyTank(benchmark::State& state) {
    std::vector<uint8_t> from(size_t{kWidth} * kHeight, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyTank);

void PaintPicture(benchmark::State& state, const QRect& area) {
    QPixmap pixmap(kWidth, kHeight);
    for (auto _ : state) {
        g_picture->render(&pixmap, area.topLeft(), QRegion(area));
        benchmark::ClobberMemory();
    }
}

void BM_PaintWholeTank(benchmark::State& state) {
    PaintPicture(state, QRect(0, 0, kWidth, kHeight));
}
BENCHMARK(BM_PaintWholeTank);

void BM_PaintPartOfTank(benchmark::State& state) {
    PaintPicture(state, QRect(400, 300, 100, 100));
}
BENCHMARK(BM_PaintPartOfTank);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ui::EngineWindowHost host;
    ui::EngineWindowWidget picture(host, "picAquarium");
    picture.resize(kWidth, kHeight);
    plat::register_class({"BenchTank",
                          [](plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
                              return plat::default_procedure(w, m, wp, lp);
                          },
                          ""});
    const plat::Window tank =
        plat::create_window("BenchTank", "tank", picture.window(), {0, 0, kWidth, kHeight}, true);
    plat::SurfaceTarget* target = plat::surface_target(tank);
    const plat::Surface pixels = target->lock();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) pixels.at(x, y) = static_cast<uint8_t>(x ^ y);
    }
    target->unlock(pixels.bounds());
    g_picture = &picture;
    bench::run_with_ratios(argc, argv);
    plat::destroy_window(tank);
    return 0;
}
