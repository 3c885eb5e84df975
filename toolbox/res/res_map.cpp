// Reading, checking and editing the byte image of a resource map.
#include "toolbox/res/res_map.h"

#include <algorithm>
#include <utility>

namespace toolbox::resmap {

using bytes::load_i16_le;
using bytes::load_u16_le;
using bytes::store_i16_le;
using bytes::store_u16_le;
using bytes::store_u32_le;

namespace {

// The name list runs from this position to the end of the map, so an edit that inserts or erases
// bytes ahead of it must move the offset by the same amount.
void set_name_list_offset(Map& m, size_t v) {
    store_u16_le(m.data() + 26, static_cast<u16>(v));
}
// Counts are stored less one: no types is written as -1, three types as 2. Reference counts follow
// the same rule.
void set_type_count(Map& m, int n) {
    store_i16_le(m.data() + 28, static_cast<i16>(n - 1));
}
void set_ref_count(Map& m, size_t te, int n) {
    store_i16_le(m.data() + te + 4, static_cast<i16>(n - 1));
}
i16 list_offset(const Map& m, size_t te) {
    return load_i16_le(m.data() + te + 6);
}
void set_list_offset(Map& m, size_t te, size_t v) {
    store_i16_le(m.data() + te + 6, static_cast<i16>(v));
}
// The map carries its own length at byte 12, so each edit that resizes the vector ends by calling
// this.
void sync_length(Map& m) {
    store_u32_le(m.data() + 12, static_cast<u32>(m.size()));
}

// Every type entry whose list starts at or after `from` (absolute map position) moves by `delta`.
void shift_lists(Map& m, size_t from, int delta, bool inclusive) {
    const int types = type_count(m);
    for (int t = 0; t < types; ++t) {
        const size_t te = type_pos(t);
        const size_t start = kMapHeaderSize + static_cast<u16>(list_offset(m, te));
        if (inclusive ? start >= from : start > from)
            set_list_offset(m, te, static_cast<size_t>(list_offset(m, te) + delta));
    }
}

// Appends a name at the end of the name list; its offset from the list's start.
i16 append_name(Map& m, std::string_view name) {
    // Taken before the bytes are added, while the map's end is still where the new name will
    // start. The length goes into one byte, so a name may have at most 255 bytes.
    const size_t offset = m.size() - name_list_offset(m);
    m.push_back(static_cast<u8>(name.size()));
    m.insert(m.end(), name.begin(), name.end());
    sync_length(m);
    return static_cast<i16>(offset);
}

// Cuts the name's length byte and text out and closes the gap. The position `r` stays valid
// because names lie behind all references. A reference without a name is left as it is.
void remove_name(Map& m, size_t r) {
    const i16 offset = ref_name_offset(m, r);
    if (offset < 0) return;
    const size_t at = name_list_offset(m) + static_cast<size_t>(offset);
    if (at >= m.size()) return;
    const size_t len = std::min<size_t>(m[at] + 1u, m.size() - at);
    m.erase(m.begin() + static_cast<std::ptrdiff_t>(at),
            m.begin() + static_cast<std::ptrdiff_t>(at + len));
    // Cleared before the loop below, which then passes over this reference, since -1 is never
    // greater than `offset`.
    store_i16_le(m.data() + r + 2, -1);
    for_each_ref(m, [&](size_t, size_t other) {
        const i16 o = ref_name_offset(m, other);
        // Names behind the gap slide down by its length: with "AB" at 0 (three bytes) and "C" at
        // 3, removing "AB" turns the 3 into 0.
        if (o > offset) store_i16_le(m.data() + other + 2, static_cast<i16>(o - len));
    });
    sync_length(m);
}

// Used for new and replaced references alike: a replaced one loses its old data offset and
// attributes, since its stored record no longer describes the data in `slot`.
void write_ref(Map& m, size_t r, u16 id, i16 name_offset, u32 slot) {
    store_u16_le(m.data() + r, id);
    store_i16_le(m.data() + r + 2, name_offset);
    store_u32_le(m.data() + r + 4, u32{0x02} << 24);  // data offset 0, changed
    store_u32_le(m.data() + r + 8, slot);
}

}  // namespace

// The view points into the map's own bytes, so it must not be used after an edit. Empty stands for
// no name, an empty name, or an offset or length that runs past the map.
std::string_view ref_name(const Map& m, size_t r) {
    const i16 offset = ref_name_offset(m, r);
    if (offset < 0) return {};
    const size_t at = name_list_offset(m) + static_cast<size_t>(offset);
    if (at >= m.size() || !bytes::fits(m.size(), at + 1, m[at])) return {};
    return {reinterpret_cast<const char*>(m.data() + at + 1), m[at]};
}

// Checks the layout the editing functions rely on: header, type entries, reference lists, then
// names, with nothing reaching outside its part.
bool validate(const Map& m) {
    if (m.size() < kMapHeaderSize || m.size() > kMaxMapLength) return false;
    if (load_u16_le(m.data() + 24) != kMapHeaderSize) return false;
    const int types = type_count(m);
    if (types < 0) return false;
    const size_t names = name_list_offset(m);
    const size_t refs_start = type_pos(types);
    if (names < refs_start || names > m.size()) return false;
    std::vector<std::pair<size_t, size_t>> lists;
    std::vector<std::pair<size_t, size_t>> name_spans;
    for (int t = 0; t < types; ++t) {
        const size_t te = type_pos(t);
        const int count = ref_count(m, te);
        if (count < 0) return false;
        // A type without references has no list, so its list offset is not checked.
        if (count == 0) continue;
        const i16 off = list_offset(m, te);
        if (off < 0) return false;
        const size_t start = kMapHeaderSize + static_cast<size_t>(off);
        const size_t end = start + kRefEntrySize * static_cast<size_t>(count);
        if (start < refs_start || end > names) return false;
        lists.emplace_back(start, end);
        for (int j = 0; j < count; ++j) {
            const size_t r = start + kRefEntrySize * static_cast<size_t>(j);
            const i16 name = ref_name_offset(m, r);
            if (name < -1) return false;
            if (name == -1) continue;
            const size_t at = names + static_cast<size_t>(name);
            if (at >= m.size() || !bytes::fits(m.size(), at + 1, m[at])) return false;
            name_spans.emplace_back(at, at + 1 + m[at]);
        }
    }
    // Sorted by start, neighbours reveal any overlap. Two references sharing one name are refused
    // as well, since their spans are equal and at least one byte long; remove_name would otherwise
    // cut a name another reference still uses.
    for (auto* spans : {&lists, &name_spans}) {
        std::sort(spans->begin(), spans->end());
        for (size_t i = 1; i < spans->size(); ++i) {
            if ((*spans)[i].first < (*spans)[i - 1].second) return false;
        }
    }
    return true;
}

Map empty_map() {
    Map m(kMapHeaderSize, 0);
    set_header(m, kDataOffset, 0);
    store_u16_le(m.data() + 24, kMapHeaderSize);
    // With no types and no names, the name list begins right at the map's end.
    set_name_list_offset(m, kMapHeaderSize);
    set_type_count(m, 0);
    return m;
}

// Handle slots mean something only in memory, so they are zeroed in a copy; the caller's map keeps
// its handles.
Map stored_image(const Map& m) {
    Map out = m;
    for_each_ref(out, [&](size_t, size_t r) { set_ref_slot(out, r, 0); });
    return out;
}

std::vector<u8> new_file_image() {
    std::vector<u8> file(kDataOffset, 0);
    const Map map = empty_map();
    // The map starts with the same header bytes as the file, so they are copied from it rather
    // than built twice.
    std::copy_n(map.begin(), kHeaderSize, file.begin());
    store_u32_le(file.data() + 16, kNewFileType);
    store_u32_le(file.data() + 20, kFormat1500);
    store_u16_le(file.data() + 24, 1);
    store_u16_le(file.data() + 26, 2);
    store_u16_le(file.data() + 28, 1);
    file.insert(file.end(), map.begin(), map.end());
    return file;
}

std::optional<size_t> find_type(const Map& m, Res_Type type) {
    const int types = type_count(m);
    for (int t = 0; t < types; ++t) {
        if (entry_type(m, type_pos(t)) == type) return type_pos(t);
    }
    return std::nullopt;
}

std::optional<size_t> find_ref(const Map& m, size_t te, u16 id) {
    const int count = ref_count(m, te);
    for (int j = 0; j < count; ++j) {
        const size_t r = ref_pos(m, te, j);
        if (ref_id(m, r) == id) return r;
    }
    return std::nullopt;
}

// Tells apart references that share an id. With id 5 at offsets 0 and 40, asking for 40 gives the
// second, while asking for 99 falls back to the first.
std::optional<size_t> find_ref_at(const Map& m, size_t te, u16 id, i32 offset) {
    std::optional<size_t> first;
    const int count = ref_count(m, te);
    for (int j = 0; j < count; ++j) {
        const size_t r = ref_pos(m, te, j);
        if (ref_id(m, r) != id) continue;
        if (ref_data_offset(m, r) == offset) return r;
        if (!first) first = r;
    }
    return first;
}

// Copies keys and offsets out of the map, so later edits of the map do not show in the index.
RefIndex::RefIndex(const Map& m) {
    int refs = 0;
    for (int t = 0; t < type_count(m); ++t) refs += ref_count(m, type_pos(t));
    entries_.reserve(static_cast<size_t>(refs));
    for_each_ref(m, [&](size_t te, size_t r) {
        entries_.emplace_back(ref_key(entry_type(m, te), ref_id(m, r)), ref_data_offset(m, r));
    });
    // A stable sort keeps equal keys in map order, which lets match() fall back to the first one
    // in the map.
    std::ranges::stable_sort(entries_, {}, &std::pair<u64, i32>::first);
}

// Gives `own` back when a reference with this key has that offset, otherwise the offset of the
// first such reference; nothing when the key is absent.
std::optional<i32> RefIndex::match(u64 key, i32 own) const {
    const auto from = std::ranges::lower_bound(entries_, key, {}, &std::pair<u64, i32>::first);
    const auto to = std::ranges::upper_bound(from, entries_.end(), key, {},
                                             &std::pair<u64, i32>::first);
    if (from == to) return std::nullopt;
    const bool named =
        std::ranges::any_of(from, to, [&](const auto& e) { return e.second == own; });
    return named ? own : from->second;
}

// Entries are ordered by key, not by offset, so this scans them all.
size_t RefIndex::count_offset(i32 offset) const {
    return static_cast<size_t>(std::ranges::count(entries_, offset, &std::pair<u64, i32>::second));
}

// The first call collects every searchable position and later calls only search that table. After
// an edit that moves or adds entries, `built_` must be false before the next call, or old
// positions are returned.
std::optional<RefLookup::Found> RefLookup::find(const Map& m, Res_Type type, u16 id) {
    if (!built_) {
        entries_.clear();
        const int types = type_count(m);
        for (int t = 0; t < types; ++t) {
            const size_t te = type_pos(t);
            const Res_Type entry = entry_type(m, te);
            if (find_type(m, entry) != te) continue;  // a second entry of a type is never searched
            for (int j = 0; j < ref_count(m, te); ++j) {
                const size_t r = ref_pos(m, te, j);
                entries_.push_back(
                    {ref_key(entry, ref_id(m, r)), static_cast<u32>(te), static_cast<u32>(r)});
            }
        }
        // Stability matters for duplicate ids: the lower bound below then lands on the first in
        // map order, the one find_ref would give.
        std::ranges::stable_sort(entries_, {}, &Entry::key);
        built_ = true;
    }
    const u64 key = ref_key(type, id);
    const auto it = std::ranges::lower_bound(entries_, key, {}, &Entry::key);
    if (it == entries_.end() || it->key != key) return std::nullopt;
    return Found{it->type_entry, it->ref};
}

// Returns the position of the new or replaced reference, or nothing, with the map untouched, when
// the worst case would pass the size limit; even a replacement that needs no room is held to it.
// `name` must not view this map, whose bytes move during the edit. Positions obtained earlier may
// be stale afterwards.
std::optional<size_t> add_ref(Map& m, Res_Type type, u16 id, std::string_view name, u32 slot) {
    // The worst case grows the map by a type entry, a reference and the name.
    if (m.size() + kTypeEntrySize + kRefEntrySize + 1 + name.size() > kMaxMapLength)
        return std::nullopt;
    auto te = find_type(m, type);
    if (!te) {
        const int types = type_count(m);
        const size_t at = type_pos(types);
        // The new entry goes behind the last type entry and ahead of all lists, so every list
        // moves back by one entry's size.
        for (int t = 0; t < types; ++t) {
            set_list_offset(m, type_pos(t),
                            static_cast<size_t>(list_offset(m, type_pos(t)) + kTypeEntrySize));
        }
        u8 entry[kTypeEntrySize] = {};
        store_u32_le(entry, type);
        // Marks zero references, so the code below treats the list as empty and sets its real
        // offset there.
        store_i16_le(entry + 4, -1);
        m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), entry, entry + kTypeEntrySize);
        set_name_list_offset(m, name_list_offset(m) + kTypeEntrySize);
        set_type_count(m, types + 1);
        sync_length(m);
        te = at;
    }
    const int count = ref_count(m, *te);
    if (count > 0) {
        if (auto existing = find_ref(m, *te, id)) {
            const size_t r = *existing;
            i16 name_offset = ref_name_offset(m, r);
            // The same name stays in place. The offset test covers a reference without a name,
            // whose name reads as empty too.
            if (ref_name(m, r) != name || name_offset < 0) {
                remove_name(m, r);
                name_offset = name.empty() ? i16{-1} : append_name(m, name);
            }
            write_ref(m, r, id, name_offset, slot);
            return r;
        }
    }
    // Name offsets count from the start of the name list, so this one stays right when the
    // reference inserted below pushes the whole list back.
    const i16 name_offset = name.empty() ? i16{-1} : append_name(m, name);
    size_t at;
    if (count == 0) {
        // A first reference goes behind all existing lists, directly before the names, so no other
        // list has to move.
        at = name_list_offset(m);
        set_list_offset(m, *te, at - kMapHeaderSize);
    } else {
        at = ref_pos(m, *te, count);
        shift_lists(m, at, kRefEntrySize, true);
        // The type's own list starts before `at` and stays where it is.
    }
    u8 entry[kRefEntrySize] = {};
    m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), entry, entry + kRefEntrySize);
    write_ref(m, at, id, name_offset, slot);
    set_ref_count(m, *te, count + 1);
    set_name_list_offset(m, name_list_offset(m) + kRefEntrySize);
    sync_length(m);
    return at;
}

