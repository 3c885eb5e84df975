// The FIFO recursive mutex: recursion, bounded waits, hand-off order and refused releases.
#include "platform/fifo_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/diagnostics.h"
#include "tests/common/captured_faults.h"
#include "tests/common/wait_until.h"

namespace {

using namespace std::chrono_literals;

TEST(FifoMutex, Recursive_FreedAfterAsManyUnlocks) {
    plat::FifoRecursiveMutex m;
    m.lock();
    EXPECT_TRUE(m.try_lock_for(0us));
    EXPECT_EQ(m.depth_of_caller(), 2u);
    EXPECT_TRUE(m.unlock());
    std::thread([&] { EXPECT_FALSE(m.try_lock()); }).join();
    EXPECT_TRUE(m.unlock());
    std::thread([&] {
        EXPECT_TRUE(m.try_lock());
        EXPECT_TRUE(m.unlock());
    }).join();
}

TEST(FifoMutex, BoundedWait_TimesOutAndLeavesTheQueue) {
    plat::FifoRecursiveMutex m;
    m.lock();
    std::thread([&] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m.try_lock_for(2ms));
        EXPECT_GE(std::chrono::steady_clock::now() - start, 2ms);
    }).join();
    // The timed-out waiter is gone: the release frees the mutex instead of handing it on.
    EXPECT_TRUE(m.unlock());
    EXPECT_FALSE(m.owned_by_caller());
    EXPECT_TRUE(m.try_lock());
    EXPECT_TRUE(m.unlock());
}

TEST(FifoMutex, BadReleases_AreRefusedAndReported) {
    plat::FifoRecursiveMutex m;
    const test_support::CapturedFaults faults;
    EXPECT_FALSE(m.unlock());  // below zero
    m.lock();
    std::thread([&] { EXPECT_FALSE(m.unlock()); }).join();  // not the owner
    EXPECT_TRUE(m.owned_by_caller());
    EXPECT_TRUE(m.unlock());
    EXPECT_EQ(faults.texts(), (std::vector<std::string>{"mutex released while free",
                                                        "mutex released by a non-owner"}));
}

// The releasing thread cannot take the mutex back before a thread that was already waiting.
TEST(FifoMutex, Release_HandsOffToWaiterBeforeAnImmediateRelock) {
    plat::FifoRecursiveMutex m;
    m.lock();
    std::atomic<bool> got{false};
    std::atomic<bool> checked{false};
    std::thread waiter([&] {
        m.lock();
        got.store(true);
        // Kept until the releasing thread has tried to take it back.
        ASSERT_TRUE(test_support::wait_until([&] { return checked.load(); }));
        m.unlock();
    });
    ASSERT_TRUE(test_support::wait_until([&] { return m.waiting() == 1; }));
    m.unlock();
    EXPECT_FALSE(m.try_lock());
    checked.store(true);
    m.lock();
    EXPECT_TRUE(got.load());
    m.unlock();
    waiter.join();
}

TEST(FifoMutex, Waiters_AreServedInArrivalOrder) {
    plat::FifoRecursiveMutex m;
    m.lock();
    std::vector<int> order;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // Each thread queues only after the previous one is waiting.
        threads.emplace_back([&, i] {
            m.lock();
            order.push_back(i);
            m.unlock();
        });
        const bool queued = test_support::wait_until([&] { return m.waiting() == size_t(i) + 1; });
        EXPECT_TRUE(queued);
        if (!queued) break;
    }
    m.unlock();
    for (auto& t : threads) t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
