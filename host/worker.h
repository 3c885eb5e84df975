// The engine's worker thread: turn after turn under both engine mutexes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace host {

class Engine;

// Started once, stopped cooperatively: the stop flag is looked at after each turn, after each
// send and while waiting for "READMUTEX", so stop() may be called while the caller holds the lock;
// while it waits, stop() answers the worker's sends to the calling thread, including the one
// whose handler it is called from (answered 0 at once, so the worker can end its turn).
class Worker {
  public:
    ~Worker() { stop(); }
    void start(Engine& engine);
    void stop();
    bool running() const { return thread_.joinable(); }
    bool is_worker_thread() const { return std::this_thread::get_id() == id_.load(); }
    bool stop_requested() const { return stop_.load(); }

  private:
    void run(Engine& engine);

    std::thread thread_;
    std::atomic<std::thread::id> id_{};
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    // An idle worker sleeps on this; stop() wakes it.
    std::mutex sleep_mutex_;
    std::condition_variable awake_;
};

}  // namespace host
