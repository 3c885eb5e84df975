// The remap data reader's darken step and the tone it picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/remapgen/remap_source.h"

#include "tests/common/temp_folder.h"

namespace {

// Checks the tone darker_tone picks for a colour index, and the darken line, which moves sources
// already listed in a table to that tone. The table tests share a fixture that writes the text
// into a fresh temporary folder and parses it from there. Pairs run from source to target, so "22
// <- 8" reads back as {8, 22}.
TEST(RemapSource, DarkerToneKeepsTheHueOneStepDown) {
    struct Case {
        int index, darker;
        const char* why;
    } cases[] = {
        {16, 59, "FF9933 -> CC6600: each lit component one level"},
        {1, 44, "FFFFCC -> CCCC99"},
        {23, 65, "FF6600 -> CC3300: 00 stays"},
        {179, 223, "330000 -> red 22: black is never the darker tone"},
        {172, 253, "333333 -> grey 22"},
        {173, 0, "333300 has nothing darker short of black"},
        {215, 217, "red EE -> BB"},
        {252, 254, "grey 44 -> 11"},
        {253, 254, "grey 22 -> 11"},
        {254, 0, "grey 11 is the darkest"},
        {255, 0, "black"},
    };
    for (const auto& c : cases) EXPECT_EQ(remapgen::darker_tone(c.index), c.darker) << c.why;
}

class DarkenStep : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-remapsource-");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    remapgen::Family read(const std::string& text) {
        const std::string path = dir_ + "/0030.remap";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // read_family opens the file.
        std::ofstream(path) << text;
        return remapgen::read_family({path});
    }
    std::string dir_;
};

TEST_F(DarkenStep, DarkensTheNamedSourcesOfTheTableSoFar) {
    const auto family = read(
        "table 31\n  22 <- 8 10\n  172 <- 16\n  5 <- 18\n"
        "table 32\n  from 31\n  darken 8 16 16\n");
    EXPECT_EQ(family.tables.at(31), (remapgen::Pairs{{8, 22}, {10, 22}, {16, 172}, {18, 5}}));
    // Source 8 goes from 22 to 65 while 10 keeps 22; 16, though named twice, goes one step, from
    // 172 to 253 and not on to 254.
    EXPECT_EQ(family.tables.at(32), (remapgen::Pairs{{8, 65}, {10, 22}, {16, 253}, {18, 5}}));
}

// Each refusal would otherwise change the table's pairs without a word.
TEST_F(DarkenStep, RefusesAnUnlistedSourceTheDarkestToneAndASourceGivenItself) {
    EXPECT_THROW(read("table 31\n  22 <- 8\n  darken 10\n"), std::runtime_error);
    EXPECT_THROW(read("table 31\n  254 <- 8\n  darken 8\n"), std::runtime_error);
    // The darker tone of 22 is 65, so source 65 would map to itself.
    EXPECT_THROW(read("table 31\n  22 <- 65\n  darken 65\n"), std::runtime_error);
}

}  // namespace
