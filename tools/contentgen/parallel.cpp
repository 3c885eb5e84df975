/*
 * The calling thread and its helpers take indices from one shared counter until it runs out or a
 * piece fails; the failure is rethrown only after every helper has been joined.
 */
#include "tools/contentgen/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace contentgen {

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::size_t failed_at = count;
    std::exception_ptr failure;
    auto run = [&] {
        for (std::size_t i; !failed && (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard<std::mutex> hold(lock);
                // Pieces may fail at nearly the same time in any order, so the lowest index
                // decides.
                if (i < failed_at) failed_at = i, failure = std::current_exception();
                failed = true;
            }
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    std::vector<std::thread> workers;
    // Starts at 1 because the caller works too.
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(run);
    run();
    for (std::thread& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace contentgen
