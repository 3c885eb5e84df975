// Model-based test: random edits of a resource file checked against a plain in-memory model of
// its resources, their records on disk and the wasted-bytes count.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "res_fixture.h"

using toolbox::Close_Res_File;
using toolbox::Count_Res;
using toolbox::Create_Res_File;
using toolbox::Dispose_Handle;
using toolbox::Four_CC;
using toolbox::Get_Res;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Info;
using toolbox::kDskFulErr;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Remove_Res;
using toolbox::Res_Type;
using toolbox::Set_Handle_Size;
using toolbox::Set_Res_Changed;
using toolbox::Update_Res_File;
using toolbox::Write_Res;

namespace {

using namespace restest;

constexpr Res_Type kTypes[] = {Four_CC("FshI"), Four_CC("Watr"), Four_CC("STR#")};
constexpr Res_Type kBig = Four_CC("Grvl");

u64 key(Res_Type type, u16 id) {
    return (u64{type} << 16) | id;
}
Res_Type type_of(u64 k) {
    return static_cast<Res_Type>(k >> 16);
}
u16 id_of(u64 k) {
    return static_cast<u16>(k);
}

// The length of the map the file's header names.
u32 stored_map_length(const std::string& file) {
    const Bytes bytes = read_file(file);
    return bytes.size() >= 16 ? bytes::load_u32_le(bytes.data() + 12) : 0;
}

// What the file should hold, at the level of records: no bytes of the layout are modelled.
struct Model {
    struct Ref {
        Bytes data;
        std::string name;
        i64 offset = 0;
        bool changed = false;
    };
    std::vector<std::pair<Res_Type, std::vector<u16>>> order;  // map order of types and ids
    std::map<u64, Ref> refs;
    std::map<u64, i64> stored;   // the map on disk: key -> record offset
    std::map<i64, u32> records;  // length word at each record offset of the data area
    i64 data_end = 0;
    i64 wasted = 0;   // the count on disk
    i64 removed = 0;  // data removed since the map was stored: counted when the next one is
    bool map_changed = false;  // a stored resource removed since the map was last written

    void add(Res_Type type, u16 id, Bytes data, std::string name) {
        const u64 k = key(type, id);
        if (!refs.count(k)) {
            auto it =
                std::find_if(order.begin(), order.end(), [&](auto& e) { return e.first == type; });
            if (it == order.end()) it = order.insert(order.end(), {type, {}});
            it->second.push_back(id);
        }
        refs[k] = {std::move(data), std::move(name), 0, true};
    }
    void remove(u64 k) {
        removed += refs[k].data.size();
        refs.erase(k);
        auto it = std::find_if(order.begin(), order.end(),
                               [&](auto& e) { return e.first == type_of(k); });
        it->second.erase(std::find(it->second.begin(), it->second.end(), id_of(k)));
        if (it->second.empty()) order.erase(it);
        if (stored.count(k)) map_changed = true;  // the stored map still names it
    }
    // The stored map names only records on disk: a changed resource as it was stored, or not at
    // all when it never was.
    void map_written() {
        std::map<u64, i64> now;
        for (auto& [k, r] : refs) {
            if (!r.changed) now[k] = r.offset;
            if (r.changed && stored.count(k)) now[k] = stored[k];
        }
        stored = std::move(now);
        map_changed = false;
        wasted += removed;
        removed = 0;
    }
    // Writes one resource: its record and the map appended, `stored_map` bytes of old map and
    // the record replaced becoming waste.
    void write(u64 k, u32 stored_map) {
        Ref& r = refs[k];
        if (!r.changed) return;
        r.changed = false;
        if (stored.count(k)) wasted += records[stored[k]] + 4;
        wasted += stored_map;
        r.offset = data_end;
        records[data_end] = static_cast<u32>(r.data.size());
        data_end += static_cast<i64>(r.data.size()) + 4;
        map_written();
    }
    // The result Update_Res_File should give, with the model brought along.
    int update(u64 file_size, u32 stored_map) {
        bool changed = false;
        for (auto& [k, r] : refs) changed |= r.changed;
        const i64 counted = wasted + removed;
        const bool due =
            counted != 0 && (counted > 350000 || file_size / static_cast<u32>(counted) < 5);
        // Without anything to pack, a changed map is appended and replaces the stored one.
        if ((!changed && !due) || order.empty()) {
            if (map_changed) wasted += stored_map;
            if (!map_changed) removed = 0;  // only resources never stored were removed
            map_written();
            return 1;
        }
        records.clear();
        i64 pos = 0;
        for (auto& [type, ids] : order) {
            for (u16 id : ids) {
                Ref& r = refs[key(type, id)];
                r.offset = pos;
                r.changed = false;
                records[pos] = static_cast<u32>(r.data.size());
                pos += static_cast<i64>(r.data.size()) + 4;
            }
        }
        data_end = pos;
        map_written();
        wasted = 0;
        return 1;
    }
};

class ResModel : public ResTest {
  protected:
    Bytes random_bytes(std::mt19937& rng, size_t max) {
        Bytes b(std::uniform_int_distribution<size_t>(0, max)(rng));
        for (u8& v : b) v = static_cast<u8>(rng());
        return b;
    }
    void check_all(const Model& model) {
        for (const auto& [k, r] : model.refs) {
            Mem_Handle h = Get_Res(type_of(k), id_of(k));
            ASSERT_NE(h, nullptr) << std::hex << k;
            EXPECT_EQ(data_of(h), r.data) << std::hex << k;
            u8 name[256];
            u16 id;
            Res_Type type;
            Get_Res_Info(h, &id, &type, name);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), r.name);
        }
        for (Res_Type type : kTypes) {
            const auto n = std::count_if(model.refs.begin(), model.refs.end(),
                                         [&](auto& e) { return type_of(e.first) == type; });
            EXPECT_EQ(Count_Res(type), n);
        }
    }
};

