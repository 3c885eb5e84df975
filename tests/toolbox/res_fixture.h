// Test fixture for the resource-file manager: a scratch folder, handles from bytes, old formats.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "toolbox/bytes.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

#include "tests/common/temp_folder.h"

namespace restest {

using Bytes = std::vector<u8>;
// What a file holds as a reader sees it: (type, id) -> data.
using Contents = std::map<std::pair<toolbox::Res_Type, u16>, Bytes>;

// A PString built from text, usable where the manager takes a name or a path.
struct PStr {
    // Byte 0 holds the length and the text follows from byte 1, so the text may have at most 255
    // characters. Even then index 256 stays zero from the initialiser.
    u8 bytes[257] = {};
    explicit PStr(std::string_view text) {
        bytes[0] = static_cast<u8>(text.size());
        if (!text.empty()) std::memcpy(bytes + 1, text.data(), text.size());
    }
    // The pointer leads into this object: a temporary such as PStr(name) in a call's arguments
    // lasts until that call returns, but the pointer must not be kept longer.
    operator const u8*() const { return bytes; }
};

inline toolbox::Mem_Handle handle_of(const Bytes& data) {
    toolbox::Mem_Handle h = toolbox::New_Handle(static_cast<i32>(data.size()));
    // An empty vector's data() may be null, which memcpy must not be given even for a length of 0.
    if (!data.empty()) std::memcpy(*h, data.data(), data.size());
    return h;
}

inline Bytes data_of(toolbox::Mem_Handle h) {
    // A null handle reads as empty, so a test that must tell a missing resource from one of length
    // 0 has to check the handle itself.
    if (h == nullptr || *h == nullptr) return {};
    return Bytes(*h, *h + toolbox::Get_Handle_Size(h));
}

// A file that cannot be read comes back empty, which wasted_of in turn reports as -1.
inline Bytes read_file(const std::string& path) {
    return plat::read_file_bytes(path).value_or(Bytes{});
}

inline void write_file(const std::string& path, const Bytes& data) {
    std::filesystem::remove(path);
    auto f = plat::File::create_new(path);
    // A failed ASSERT returns from this helper alone; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(f && f->write_at(0, data));
}

// Whether temporary files of write-backs ("~LM….tmp") lie in `folder`.
inline bool temporaries_in(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("~LM") && name.ends_with(".tmp")) return true;
    }
    return false;
}

inline i32 wasted_of(const std::string& path) {
    const Bytes file = read_file(path);
    // The field takes bytes 32 to 35, so a file needs 36 bytes to have one.
    return file.size() >= 36 ? bytes::load_i32_le(file.data() + 32) : -1;
}

// Changes the four bytes that wasted_of reads, in place, and leaves the rest of the file as it
// was.
inline void set_wasted(const std::string& path, i32 wasted) {
    auto f = plat::File::open(path, plat::OpenMode::ReadWrite);
    u8 word[4];
    bytes::store_i32_le(word, wasted);
    ASSERT_TRUE(f && f->write_at(32, word));
}

class ResTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-res-");
        // A fatal failure in SetUp skips the test body, so no test runs with an empty folder name,
        // where path("a.rez") would be "/a.rez".
        ASSERT_FALSE(dir_.empty());
        // Called here rather than in a constructor, so that a derived fixture's config() is the
        // one used.
        toolbox::Init_Res_Manager(config());
    }
    void TearDown() override {
        toolbox::Close_Res_Manager();
        toolbox::Destroy_Memory_Pool();
        // Faults outlive a test that an ASSERT ended before it could clear them; cleared here,
        // they do not reach the next test.
        plat::clear_file_faults();
        std::filesystem::remove_all(dir_);
    }
    virtual const toolbox::ResConfig& config() const { return toolbox::kEngineResConfig; }

    // The name may hold subfolders ("item/f.fsh"), which must exist before a file is made there;
    // path("") gives the folder with a closing slash.
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A new file opened and current; its number.
    i16 fresh(const std::string& name) {
        toolbox::Create_Res_File(path(name));
        // EXPECT and not ASSERT, since ASSERT's bare return does not compile in a function that
        // returns a value; callers check the number themselves where it matters.
        EXPECT_EQ(toolbox::Get_Res_Error(), 0);
        const i16 f = toolbox::Open_Res_File(path(name));
        EXPECT_GE(f, 0);
        return f;
    }

    // Add_Res is given no file number: the resource goes to the current file, so call fresh or
    // stocked first. Storing it is left to the caller, as stocked does with Update_Res_File.
    toolbox::Mem_Handle add(toolbox::Res_Type type, u16 id, const Bytes& data,
                            std::string_view name = {}) {
        toolbox::Mem_Handle h = handle_of(data);
        toolbox::Add_Res(h, type, id, PStr(name));
        EXPECT_EQ(toolbox::Get_Res_Error(), 0);
        return h;
    }

    // A new file `name` with five resources 'FshI' 200-204 stored (resource n holds 100 + n
    // bytes of value n), open and current; its number.
    i16 stocked(const std::string& name = "a.rez") {
        const i16 f = fresh(name);
        // Length and value both follow from the id, so a mixed-up resource shows: 200 is 300 bytes
        // of 200, 204 is 304 bytes of 204.
        for (u16 id = 200; id < 205; ++id)
            add(toolbox::Four_CC("FshI"), id, Bytes(100 + id, static_cast<u8>(id)));
        EXPECT_EQ(toolbox::Update_Res_File(f), 1);
        return f;
    }

    // The file's contents read by a manager of its own; nothing when it does not open or a
    // resource it lists cannot be read. The manager's state is started afresh.
    std::optional<Contents> stored(const std::string& name) {
        // Restarting the manager drops changes not yet written and ends the use of file numbers
        // and handles the test still holds. config() is not consulted for the restart.
        toolbox::Close_Res_Manager();
        toolbox::Init_Res_Manager();
        std::optional<Contents> contents;
        const i16 f = toolbox::Open_Res_File(path(name));
        if (f >= 0) {
            // Set before the loop, so a file that opens but lists nothing gives an empty map,
            // distinct from nullopt for one that does not open.
            contents.emplace();
            for (const auto& e : toolbox::List_Res_Entries(f)) {
                toolbox::Mem_Handle h = toolbox::Get_Res(e.type, e.id);
                if (h == nullptr) return std::nullopt;
                (*contents)[{e.type, e.id}] = data_of(h);
            }
        }
        toolbox::Close_Res_Manager();  // without a write-back: the file stays as it is
        toolbox::Init_Res_Manager();
        return contents;
    }

    std::string dir_;
};

// One resource of an old-format file written by the test-only writer.
struct OldEntry {
    toolbox::Res_Type type;
    u16 id;
    // At most 63 bytes: the writer's record has room for 63, while its length byte is taken from
    // the whole name.
    std::string name;
    Bytes data;
    u16 attributes = 0;
};

