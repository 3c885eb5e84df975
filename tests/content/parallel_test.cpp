// The generator's pieces of work on several threads: every piece runs once, and when pieces fail
// the failure of the lowest-numbered one comes back, whichever failed first.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/contentgen/parallel.h"

namespace {

TEST(RunInParallelTest, EveryPieceRunsOnce) {
    for (const std::size_t count : {0u, 1u, 7u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        contentgen::run_in_parallel(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << "piece " << i;
    }
}

TEST(RunInParallelTest, TheLowestNumberedFailureComesBack) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor: pieces run in turn";
    // Piece 1 fails only after piece 2 has failed, so the first failure is not the one to report.
    std::mutex lock;
    std::condition_variable changed;
    bool two_failed = false;
    try {
        contentgen::run_in_parallel(100, [&](std::size_t i) {
            if (i == 1) {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait_for(hold, std::chrono::seconds(30), [&] { return two_failed; });
                throw std::runtime_error("piece 1");
            }
            if (i == 2) {
                {
                    std::lock_guard<std::mutex> hold(lock);
                    two_failed = true;
                }
                changed.notify_all();
                throw std::runtime_error("piece 2");
            }
        });
        ADD_FAILURE() << "no failure came back";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "piece 1");
    }
}

}  // namespace
