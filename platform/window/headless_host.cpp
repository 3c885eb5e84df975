// The headless window host: a message loop of its own and counters instead of a screen.
#include "platform/window/headless_host.h"

#include <algorithm>

namespace plat {

HeadlessHost::HeadlessHost() {
    set_window_host(this);
}

HeadlessHost::~HeadlessHost() {
    set_window_host(nullptr);
}

void HeadlessHost::window_changed(Window, WindowChange) {
    changes_.fetch_add(1);
}

void HeadlessHost::present(Window, const Bounds&) {
    presents_.fetch_add(1);
    shows_.fetch_add(1);
}

void HeadlessHost::present_all(const std::vector<std::pair<Window, Bounds>>& areas) {
    presents_.fetch_add(areas.size());
    shows_.fetch_add(1);
}

bool HeadlessHost::pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pump_messages();
        if (done()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // A message wakes the wait at once; the cap only bounds how late a condition set by
        // another thread without a message is seen.
        wait_for_message(std::min(left, std::chrono::milliseconds(10)));
    }
}

}  // namespace plat
