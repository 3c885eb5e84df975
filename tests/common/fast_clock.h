// A faster clock for tests that wait for a tank to live: while a FastClock lives, every clock of
// the process runs `rate` times as fast as the system's. The engine library reads the same
// clocks (the platform library is one shared copy per process), so its worker animates and its
// simulation runs that much sooner.
#pragma once

#include "platform/clock.h"

namespace test_support {

class FastClock {
  public:
    explicit FastClock(double rate) : clock_(rate) { plat::set_clock_source(&clock_); }
    ~FastClock() { plat::set_clock_source(nullptr); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;

  private:
    plat::ScaledClock clock_;
};

}  // namespace test_support
