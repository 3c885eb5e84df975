// Little-endian reads and writes of fixed-width integers at byte offsets of a buffer.
#pragma once

#include <cstddef>
#include <span>

#include "toolbox/types.h"

namespace disk {

// The caller has checked that `at` + the width lies inside the buffer.
inline u16 get_u16_le(std::span<const u8> b, std::size_t at) {
    return static_cast<u16>(b[at] | (b[at + 1] << 8));
}
inline u32 get_u32_le(std::span<const u8> b, std::size_t at) {
    return static_cast<u32>(b[at]) | (static_cast<u32>(b[at + 1]) << 8) |
           (static_cast<u32>(b[at + 2]) << 16) | (static_cast<u32>(b[at + 3]) << 24);
}
inline i16 get_i16_le(std::span<const u8> b, std::size_t at) {
    return static_cast<i16>(get_u16_le(b, at));
}
inline i32 get_i32_le(std::span<const u8> b, std::size_t at) {
    return static_cast<i32>(get_u32_le(b, at));
}

inline void put_u16_le(std::span<u8> b, std::size_t at, u16 v) {
    b[at] = static_cast<u8>(v);
    b[at + 1] = static_cast<u8>(v >> 8);
}
inline void put_u32_le(std::span<u8> b, std::size_t at, u32 v) {
    b[at] = static_cast<u8>(v);
    b[at + 1] = static_cast<u8>(v >> 8);
    b[at + 2] = static_cast<u8>(v >> 16);
    b[at + 3] = static_cast<u8>(v >> 24);
}
inline void put_i16_le(std::span<u8> b, std::size_t at, i16 v) {
    put_u16_le(b, at, static_cast<u16>(v));
}
inline void put_i32_le(std::span<u8> b, std::size_t at, i32 v) {
    put_u32_le(b, at, static_cast<u32>(v));
}

}  // namespace disk