// Writes a format-1000 (`version2` false) or format-1100 file holding `entries`, grouped by type
// in order of first appearance. `spare` bytes are appended to the map.
inline Bytes old_format_image(const std::vector<OldEntry>& entries, bool version2, u32 spare = 0) {
    std::vector<toolbox::Res_Type> types;
    for (const auto& e : entries) {
        if (std::find(types.begin(), types.end(), e.type) == types.end()) types.push_back(e.type);
    }
    Bytes data;
    std::vector<u32> offsets;
    for (const auto& e : entries) {
        // Offsets count from the start of the data area and point at the length word before the
        // bytes: entries of 4 and 2 bytes lie at 0 and 8, and the area ends at 14.
        offsets.push_back(static_cast<u32>(data.size()));
        u8 word[4];
        bytes::store_u32_le(word, static_cast<u32>(e.data.size()));
        data.insert(data.end(), word, word + 4);
        data.insert(data.end(), e.data.begin(), e.data.end());
    }
    const u32 header = version2 ? 34 : 30;
    const u32 type_size = version2 ? 10 : 8;
    Bytes map(header + type_size * types.size() + 78 * entries.size() + spare, 0);
    // The same place as `slot`, but counted from the end of the map's header: with two types in
    // format 1000, list is 16 and slot 46. Both advance by 78 a record and must stay in step.
    u32 list = type_size * static_cast<u32>(types.size());
    size_t slot = header + type_size * types.size();
    for (size_t t = 0; t < types.size(); ++t) {
        u8* te = map.data() + header + type_size * t;
        bytes::store_u32_le(te, types[t]);
        int count = 0;
        // Goes through the whole list for each type, so entries of one type become neighbours even
        // when the caller mixed them; offsets[i] still finds their data, which keeps the caller's
        // order.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].type != types[t]) continue;
            u8* r = map.data() + slot;
            bytes::store_u16_le(r, entries[i].id);
            bytes::store_i16_le(r + 2, -1);
            r[4] = static_cast<u8>(entries[i].name.size());
            std::memcpy(r + 5, entries[i].name.data(),
                        std::min<size_t>(entries[i].name.size(), 63));
            bytes::store_u16_le(r + 68, entries[i].attributes);
            bytes::store_u32_le(r + 70, offsets[i]);
            slot += 78;
            ++count;
        }
        // Counts are stored less one: a single resource gives 0. The start beside it has 16 bits,
        // so the type table and the records before a type must stay below 65536 bytes.
        bytes::store_i16_le(te + 4, static_cast<i16>(count - 1));
        bytes::store_u16_le(te + 6, static_cast<u16>(list));
        list += 78 * count;
    }
    const u32 map_off = 256 + static_cast<u32>(data.size());
    u8 head[16];
    bytes::store_u32_le(head, 256);
    bytes::store_u32_le(head + 4, map_off);
    bytes::store_u32_le(head + 8, static_cast<u32>(data.size()));
    bytes::store_u32_le(head + 12, static_cast<u32>(map.size()));
    // The map opens with the same 16 bytes as the file, so both copies must come from `head` once
    // it is complete.
    std::memcpy(map.data(), head, 16);
    if (version2) {
        bytes::store_u32_le(map.data() + 24, 34);
        bytes::store_u32_le(map.data() + 28, static_cast<u32>(map.size()));
        bytes::store_i16_le(map.data() + 32, static_cast<i16>(types.size() - 1));
    } else {
        // Format 1000 keeps these two fields in 16 bits at 24 and 26, where format 1100 has 32
        // bits at 24 and 28; a map for it must therefore stay below 65536 bytes, `spare` included.
        bytes::store_u16_le(map.data() + 24, 30);
        bytes::store_u16_le(map.data() + 26, static_cast<u16>(map.size()));
        bytes::store_i16_le(map.data() + 28, static_cast<i16>(types.size() - 1));
    }
    Bytes file(256 + data.size() + map.size(), 0);
    std::memcpy(file.data(), head, 16);
    if (version2) std::memcpy(file.data() + 16, "Version 2.0 Resource File", 25);
    std::copy(data.begin(), data.end(), file.begin() + 256);
    std::copy(map.begin(), map.end(),
              file.begin() + 256 + static_cast<std::ptrdiff_t>(data.size()));
    return file;
}

