// Hostile item files through the engine's import exports: the shipped items with bounded random
// mutations are opened as import sources, listed with every detail and picture, imported into a
// scratch aquarium and closed. Nothing crashes (the asan preset also sees reads out of bounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "fuzz/item_targets.h"
#include "tests/common/shards.h"
#include "tests/common/temp_folder.h"
#include "tests/toolbox/res_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> shipped_items() {
    std::vector<fs::path> items;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(LUMARIND_DATA_DIR) / "items"))
        if (entry.is_regular_file()) items.push_back(entry.path());
    std::sort(items.begin(), items.end());
    return items;
}

class ItemImportMutation : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-item-mutation-");
        ASSERT_FALSE(dir_.empty());
        if (const char* root = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_root_ = root;
        std::string error;
        importer_ = fuzz::ItemImporter::start(LUMARIND_ENGINE_LIBRARY, LUMARIND_DATA_DIR,
                                              dir_.string(), error);
        ASSERT_NE(importer_, nullptr) << error;
    }
    void TearDown() override {
        importer_.reset();
        if (saved_root_) setenv("LUMARIND_SYSTEM_ROOT", saved_root_->c_str(), 1);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::optional<std::string> saved_root_;
    std::unique_ptr<fuzz::ItemImporter> importer_;
};

constexpr int kRunsPerItem = 6;
// The runs are split into shards that CTest runs side by side (each shard its own test).
constexpr int kShards = 4;

class ItemImportMutationShard : public ItemImportMutation,
                                public ::testing::WithParamInterface<int> {};

// One seeded sequence of mutations over every shipped item; a shard makes the mutations before
// its runs without importing them, so every run sees the same input whichever shard it falls in.
TEST_P(ItemImportMutationShard, MutatedItems_AreRefusedOrImportedSafely) {
    const std::vector<fs::path> items = shipped_items();
    ASSERT_FALSE(items.empty());
    const int runs = static_cast<int>(items.size()) * kRunsPerItem;
    ASSERT_TRUE(test_support::shards_take_every_case_once(kShards, runs));
    const test_support::ShardRange mine = test_support::shard_range(GetParam(), kShards, runs);
    std::mt19937 rng(20261215);
    int run = 0;
    int imported = 0;
    for (const fs::path& item : items) {
        const restest::Bytes seed = restest::read_file(item.string());
        for (int i = 0; i < kRunsPerItem; ++i, ++run) {
            const restest::Bytes input = restest::mutate_bytes(seed, rng);
            if (!mine.contains(run)) continue;
            SCOPED_TRACE(item.filename().string() + " run " + std::to_string(i));
            importer_->import_file(input, item.extension().string());
            ++imported;
        }
        if (run >= mine.end) break;
    }
    EXPECT_EQ(imported, mine.size());
}

INSTANTIATE_TEST_SUITE_P(Runs, ItemImportMutationShard, ::testing::Range(0, kShards));

}  // namespace
