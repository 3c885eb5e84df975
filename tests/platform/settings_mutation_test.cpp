// Hostile settings files: bounded random mutation of files in the store's format. Whatever parses
// is written out and read back with every key, name and value as it was.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "fuzz/settings_targets.h"
#include "platform/settings_hive.h"
#include "tests/common/byte_mutation.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Most bytes and pieces put in are ones that mean something to the parser.
Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    static constexpr std::string_view kBytes = "%[]=#\\\r\n:0123456789AaFfGz \x7F\x80\xC3\xE6\xFF";
    static constexpr std::string_view kPieces[] = {"%0D", "%0A", "%25",    "%5B",      "%5D",
                                                   "%3D", "%23", "%5C",    "%00",      "\r\n",
                                                   "\n[", "]\n", "=text:", "=number:", "\\"};
    return test_support::mutate_bytes(seed, rng, kBytes, kPieces, 4);
}

const Bytes kSeeds[] = {
    bytes_of("# Lumarind settings. Bytes shown as %XX; edit only while no program runs.\n\n"
             "[Software\\VB and VBA Program Settings\\Lumarind\\Lumarind.exe]\n"
             "Path=text:/opt/lumarind;/opt/lumarind/program\nVersion=number:1700\n\n"
             "[SOFTWARE\\Vantrel\\LUMARIND\\1.5\\UPDATER]\n"
             "HDPathForRez=text:/srv/a%3B;/srv/b\nPathForRez=text:Q:%5C\n"),
    bytes_of("# by hand\r\n[Key\\Sub%5D]\r\nName%3D=text:%E6%97%A5 \x82\xa0 100%25\r\n"
             "%23=number:0\r\n[key]\r\nname%3d=number:4294967295\r\n"),
};

TEST(SettingsMutation, SeedsParse) {
    for (const Bytes& seed : kSeeds) {
        const std::string_view text(reinterpret_cast<const char*>(seed.data()), seed.size());
        EXPECT_TRUE(plat::settings_detail::parse_hive(text)) << text;
        EXPECT_TRUE(fuzz::settings_round_trip(seed)) << text;
    }
}

TEST(SettingsMutation, MutatedFiles_ReadBackAsTheyWereWritten) {
    std::mt19937 rng(20261216);
    for (int run = 0; run < 20000; ++run) {
        const Bytes input = mutate(kSeeds[run % std::size(kSeeds)], rng);
        ASSERT_TRUE(fuzz::settings_round_trip(input))
            << "run " << run << ": " << std::string(input.begin(), input.end());
    }
}

}  // namespace
