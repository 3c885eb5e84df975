// Checks the pathogen source in content/pathogens: ids 400-407 in order, values the records can
// hold, and texts that fit the header's fields in code page 932.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cp932.h"

namespace {

using nlohmann::json;

// Loads the pathogen list once and checks each entry by its position, so that slot n holds id 400
// + n. Numbers are compared with fixed ranges, while names, headings and page texts go through
// expect_fits, which measures them after conversion to code page 932. The limits below are
// therefore bytes, not characters.
constexpr int kFirstPathogen = 400;
constexpr int kPathogenCount = 8;
constexpr size_t kNameBytes = 32;
constexpr size_t kHeadingBytes = 33;
constexpr size_t kPageTextBytes = 511;
constexpr size_t kMaxPages = 9;

// Parsing runs with exceptions off: a missing file or broken JSON gives a discarded value, which
// the caller's is_object check turns into a test failure.
json load_pathogens() {
    std::ifstream in(std::filesystem::path(LUMARIND_CONTENT_DIR) / "pathogens" / "pathogens.json",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

// Japanese characters mostly take two bytes in this code page, so a 32-byte name holds about 16 of
// them. A failed ASSERT leaves only this helper, and the caller goes on to the next text.
void expect_fits(const json& text, size_t limit, const std::string& where) {
    ASSERT_TRUE(text.is_string()) << where;
    const auto bytes = plat::utf8_to_cp932(text.get<std::string>());
    ASSERT_TRUE(bytes.has_value()) << where << ": not code page 932";
    EXPECT_LE(bytes->size(), limit) << where;
}

TEST(PathogenSources, EightPathogensInIdOrderWithFittingValues) {
    const json doc = load_pathogens();
    ASSERT_TRUE(doc.is_object() && doc.value("type", "") == "pathogens");
    const json& list = doc["pathogens"];
    ASSERT_EQ(list.size(), static_cast<size_t>(kPathogenCount));
    for (int slot = 0; slot < kPathogenCount; ++slot) {
        const json& p = list[slot];
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(p.value("id", 0), kFirstPathogen + slot) << "ids must run 400-407 in order";
        for (const char* language : {"ja", "en"})
            expect_fits(p["name"][language], kNameBytes, "name");
        expect_fits(p["scientific"], kNameBytes, "scientific name");
        const int strength = p.value("strength", 0);
        EXPECT_TRUE(strength > 0 && strength <= 100) << "strength " << strength;
        // The default is -1 because 0 is a valid spread; a missing value must still fail.
        const int spread = p.value("spread", -1);
        EXPECT_TRUE(spread >= 0 && spread <= 500) << "spread " << spread;
        EXPECT_TRUE(p["worsening"].is_number_integer());
        EXPECT_GE(p.value("picture", 0), 128);
        const json& pages = p["pages"];
        EXPECT_TRUE(!pages.empty() && pages.size() <= kMaxPages);
        for (const auto& page : pages) {
            for (const char* language : {"ja", "en"}) {
                expect_fits(page["heading"][language], kHeadingBytes, "heading");
                expect_fits(page["text"][language], kPageTextBytes, "page text");
            }
        }
    }
}

}  // namespace