// Takes the name out first, while `r` still points at the reference. Positions held by the caller,
// `te` included, should be looked up again afterwards, since the type entry may vanish too.
void remove_ref(Map& m, size_t te, size_t r) {
    remove_name(m, r);
    m.erase(m.begin() + static_cast<std::ptrdiff_t>(r),
            m.begin() + static_cast<std::ptrdiff_t>(r + kRefEntrySize));
    shift_lists(m, r, -static_cast<int>(kRefEntrySize), false);
    set_name_list_offset(m, name_list_offset(m) - kRefEntrySize);
    const int count = ref_count(m, te) - 1;
    set_ref_count(m, te, count);
    // A type that lost its last reference is dropped. Its entry lay ahead of every list, so all
    // remaining lists and the names move up by its size, on top of the shift for the reference.
    if (count == 0) {
        m.erase(m.begin() + static_cast<std::ptrdiff_t>(te),
                m.begin() + static_cast<std::ptrdiff_t>(te + kTypeEntrySize));
        const int types = type_count(m) - 1;
        set_type_count(m, types);
        set_name_list_offset(m, name_list_offset(m) - kTypeEntrySize);
        for (int t = 0; t < types; ++t) {
            set_list_offset(m, type_pos(t),
                            static_cast<size_t>(list_offset(m, type_pos(t)) - kTypeEntrySize));
        }
    }
    sync_length(m);
}

}  // namespace toolbox::resmap
