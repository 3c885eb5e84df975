// Hostile folder lists in the settings: bounded random mutation of ';'-separated lists naming the
// folders of a small tree. The program's search for its engine and the updater's search for
// "Updater.rez" each answer the first listed folder that holds their file, or nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "fuzz/folder_list_targets.h"
#include "tests/common/byte_mutation.h"

namespace {

using namespace std::string_view_literals;
using Bytes = std::vector<uint8_t>;

Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Most bytes and pieces put in are ones that mean something to the parser.
Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    static constexpr std::string_view kBytes{"; /.\\\0abcdefghlABEGL%3\x80\xFF", 26};
    static constexpr std::string_view kPieces[] = {
        ";",  ";;",      "/",           "./",          "../",       "f/g", "x y", "e/",
        "//", "semi%3B", "Lumarind.so", "Updater.rez", "/dev/null", "h/",  "lll", "edge/"};
    return test_support::mutate_bytes(seed, rng, kBytes, kPieces, 8);
}

const std::string kEdge = "edge/" + std::string(238, 'l');  // its Updater.rez: 255 bytes

const Bytes kSeeds[] = {
    bytes_of("c;a;d"),
    bytes_of(";b;;e/;"),
    bytes_of("h;x y;f/g/empty;./f//g"),
    bytes_of("/;" + kEdge + "l;" + kEdge + ";semi%3B;."),
};

class FolderListMutation : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every list is written to two settings files, each synced: on a memory file system when
        // there is one.
        std::string tmpl = std::filesystem::is_directory("/dev/shm")
                               ? "/dev/shm/lumarind-folder-lists-XXXXXX"
                               : "/tmp/lumarind-folder-lists-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        if (const char* root = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_ = root;
        std::string error;
        lists_ = fuzz::FolderLists::start(dir_, error);
        ASSERT_TRUE(lists_) << error;
    }
    void TearDown() override {
        lists_.reset();
        if (saved_) {
            setenv("LUMARIND_SYSTEM_ROOT", saved_->c_str(), 1);
        } else {
            unsetenv("LUMARIND_SYSTEM_ROOT");
        }
        std::filesystem::remove_all(dir_);
    }

    std::string dir_;
    std::optional<std::string> saved_;
    std::unique_ptr<fuzz::FolderLists> lists_;
};

// Lists the fuzzer found answered wrongly.
const std::string_view kFound[] = {
    // The file "h" was taken for a folder holding both files: the path "h\0x y/Lumarind.so" was
    // opened as "h".
    "h\0x y;f/./gUpdater.rez/empLty;./f//g"sv,
};

TEST_F(FolderListMutation, SeedsAndFoundLists_FindTheFirstFolderHoldingTheFile) {
    for (const Bytes& seed : kSeeds)
        EXPECT_TRUE(lists_->check(seed)) << std::string(seed.begin(), seed.end());
    for (const std::string_view list : kFound) EXPECT_TRUE(lists_->check(bytes_of(list))) << list;
}

TEST_F(FolderListMutation, MutatedLists_FindTheFirstFolderHoldingTheFile) {
    std::mt19937 rng(20261216);
    for (int run = 0; run < 2000; ++run) {
        const Bytes input = mutate(kSeeds[run % std::size(kSeeds)], rng);
        ASSERT_TRUE(lists_->check(input))
            << "run " << run << ": " << std::string(input.begin(), input.end());
    }
}

}  // namespace
