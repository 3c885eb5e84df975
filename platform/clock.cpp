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
        return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    }

    std::optional<LocalTime> local_now() override {
        const time_t now = time(nullptr);
        tm parts{};
        if (now == static_cast<time_t>(-1) || localtime_r(&now, &parts) == nullptr) return std::nullopt;
        LocalTime t;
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
std::atomic<ClockSource*> g_source{&g_system_clock};

}  // namespace

void set_clock_source(ClockSource* source) { g_source.store(source ? source : &g_system_clock); }

uint64_t monotonic_ms() { return g_source.load()->monotonic_ms(); }

uint64_t ticks60() { return monotonic_ms() * 60u / 1000u; }

std::optional<LocalTime> local_now() { return g_source.load()->local_now(); }

std::optional<uint64_t> seconds_since_1904(const LocalTime& t) {
    if (t.year < 1904) return std::nullopt;
    const uint64_t years = static_cast<uint64_t>(t.year - 1904);
    const uint64_t leap_days = (years + 3) / 4;  // leap days before 1 January of the year
    return static_cast<uint64_t>(t.second) + 60u * t.minute + 3600u * t.hour + 86400u * t.year_day +
           31536000u * years + 86400u * leap_days;
}

std::optional<uint64_t> now_seconds_since_1904() {
    const auto now = local_now();
    if (!now) return std::nullopt;
    return seconds_since_1904(*now);
}

}  // namespace plat
