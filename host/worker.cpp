// The worker's loop: turn after turn, sleeping while nothing works.
#include "host/worker.h"

#include "engine/lumarind_api.h"
#include "platform/file.h"
#include "platform/thread_priority.h"
#include "platform/window/window.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"

using toolbox::Get_Tank_Window;
using toolbox::Report_Error;

using lumarind_api::HOST_MSG_CLOSE_AQUARIUM;

namespace host {
namespace {

// How often a worker kept from "READMUTEX" looks at its stop flag.
constexpr std::chrono::milliseconds kStopPoll{20};
// Note shown when a turn fails.
constexpr i16 kAlertTurnFailed = 3019;

}  // namespace

void Worker::start(WorkerEngine& engine) {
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

void Worker::run(WorkerEngine& engine) {
    id_.store(std::this_thread::get_id());
    // The interface thread always wins the processor.
    plat::lower_thread_priority();
    auto& read = engine.lock().read_mutex();
    auto& write = engine.lock().write_mutex();
    // What the turns draw reaches the screen when the worker rests, or a frame after it was drawn.
    plat::PresentBatch drawn;
    while (!stop_.load()) {
        // A write-back's new file (the load's or the last turn's) is synced without the lock;
        // the turn then only renames it.
        plat::wait_for_background_syncs();
        if (!read.try_lock_for(kStopPoll)) {
            drawn.flush();
            continue;
        }
        write.lock();
        const Turn turn = engine.turn();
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
            drawn.flush();
            std::unique_lock lock(sleep_mutex_);
            awake_.wait_for(lock, turn.idle_for, [this] { return stop_.load(); });
        } else if (drawn.held_for() >= kFrame) {
            // No yield between busy turns: the mutexes hand themselves to a thread waiting for
            // them when released, so an interface call is served after this turn all the same.
            drawn.flush();
        }
    }
    finished_.store(true);
}

}  // namespace host
