// The simulation's numeric rules in one place: truncation and rounding, gaps between clock
// values, guarded divisions, the 3.14 of angle conversions and single-precision steps.
#pragma once

#include <cmath>
#include <limits>

#include "toolbox/numbers.h"
#include "toolbox/types.h"

namespace sim {

namespace detail {
template <class T>
inline T saturating_trunc(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (t >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(t);
}
}  // namespace detail

// The value of pi the swimming and slope rules use (not the exact constant).
constexpr double kPi314 = 3.14;

// Conversion toward zero. Values beyond the target range give its ends and NaN gives 0, so a
// wild value from data never becomes undefined behaviour.
inline i32 trunc_i32(double value) {
    return detail::saturating_trunc<i32>(value);
}
inline i16 trunc_i16(double value) {
    return detail::saturating_trunc<i16>(value);
}
// Toward zero, with every negative value (and NaN) giving 0.
inline u32 trunc_u32(double value) {
    return detail::saturating_trunc<u32>(value);
}

// Rounding half away from zero (2.5 -> 3, -2.5 -> -3), saturating like trunc_i32.
inline i32 round_i32(double value) {
    return toolbox::Round_Double(value);
}

// Seconds from `earlier` to `later`; 0 when `later` is before `earlier` (the wall clock was set
// back), never an unsigned wrap-around.
constexpr u32 seconds_between(u32 earlier, u32 later) {
    return later > earlier ? later - earlier : 0;
}

// numerator / denominator, or `fallback` when the denominator is 0: a divisor that comes from
// data (life spans, rates, volumes, speeds) never reaches a division as 0.
constexpr double ratio_or(double numerator, double denominator, double fallback) {
    return denominator == 0.0 ? fallback : numerator / denominator;
}

// Integer division truncated toward zero, or `fallback` for a zero divisor.
constexpr i64 quotient_or(i64 numerator, i64 denominator, i64 fallback) {
    return denominator == 0 ? fallback : numerator / denominator;
}

// A value held in single precision, as the steps that compute in floats store it.
constexpr double single(double value) {
    return static_cast<double>(static_cast<float>(value));
}

constexpr double radians_314(double degrees) {
    return degrees * kPi314 / 180.0;
}

}  // namespace sim
