// The FIFO hand-off mutex: one state lock, an owner, a depth and a queue of waiters.
#include "platform/fifo_mutex.h"

#include <algorithm>

#include "platform/diagnostics.h"

namespace plat {

// Grants the mutex in order of arrival by passing ownership straight from the releasing thread to
// the first waiter. The lock calls first try take_now, which needs state_ held and succeeds for
// the current owner or when the mutex is free with no one queued. Otherwise lock and try_lock_for
// queue a Waiter from their own stack and sleep until unlock has set its `granted`.
bool FifoRecursiveMutex::take_now(std::thread::id me) {
    if (owner_ == me && depth_ > 0) {
        ++depth_;
        return true;
    }
    if (depth_ == 0 && waiters_.empty()) {
        owner_ = me;
        depth_ = 1;
        return true;
    }
    return false;
}

void FifoRecursiveMutex::lock() {
    const auto me = std::this_thread::get_id();
    std::unique_lock guard(state_);
    if (take_now(me)) return;
    Waiter waiter;
    waiter.id = me;
    waiters_.push_back(&waiter);
    waiter.wake.wait(guard, [&] { return waiter.granted; });
}

bool FifoRecursiveMutex::try_lock() {
    std::lock_guard guard(state_);
    return take_now(std::this_thread::get_id());
}

bool FifoRecursiveMutex::try_lock_for(std::chrono::microseconds timeout) {
    const auto me = std::this_thread::get_id();
    std::unique_lock guard(state_);
    if (take_now(me)) return true;
    // The clock is read only by a caller that has to wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Waiter waiter;
    waiter.id = me;
    waiters_.push_back(&waiter);
    // The predicate is checked again under state_ after a timeout, so a last-moment hand-off still
    // counts as success. On failure the waiter is therefore still queued and the search below
    // finds it.
    if (waiter.wake.wait_until(guard, deadline, [&] { return waiter.granted; })) return true;
    // Timed out before a hand-off reached us: leave the queue.
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
    return false;
}

bool FifoRecursiveMutex::unlock() {
    const auto me = std::this_thread::get_id();
    std::lock_guard guard(state_);
    if (depth_ == 0 || owner_ != me) {
        report_fault(depth_ == 0 ? "mutex released while free" : "mutex released by a non-owner");
        return false;
    }
    if (--depth_ > 0) return true;
    if (waiters_.empty()) {
        owner_ = std::thread::id();
        return true;
    }
    // The new owner is recorded before it wakes, so no newcomer can find the mutex free in
    // between.
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    owner_ = next->id;
    depth_ = 1;
    next->granted = true;
    // Notified with state_ still held: the waiter cannot return and destroy `wake` during the
    // call.
    next->wake.notify_one();
    return true;
}

bool FifoRecursiveMutex::owned_by_caller() const {
    std::lock_guard guard(state_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}

uint32_t FifoRecursiveMutex::depth_of_caller() const {
    std::lock_guard guard(state_);
    return owner_ == std::this_thread::get_id() ? depth_ : 0;
}

size_t FifoRecursiveMutex::waiting() const {
    std::lock_guard guard(state_);
    return waiters_.size();
}

}  // namespace plat
