// Saturating conversions toward zero.
#include "simulation/numerics.h"

#include <cmath>
#include <limits>

namespace sim {

namespace {

template <class T>
T saturating_trunc(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(t);
}

}  // namespace

i32 trunc_i32(double value) {
    return saturating_trunc<i32>(value);
}

i16 trunc_i16(double value) {
    return saturating_trunc<i16>(value);
}

u32 trunc_u32(double value) {
    return saturating_trunc<u32>(value);
}

}  // namespace sim
