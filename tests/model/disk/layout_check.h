// Test helpers: byte images written at explicit offsets, round trips and layout coverage checks.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/disk/layout_io.h"

namespace disk_test {

// A record image written field by field at the offsets the file format gives.
class Image {
  public:
    explicit Image(std::size_t size) : bytes_(size, 0) {}

    Image& u8_at(std::size_t at, u8 v) {
        bytes_.at(at) = v;
        return *this;
    }
    Image& u16_at(std::size_t at, u16 v) {
        bytes_.at(at) = static_cast<u8>(v);
        bytes_.at(at + 1) = static_cast<u8>(v >> 8);
        return *this;
    }
    Image& i16_at(std::size_t at, i16 v) { return u16_at(at, static_cast<u16>(v)); }
    Image& u32_at(std::size_t at, u32 v) {
        for (int i = 0; i < 4; ++i) bytes_.at(at + i) = static_cast<u8>(v >> (8 * i));
        return *this;
    }
    Image& i32_at(std::size_t at, i32 v) { return u32_at(at, static_cast<u32>(v)); }
    // A length byte, then the characters.
    Image& text_at(std::size_t at, std::string_view text) {
        bytes_.at(at) = static_cast<u8>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes_.at(at + 1 + i) = static_cast<u8>(text[i]);
        return *this;
    }
    Image& fill(std::size_t at, std::size_t count, u8 v) {
        for (std::size_t i = 0; i < count; ++i) bytes_.at(at + i) = v;
        return *this;
    }

    const std::vector<u8>& bytes() const { return bytes_; }
    std::vector<u8>& bytes() { return bytes_; }
    std::span<const u8> span() const { return bytes_; }

  private:
    std::vector<u8> bytes_;
};

// The offset of the first byte where two images differ, or a note on their sizes.
inline ::testing::AssertionResult same_bytes(const std::vector<u8>& expected,
                                             const std::vector<u8>& actual) {
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << "size " << actual.size() << ", expected " << expected.size();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(actual[i]) << ", expected " << int(expected[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Unpacks the image, packs the result again and expects the same bytes.
template <class R>
R round_trip(const Image& image) {
    const auto record = disk::unpack<R>(image.span());
    EXPECT_TRUE(record.has_value()) << "golden image refused";
    if (!record) return R{};
    EXPECT_TRUE(same_bytes(image.bytes(), disk::pack(*record)));
    return *record;
}

// Counts how often each byte of a layout is claimed by a field.
class CoverageIo {
  public:
    explicit CoverageIo(std::size_t size) : hits_(size, 0) {}

    template <class T>
    void at(std::size_t offset, const T& field) {
        const std::size_t pos = base_ + offset;
        if constexpr (disk::IsStdArray<T>::value) {
            constexpr std::size_t kStep = disk::field_size<typename T::value_type>();
            for (std::size_t i = 0; i < field.size(); ++i) at(offset + i * kStep, field[i]);
        } else if constexpr (disk::HasLayout<T> && !disk::IsPStringField<T>::value) {
            const std::size_t saved = base_;
            base_ = pos;
            T::layout(*this, field);
            base_ = saved;
        } else {
            for (std::size_t i = 0; i < disk::field_size<T>(); ++i) {
                if (pos + i < hits_.size()) {
                    ++hits_[pos + i];
                } else {
                    ++outside_;
                }
            }
        }
    }

    const std::vector<int>& hits() const { return hits_; }
    int outside() const { return outside_; }

  private:
    std::vector<int> hits_;
    std::size_t base_ = 0;
    int outside_ = 0;
};

// Every byte of R's layout belongs to exactly one field and no field reaches past it.
template <class R>
::testing::AssertionResult covers_every_byte_once() {
    CoverageIo io(R::kSize);
    const R record{};
    R::layout(io, record);
    if (io.outside() != 0) return ::testing::AssertionFailure() << "fields reach past the layout";
    for (std::size_t i = 0; i < R::kSize; ++i) {
        if (io.hits()[i] != 1) {
            return ::testing::AssertionFailure()
                   << "byte " << i << " claimed " << io.hits()[i] << " times";
        }
    }
    return ::testing::AssertionSuccess();
}

// A record one byte short of its layout is refused.
template <class R>
bool refuses_short(const Image& image) {
    return !disk::unpack<R>(image.span().first(R::kSize - 1)).has_value();
}

}  // namespace disk_test
