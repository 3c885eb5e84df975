// CP932 <-> UTF-8 conversion and cutting at character boundaries.
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace {

TEST(Cp932, RoundTrip_JapaneseAndAscii) {
    const std::string texts[] = {
        "LUMARINDはすでに起動しています。",
        "Fatal Windows error, Lumarind will now terminate",
        "ｶﾀｶﾅ and \\ backslash",  // half-width katakana; 0x5C stays a backslash in CP932
        "",
    };
    for (const auto& utf8 : texts) {
        auto cp = plat::utf8_to_cp932(utf8);
        ASSERT_TRUE(cp) << utf8;
        EXPECT_EQ(plat::cp932_to_utf8(*cp), utf8);
    }
    EXPECT_EQ(*plat::utf8_to_cp932("\\"), "\\");
    EXPECT_EQ(*plat::utf8_to_cp932("あ"), "\x82\xa0");
}

TEST(Cp932, InvalidInput_GivesNothing) {
    EXPECT_FALSE(plat::cp932_to_utf8("\x82"));              // lead byte without its trail
    EXPECT_FALSE(plat::cp932_to_utf8("ab\x81\x20"));        // trail byte out of range
    EXPECT_FALSE(plat::utf8_to_cp932("\xff\xfe"));          // not UTF-8
    EXPECT_FALSE(plat::utf8_to_cp932("\xf0\x9f\x90\x9f"));  // a fish emoji has no CP932 code
    EXPECT_EQ(plat::cp932_to_utf8_lossy("a\x82"), "a?");
}

// A thread's objects are destroyed in the reverse order of their making, so one made before the
// thread's first conversion (an engine stopped as its thread ends) is destroyed after the thread's
// converters, and may convert text then. Such a conversion once used a closed descriptor, and the
// iconv state it wrote into freed memory corrupted the heap at exit (a fuzzing finding).
TEST(Cp932, ConvertsInTheDestructorOfAThreadsEarlierObject) {
    struct ConvertsAtThreadEnd {
        std::optional<std::string>* to_utf8;
        std::optional<std::string>* to_cp932;
        ~ConvertsAtThreadEnd() {
            for (int i = 0; i < 2; ++i) {
                *to_utf8 = plat::cp932_to_utf8("\x82\xa0\x61");
                *to_cp932 = plat::utf8_to_cp932("あa");
            }
        }
    };
    std::optional<std::string> to_utf8;
    std::optional<std::string> to_cp932;
    std::thread([&] {
        thread_local ConvertsAtThreadEnd late{&to_utf8, &to_cp932};
        (void)late;
        EXPECT_EQ(plat::cp932_to_utf8("\x82\xa0"), "あ");
        EXPECT_EQ(plat::utf8_to_cp932("あ"), "\x82\xa0");
    }).join();
    EXPECT_EQ(to_utf8, "あa");
    EXPECT_EQ(to_cp932, "\x82\xa0\x61");  // "あa"
}

TEST(Cp932, CutLength_NeverSplitsACharacter) {
    const std::string cp = *plat::utf8_to_cp932("aあい");  // 1 + 2 + 2 bytes
    const struct {
        size_t max;
        size_t expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {99, 5}};
    for (const auto& c : cases) EXPECT_EQ(plat::cp932_cut_length(cp, c.max), c.expected) << c.max;
    // The edges of both lead-byte ranges and the single bytes just outside them, each followed by
    // a byte that may trail: a cut after the first byte keeps a single byte, drops a lead byte.
    const struct {
        unsigned char first;
        size_t kept;
    } edges[] = {{0x80, 2}, {0x81, 1}, {0x9F, 1}, {0xA0, 2}, {0xE0, 1}, {0xFC, 1}, {0xFD, 2}};
    for (const auto& e : edges) {
        const std::string text = {'a', static_cast<char>(e.first), '\x40'};
        EXPECT_EQ(plat::cp932_cut_length(text, 2), e.kept) << std::hex << int{e.first};
        EXPECT_EQ(plat::cp932_cut_length(text, 3), 3u) << std::hex << int{e.first};
    }
    EXPECT_EQ(plat::utf8_cut_length("aあ", 3), 1u);
    EXPECT_EQ(plat::utf8_cut_length("aあ", 4), 4u);
}

}  // namespace
