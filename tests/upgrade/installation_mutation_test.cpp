// Hostile installations: bounded random mutation of the old settings file and of the program
// files' version stamps. Every lookup and upgrade ends with a result of its table, and nothing
// is written outside the installation's folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "elf_stamp.h"
#include "fuzz/upgrade_targets.h"
#include "tests/common/shards.h"
#include "tests/common/temp_folder.h"
#include "upgrade/install.h"

namespace upgrade_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes installation(const std::string& ini, const plat::FileVersion& stamp) {
    Bytes bytes(ini.begin(), ini.end());
    bytes.push_back(0);
    const Bytes elf = elf_with_version(stamp);
    bytes.insert(bytes.end(), elf.begin(), elf.end());
    return bytes;
}

// A copy of `seed` with a few bytes set at random, a 32-bit field set to an edge value, or a cut.
Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    Bytes b = seed;
    static constexpr uint32_t kEdges[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes && b.size() > 4; ++i) {
        const size_t at = rng() % (b.size() - 4);
        if (rng() % 2 == 0) {
            b[at] = static_cast<uint8_t>(rng());
        } else {
            const uint32_t edge = kEdges[rng() % std::size(kEdges)];
            for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(edge >> (8 * k));
        }
    }
    if (rng() % 8 == 0) b.resize(rng() % (b.size() + 1));
    return b;
}

class InstallationMutation : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-upgrade-mutation-");
        ASSERT_FALSE(dir_.empty());
        if (const char* root = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_root_ = root;
    }
    void TearDown() override {
        if (saved_root_) setenv("LUMARIND_SYSTEM_ROOT", saved_root_->c_str(), 1);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::optional<std::string> saved_root_;
};

bool known_result(int32_t result) {
    return result == 0 || result == upgrade::kUpgradeDone ||
           result == upgrade::kUpgradeVersionNotSaved || result == upgrade::kUpgradeNotInstalled ||
           result == upgrade::kUpgradeNoDiskSpace || result == 8 || (result >= 17 && result <= 38);
}

const Bytes kSeeds[] = {
    installation("", {1, 7, 0, 0}),
    installation("[application]\nversion=win30\n", {1, 5, 0, 0}),
    installation("[application]\nversion=win31\n[lumarind.exe]\npath=FAIL\n", {1, 50, 70, 0}),
};
constexpr int kRuns = 300;
// The runs are split into shards that CTest runs side by side (each shard its own test).
constexpr int kShards = 6;

// Names of what the test's folder holds.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The seed itself: the path list finds the scratch installation and upgrades it.
TEST_F(InstallationMutation, Seed_IsUpgraded) {
    EXPECT_EQ(fuzz::upgrade_installation(kSeeds[0], (dir_ / "seed").string()),
              upgrade::kUpgradeDone);
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"seed"}));
}

class InstallationMutationShard : public InstallationMutation,
                                  public ::testing::WithParamInterface<int> {};

// One seeded sequence of mutations; a shard replays the mutations before its runs without
// running them, so every run sees the same input whichever shard it falls in.
TEST_P(InstallationMutationShard, MutatedSettingsAndStamps_GiveAResultOfTheTable) {
    static_assert(test_support::shards_take_every_case_once(kShards, kRuns));
    const test_support::ShardRange mine = test_support::shard_range(GetParam(), kShards, kRuns);
    std::mt19937 rng(17001700);
    int upgraded = 0;
    for (int run = 0; run < mine.end; ++run) {
        const Bytes input = mutate(kSeeds[run % std::size(kSeeds)], rng);
        if (!mine.contains(run)) continue;
        const int32_t result = fuzz::upgrade_installation(input, (dir_ / "installation").string());
        ASSERT_TRUE(known_result(result)) << "run " << run << ": " << result;
        ++upgraded;
    }
    EXPECT_EQ(upgraded, mine.size());
    // Nothing was written beside the scratch installation.
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"installation"}));
}

INSTANTIATE_TEST_SUITE_P(Runs, InstallationMutationShard, ::testing::Range(0, kShards));

}  // namespace
}  // namespace upgrade_test