// An uncompressed bottom-up BMP file image; pixel (x, y) from the bottom row is `pixel(x, y)`.
template <typename PixelFn>
Bytes bmp_image(u16 bits, i32 width, i32 height, u32 colours_used, PixelFn pixel,
                bool file_header = true) {
    const u32 table = colours_used != 0 ? colours_used : (1u << bits);
    // Rows are padded to whole 32-bit words: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2
    // words, 8 bytes.
    const u32 row = (bits * static_cast<u32>(width) + 31) / 32 * 4;
    // A negative height is stored with its sign, which in a BMP means top-down rows; y = 0 is then
    // the top row, as it is the first in memory either way.
    const u32 rows = static_cast<u32>(std::abs(height));
    Bytes out(file_header ? 14 : 0, 0);
    Bytes info(40, 0);
    bytes::store_u32_le(info.data(), 40);
    bytes::store_i32_le(info.data() + 4, width);
    bytes::store_i32_le(info.data() + 8, height);
    bytes::store_u16_le(info.data() + 12, 1);
    bytes::store_u16_le(info.data() + 14, bits);
    bytes::store_u32_le(info.data() + 20, row * rows);
    bytes::store_u32_le(info.data() + 32, colours_used);
    out.insert(out.end(), info.begin(), info.end());
    for (u32 i = 0; i < table; ++i) {
        // The products wrap at 256: entry 100 has blue 300 - 256 = 44, green 500 - 256 = 244 and
        // red 155.
        out.push_back(static_cast<u8>(i * 3));    // blue
        out.push_back(static_cast<u8>(i * 5));    // green
        out.push_back(static_cast<u8>(255 - i));  // red
        out.push_back(0);
    }
    const size_t pixels_at = out.size();
    // The zero fill gives the row padding and is what the |= for 4 and 1 bits builds on.
    out.resize(out.size() + row * rows, 0);
    for (u32 y = 0; y < rows; ++y) {
        for (i32 x = 0; x < width; ++x) {
            const u8 v = static_cast<u8>(pixel(x, static_cast<i32>(y)));
            u8* r = out.data() + pixels_at + row * y;
            if (bits == 8) r[x] = v;
            // The even pixel takes the high half: x = 2 with value 5 makes byte 1 0x50, then x = 3
            // with value 6 makes it 0x56.
            if (bits == 4) r[x / 2] |= static_cast<u8>((x & 1) ? (v & 15) : (v << 4));
            // The leftmost pixel is the highest bit: x = 10 sets bit 5 of byte 1.
            if (bits == 1) r[x / 8] |= static_cast<u8>((v & 1) << (7 - (x & 7)));
        }
    }
    if (file_header) {
        out[0] = 'B';
        out[1] = 'M';
        bytes::store_u32_le(out.data() + 2, static_cast<u32>(out.size()));
        bytes::store_u32_le(out.data() + 10, static_cast<u32>(pixels_at));
    }
    return out;
}

// A copy of `seed` with a few random changes: bytes, 16- and 32-bit fields set to edge values,
// or a cut.
inline Bytes mutate_bytes(const Bytes& seed, std::mt19937& rng) {
    Bytes b = seed;
    static constexpr u32 kEdges[] = {0,      1,      0x7F,       0x80,       0xFF,      0x7FFF,
                                     0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const int changes = 1 + static_cast<int>(rng() % 4);
    // The check for empty keeps the modulo below from dividing by zero; an empty seed comes back
    // empty.
    for (int i = 0; i < changes && !b.empty(); ++i) {
        const size_t at = rng() % b.size();
        switch (rng() % 4) {
            case 0:
                b[at] = static_cast<u8>(rng());
                break;
            case 1:
                bytes::write_u16_le(b, at, static_cast<u16>(kEdges[rng() % std::size(kEdges)]));
                break;
            case 2:
                bytes::write_u32_le(b, at, kEdges[rng() % std::size(kEdges)]);
                break;
            case 3:
                // Aims at length and offset fields: an aligned word gets a value within 4 of the
                // size, so for 100 bytes 96 to 104, just inside or just past the end.
                bytes::write_u32_le(b, at & ~size_t{3}, static_cast<u32>(b.size() + rng() % 9 - 4));
                break;
        }
    }
    // About one copy in eight is cut, to a length from 0 up to the full size.
    if (rng() % 8 == 0) b.resize(rng() % (b.size() + 1));
    return b;
}

}  // namespace restest
