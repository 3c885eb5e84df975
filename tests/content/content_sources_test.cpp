// Checks the text sources in content/: well-formed JSON, the string-list schema, code page 932
// limits, and that every string list the engine reads has a source with the items it asks for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the JSON sources under the content folder and checks them without building any data file.
// Files are listed in sorted order, parsed without exceptions, and those typed 'STR#' are judged
// on numbering, texts and byte lengths. Two later tests join the parsed lists, keyed by list id,
// to a table of requested items and to the ids parsed from INVENTORY.md. The tests share no state,
// so each one reads the folder again and can run alone.
const fs::path kContentDir = LUMARIND_CONTENT_DIR;
// The stored length of a text is one byte, so 255 is the most it can count.
constexpr size_t kMaxItemBytes = 255;
// Event notice items 2-4 share their line with a parameter of up to this many bytes.
constexpr size_t kEventParameterRoom = 64;
// Both ends are included, which makes 26 event lists. The schema test and the table of used items
// both take the range from here.
constexpr int kFirstEventList = 20001;
constexpr int kLastEventList = 20026;

// A file that cannot be opened gives an empty string, which then fails to parse as JSON. Binary
// mode keeps the bytes as they are on disk.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<fs::path> json_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kContentDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // The directory iterator promises no order. Sorting keeps the order of failures the same from
    // run to run, and fixes which file wins when two share a list id.
    std::sort(files.begin(), files.end());
    return files;
}

struct StringList {
    fs::path file;
    json doc;
};

// Every parsed JSON document whose type is 'STR#', by list id.
std::map<int, StringList> load_string_lists() {
    std::map<int, StringList> lists;
    for (const auto& file : json_files()) {
        // With exceptions off, broken text yields a discarded value that is not an object, so it
        // is skipped here; EveryJsonFileParses is the test that reports it.
        json doc = json::parse(read_file(file), nullptr, false);
        if (doc.is_object() && doc.value("type", "") == "STR#" && doc.contains("id") &&
            doc["id"].is_number_integer()) {
            // For a repeated id the later file replaces the earlier one. The schema test reports
            // the duplicate.
            lists[doc["id"].get<int>()] = {file, doc};
        }
    }
    return lists;
}

// Items as the generator will build them: number -> {ja, en}, gaps filled.
std::map<int, json> built_items(const json& doc) {
    // Only numbers written in the source become keys, so looking a number up tells an authored
    // item from one in a gap. Items 1 and 4 give two keys, and 2 is not found.
    std::map<int, json> items;
    for (const auto& item : doc["items"]) items[item["n"].get<int>()] = item;
    return items;
}

// An ASSERT here leaves only this helper; the calling test goes on with its next text.
void expect_text_fits(const json& value, size_t limit, const std::string& where) {
    ASSERT_TRUE(value.is_string()) << where << ": not a string";
    const std::string utf8 = value.get<std::string>();
    // The limit applies to the stored encoding, not to the UTF-8 of the source. A hundred common
    // kanji take 300 bytes in UTF-8 but 200 in code page 932, and so fit.
    const auto cp932 = plat::utf8_to_cp932(utf8);
    ASSERT_TRUE(cp932.has_value()) << where << ": not representable in code page 932: " << utf8;
    EXPECT_LE(cp932->size(), limit) << where << ": " << cp932->size() << " bytes: " << utf8;
}

TEST(ContentSources, EveryJsonFileParses) {
    const auto files = json_files();
    // With no files the loop below would pass without checking anything.
    ASSERT_FALSE(files.empty()) << "no JSON under " << kContentDir;
    for (const auto& file : files) {
        const json doc = json::parse(read_file(file), nullptr, false);
        EXPECT_FALSE(doc.is_discarded()) << file << " is not valid JSON";
    }
}

TEST(ContentSources, StringListsFollowTheSchema) {
    std::set<int> seen;
    for (const auto& file : json_files()) {
        const json doc = json::parse(read_file(file), nullptr, false);
        if (!doc.is_object() || doc.value("type", "") != "STR#") continue;
        SCOPED_TRACE(file.filename().string());

        ASSERT_TRUE(doc.contains("id") && doc["id"].is_number_integer());
        const int id = doc["id"].get<int>();
        EXPECT_TRUE(id >= 1 && id <= 32767) << "id " << id;
        EXPECT_TRUE(seen.insert(id).second) << "list " << id << " has two sources";
        char prefix[16];
        // Padding to five digits makes list 128 start with "str-00128-". An id too long for the
        // buffer is cut short instead of overrunning it.
        std::snprintf(prefix, sizeof prefix, "str-%05d-", id);
        EXPECT_EQ(file.filename().string().rfind(prefix, 0), 0u)
            << "file name must start " << prefix;
        EXPECT_TRUE(doc.contains("name") && doc["name"].is_string());

        ASSERT_TRUE(doc.contains("items") && doc["items"].is_array() && !doc["items"].empty());
        const bool event_list = id >= kFirstEventList && id <= kLastEventList;
        // Starting at 0 makes 1 the lowest number accepted, and makes a list that begins at 2
        // count as having a gap. For 1, 2, 5 the gap shows at 5, since 2 + 1 is 3.
        int previous = 0;
        bool gaps = false;
        for (const auto& item : doc["items"]) {
            ASSERT_TRUE(item.is_object() && item.contains("n") && item["n"].is_number_integer());
            const int n = item["n"].get<int>();
            EXPECT_GT(n, previous) << "item numbers must rise strictly";
            if (n != previous + 1) gaps = true;
            previous = n;
            // Items from 2 on in an event list get 255 - 64 = 191 bytes; item 1 and other lists
            // keep the full 255.
            const size_t limit =
                event_list && n >= 2 ? kMaxItemBytes - kEventParameterRoom : kMaxItemBytes;
            for (const char* language : {"ja", "en"}) {
                ASSERT_TRUE(item.contains(language)) << "item " << n << " lacks " << language;
                expect_text_fits(item[language], limit,
                                 "item " + std::to_string(n) + " " + language);
            }
        }
        if (event_list) {
            EXPECT_EQ(previous, 4) << "event notices have exactly four items";
        }

        // This works both ways: a gap without a fill text fails, and so does a fill text that no
        // gap would use.
        EXPECT_EQ(doc.contains("fill"), gaps) << "fill is required exactly when numbers have gaps";
        if (doc.contains("fill")) {
            for (const char* language : {"ja", "en"}) {
                ASSERT_TRUE(doc["fill"].contains(language));
                expect_text_fits(doc["fill"][language], kMaxItemBytes,
                                 std::string("fill ") + language);
            }
        }
    }
}

