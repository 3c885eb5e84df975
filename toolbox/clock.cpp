// Calendar and tick clocks over the platform's clocks.
#include "toolbox/clock.h"

#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "toolbox/context.h"

namespace toolbox {

namespace {

constexpr u32 kDay = 86400;
constexpr u32 kYear = 365 * kDay;
constexpr u32 kLeapYear = 366 * kDay;
constexpr u32 kFourYears = 1461 * kDay;

}  // namespace

void Set_Sim_Speed_Source(SimSpeedSource* source) {
    context().clock.sim_speed = source;
}

std::optional<Clock_Seconds> now_clock_seconds() {
    const auto now = plat::now_seconds_since_1904();
    if (!now) return std::nullopt;
    // Past the 32-bit field's last second (2040-02-06) the clock holds at that second.
    return static_cast<Clock_Seconds>(std::min<u64>(*now, std::numeric_limits<u32>::max()));
}

void Get_Now_Seconds(Clock_Seconds* seconds) {
    *seconds = now_clock_seconds().value_or(0);
}

Clock_Seconds Get_Current_Seconds() {
    Clock_Seconds seconds = 0;
    Get_Now_Seconds(&seconds);
    return seconds;
}

void Get_Now_Date(Date_Rec* date) {
    Seconds_To_Date(Get_Current_Seconds(), date);
}

void Seconds_To_Date(Clock_Seconds seconds, Date_Rec* date) {
    u32 s = seconds;
    i16 year = 1904;
    year += static_cast<i16>(4 * (s / kFourYears));
    s %= kFourYears;
    // Each block of four years starts with its leap year.
    if (s >= kLeapYear) {
        s -= kLeapYear;
        ++year;
        while (s >= kYear) {
            s -= kYear;
            ++year;
        }
    }
    const u32 month_days[12] = {31, year % 4 == 0 ? 29u : 28u, 31, 30, 31, 30, 31, 31, 30, 31, 30,
                                31};
    i16 month = 1;
    for (u32 days : month_days) {
        if (s < days * kDay) break;
        s -= days * kDay;
        ++month;
    }
    // A year's remainder always ends inside December, so the failure point 100 of error
    // reporting (a remainder past December, no further action) cannot arise here.
    date->year = year;
    date->month = month;
    date->day = static_cast<i16>(1 + s / kDay);
    s %= kDay;
    date->hour = static_cast<i16>(s / 3600);
    s %= 3600;
    date->minute = static_cast<i16>(s / 60);
    date->second = static_cast<i16>(s % 60);
}

u32 Elapsed_Sim_Minutes(Clock_Seconds start, Clock_Seconds end, double speed) {
    if (end < start || !(speed > 0.0)) return 0;
    constexpr u32 kMost = std::numeric_limits<u32>::max();
    const double seconds = std::trunc(static_cast<double>(end - start) * speed);
    if (seconds / 60.0 >= kMost) return kMost;
    return static_cast<u32>(static_cast<u64>(seconds) / 60);
}

u32 Elapsed_Sim_Minutes(Clock_Seconds start, Clock_Seconds end) {
    static SimSpeedSource reset_speed;
    SimSpeedSource* source = context().clock.sim_speed;
    return Elapsed_Sim_Minutes(start, end,
                               (source != nullptr ? source : &reset_speed)->sim_speed());
}

u64 Get_Ticks() {
    return plat::ticks60();
}

}  // namespace toolbox
