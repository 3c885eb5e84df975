// A length-prefixed text held in a fixed-size record field: never longer than the field allows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "toolbox/types.h"

namespace disk {

// The text of a `FieldSize`-byte field: a length byte, then the characters. The bytes after the
// characters carry no meaning; they are written as zeros.
template <std::size_t FieldSize>
class PStringField {
  public:
    static_assert(FieldSize >= 2);
    static constexpr std::size_t kFieldSize = FieldSize;
    static constexpr std::size_t kCapacity = std::min<std::size_t>(FieldSize - 1, 255);

    PStringField() = default;

    // The field holding `text` (raw bytes, code page 932); nothing when it does not fit.
    static std::optional<PStringField> from(std::string_view text) {
        if (text.size() > kCapacity) return std::nullopt;
        PStringField field;
        field.length_ = static_cast<u8>(text.size());
        std::copy(text.begin(), text.end(), field.chars_.begin());
        return field;
    }

    std::string_view view() const {
        return {reinterpret_cast<const char*>(chars_.data()), length_};
    }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }

    // Equal when the length and every character agree (bytes past the length never count).
    friend bool operator==(const PStringField& a, const PStringField& b) {
        return a.view() == b.view();
    }

  private:
    std::array<u8, kCapacity> chars_{};
    u8 length_ = 0;
};

using Name34 = PStringField<34>;    // the name of an individual: at most 33 characters
using Name256 = PStringField<256>;  // a type name or a path: at most 255 characters

}  // namespace disk
