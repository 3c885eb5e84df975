// A calendar standing still at one moment, so that the engine's draws (seeded from it when it
// registers) are the same each run. The monotonic clock keeps running: the worker and the
// progress reports time themselves by it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/clock.h"

namespace host_test {

class FixedCalendar : public plat::ClockSource {
  public:
    explicit FixedCalendar(const plat::LocalTime& now) : now_(now) {}
    uint64_t monotonic_ms() override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
    std::optional<plat::LocalTime> local_now() override { return now_; }

  private:
    plat::LocalTime now_;
};

}  // namespace host_test
