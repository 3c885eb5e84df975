// Pattern files for the genetics tests: sprite sets of plain frames written into the five
// pattern files and "kf.rez" of a scratch engine folder.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/presentation/presentation_fixture.h"

namespace genetest {

using presentation_test::entry;
using presentation_test::FrameSpec;

// The resources of set `set` (base id 15000 + 200 x set): a picture, then young and adult frame
// sets (eight sequences in the first two, two in the others, three frames each) of colour
// `colour`, and the move tables of the first two.
inline std::vector<rez::Entry> sprite_set_entries(i16 set, u8 colour) {
    const i32 base = 15000 + 200 * set;
    std::vector<rez::Entry> out;
    out.push_back(
        entry("EGPC", base, presentation_test::picture_bytes(6, 4, [](int, int) { return 80; })));
    for (char letter : {'A', 'B'}) {
        const char frames[5] = {'E', 'L', 'R', letter, 0};
        const char moves[5] = {letter, 'M', 'V', '#', 0};
        for (int n = 0; n < 4; ++n) {
            std::vector<std::vector<FrameSpec>> sequences(
                n < 2 ? 8 : 2, std::vector<FrameSpec>(3, {12, 6, colour}));
            out.push_back(entry(frames, base + n, presentation_test::frame_set_bytes(sequences)));
            if (n < 2)
                out.push_back(
                    entry(moves, base + n, presentation_test::move_table_bytes(3, {2, 1, 0})));
        }
    }
    return out;
}

constexpr const char* kPatternFileNames[] = {"GP15000.rez", "GP17000.rez", "GP19000.rez",
                                             "GP21000.rez", "GP23000.rez"};

// Writes the five pattern files into `folder`, set s into the file of its base id's band (sets
// 40-47 into the last), leaving out the file named `missing` and the resources `drop` of type
// and id.
inline void write_pattern_files(const std::string& folder, const std::set<i16>& sets,
                                const std::string& missing = "",
                                const std::vector<std::pair<Res_Type, i32>>& drop = {}) {
    std::map<int, std::vector<rez::Entry>> files;
    for (int f = 0; f < 5; ++f) files[f];
    for (i16 s : sets) {
        for (rez::Entry& e : sprite_set_entries(s, static_cast<u8>(20 + s))) {
            bool dropped = false;
            for (auto [type, id] : drop) dropped |= e.type == type && e.id == id;
            if (!dropped) files[std::min(s / 10, 4)].push_back(std::move(e));
        }
    }
    for (auto& [f, entries] : files) {
        const std::string path = folder + kPatternFileNames[f];
        std::filesystem::remove(path);
        if (missing == kPatternFileNames[f]) continue;
        std::string error;
        EXPECT_TRUE(rez::build_file(entries, path, error)) << error;
    }
}

inline void write_kf_file(const std::string& folder, const std::set<i16>& sets,
                          const std::vector<std::pair<Res_Type, i32>>& drop = {}) {
    std::vector<rez::Entry> entries;
    for (i16 s : sets)
        for (rez::Entry& e : sprite_set_entries(s, static_cast<u8>(20 + s))) {
            bool dropped = false;
            for (auto [type, id] : drop) dropped |= e.type == type && e.id == id;
            if (!dropped) entries.push_back(std::move(e));
        }
    std::string error;
    std::filesystem::remove(folder + "kf.rez");
    EXPECT_TRUE(rez::build_file(entries, folder + "kf.rez", error)) << error;
}

}  // namespace genetest
