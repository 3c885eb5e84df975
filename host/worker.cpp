// The worker's loop and one turn: animation, simulation, periodic write-back.
#include "host/worker.h"

#include <algorithm>

#include "host/engine.h"
#include "host/turn_steps.h"
#include "platform/file.h"
#include "platform/thread_priority.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"

namespace host {
namespace {

// How often a worker kept from "READMUTEX" looks at its stop flag.
constexpr std::chrono::milliseconds kStopPoll{20};
// Note shown when a turn fails.
constexpr i16 kAlertTurnFailed = 3019;

}  // namespace

void Worker::start(Engine& engine) {
    if (thread_.joinable()) return;
    stop_.store(false);
    finished_.store(false);
    thread_ = std::thread([this, &engine] { run(engine); });
}

void Worker::stop() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(sleep_mutex_);
        stop_.store(true);
    }
    awake_.notify_all();
    // The worker may be waiting for this thread to answer a message: a queued one is served; one
    // whose handler is this very call (further up the stack) is answered now with 0.
    while (!finished_.load()) {
        plat::reply_early(id_.load(), 0);
        plat::serve_sent_messages();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    thread_.join();
    id_.store(std::thread::id());
}

void Worker::run(Engine& engine) {
    id_.store(std::this_thread::get_id());
    // The interface thread always wins the processor.
    plat::lower_thread_priority();
    auto& read = engine.lock().read_mutex();
    auto& write = engine.lock().write_mutex();
    while (!stop_.load()) {
        // A write-back's new file (the load's or the last turn's) is synced without the lock;
        // the turn then only renames it.
        plat::wait_for_background_syncs();
        if (!read.try_lock_for(kStopPoll)) continue;
        write.lock();
        const Turn turn = run_turn(engine);
        const bool tank_failed = engine.take_tank_failure();
        if (turn.status != 0 || tank_failed) {
            // The note is shown while the worker keeps "WRITEMUTEX"; the request to close the
            // aquarium goes out holding nothing, so the interface's Close can take the lock.
            Report_Error(kAlertTurnFailed, turn.status, 0);
            write.unlock();
            read.unlock();
            if (!stop_.load()) {
                plat::send(plat::parent_of(Get_Tank_Window()), HOST_MSG_CLOSE_AQUARIUM, 0, 0);
            }
            std::this_thread::yield();
            continue;
        }
        write.unlock();
        read.unlock();
        // An idle turn sleeps instead of spinning, so an aquarium at rest does not hold a core.
        if (turn.idle) {
            std::unique_lock lock(sleep_mutex_);
            awake_.wait_for(lock, turn.idle_for, [this] { return stop_.load(); });
        } else {
            std::this_thread::yield();
        }
    }
    finished_.store(true);
}

Turn run_turn(Engine& engine) {
    Turn turn;
    TurnSteps* steps = engine.turn_steps();
    if (steps == nullptr || !steps->aquarium_open()) return turn;
    steps->finish_write_back();
    const StepResult animation = steps->animate();
    turn.status = animation.status;
    bool worked = animation.worked;
    auto idle_for = animation.until_due;
    if (turn.status == 0) {
        const StepResult simulation = steps->simulation_tick();
        turn.status = simulation.status;
        worked = worked || simulation.worked;
        idle_for = std::min(idle_for, simulation.until_due);
    }
    if (engine.write_back_due()) {
        steps->write_back();
        worked = true;
    }
    turn.idle = !worked;
    turn.idle_for = std::clamp(idle_for, std::chrono::microseconds(0), kMaxIdleSleepOpen);
    return turn;
}

}  // namespace host

i16 ApplLoop_LM() {
    host::Engine* engine = host::current_engine();
    return engine ? host::run_turn(*engine).status : 0;
}
