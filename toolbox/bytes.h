// Byte-order helpers for on-disk records: little- and big-endian integers, raw and bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace bytes {

// Raw loads and stores: the caller has checked that the bytes exist.
inline uint16_t load_u16_le(const uint8_t* p) {
    // Both bytes are promoted to int before the shift, so the sum is at most 0xFFFF and the cast
    // loses nothing: bytes 34 12 (hex) give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t load_u32_le(const uint8_t* p) {
    // Each byte is widened to uint32_t before its shift. Left as int, a last byte of 0x80 or more
    // shifted by 24 would run into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t load_u16_be(const uint8_t* p) {
    // The first byte is the high one here: bytes 12 34 (hex) give 0x1234, where the little-endian
    // load gives 0x3412.
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t load_u32_be(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline int16_t load_i16_le(const uint8_t* p) {
    // The signed loads reuse the unsigned ones and reread the same bits as two's complement: bytes
    // FE FF (hex) load as 0xFFFE and become -2.
    return static_cast<int16_t>(load_u16_le(p));
}
inline int32_t load_i32_le(const uint8_t* p) {
    return static_cast<int32_t>(load_u32_le(p));
}
inline int16_t load_i16_be(const uint8_t* p) {
    return static_cast<int16_t>(load_u16_be(p));
}
inline int32_t load_i32_be(const uint8_t* p) {
    return static_cast<int32_t>(load_u32_be(p));
}

inline void store_u16_le(uint8_t* p, uint16_t v) {
    // The narrowing cast keeps the low eight bits, so shifting is enough to pick a byte and no
    // mask is needed.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void store_u32_le(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void store_u16_be(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void store_u32_be(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
inline void store_i16_le(uint8_t* p, int16_t v) {
    // Converting to unsigned first keeps the bit pattern, so -2 is written as FE FF (hex) and
    // load_i16_le reads it back as -2.
    store_u16_le(p, static_cast<uint16_t>(v));
}
inline void store_i32_le(uint8_t* p, int32_t v) {
    store_u32_le(p, static_cast<uint32_t>(v));
}
inline void store_i16_be(uint8_t* p, int16_t v) {
    store_u16_be(p, static_cast<uint16_t>(v));
}
inline void store_i32_be(uint8_t* p, int32_t v) {
    store_u32_be(p, static_cast<uint32_t>(v));
}

// Whether `count` bytes from `offset` lie inside a buffer of `size` bytes (no overflow).
constexpr bool fits(size_t size, size_t offset, size_t count) {
    // The order matters: once offset <= size holds, size - offset cannot wrap, whereas offset +
    // count could. With size 10 and offset 8, a count of 2 fits and 4 does not; an offset equal to
    // size fits only a count of 0.
    return offset <= size && count <= size - offset;
}

// Checked reads: nothing when the value does not lie wholly inside `data`.
inline std::optional<uint16_t> read_u16_le(std::span<const uint8_t> data, size_t offset) {
    // The check comes before any pointer is formed, so an empty span or a huge offset gives
    // nullopt without touching memory.
    if (!fits(data.size(), offset, 2)) return std::nullopt;
    return load_u16_le(data.data() + offset);
}
inline std::optional<uint32_t> read_u32_le(std::span<const uint8_t> data, size_t offset) {
    if (!fits(data.size(), offset, 4)) return std::nullopt;
    return load_u32_le(data.data() + offset);
}
inline std::optional<uint16_t> read_u16_be(std::span<const uint8_t> data, size_t offset) {
    if (!fits(data.size(), offset, 2)) return std::nullopt;
    return load_u16_be(data.data() + offset);
}
inline std::optional<uint32_t> read_u32_be(std::span<const uint8_t> data, size_t offset) {
    if (!fits(data.size(), offset, 4)) return std::nullopt;
    return load_u32_be(data.data() + offset);
}

// Checked writes: false (nothing written) when the value would not lie wholly inside `data`.
inline bool write_u16_le(std::span<uint8_t> data, size_t offset, uint16_t v) {
    // Testing the whole width first means a value that straddles the end leaves no partial bytes
    // behind.
    if (!fits(data.size(), offset, 2)) return false;
    store_u16_le(data.data() + offset, v);
    return true;
}
inline bool write_u32_le(std::span<uint8_t> data, size_t offset, uint32_t v) {
    if (!fits(data.size(), offset, 4)) return false;
    store_u32_le(data.data() + offset, v);
    return true;
}
inline bool write_u16_be(std::span<uint8_t> data, size_t offset, uint16_t v) {
    if (!fits(data.size(), offset, 2)) return false;
    store_u16_be(data.data() + offset, v);
    return true;
}
inline bool write_u32_be(std::span<uint8_t> data, size_t offset, uint32_t v) {
    if (!fits(data.size(), offset, 4)) return false;
    store_u32_be(data.data() + offset, v);
    return true;
}

}  // namespace bytes
