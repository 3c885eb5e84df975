// Clocks of the platform: monotonic milliseconds, 1/60-second ticks and local calendar time.
#pragma once

#include <chrono>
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
    // How long a wait of `span` of this clock's time lasts in real time (a thread that sleeps
    // until the clock reaches a deadline sleeps this long).
    virtual std::chrono::microseconds real_span(std::chrono::microseconds span) { return span; }
};

// Installs `source` for every clock call of the process; nullptr restores the system clocks.
// The caller keeps `source` alive until it is replaced.
void set_clock_source(ClockSource* source);

// Milliseconds of a clock that never goes back, from an arbitrary start.
uint64_t monotonic_ms();

// Ticks of 1/60 second from the same clock, in 64 bits so they never wrap.
uint64_t ticks60();

std::optional<LocalTime> local_now();

// The real time to sleep for `span` of the installed clock to pass.
std::chrono::microseconds real_span(std::chrono::microseconds span);

// Seconds from 1904-01-01 00:00 to `t`, both read as local time. Every fourth year is a leap
// year (right from 1904 to 2099). Years before 1904 give nothing.
std::optional<uint64_t> seconds_since_1904(const LocalTime& t);

// Now as seconds since 1904 in local time; nothing when the calendar clock fails.
std::optional<uint64_t> now_seconds_since_1904();

// The local time `seconds` after 1904-01-01 00:00, by the same calendar as seconds_since_1904.
LocalTime local_time_since_1904(uint64_t seconds);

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

// A clock for tests that runs `rate` times as fast as `base` (nullptr: the system clocks) from
// the moment it is made: milliseconds, ticks and the calendar alike, and waits for it are as
// much shorter. An engine kept on it lives minutes in seconds, at the pace its worker can go.
class ScaledClock : public ClockSource {
public:
    explicit ScaledClock(double rate, ClockSource* base = nullptr);
    uint64_t monotonic_ms() override;
    std::optional<LocalTime> local_now() override;
    std::chrono::microseconds real_span(std::chrono::microseconds span) override;

private:
    // Milliseconds of this clock since it was made.
    uint64_t scaled_elapsed_ms();

    double rate_;
    ClockSource* base_;
    uint64_t base_start_ms_;
    std::optional<uint64_t> start_seconds_;  // the calendar when made, since 1904
};

}  // namespace plat
