// Conversions between stored milli-values and reals.
#include "model/disk/stored_values.h"

#include <cmath>
#include <limits>

namespace disk {

double milli_to_real(Milli_Value value) {
    return value.stored * 0.001;
}

Milli_Value real_to_milli(double value) {
    if (std::isnan(value)) return Milli_Value{0};
    double scaled = value * 1000.0;
    // x 0.001 then x 1000.0 can land a hair below the whole number it started from; truncating
    // that would lower a value by 0.001 each time it is read and written back.
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) <= std::fabs(nearest) * 1e-12) scaled = nearest;
    scaled = std::trunc(scaled);
    constexpr double kLow = std::numeric_limits<i32>::min();
    constexpr double kHigh = std::numeric_limits<i32>::max();
    if (scaled <= kLow) return Milli_Value{std::numeric_limits<i32>::min()};
    if (scaled >= kHigh) return Milli_Value{std::numeric_limits<i32>::max()};
    return Milli_Value{static_cast<i32>(scaled)};
}

}  // namespace disk
