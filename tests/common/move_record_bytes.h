// The record of a move ('MvPd') as a stranger may write it into an aquarium file: the fixed part
// (direction 5 import or 6 export, the path as the file system names it; 3 or 4 for an older
// version's record, its path in code page 932; 1 or 2 for one without a token; the ids in the
// aquarium and item files; the individual's own id and name), then the token, then the item
// file's path as the record's bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/bytes.h"

namespace test_support {

struct MovedIndividual {
    uint16_t item_fish = 0;  // its id in the item file
    uint32_t own_id = 0;
    std::string name;
};

inline std::vector<uint8_t> move_record_bytes(int16_t direction, const MovedIndividual& who,
                                              const std::string& path,
                                              std::optional<std::array<uint8_t, 16>> token) {
    std::vector<uint8_t> bytes(48, 0);
    bytes::store_i16_le(bytes.data(), direction);
    bytes::store_u16_le(bytes.data() + 6, who.item_fish);
    bytes::store_u32_le(bytes.data() + 10, who.own_id);
    bytes[14] = static_cast<uint8_t>(std::min<std::size_t>(who.name.size(), 33));
    std::copy_n(who.name.begin(), bytes[14], bytes.begin() + 15);
    if (token) bytes.insert(bytes.end(), token->begin(), token->end());
    bytes.insert(bytes.end(), path.begin(), path.end());
    return bytes;
}

}  // namespace test_support