TEST_F(ResModel, RandomEdits_MatchTheModelIncludingWastedBytes) {
    for (u32 seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const std::string file = path("model" + std::to_string(seed) + ".rez");
        Create_Res_File(file);
        i16 f = Open_Res_File(file);
        ASSERT_GE(f, 0);
        Model model;
        // A large resource so that the file passes 1,750,000 bytes and the compaction threshold
        // of 350,000 wasted bytes is met on its own, not through the size quotient.
        if (seed % 3 == 0) {
            Bytes big(1750000, 0x5A);
            add(kBig, 128, big);
            model.add(kBig, 128, big, "");
        }
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            const int op = std::uniform_int_distribution<int>(0, 9)(rng);
            const Res_Type type = kTypes[rng() % 3];
            const u16 id = static_cast<u16>(128 + rng() % 12);
            std::vector<u64> keys;
            for (auto& [k, r] : model.refs) keys.push_back(k);
            const u64 some = keys.empty() ? 0 : keys[rng() % keys.size()];
            switch (op) {
                case 0:
                case 1: {  // add or replace
                    Bytes data = random_bytes(rng, 300);
                    std::string name = rng() % 2 ? "n" + std::to_string(rng() % 5) : "";
                    add(type, id, data, name);
                    model.add(type, id, data, name);
                    break;
                }
                case 2:
                case 3: {  // change
                    if (keys.empty() || type_of(some) == kBig) break;
                    Mem_Handle h = Get_Res(type_of(some), id_of(some));
                    ASSERT_NE(h, nullptr);
                    Bytes data = random_bytes(rng, 400);
                    ASSERT_EQ(Set_Handle_Size(h, static_cast<u32>(data.size())), 0);
                    if (!data.empty()) std::memcpy(*h, data.data(), data.size());
                    Set_Res_Changed(h);
                    ASSERT_EQ(Get_Res_Error(), 0);
                    model.refs[some].data = data;
                    model.refs[some].changed = true;
                    break;
                }
                case 4:
                case 5: {  // write one
                    if (keys.empty()) break;
                    const u32 map = stored_map_length(file);
                    Write_Res(Get_Res(type_of(some), id_of(some)));
                    ASSERT_EQ(Get_Res_Error(), 0);
                    model.write(some, map);
                    break;
                }
                case 6: {  // remove
                    if (keys.empty()) break;
                    Mem_Handle h = Get_Res(type_of(some), id_of(some));
                    Remove_Res(h);
                    ASSERT_EQ(Get_Res_Error(), 0);
                    Dispose_Handle(h);
                    model.remove(some);
                    break;
                }
                case 7: {  // write back
                    // The model reads the stored map before the write-back replaces it.
                    const u64 size = read_file(file).size();
                    const int expected = model.update(size, stored_map_length(file));
                    ASSERT_EQ(Update_Res_File(f), expected);
                    break;
                }
                case 8: {  // close and reopen
                    const u64 size = read_file(file).size();
                    const int expected = model.update(size, stored_map_length(file));
                    Close_Res_File(f);
                    ASSERT_EQ(Get_Res_Error(), expected == 1 ? 0 : kDskFulErr);
                    f = Open_Res_File(file);
                    ASSERT_GE(f, 0);
                    check_all(model);
                    break;
                }
                case 9: {  // waste at the compaction threshold
                    const i32 w = rng() % 2 ? 350000 : 350001;
                    set_wasted(file, w);
                    model.wasted = w;
                    break;
                }
            }
            ASSERT_EQ(wasted_of(file), model.wasted) << "op " << op;
        }
        Close_Res_File(f);
        f = Open_Res_File(file);
        if (!model.refs.empty()) check_all(model);
        Close_Res_File(f);
    }
}

}  // namespace
