// Measures the CPU the worker takes with nothing open, against a worker that only yields.
// Not run by CTest: `build/release/tests/host/host_idle_cpu [seconds]`.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "host/engine.h"
#include "host/turn_steps.h"
#include "platform/window/window.h"

namespace {

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Fraction of one core the process used while `run` lasted `seconds`.
template <typename Start, typename Stop>
double measure(double seconds, Start&& start, Stop&& stop) {
    start();
    const double cpu0 = process_cpu_seconds();
    const auto wall0 = std::chrono::steady_clock::now();
    // The interface thread waits for messages as a program's loop would.
    while (std::chrono::steady_clock::now() - wall0 < std::chrono::duration<double>(seconds)) {
        plat::wait_for_message(std::chrono::milliseconds(100));
        plat::pump_messages();
    }
    const double cpu = process_cpu_seconds() - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    stop();
    return cpu / wall;
}

// An open aquarium at rest: nothing moves, no process is due.
class RestingAquarium : public host::TurnSteps {
  public:
    bool aquarium_open() override { return true; }
    host::StepResult animate() override { return {}; }
    host::StepResult simulation_tick() override { return {}; }
    void write_back() override {}
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // Baseline: the loop with a zero-length sleep after every turn.
    host::Engine baseline_engine;
    std::atomic<bool> stop{false};
    std::thread spinner;
    const double spin = measure(
        seconds / 5,
        [&] {
            spinner = std::thread([&] {
                auto& lock = baseline_engine.lock();
                while (!stop.load()) {
                    lock.read_mutex().lock();
                    lock.write_mutex().lock();
                    host::run_turn(baseline_engine);
                    lock.write_mutex().unlock();
                    lock.read_mutex().unlock();
                    std::this_thread::yield();
                }
            });
        },
        [&] {
            stop = true;
            spinner.join();
        });
    host::Engine engine;
    const double idle = measure(
        seconds, [&] { engine.start_worker(); }, [&] { engine.stop_worker(); });
    RestingAquarium resting;
    host::Engine open_engine;
    open_engine.set_turn_steps(&resting);
    const double open = measure(
        seconds / 5, [&] { open_engine.start_worker(); }, [&] { open_engine.stop_worker(); });
    std::printf("idle worker, nothing open: %.2f %% of one core over %.0f s\n", idle * 100,
                seconds);
    std::printf("idle worker, aquarium open at rest: %.2f %% of one core\n", open * 100);
    std::printf("baseline (yield after every turn): %.2f %% of one core\n", spin * 100);
    std::printf("ratio nothing open / baseline: %.4f, open at rest / baseline: %.4f\n",
                spin > 0 ? idle / spin : 0.0, spin > 0 ? open / spin : 0.0);
    return 0;
}
