// System clocks (CLOCK_MONOTONIC, localtime_r) behind a replaceable source.
#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace plat {
namespace {

class SystemClock : public ClockSource {
public:
    uint64_t monotonic_ms() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Cuts to whole milliseconds: 12 s and 345,678,901 ns give 12,345.
        return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    }

    std::optional<LocalTime> local_now() override {
        const time_t now = time(nullptr);
        tm parts{};
        if (now == static_cast<time_t>(-1) || localtime_r(&now, &parts) == nullptr) return std::nullopt;
        LocalTime t;
        // The C library counts years from 1900 and months from 0. The day of the year stays
        // zero-based, as seconds_since_1904 needs it.
        t.year = parts.tm_year + 1900;
        t.year_day = parts.tm_yday;
        t.month = parts.tm_mon + 1;
        t.day = parts.tm_mday;
        t.hour = parts.tm_hour;
        t.minute = parts.tm_min;
        t.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;  // a leap second stays inside the minute
        return t;
    }
};

SystemClock g_system_clock;
// Only the pointer is atomic. An installed source is not owned here and must outlive its use.
std::atomic<ClockSource*> g_source{&g_system_clock};

ClockSource& base_or_system(ClockSource* base) { return base ? *base : g_system_clock; }

}  // namespace

void set_clock_source(ClockSource* source) { g_source.store(source ? source : &g_system_clock); }

uint64_t monotonic_ms() { return g_source.load()->monotonic_ms(); }

// Multiplies before dividing to keep the fraction: 50 ms give 3 ticks, where dividing first would
// give 0.
uint64_t ticks60() { return monotonic_ms() * 60u / 1000u; }

std::optional<LocalTime> local_now() { return g_source.load()->local_now(); }

std::chrono::microseconds real_span(std::chrono::microseconds span) {
    return g_source.load()->real_span(span);
}

std::optional<uint64_t> seconds_since_1904(const LocalTime& t) {
    if (t.year < 1904) return std::nullopt;
    const uint64_t years = static_cast<uint64_t>(t.year - 1904);
    // 1904 is itself a leap year, hence the 3: 1904 gives 0, 1905 gives 1, 1908 still 1 and 1909
    // gives 2.
    const uint64_t leap_days = (years + 3) / 4;  // leap days before 1 January of the year
    return static_cast<uint64_t>(t.second) + 60u * t.minute + 3600u * t.hour + 86400u * t.year_day +
           31536000u * years + 86400u * leap_days;
}

std::optional<uint64_t> now_seconds_since_1904() {
    const auto now = local_now();
    if (!now) return std::nullopt;
    return seconds_since_1904(*now);
}

// The reverse of seconds_since_1904, by plain arithmetic without the time zone rules of the
// system.
LocalTime local_time_since_1904(uint64_t seconds) {
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    LocalTime t;
    uint64_t days = seconds / 86400;
    const uint64_t in_day = seconds % 86400;
    t.hour = static_cast<int>(in_day / 3600);
    t.minute = static_cast<int>(in_day / 60 % 60);
    t.second = static_cast<int>(in_day % 60);
    const uint64_t four_years = 4 * 365 + 1;  // a leap year first, as 1904 is
    t.year = 1904 + 4 * static_cast<int>(days / four_years);
    days %= four_years;
    // The first 366 days of each four-year block are its leap year; the rest divide evenly by 365.
    // Day 400 leaves 34, which is year 1905, and the month loop takes off January's 31 to reach 4
    // February.
    const bool leap = days < 366;
    if (!leap) {
        days -= 366;
        t.year += 1 + static_cast<int>(days / 365);
        days %= 365;
    }
    t.year_day = static_cast<int>(days);
    t.month = 1;
    for (int month_days : kMonthDays) {
        const uint64_t length = month_days + (t.month == 2 && leap ? 1 : 0);
        if (days < length) break;
        days -= length;
        ++t.month;
    }
    t.day = static_cast<int>(days) + 1;
    return t;
}

// A null base means the system clock, not the source installed at the moment. Without a calendar
// time at this point, local_now gives nothing for the life of the object.
ScaledClock::ScaledClock(double rate, ClockSource* base)
    : rate_(rate), base_(&base_or_system(base)), base_start_ms_(base_->monotonic_ms()) {
    if (const auto now = base_->local_now()) start_seconds_ = seconds_since_1904(*now);
}

uint64_t ScaledClock::scaled_elapsed_ms() {
    // Scales the whole time since construction at each call, so rounding errors do not add up. At
    // rate 60, 1,500 ms become 90,000.
    return static_cast<uint64_t>(static_cast<double>(base_->monotonic_ms() - base_start_ms_) * rate_);
}

// Starts from the base's own reading, so the two clocks agree at construction and part from there.
uint64_t ScaledClock::monotonic_ms() { return base_start_ms_ + scaled_elapsed_ms(); }

std::optional<LocalTime> ScaledClock::local_now() {
    if (!start_seconds_) return std::nullopt;
    // Counts on from the calendar time taken at construction; later changes to the system's date
    // or daylight saving do not show.
    return local_time_since_1904(*start_seconds_ + scaled_elapsed_ms() / 1000);
}

std::chrono::microseconds ScaledClock::real_span(std::chrono::microseconds span) {
    // Divides where the clock multiplies: at rate 60, a span of one minute on this clock is one
    // real second.
    return std::chrono::microseconds(static_cast<int64_t>(static_cast<double>(span.count()) / rate_));
}

}  // namespace plat
