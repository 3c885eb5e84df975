// Pattern files for the genetics tests: sprite sets of plain frames written into the five
// pattern files and "kf.rez" of a scratch engine folder.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "genetics/pattern_cache.h"
#include "genetics/pattern_files.h"
#include "tests/presentation/presentation_fixture.h"

namespace genetest {

using genetics::Free_Pattern_Slot;
using genetics::kKillifishPatternFile;
using genetics::kPatternFileNames;
using genetics::kPatternSlots;
using genetics::Pattern_File_Of_Set;
using genetics::Pattern_Set_Base_Id;
using genetics::Reset_Pattern_Cache;
using genetics::Set_Pattern_File_Folder;
using presentation_test::entry;
using presentation_test::FrameSpec;

// The resources of set `set` (from its base id on): a picture, then young and adult frame
// sets (eight sequences in the first two, two in the others, three frames each) of colour
// `colour`, and the move tables of the first two.
inline std::vector<rez::Entry> sprite_set_entries(i16 set, u8 colour) {
    const i32 base = Pattern_Set_Base_Id(set);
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

// Writes the five pattern files into `folder`, set s into the file of its base id's band (sets
// 40-47 into the last), leaving out the file named `missing` and the resources `drop` of type
// and id.
inline void write_pattern_files(const std::string& folder, const std::set<i16>& sets,
                                const std::string& missing = "",
                                const std::vector<std::pair<toolbox::Res_Type, i32>>& drop = {}) {
    std::map<std::string, std::vector<rez::Entry>> files;
    for (const char* name : kPatternFileNames) files[name];
    for (i16 s : sets) {
        for (rez::Entry& e : sprite_set_entries(s, static_cast<u8>(20 + s))) {
            bool dropped = false;
            for (auto [type, id] : drop) dropped |= e.type == type && e.id == id;
            if (!dropped) files[Pattern_File_Of_Set(s)].push_back(std::move(e));
        }
    }
    for (auto& [name, entries] : files) {
        const std::string path = folder + name;
        std::filesystem::remove(path);
        if (missing == name) continue;
        std::string error;
        EXPECT_TRUE(rez::build_file(entries, path, error)) << error;
    }
}

inline void write_kf_file(const std::string& folder, const std::set<i16>& sets,
                          const std::vector<std::pair<toolbox::Res_Type, i32>>& drop = {}) {
    std::vector<rez::Entry> entries;
    for (i16 s : sets)
        for (rez::Entry& e : sprite_set_entries(s, static_cast<u8>(20 + s))) {
            bool dropped = false;
            for (auto [type, id] : drop) dropped |= e.type == type && e.id == id;
            if (!dropped) entries.push_back(std::move(e));
        }
    std::string error;
    std::filesystem::remove(folder + kKillifishPatternFile);
    EXPECT_TRUE(rez::build_file(entries, folder + kKillifishPatternFile, error)) << error;
}

// A test whose pattern files lie in its scratch folder; every set is freed and the cache emptied
// after it.
class PatternFolderTest : public presentation_test::PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        folder_ = dir_ + "/";
        Set_Pattern_File_Folder(folder_);
    }
    void TearDown() override {
        for (i16 set = 0; set < kPatternSlots; ++set) Free_Pattern_Slot(set);
        Reset_Pattern_Cache();
        Set_Pattern_File_Folder("");
        PresentationTest::TearDown();
    }

    std::string folder_;
};

}  // namespace genetest
