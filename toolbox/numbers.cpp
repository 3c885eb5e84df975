// Number conversions through std::to_chars / std::from_chars, which never consult the locale.
#include "toolbox/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "toolbox/pstring.h"

namespace toolbox {

namespace {

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Stores the characters [first, last) as the PString dst, or the empty string when they do not fit.
u8* store_text(u8* dst, const char* first, const char* last) {
    const size_t length = static_cast<size_t>(last - first);
    if (length > kPStringMaxLength) {
        dst[0] = 0;
        return dst;
    }
    std::memmove(dst + 1, first, length);
    dst[0] = static_cast<u8>(length);
    return dst;
}

}  // namespace

u8* Number_To_Text(i32 value, u8* dst) {
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return store_text(dst, text, result.ptr);
}

void Parse_Number(u8* s, i32* value) {
    PString_To_C(s);
    const char* p = reinterpret_cast<const char*>(s);
    while (is_space(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Accumulates as a negative magnitude, which reaches the smallest 32-bit value exactly.
    constexpr i64 kLimit = i64{std::numeric_limits<i32>::max()} + 1;
    i64 magnitude = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > kLimit) {
            magnitude = kLimit;
            overflow = true;
        }
    }
    if (!negative && magnitude == kLimit) overflow = true;
    if (overflow) {
        // Failure point 44 belongs to error reporting, which takes no further action on it.
        *value = negative ? std::numeric_limits<i32>::min() : std::numeric_limits<i32>::max();
        return;
    }
    *value = static_cast<i32>(negative ? -magnitude : magnitude);
}

u8* Real_To_PString_Digits(u8* dst, double value, i16 decimals) {
    char text[kPStringMaxLength + 1];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                      std::max<int>(decimals, 0));
    if (result.ec != std::errc()) {
        dst[0] = 0;
        return dst;
    }
    return store_text(dst, text, result.ptr);
}

u8* Real_To_PString(u8* dst, double value) {
    return Real_To_PString_Digits(dst, value, 1);
}

double PString_To_Real(u8* s) {
    PString_To_C(s);
    const char* p = reinterpret_cast<const char*>(s);
    while (is_space(*p)) ++p;
    // from_chars takes no '+', and neither would a sign after it.
    if (*p == '+') {
        ++p;
        if (*p == '-') return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(p, p + std::strlen(p), value);
    return result.ec == std::errc() ? value : 0.0;
}

i16 Clamp_Short(i16 value, i16 lo, i16 hi) {
    return std::min(std::max(value, lo), hi);
}

double Clamp_Double(double value, double lo, double hi, double factor) {
    if (factor != 0.0) {
        lo *= factor;
        hi *= factor;
    }
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

i32 Round_Double(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::trunc(value < 0.0 ? value - 0.5 : value + 0.5);
    if (rounded <= std::numeric_limits<i32>::min()) return std::numeric_limits<i32>::min();
    if (rounded >= std::numeric_limits<i32>::max()) return std::numeric_limits<i32>::max();
    return static_cast<i32>(rounded);
}

}  // namespace toolbox
