// A window host without a display, for tests and drivers: it counts what a screen would show.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "platform/window/window.h"

namespace plat {

// Installed for the thread that constructs it (and removed by its destructor, on that thread).
class HeadlessHost : public WindowHost {
  public:
    HeadlessHost();
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    void window_changed(Window window, WindowChange change) override;
    void present(Window window, const Bounds& area) override;
    void present_all(const std::vector<std::pair<Window, Bounds>>& areas) override;
    void wake() override {}

    // Serves the calling thread's messages in a plain loop until `done` holds or `limit` passes;
    // true when `done` held.
    bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

    uint64_t changes() const { return changes_.load(); }
    // The rectangles shown, and how often the screen was woken to show some (once per batch).
    uint64_t presents() const { return presents_.load(); }
    uint64_t shows() const { return shows_.load(); }

  private:
    std::atomic<uint64_t> changes_{0};
    std::atomic<uint64_t> presents_{0};
    std::atomic<uint64_t> shows_{0};
};

}  // namespace plat
