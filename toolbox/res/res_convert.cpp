// Converting format-1000 and format-1100 files to format 1500, in one replacement of the file.
#include "toolbox/res/res_convert.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/res/res_internal.h"

namespace toolbox {

namespace {

using namespace resmap;
using bytes::load_i16_le;
using bytes::load_u16_le;
using bytes::load_u32_le;
using bytes::store_i16_le;
using bytes::store_u16_le;
using bytes::store_u32_le;

constexpr char kVersion2Marker[] = "Version 2.0 Resource File";
// Without the terminating zero, so 25 bytes are compared and whatever follows the text in the file
// does not matter.
constexpr size_t kMarkerLength = sizeof(kVersion2Marker) - 1;
constexpr const char* kConvertTempName = "~RES0000.tmp";
// Id (2), name offset (2), name length (1), name text (63), attributes (2), data offset (4) and
// handle slot (4): 78 bytes.
constexpr u32 kOldRefSize = 78;
constexpr u32 kOldNameMax = 63;
constexpr u32 kMap1100HeaderSize = 34;
// Type (4), count less one (2) and list offset (2); the last two bytes are left zero when a map is
// built here.
constexpr u32 kType1100Size = 10;

// One reference in a form independent of the map's layout. The name is held without its length
// byte and has at most 63 characters, as read_old_ref cuts it.
struct OldRef {
    u16 id = 0;
    std::string name;
    u16 attributes = 0;
    u32 data_offset = 0;
    u32 slot = 0;
};

struct OldType {
    Res_Type type = 0;
    std::vector<OldRef> refs;
};

// The caller must have checked that 78 bytes are readable at `e`. A length byte above 63, say 200,
// is cut to 63, so the name cannot run into the attributes at byte 68.
OldRef read_old_ref(const u8* e) {
    OldRef ref;
    ref.id = load_u16_le(e);
    const u32 len = std::min<u32>(e[4], kOldNameMax);
    ref.name.assign(reinterpret_cast<const char*>(e + 5), len);
    ref.attributes = load_u16_le(e + 68);
    ref.data_offset = load_u32_le(e + 70);
    ref.slot = load_u32_le(e + 74);
    return ref;
}

void write_old_ref(u8* e, const OldRef& ref) {
    std::memset(e, 0, kOldRefSize);
    store_u16_le(e, ref.id);
    // No entry in a name list: the name lies in the record itself, from byte 5.
    store_i16_le(e + 2, -1);
    e[4] = static_cast<u8>(ref.name.size());
    std::memcpy(e + 5, ref.name.data(), ref.name.size());
    store_u16_le(e + 68, ref.attributes);
    store_u32_le(e + 70, ref.data_offset);
    store_u32_le(e + 74, ref.slot);
}

// Reads and checks a file's header; its format and the header bytes.
ResFormat recognise(plat::File& file, u8 (&first)[kDataOffset]) {
    if (!file.read_at(0, first)) return ResFormat::Refused;
    u8 map_start[kHeaderSize];
    // The word at byte 4 is the map's offset. The map begins with a copy of the file's header,
    // which Recognise_Res_Format compares with the original.
    if (!file.read_at(load_u32_le(first + 4), map_start)) return ResFormat::Refused;
    return Recognise_Res_Format(first, map_start);
}

// Step A, in memory: the format-1100 map of a format-1000 file (its map length in the map's
// header copy); nothing when the old map cannot be read or is damaged. The file itself is not
// changed: a map written over the old one before the header that describes it would leave the
// file unopenable to a kill between the two writes, so the one replacement of step B stores both.
std::optional<std::vector<u8>> map_1100_from_1000(plat::File& file,
                                                  const u8 (&first)[kDataOffset]) {
    const u32 map_off = load_u32_le(first + 4);
    const u32 map_len = load_u32_le(first + 12);
    // The 16 MB ceiling keeps a damaged length from causing a huge allocation just below.
    if (map_off < kDataOffset || map_len < kMapHeaderSize || map_len > 0x1000000)
        return std::nullopt;
    std::vector<u8> old(map_len);
    if (!file.read_at(map_off, old)) return std::nullopt;
    const u32 type_list = load_u16_le(old.data() + 24);
    // Counts are stored less one, so -1 means none. A map without types gets through here with an
    // empty result, and rebuild_as_1500 then refuses it.
    const int types = load_i16_le(old.data() + 28) + 1;
    if (types < 0) return std::nullopt;
    std::vector<OldType> grouped;
    for (int t = 0; t < types; ++t) {
        const size_t te = type_list + kTypeEntrySize * static_cast<size_t>(t);
        if (!bytes::fits(old.size(), te, kTypeEntrySize)) return std::nullopt;
        const Res_Type type = load_u32_le(old.data() + te);
        const int count = load_i16_le(old.data() + te + 4) + 1;
        // Reference lists are placed relative to the type list, not to the start of the map.
        const size_t list = type_list + load_u16_le(old.data() + te + 6);
        if (count < 0 ||
            !bytes::fits(old.size(), list, size_t{kOldRefSize} * static_cast<size_t>(count)))
            return std::nullopt;
        // A type listed twice becomes one group, in the place where it was first seen.
        auto it = std::find_if(grouped.begin(), grouped.end(),
                               [&](const OldType& g) { return g.type == type; });
        if (it == grouped.end()) it = grouped.insert(grouped.end(), OldType{type, {}});
        for (int j = 0; j < count; ++j) {
            const OldRef ref =
                read_old_ref(old.data() + list + kOldRefSize * static_cast<size_t>(j));
            auto same = std::find_if(it->refs.begin(), it->refs.end(),
                                     [&](const OldRef& r) { return r.id == ref.id; });
            // The last reference with an id wins but keeps the first one's place: ids 128, 129,
            // 128 give two references, with 128 describing the third record.
            if (same != it->refs.end()) {
                *same = ref;
            } else {
                it->refs.push_back(ref);
            }
        }
    }
    size_t ref_total = 0;
    for (const auto& g : grouped) ref_total += g.refs.size();
    // Two types with three references in all take 34 + 2 x 10 + 3 x 78 = 288 bytes.
    const size_t new_len =
        kMap1100HeaderSize + kType1100Size * grouped.size() + kOldRefSize * ref_total;
    if (new_len > 0xFFFFFFFFull) return std::nullopt;
    std::vector<u8> map(new_len, 0);
    std::memcpy(map.data(), old.data(), 20);
    // The 20 bytes just copied hold the old map's length, so it is replaced with the new one. The
    // map's offset stays as it was, since step B reads that from the file's header.
    store_u32_le(map.data() + 12, static_cast<u32>(new_len));
    store_u16_le(map.data() + 20, load_u16_le(old.data() + 20));
    store_u16_le(map.data() + 22, load_u16_le(old.data() + 22));
    store_u32_le(map.data() + 24, kMap1100HeaderSize);
    store_u32_le(map.data() + 28, static_cast<u32>(new_len));  // the name list is empty
    store_i16_le(map.data() + 32, static_cast<i16>(grouped.size() - 1));
    size_t list = kType1100Size * grouped.size();
    for (size_t t = 0; t < grouped.size(); ++t) {
        u8* te = map.data() + kMap1100HeaderSize + kType1100Size * t;
        store_u32_le(te, grouped[t].type);
        store_i16_le(te + 4, static_cast<i16>(grouped[t].refs.size() - 1));
        store_u16_le(te + 6, static_cast<u16>(list));
        // References go out in type order without gaps. Step B depends on this: it ignores the
        // list offsets and reads all references as one run after the type entries.
        for (const OldRef& ref : grouped[t].refs) {
            write_old_ref(map.data() + kMap1100HeaderSize + list, ref);
            list += kOldRefSize;
        }
    }
    return map;
}

// The map of a format-1100 file as it lies; nothing when it runs past the file's end.
std::optional<std::vector<u8>> stored_1100_map(plat::File& file, const u8 (&first)[kDataOffset]) {
    const u32 map_off = load_u32_le(first + 4);
    const u32 map_len = load_u32_le(first + 12);
    const auto size = file.size();
    // The minimum length lets rebuild_as_1500 read the fields up to byte 33 without checking
    // again.
    if (!size || map_len < kMap1100HeaderSize || !bytes::fits(*size, map_off, map_len))
        return std::nullopt;
    std::vector<u8> map(map_len);
    if (!file.read_at(map_off, map)) return std::nullopt;
    return map;
}

// The file type guessed from the types of an old map.
Res_Type guess_file_type(const std::vector<Res_Type>& types) {
    static constexpr struct {
        char code[5];
        u32 bit;
    } kBits[] = {{"BAPC", 0x1},     {"BADP", 0x2},     {"DRDP", 0x4},    {"FDPC", 0x8},
                 {"FDDP", 0x10},    {"ACPC", 0x20},    {"ACDP", 0x40},   {"PLPC", 0x80},
                 {"PLDP", 0x100},   {"EGPP", 0x200},   {"EGPC", 0x400},  {"EGDP", 0x800},
                 {"FBPC", 0x1000},  {"FAPC", 0x2000},  {"FBDP", 0x4000}, {"FADP", 0x8000},
                 {"PICT", 0x10000}, {"Watr", 0x20000}, {"EvDP", 0x40000}};
    u32 bits = 0;
    for (Res_Type type : types) {
        for (const auto& b : kBits) {
            if (Four_CC(b.code) == type) bits |= b.bit;
        }
    }
    // These three tests come first because they tolerate other types beside the deciding ones. The
    // switch below wants an exact set: BAPC with BADP gives 'LuGr', but adding PICT makes the bits
    // 0x10003 and the result 'XXXX'.
    if (bits & 0x40000) return Four_CC("LuRd");
    if (bits & 0x20000) return Four_CC("Luma");
    if ((bits & 0xF000) == 0xF000) return Four_CC("LuFs");
    switch (bits) {
        case 0x80 | 0x100:
            return Four_CC("LuPl");
        case 0x20 | 0x40:
            return Four_CC("LuAc");
        case 0x8 | 0x10:
            return Four_CC("LuFd");
        case 0x4:
            return Four_CC("LuDr");
        case 0x1 | 0x2:
            return Four_CC("LuGr");
        default:
            return Four_CC("XXXX");
    }
}

// Step B: the old file rebuilt as format 1500 from its format-1100 map `old`, written beside it
// into the temporary file, which then replaces it in one step: a kill or a full disk leaves the
// old file as it was.
bool rebuild_as_1500(const std::string& path, plat::File& file, const u8 (&first)[kDataOffset],
                     const std::vector<u8>& old) {
    const auto size = file.size();
    const auto free = plat::free_disk_space(path);
    // The new file needs about as much room as the old one while both exist. When the free space
    // cannot be found out, the conversion goes ahead.
    if (!size || (free && *size > *free)) return false;
    const u32 map_off = load_u32_le(first + 4);
    const u32 data_len = load_u32_le(first + 8);
    const u64 map_len = old.size();
    // The data must end at or before the map. Testing the map's offset first keeps the unsigned
    // subtraction from wrapping.
    if (map_off < kDataOffset || data_len > map_off - kDataOffset) return false;
    const u64 type_list = load_u32_le(old.data() + 24);
    const int types_m1 = load_i16_le(old.data() + 32);
    const int types = types_m1 + 1;
    if (types <= 0 || type_list >= map_len ||
        !bytes::fits(map_len, type_list, u64{kType1100Size} * types))
        return false;
    std::vector<Res_Type> type_codes;
    std::vector<int> counts;
    for (int t = 0; t < types; ++t) {
        const u8* te = old.data() + type_list + kType1100Size * static_cast<size_t>(t);
        type_codes.push_back(load_u32_le(te));
        counts.push_back(load_i16_le(te + 4) + 1);
    }
    // The number of 78-byte references, as the configured build counts them; entries that would
    // run past the map's end are not read.
    const i64 counted = (static_cast<i64>(map_len) - 10 * i64{types_m1} -
                         static_cast<i64>(context().res.config->old_ref_count_bias)) /
                        kOldRefSize;
    const u64 refs_at = type_list + u64{kType1100Size} * types;
    // Cannot wrap, as the type entries were checked to end inside the map. For the 288-byte map of
    // two types and three references this gives (288 - 54) / 78 = 3, and the count above gives
    // (288 - 10 - 10) / 78 = 3 too.
    const u64 fitting = (map_len - refs_at) / kOldRefSize;
    const u64 refs = counted < 0 ? fitting : std::min<u64>(static_cast<u64>(counted), fitting);

    std::vector<OldRef> old_refs;
    for (u64 i = 0; i < refs; ++i)
        old_refs.push_back(read_old_ref(old.data() + refs_at + kOldRefSize * i));
    u64 names_size = 0;
    // A name costs its length byte plus its text; an empty one takes no room in the list.
    for (const OldRef& r : old_refs) names_size += r.name.empty() ? 0 : r.name.size() + 1;
    const u64 name_list = kMapHeaderSize + u64{kTypeEntrySize} * types + u64{kRefEntrySize} * refs;
    // Checked before allocating and before the offsets below are narrowed to 16 bits.
    if (name_list + names_size > kMaxMapLength) return false;
    Map map(static_cast<size_t>(name_list + names_size), 0);
    std::memcpy(map.data(), old.data(), 20);
    store_u16_le(map.data() + 20, load_u16_le(old.data() + 20));
    store_u16_le(map.data() + 22, load_u16_le(old.data() + 22));
    store_u16_le(map.data() + 24, kMapHeaderSize);
    store_u16_le(map.data() + 26, static_cast<u16>(name_list));
    store_i16_le(map.data() + 28, static_cast<i16>(types_m1));
    u64 list = u64{kTypeEntrySize} * types;
    for (int t = 0; t < types; ++t) {
        u8* te = map.data() + type_pos(t);
        store_u32_le(te, type_codes[static_cast<size_t>(t)]);
        store_i16_le(te + 4, static_cast<i16>(counts[static_cast<size_t>(t)] - 1));
        store_i16_le(te + 6, static_cast<i16>(list));
        // A negative count must not move the next list backwards, so it advances by nothing.
        list += u64{kRefEntrySize} * static_cast<u64>(std::max(counts[static_cast<size_t>(t)], 0));
        if (list > kMaxMapLength) return false;
    }
    u64 name_offset = 0;
    for (u64 i = 0; i < refs; ++i) {
        const OldRef& r = old_refs[i];
        u8* e = map.data() + kMapHeaderSize + u64{kTypeEntrySize} * types + kRefEntrySize * i;
        store_u16_le(e, r.id);
        if (r.name.empty()) {
            store_i16_le(e + 2, -1);
        } else {
            // Relative to the name list: with "Door" and "Key" the offsets are 0 and 5, as "Door"
            // takes a length byte and four characters.
            store_i16_le(e + 2, static_cast<i16>(name_offset));
            u8* n = map.data() + name_list + name_offset;
            n[0] = static_cast<u8>(r.name.size());
            std::memcpy(n + 1, r.name.data(), r.name.size());
            name_offset += r.name.size() + 1;
        }
        // Format 1500 packs both into one word, the attributes' low byte on top of a 24-bit
        // offset: 0x20 and 0x1234 become 0x20001234.
        store_u32_le(e + 4,
                     (r.data_offset & 0xFFFFFF) | (u32{static_cast<u8>(r.attributes)} << 24));
        store_u32_le(e + 8, r.slot);
    }
    // Map and data keep their old positions in the file, which is why the references' data offsets
    // can be carried over unchanged.
    set_header(map, map_off, data_len);
    if (!validate(map)) return false;  // nothing is replaced by a map that could not be opened

    u8 info[kInfoSize] = {};
    store_u32_le(info, guess_file_type(type_codes));
    store_u32_le(info + 4, kFormat1500);
    store_u16_le(info + 8, 1);
    store_u16_le(info + 10, 2);
    store_u16_le(info + 12, 1);
    store_u16_le(info + 14, 0xFFFF);
    info[kInfoConvertedAt] = 1;  // marked converted in the same replacement

    const auto target = plat::replace_target(path);
    if (!target) return false;
    const std::string temp_path = plat::folder_of(*target) + kConvertTempName;
    auto temp = plat::create_temp(temp_path, *target);
    if (!temp) return false;
    // The file's header is taken from the new map itself, so the two copies agree as
    // Recognise_Res_Format demands.
    bool ok = temp->write_at(0, std::span<const u8>(map.data(), kHeaderSize)) &&
              temp->write_at(kInfoOffset, info);
    std::vector<u8> buffer;
    // Copies in pieces to bound the memory used: 250000 bytes go as 100000, 100000 and 50000. A
    // failed read or write ends the loop.
    for (u32 done = 0; ok && done < data_len;) {
        const u32 piece = std::min<u32>(100000, data_len - done);
        buffer.resize(piece);
        ok = file.read_at(kDataOffset + done, buffer) && temp->write_at(kDataOffset + done, buffer);
        done += piece;
    }
    ok = ok && temp->write_at(map_off, map);
    // Closed before the replacement, because Windows can refuse to replace a file that is still
    // open.
    file.close();
    if (ok) return plat::commit_replace(*temp, temp_path, *target) == plat::FileError::None;
    temp->close();
    plat::remove_file(temp_path);
    return false;
}

}  // namespace

// Format 1000 has no mark of its own: it is what remains once the header is sound and neither the
// format number nor the version text is found. The size test comes first because the later ones
// read at fixed positions.
ResFormat Recognise_Res_Format(std::span<const u8> first, std::span<const u8> map_start) {
    if (first.size() < kDataOffset || map_start.size() < kHeaderSize) return ResFormat::Refused;
    if (load_u32_le(first.data()) != kDataOffset ||
        !std::equal(first.begin(), first.begin() + kHeaderSize, map_start.begin())) {
        return ResFormat::Refused;
    }
    if (load_u32_le(first.data() + 20) == kFormat1500) return ResFormat::Format1500;
    if (std::memcmp(first.data() + 16, kVersion2Marker, kMarkerLength) == 0)
        return ResFormat::Format1100;
    return ResFormat::Format1000;
}

i16 Check_And_Convert_Res_File(std::string_view path) {
    return res::check_and_convert(std::string(path)) ? 1 : 0;
}

namespace res {

// True means the file is in format 1500 now, whether converted or already so. The file is opened
// for reading only, as changes reach it through the replacement alone. For a refused format `map`
// stays empty, and the result is false.
bool check_and_convert(const std::string& path) {
    auto file = plat::File::open(path, plat::OpenMode::Read);
    u8 first[kDataOffset];
    if (!file) return false;
    const ResFormat format = recognise(*file, first);
    if (format == ResFormat::Format1500) return true;
    std::optional<std::vector<u8>> map;
    if (format == ResFormat::Format1000) {
        map = map_1100_from_1000(*file, first);
    } else if (format == ResFormat::Format1100) {
        map = stored_1100_map(*file, first);
    }
    return map && rebuild_as_1500(path, *file, first, *map);
}

}  // namespace res

}  // namespace toolbox
