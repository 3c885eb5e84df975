// Count-prefixed word lists ('PrF#', 'SuS#').
#include "model/disk/item_records.h"

#include <limits>

#include "toolbox/bytes.h"

namespace disk {

std::optional<WordListDisk> unpack_word_list(std::span<const u8> bytes) {
    // This also keeps the size minus 2 below from wrapping.
    if (bytes.size() < 2) return std::nullopt;
    const i16 count = ::bytes::load_i16_le(bytes.data());
    // Seven bytes hold (7 - 2) / 2 = 2 values, so a count of 3 is refused; spare bytes are
    // ignored.
    if (count < 0 || static_cast<std::size_t>(count) > (bytes.size() - 2) / 2) return std::nullopt;
    WordListDisk list;
    list.values.reserve(static_cast<std::size_t>(count));
    for (i16 i = 0; i < count; ++i) {
        list.values.push_back(::bytes::load_i16_le(bytes.data() + 2 + 2 * i));
    }
    return list;
}

std::optional<std::vector<u8>> pack_word_list(const WordListDisk& list) {
    // A size of 32768 would turn into -32768 in the count word, which unpack_word_list refuses.
    if (list.values.size() > static_cast<std::size_t>(std::numeric_limits<i16>::max())) {
        return std::nullopt;
    }
    // An empty list still packs to its two-byte count of 0 and reads back as empty.
    std::vector<u8> out(2 + 2 * list.values.size(), 0);
    ::bytes::store_i16_le(out.data(), static_cast<i16>(list.values.size()));
    for (std::size_t i = 0; i < list.values.size(); ++i) {
        ::bytes::store_i16_le(out.data() + 2 + 2 * i, list.values[i]);
    }
    return out;
}

}  // namespace disk
