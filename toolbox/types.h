// Fixed-width integer names, the engine's spelling of <cstdint> and global like it, and the small
// value types of the toolbox shared by the whole engine.
#pragma once

#include <cstdint>

using i8 = int8_t;
using u8 = uint8_t;
using i16 = int16_t;
using u16 = uint16_t;
using i32 = int32_t;
using u32 = uint32_t;
using i64 = int64_t;
using u64 = uint64_t;

namespace toolbox {

// A status code: 0 success, negative toolbox errors, positive engine message codes.
using OsErr = i16;

// A four-character code held with its first character in the most significant byte.
using Res_Type = u32;

constexpr Res_Type Four_CC(const char (&code)[5]) {
    return (static_cast<u32>(static_cast<u8>(code[0])) << 24) |
           (static_cast<u32>(static_cast<u8>(code[1])) << 16) |
           (static_cast<u32>(static_cast<u8>(code[2])) << 8) | static_cast<u32>(static_cast<u8>(code[3]));
}

// A rectangle of 16-bit coordinates; empty when bottom <= top or right <= left.
struct Rect16 {
    i16 top = 0;
    i16 left = 0;
    i16 bottom = 0;
    i16 right = 0;
    bool operator==(const Rect16&) const = default;
};

// A handle points at a master block holding the data pointer (null for an empty handle).
using Mem_Handle = u8**;

}  // namespace toolbox
