// A recursive mutex with bounded waits that hands itself to the longest-waiting thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace plat {

// Recursive for its owner: freed after as many unlocks as locks. On the final unlock it passes
// straight to the thread that has waited longest, so a thread that unlocks and locks again at
// once cannot starve a waiter. Waiting only waits: it never serves window messages. An unlock by a
// thread that does not own it is refused and reported (plat::report_fault), never fatal.
class FifoRecursiveMutex {
  public:
    FifoRecursiveMutex() = default;
    FifoRecursiveMutex(const FifoRecursiveMutex&) = delete;
    FifoRecursiveMutex& operator=(const FifoRecursiveMutex&) = delete;

    // Waits without a limit.
    void lock();
    // Takes the mutex only if that needs no waiting.
    bool try_lock();
    // Waits at most `timeout`; true when the mutex is now held (once more) by the caller.
    bool try_lock_for(std::chrono::microseconds timeout);
    // Gives up one level; false (and a fault report) when the caller does not own the mutex.
    bool unlock();

    // Whether the calling thread owns the mutex, and how many levels deep.
    bool owned_by_caller() const;
    uint32_t depth_of_caller() const;
    // How many threads wait for the mutex now (a snapshot, for diagnostics and tests).
    size_t waiting() const;

  private:
    struct Waiter {
        std::thread::id id;
        bool granted = false;
        std::condition_variable wake;
    };

    // Takes at once when possible; the caller holds state_.
    bool take_now(std::thread::id me);

    mutable std::mutex state_;
    std::thread::id owner_;
    uint32_t depth_ = 0;
    std::deque<Waiter*> waiters_;
};

}  // namespace plat
