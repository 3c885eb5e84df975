// The byte image of a format-1500 resource map: field access, validation and in-place editing.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolbox/bytes.h"
#include "toolbox/types.h"

namespace toolbox::resmap {

constexpr u32 kDataOffset = 256;
constexpr u32 kHeaderSize = 16;
constexpr u32 kInfoOffset = 16;
constexpr u32 kInfoSize = 240;
constexpr u32 kInfoWastedAt = 16;     // within the information block (file offset 32)
constexpr u32 kInfoConvertedAt = 20;  // file offset 36
constexpr u32 kMapHeaderSize = 30;
constexpr u32 kTypeEntrySize = 8;
constexpr u32 kRefEntrySize = 12;
constexpr u32 kFormat1500 = 1500;
constexpr u32 kMaxMapLength = 32767;      // list and name offsets are i16
constexpr u32 kMaxDataOffset = 0x7FFFFF;  // data offsets are signed 24-bit
constexpr Res_Type kNewFileType = Four_CC("XXXX");

using Map = std::vector<u8>;

// Header fields (the header copy at the map's start, the same layout as the file header).
inline u32 map_offset(const Map& m) {
    return bytes::load_u32_le(m.data() + 4);
}
inline u32 data_length(const Map& m) {
    return bytes::load_u32_le(m.data() + 8);
}
inline void set_header(Map& m, u32 map_off, u32 data_len) {
    bytes::store_u32_le(m.data(), kDataOffset);
    bytes::store_u32_le(m.data() + 4, map_off);
    bytes::store_u32_le(m.data() + 8, data_len);
    bytes::store_u32_le(m.data() + 12, static_cast<u32>(m.size()));
}
inline u16 name_list_offset(const Map& m) {
    return bytes::load_u16_le(m.data() + 26);
}
inline int type_count(const Map& m) {
    return bytes::load_i16_le(m.data() + 28) + 1;
}

// Type entry `t` (0-based) sits at 30 + 8t.
inline size_t type_pos(int t) {
    return kMapHeaderSize + kTypeEntrySize * static_cast<size_t>(t);
}
inline Res_Type entry_type(const Map& m, size_t te) {
    return bytes::load_u32_le(m.data() + te);
}
inline int ref_count(const Map& m, size_t te) {
    return bytes::load_i16_le(m.data() + te + 4) + 1;
}
inline size_t ref_pos(const Map& m, size_t te, int j) {
    return kMapHeaderSize + static_cast<u16>(bytes::load_i16_le(m.data() + te + 6)) +
           kRefEntrySize * static_cast<size_t>(j);
}

inline u16 ref_id(const Map& m, size_t r) {
    return bytes::load_u16_le(m.data() + r);
}
inline i16 ref_name_offset(const Map& m, size_t r) {
    return bytes::load_i16_le(m.data() + r + 2);
}
// Offset of the record's length word from the data offset (signed 24-bit).
inline i32 ref_data_offset(const Map& m, size_t r) {
    const u32 raw = bytes::load_u32_le(m.data() + r + 4) & 0xFFFFFF;
    return (raw & 0x800000) ? static_cast<i32>(raw) - 0x1000000 : static_cast<i32>(raw);
}
inline u8 ref_attr(const Map& m, size_t r) {
    return m[r + 7];
}
inline void set_ref_attr(Map& m, size_t r, u8 attr) {
    m[r + 7] = attr;
}
inline void set_ref_data_offset(Map& m, size_t r, u32 offset) {
    bytes::store_u32_le(m.data() + r + 4, (offset & 0xFFFFFF) | (u32{ref_attr(m, r)} << 24));
}
inline u32 ref_slot(const Map& m, size_t r) {
    return bytes::load_u32_le(m.data() + r + 8);
}
inline void set_ref_slot(Map& m, size_t r, u32 slot) {
    bytes::store_u32_le(m.data() + r + 8, slot);
}

// Calls fn(te, r) for every reference, type by type in list order: te its type entry, r the
// reference. fn may change a reference's fields, not the map's shape. When fn returns a bool,
// true stops the walk, and the walk then returns true.
template <class Fn>
bool for_each_ref(const Map& m, Fn&& fn) {
    const int types = type_count(m);
    for (int t = 0; t < types; ++t) {
        const size_t te = type_pos(t);
        for (int j = 0; j < ref_count(m, te); ++j) {
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&, size_t, size_t>>) {
                fn(te, ref_pos(m, te, j));
            } else if (fn(te, ref_pos(m, te, j))) {
                return true;
            }
        }
    }
    return false;
}

// The reference's name bytes (empty when it has none or the name lies outside the map).
std::string_view ref_name(const Map& m, size_t r);

// A format-1500 map image is well formed: header fields, type entries, disjoint reference lists
// and names inside the map. Every later access relies on this check having passed.
bool validate(const Map& m);

// The map as it is stored: a copy with every handle slot 0. A slot holds the id of a handle of
// this process, which means nothing once written (readers ignore it); storing 0 makes the same
// resources give the same file bytes on every run.
Map stored_image(const Map& m);

// The 30-byte empty map for a file whose header is {256, 256, 0, 30}.
Map empty_map();
// The 286 bytes of a new empty file.
std::vector<u8> new_file_image();

std::optional<size_t> find_type(const Map& m, Res_Type type);
std::optional<size_t> find_ref(const Map& m, size_t te, u16 id);
// The reference of `id` in type entry `te` whose data offset is `offset`, else the first of `id`.
std::optional<size_t> find_ref_at(const Map& m, size_t te, u16 id, i32 offset);

inline u64 ref_key(Res_Type type, u16 id) {
    return (u64{type} << 16) | id;
}

// (type, id) -> data offset of every reference, for matching an in-memory map with a stored one:
// one sorted array, made with one allocation (a rewrite makes one per write-back).
class RefIndex {
  public:
    explicit RefIndex(const Map& m);
    // The data offset for a reference of `key` (ref_key) whose own data offset is `own`: `own`
    // when a reference of `key` names that record (a file may list a key twice, each with its
    // own record), else that of the key's first reference in the map's order.
    std::optional<i32> match(u64 key, i32 own) const;
    // How many references name the record at `offset`.
    size_t count_offset(i32 offset) const;

  private:
    std::vector<std::pair<u64, i32>> entries_;  // by key; equal keys in the map's order
};

// (type, id) -> the reference find_type and find_ref give: the first of the id in the first type
// entry of the type (a file may list a type or an id twice; later ones are never found). Built
// when first asked and kept until clear(), which must follow every change of the map's shape
// (a reference or type entry added or removed, the map replaced); changes of a reference's
// fields other than its id leave it valid.
class RefLookup {
  public:
    struct Found {
        size_t type_entry;
        size_t ref;
    };
    std::optional<Found> find(const Map& m, Res_Type type, u16 id);
    void clear() { built_ = false; }

  private:
    struct Entry {
        u64 key;
        u32 type_entry;
        u32 ref;
    };
    std::vector<Entry> entries_;  // by key; equal keys in list order
    bool built_ = false;
};

// Adds (or overwrites) a reference of (type, id); its position, or nothing when the map would
// grow past its limit (the map is then unchanged).
std::optional<size_t> add_ref(Map& m, Res_Type type, u16 id, std::string_view name, u32 slot);
// Removes the reference at `r` of type entry `te` (its name, and the type entry when it was the
// type's last reference).
void remove_ref(Map& m, size_t te, size_t r);

}  // namespace toolbox::resmap
