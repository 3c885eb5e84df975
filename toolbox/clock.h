// Calendar seconds since 1904, dates, simulated minutes and the 1/60-second tick clock.
#pragma once

#include <optional>

#include "toolbox/types.h"

namespace toolbox {

// Seconds since 1904-01-01 00:00 local time, as records store them. The field is 32 bits on
// disk, so the last second it can hold is 2040-02-06 06:28:15; later times read as that second
// (the clock stands still there rather than jumping back to 1904).
using Clock_Seconds = u32;

struct Date_Rec {
    i16 year = 1904;
    i16 month = 1;   // 1-12
    i16 day = 1;     // 1-31
    i16 hour = 0;    // 0-23
    i16 minute = 0;  // 0-59
    i16 second = 0;  // 0-59
};

// Where the simulation speed comes from: the data model installs its own when it resets the
// world. The quiet default's speed is 1.0, a freshly reset aquarium's speed.
class SimSpeedSource {
  public:
    virtual ~SimSpeedSource() = default;
    virtual double sim_speed() { return 1.0; }
};

// Installs the simulation speed read by Elapsed_Sim_Minutes(start, end) (nullptr: the quiet
// default); it outlives its installation.
void Set_Sim_Speed_Source(SimSpeedSource* source);

// Now as Clock_Seconds; nothing when the calendar clock or its conversion to local time fails.
std::optional<Clock_Seconds> now_clock_seconds();

// Now as Clock_Seconds; 0 when the calendar clock or its conversion to local time fails.
void Get_Now_Seconds(Clock_Seconds* seconds);
Clock_Seconds Get_Current_Seconds();
void Get_Now_Date(Date_Rec* date);
// Splits calendar seconds into a date; every year divisible by 4 is a leap year.
void Seconds_To_Date(Clock_Seconds seconds, Date_Rec* date);

// Simulated minutes between two calendar times at `speed`: 0 when end < start, else
// trunc((end - start) * speed) / 60 rounded down, counted without wrapping (at most the largest
// u32). A negative or NaN speed counts as 0.
u32 Elapsed_Sim_Minutes(Clock_Seconds start, Clock_Seconds end, double speed);
// The same at the current simulation speed.
u32 Elapsed_Sim_Minutes(Clock_Seconds start, Clock_Seconds end);

// 1 when value >= limit, else 0.
inline u8 Is_At_Least(u32 limit, u32 value) {
    return value >= limit ? 1 : 0;
}

// Ticks of 1/60 second of the monotonic clock, in 64 bits so that they never wrap.
u64 Get_Ticks();

// Called by the catch-up and some setters; it has nothing to do.
inline void Clock_Hook(i16) {}

}  // namespace toolbox
