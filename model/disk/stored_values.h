// Stored forms of reals and flags in records on disk, and their conversions to memory values.
#pragma once

#include <array>
#include <cstddef>

#include "toolbox/types.h"

namespace disk {

// A real number stored as value x 1000 in a signed 32-bit integer.
struct Milli_Value {
    i32 stored = 0;
    friend bool operator==(const Milli_Value&, const Milli_Value&) = default;
};

// A flag stored as a 16-bit word: exactly 256 means true, every other value false.
struct Bool_Word {
    i16 stored = 0;
    friend bool operator==(const Bool_Word&, const Bool_Word&) = default;
};

constexpr i16 kBoolWordTrue = 0x0100;

// The real a stored value stands for (stored x 0.001).
double milli_to_real(Milli_Value value);

// The stored form of `value`: value x 1000 truncated toward zero (2.9999 -> 2999, -1.5 -> -1500).
// A product within rounding error of a whole number counts as that number, so that a value read
// from disk is written back unchanged; values beyond the 32-bit range are held at its ends and
// NaN is stored as 0.
Milli_Value real_to_milli(double value);

template <std::size_t N>
std::array<double, N> milli_to_reals(const std::array<Milli_Value, N>& values) {
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = milli_to_real(values[i]);
    return out;
}

template <std::size_t N>
std::array<Milli_Value, N> reals_to_milli(const std::array<double, N>& values) {
    std::array<Milli_Value, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = real_to_milli(values[i]);
    return out;
}

// The memory flag byte of a stored word: 1 for exactly 256, else 0.
inline u8 bool_word_to_flag(Bool_Word word) {
    return word.stored == kBoolWordTrue ? 1 : 0;
}

// The stored word of a memory flag byte: 256 for a byte of exactly 1, 0 for any other byte.
inline Bool_Word flag_to_bool_word(u8 flag) {
    return Bool_Word{flag == 1 ? kBoolWordTrue : static_cast<i16>(0)};
}

}  // namespace disk
