// The engine's worker thread: turn after turn under both engine mutexes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/engine_mutexes.h"
#include "toolbox/types.h"

namespace host {

// How long an idle worker sleeps: with an aquarium open until the next animation is due, six
// 60 Hz ticks at most (the simulation catches up on waking); with none open one tick, since no
// deadline is waiting and an interface call never waits for a sleeping worker (it holds no mutex
// while it sleeps). A stop request ends the sleep at once.
constexpr std::chrono::microseconds kMaxIdleSleepOpen{100000};
constexpr std::chrono::microseconds kIdleSleepNothingOpen{16000};
// The longest a turn's drawing waits to be shown while the turns after it keep working: a pass
// over the tank, drawn a few sprites a turn, is shown as one picture when it is done.
constexpr std::chrono::milliseconds kFrame{16};

// One turn: 0, or the status of the step that failed.
struct Turn {
    i16 status = 0;
    bool idle = true;  // nothing worked: the worker may sleep
    std::chrono::microseconds idle_for = kIdleSleepNothingOpen;
};

// The engine as its worker sees it (the engine implements it, so the worker sits below it).
class WorkerEngine {
  public:
    virtual EngineLock& lock() = 0;
    // One turn; the worker holds both engine mutexes.
    virtual Turn turn() = 0;
    // The tank picture could not be rebuilt. Reads and clears the flag.
    virtual bool take_tank_failure() = 0;

  protected:
    ~WorkerEngine() = default;
};

// Started once, stopped cooperatively: the stop flag is looked at after each turn, after each
// send and while waiting for "READMUTEX", so stop() may be called while the caller holds the lock;
// while it waits, stop() answers the worker's sends to the calling thread, including the one
// whose handler it is called from (answered 0 at once, so the worker can end its turn).
class Worker {
  public:
    ~Worker() { stop(); }
    void start(WorkerEngine& engine);
    void stop();
    bool running() const { return thread_.joinable(); }
    bool is_worker_thread() const { return std::this_thread::get_id() == id_.load(); }
    bool stop_requested() const { return stop_.load(); }

  private:
    void run(WorkerEngine& engine);

    std::thread thread_;
    std::atomic<std::thread::id> id_{};
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    // An idle worker sleeps on this; stop() wakes it.
    std::mutex sleep_mutex_;
    std::condition_variable awake_;
};

}  // namespace host
