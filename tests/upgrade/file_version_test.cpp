// Reading version stamps: our built binaries, small stamped files, and damaged files.
#include "platform/file_version.h"

#include <gtest/gtest.h>

#include "elf_stamp.h"

namespace upgrade_test {
namespace {

TEST(FileVersionStamp, BuiltBinariesCarryTheProjectVersion) {
    const plat::FileVersion expected{LUMARIND_VERSION_MAJOR, LUMARIND_VERSION_MINOR, 0, 0};
    for (const char* path : {VELOMEND_LIBRARY, ENGINE_LIBRARY})
        EXPECT_EQ(plat::read_file_version(path), expected) << path;
    EXPECT_EQ(plat::read_file_version("/nonexistent/file"), std::nullopt);
}

TEST(FileVersionStamp, SmallElfRoundTrips) {
    const plat::FileVersion v{1, 50, 70, 3};
    const auto bytes = elf_with_version(v);
    EXPECT_EQ(plat::parse_file_version(bytes.data(), bytes.size()), v);
}

// Every truncation and every single-byte change of a stamped file is read safely: either the
// stamp or nothing (run under the sanitizers, this shows no read outside the data).
TEST(FileVersionStamp, DamagedFilesAreReadSafely) {
    const auto good = elf_with_version({1, 2, 3, 4});
    for (size_t n = 0; n < good.size(); ++n) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_EQ(plat::parse_file_version(cut.data(), cut.size()), std::nullopt) << n;
    }
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t value : {uint8_t{0}, uint8_t{0x7f}, uint8_t{0xff}}) {
            auto bad = good;
            bad[i] = value;
            (void)plat::parse_file_version(bad.data(), bad.size());
        }
    }
    auto other_name = good;
    other_name[64 + 12] = 'X';
    EXPECT_EQ(plat::parse_file_version(other_name.data(), other_name.size()), std::nullopt);
}

}  // namespace
}  // namespace upgrade_test
