// Clocks of the platform: monotonic milliseconds, 1/60-second ticks and local calendar time.
#pragma once

#include <cstdint>
#include <optional>

namespace plat {

// Broken-down local time as the calendar gives it.
struct LocalTime {
    int year = 1904;    // full year, e.g. 2026
    int year_day = 0;   // day of the year, 0 = 1 January
    int month = 1;      // 1-12
    int day = 1;        // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Where the clocks come from. Tests install their own source; the default is the system's.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint64_t monotonic_ms() = 0;
    // Local calendar time now, or nothing when the system clock or its conversion fails.
    virtual std::optional<LocalTime> local_now() = 0;
};

// Installs `source` for every clock call of the process; nullptr restores the system clocks.
// The caller keeps `source` alive until it is replaced.
void set_clock_source(ClockSource* source);

// Milliseconds of a clock that never goes back, from an arbitrary start.
uint64_t monotonic_ms();

// Ticks of 1/60 second from the same clock, in 64 bits so they never wrap.
uint64_t ticks60();

std::optional<LocalTime> local_now();

// Seconds from 1904-01-01 00:00 to `t`, both read as local time. Every fourth year is a leap
// year (right from 1904 to 2099). Years before 1904 give nothing.
std::optional<uint64_t> seconds_since_1904(const LocalTime& t);

// Now as seconds since 1904 in local time; nothing when the calendar clock fails.
std::optional<uint64_t> now_seconds_since_1904();

// A clock for tests: time moves only when told.
class ManualClock : public ClockSource {
public:
    uint64_t monotonic_ms() override { return ms_; }
    std::optional<LocalTime> local_now() override { return local_; }
    void advance_ms(uint64_t ms) { ms_ += ms; }
    void set_ms(uint64_t ms) { ms_ = ms; }
    void set_local(std::optional<LocalTime> t) { local_ = t; }

private:
    uint64_t ms_ = 0;
    std::optional<LocalTime> local_ = LocalTime{};
};

}  // namespace plat