// The item numbers the engine asks for, per list; each must be authored, not a fill text.
const std::map<int, std::vector<int>>& used_items() {
    static const std::map<int, std::vector<int>> used = [] {
        std::map<int, std::vector<int>> u = {
            {1, {1}},
            {128, {1, 2}},
            {133, {1}},
            {310, {1}},
            {5020, {1, 2}},
            {5070, {1, 2}},
            {6000, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21,
                    22, 23, 24, 27, 28, 29, 30, 31, 33, 34, 35, 36, 38, 39, 40, 41, 43, 44, 45, 46,
                    47, 48, 51, 52, 53, 54, 56, 57, 59, 61, 62, 64, 65, 66, 67, 68, 69, 70, 72, 75,
                    76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 96}},
            {6001, {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                    21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 33, 36, 37, 38, 39, 40, 41}},
            {6002, {2, 3, 8, 9, 10, 11, 14, 19, 25}},
            {6003, {1}},
            {7100,
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
            {7200, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        };
        // List 6100 and the event lists are plain ranges, so loops add them to the hand-written
        // entries. The whole table is built once, on the first call.
        std::vector<int> all_codes;
        for (int code = 1; code <= 93; ++code) all_codes.push_back(code);
        u[6100] = all_codes;
        for (int list = kFirstEventList; list <= kLastEventList; ++list) u[list] = {1, 2, 3, 4};
        return u;
    }();
    return used;
}

TEST(ContentSources, EveryItemTheEngineAsksForIsAuthored) {
    const auto lists = load_string_lists();
    for (const auto& [id, items] : used_items()) {
        SCOPED_TRACE("'STR#' " + std::to_string(id));
        const auto found = lists.find(id);
        ASSERT_NE(found, lists.end()) << "no source for the list";
        const auto built = built_items(found->second.doc);
        for (int n : items) EXPECT_TRUE(built.count(n)) << "item " << n << " is not authored";
    }
}

// 'STR#' ids of the lumarind.rez section of the inventory ("6000" or "20001-20026").
std::set<int> inventory_string_lists() {
    std::istringstream in(read_file(kContentDir / "INVENTORY.md"));
    std::set<int> ids;
    bool in_engine_file = false;
    for (std::string line; std::getline(in, line);) {
        // Each second-level heading switches the section on or off, so rows under another file's
        // heading are ignored.
        if (line.rfind("## ", 0) == 0) in_engine_file = line.find("lumarind.rez") != line.npos;
        if (!in_engine_file || line.rfind("| 'STR#' | ", 0) != 0) continue;
        // The row prefix is 11 characters long, so the cell starts at 11 and runs to the next "
        // |". For "| 'STR#' | 20001-20026 |" that bar is found at 22, giving 11 characters.
        const std::string cell = line.substr(11, line.find(" |", 11) - 11);
        int first = 0;
        int last = 0;
        // "6000" fills one field and becomes the range 6000 to 6000; "20001-20026" fills both.
        const int fields = std::sscanf(cell.c_str(), "%d-%d", &first, &last);
        if (fields < 2) last = first;
        for (int id = first; id <= last; ++id) ids.insert(id);
    }
    return ids;
}

TEST(ContentSources, EveryStringListOfTheInventoryHasASource) {
    const auto inventory = inventory_string_lists();
    // This guards against a changed table format that would leave the set nearly empty. The 39
    // equals the lists in used_items: 13 single ones and 26 event lists.
    ASSERT_GE(inventory.size(), 39u) << "inventory rows of 'STR#' not found";
    const auto lists = load_string_lists();
    for (int id : inventory) EXPECT_TRUE(lists.count(id)) << "'STR#' " << id << " has no source";
    // The reverse check: a source that the inventory does not name fails too.
    for (const auto& [id, list] : lists) {
        EXPECT_TRUE(inventory.count(id)) << list.file.filename() << " is not in the inventory";
    }
}

}  // namespace
