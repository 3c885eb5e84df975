// Field-by-field packing of fixed record layouts: one layout function per record serves both ways.
//
// A record type R describes itself with
//   static constexpr std::size_t kSize;                       // bytes of its layout
//   template <class Io, class Self> static void layout(Io&, Self&);
// where layout calls io.at(offset, field) once per field at the field's offset. Optional members:
//   static bool valid(const R&);                              // refuses corrupt values
//   static constexpr std::array<ByteRange, N> kKeptOnWriteBack;  // bytes a write-back leaves
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "model/disk/pstring_field.h"
#include "model/disk/stored_values.h"
#include "toolbox/bytes.h"

namespace disk {

struct ByteRange {
    std::size_t offset;
    std::size_t size;
};

template <class T>
struct IsPStringField : std::false_type {};
template <std::size_t N>
struct IsPStringField<PStringField<N>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class E, std::size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};

template <class T>
concept PlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
concept HasLayout = requires {
    T::kSize;
};

// Bytes a field of type T takes on disk.
template <class T>
constexpr std::size_t field_size() {
    if constexpr (PlainInteger<T>) {
        return sizeof(T);
    } else if constexpr (std::is_same_v<T, Milli_Value>) {
        return 4;
    } else if constexpr (std::is_same_v<T, Bool_Word>) {
        return 2;
    } else if constexpr (IsPStringField<T>::value) {
        return T::kFieldSize;
    } else if constexpr (IsStdArray<T>::value) {
        return std::tuple_size_v<T> * field_size<typename T::value_type>();
    } else {
        static_assert(HasLayout<T>, "a field type needs a layout");
        return T::kSize;
    }
}

// Reads fields out of a buffer; any field past the end or a text longer than its field makes the
// whole read fail (`ok()` false) instead of reading out of bounds.
class ByteReader {
  public:
    explicit ByteReader(std::span<const u8> bytes) : bytes_(bytes) {}

    template <class T>
    void at(std::size_t offset, T& field) {
        const std::size_t pos = base_ + offset;
        if (pos > bytes_.size() || field_size<T>() > bytes_.size() - pos) {
            ok_ = false;
            return;
        }
        if constexpr (PlainInteger<T>) {
            if constexpr (sizeof(T) == 1) field = static_cast<T>(bytes_[pos]);
            if constexpr (sizeof(T) == 2) {
                field = static_cast<T>(::bytes::load_u16_le(bytes_.data() + pos));
            }
            if constexpr (sizeof(T) == 4) {
                field = static_cast<T>(::bytes::load_u32_le(bytes_.data() + pos));
            }
        } else if constexpr (std::is_same_v<T, Milli_Value>) {
            field.stored = ::bytes::load_i32_le(bytes_.data() + pos);
        } else if constexpr (std::is_same_v<T, Bool_Word>) {
            field.stored = ::bytes::load_i16_le(bytes_.data() + pos);
        } else if constexpr (IsPStringField<T>::value) {
            const u8 length = bytes_[pos];
            if (length > T::kCapacity) {
                ok_ = false;
                return;
            }
            const auto* chars = reinterpret_cast<const char*>(bytes_.data() + pos + 1);
            field = *T::from(std::string_view(chars, length));
        } else if constexpr (IsStdArray<T>::value) {
            constexpr std::size_t kStep = field_size<typename T::value_type>();
            for (std::size_t i = 0; i < field.size(); ++i) at(offset + i * kStep, field[i]);
        } else {
            const std::size_t saved = base_;
            base_ = pos;
            T::layout(*this, field);
            base_ = saved;
        }
    }

    bool ok() const { return ok_; }

  private:
    std::span<const u8> bytes_;
    std::size_t base_ = 0;
    bool ok_ = true;
};

// Writes fields into a buffer that holds at least the record's layout.
class ByteWriter {
  public:
    explicit ByteWriter(std::span<u8> bytes) : bytes_(bytes) {}

    template <class T>
    void at(std::size_t offset, const T& field) {
        const std::size_t pos = base_ + offset;
        if constexpr (PlainInteger<T>) {
            if constexpr (sizeof(T) == 1) bytes_[pos] = static_cast<u8>(field);
            if constexpr (sizeof(T) == 2) {
                ::bytes::store_u16_le(bytes_.data() + pos, static_cast<u16>(field));
            }
            if constexpr (sizeof(T) == 4) {
                ::bytes::store_u32_le(bytes_.data() + pos, static_cast<u32>(field));
            }
        } else if constexpr (std::is_same_v<T, Milli_Value>) {
            ::bytes::store_i32_le(bytes_.data() + pos, field.stored);
        } else if constexpr (std::is_same_v<T, Bool_Word>) {
            ::bytes::store_i16_le(bytes_.data() + pos, field.stored);
        } else if constexpr (IsPStringField<T>::value) {
            const auto text = field.view();
            bytes_[pos] = static_cast<u8>(text.size());
            std::copy(text.begin(), text.end(), bytes_.begin() + pos + 1);
            std::fill(bytes_.begin() + pos + 1 + text.size(), bytes_.begin() + pos + T::kFieldSize,
                      u8{0});
        } else if constexpr (IsStdArray<T>::value) {
            constexpr std::size_t kStep = field_size<typename T::value_type>();
            for (std::size_t i = 0; i < field.size(); ++i) at(offset + i * kStep, field[i]);
        } else {
            const std::size_t saved = base_;
            base_ = pos;
            T::layout(*this, field);
            base_ = saved;
        }
    }

  private:
    std::span<u8> bytes_;
    std::size_t base_ = 0;
};

// Writes every field of `record` into the first R::kSize bytes of `out`; false (nothing written)
// when `out` is shorter.
template <HasLayout R>
bool pack_into(const R& record, std::span<u8> out) {
    if (out.size() < R::kSize) return false;
    ByteWriter writer(out);
    R::layout(writer, record);
    return true;
}

// A new block of exactly R::kSize bytes holding `record`.
template <HasLayout R>
std::vector<u8> pack(const R& record) {
    std::vector<u8> out(R::kSize, 0);
    pack_into(record, std::span<u8>(out));
    return out;
}

// The record in `bytes`; nothing when the data is shorter than the layout or a field is corrupt.
// Bytes past the layout are not read.
template <HasLayout R>
std::optional<R> unpack(std::span<const u8> bytes) {
    if (bytes.size() < R::kSize) return std::nullopt;
    ByteReader reader(bytes);
    R record{};
    R::layout(reader, record);
    if (!reader.ok()) return std::nullopt;
    if constexpr (requires { R::valid(record); }) {
        if (!R::valid(record)) return std::nullopt;
    }
    return record;
}

// Stores `record` into an existing resource's data as the engine's write-back does: the fields of
// R::kKeptOnWriteBack (when given) keep what the resource held. False when `existing` is shorter
// than the layout; it is then left unchanged.
template <HasLayout R>
bool write_back(const R& record, std::span<u8> existing) {
    if (existing.size() < R::kSize) return false;
    if constexpr (requires { R::kKeptOnWriteBack; }) {
        std::array<u8, R::kSize> saved{};
        std::copy_n(existing.begin(), R::kSize, saved.begin());
        pack_into(record, existing);
        for (const ByteRange& kept : R::kKeptOnWriteBack) {
            std::copy_n(saved.begin() + kept.offset, kept.size, existing.begin() + kept.offset);
        }
    } else {
        pack_into(record, existing);
    }
    return true;
}

}  // namespace disk
