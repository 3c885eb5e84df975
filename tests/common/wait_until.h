// Waiting for what another thread does, instead of sleeping for a guessed time: the condition is
// polled until it holds. The limit is generous, so that only a broken build reaches it.
#pragma once

#include <chrono>
#include <thread>

namespace test_support {

inline constexpr std::chrono::seconds kEventLimit{60};

// `poll`: how often the condition is asked (longer for a costly one).
template <class Done>
bool wait_until(Done done, std::chrono::milliseconds limit = kEventLimit,
                std::chrono::microseconds poll = std::chrono::microseconds(100)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

}  // namespace test_support
