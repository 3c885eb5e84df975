// Bounded random mutation of valid resource files and pictures: nothing crashes or reads out of
// bounds (run under the asan preset to check the latter), and nothing stays allocated.
#include <gtest/gtest.h>

#include <random>
#include <type_traits>

#include "fuzz/res_targets.h"
#include "res_fixture.h"
#include "tests/common/shards.h"
#include "toolbox/res/picture.h"

using toolbox::Add_Res;
using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Init_Res_Manager;
using toolbox::Load_Picture_Data;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Picture_Rec;
using toolbox::Update_Res_File;

namespace {

using namespace restest;

class ResMutation : public ResTest {
  protected:
    Bytes valid_1500() {
        const i16 f = fresh("seed.rez");
        add(Four_CC("FshI"), 1280, Bytes(30, 1), "Guppy");
        add(Four_CC("FshI"), 1281, {});
        add(Four_CC("STR#"), 6000, {2, 0, 2, 'h', 'i', 1, '!'});
        Mem_Handle pic = New_Handle(sizeof(Picture_Rec));
        EXPECT_EQ(
            Load_Picture_Data(bmp_image(8, 4, 3, 256, [](int x, int y) { return x + y; }), pic), 0);
        Add_Res(pic, Four_CC("PICT"), 128, PStr("pic"));
        EXPECT_EQ(Update_Res_File(f), 1);
        Close_Res_File(f);
        Close_Res_Manager();
        Destroy_Memory_Pool();
        return read_file(path("seed.rez"));
    }
};

constexpr int kRunsPerSeed = 400;
// Each run writes the file back to the disk: the runs are split into shards that CTest runs side
// by side (each shard its own test).
constexpr int kShards = 4;

class ResMutationShard : public ResMutation, public ::testing::WithParamInterface<int> {};

// One seeded sequence of mutations; a shard makes the mutations before its runs without opening
// them, so every run sees the same input whichever shard it falls in.
TEST_P(ResMutationShard, MutatedResourceFiles_AreRefusedOrReadSafely) {
    const std::vector<OldEntry> old = {
        {Four_CC("PLPC"), 1280, "plant", {1, 2, 3}, 0},
        {Four_CC("PLDP"), 1280, std::string(70, 'x'), Bytes(20, 4), 4},
        {Four_CC("STR#"), 6000, "", {1, 0, 1, 'a'}, 0}};
    const Bytes seeds[] = {valid_1500(), old_format_image(old, true), old_format_image(old, false)};
    constexpr int kRuns = static_cast<int>(std::extent_v<decltype(seeds)>) * kRunsPerSeed;
    static_assert(test_support::shards_take_every_case_once(kShards, kRuns));
    const test_support::ShardRange mine = test_support::shard_range(GetParam(), kShards, kRuns);
    std::mt19937 rng(20261213);
    int run = 0;
    int opened = 0;
    for (const Bytes& seed : seeds) {
        for (int i = 0; i < kRunsPerSeed; ++i, ++run) {
            const Bytes input = mutate_bytes(seed, rng);
            if (!mine.contains(run)) continue;
            // A crash or an out-of-bounds read fails the test (the asan preset sees every one).
            ASSERT_EQ(fuzz::open_res_file(input, dir_), 0u) << "blocks leaked, run " << run;
            ++opened;
        }
    }
    EXPECT_EQ(opened, mine.size());
    Init_Res_Manager();
}

INSTANTIATE_TEST_SUITE_P(Runs, ResMutationShard, ::testing::Range(0, kShards));

TEST_F(ResMutation, MutatedPictures_AreRefusedOrReadSafely) {
    Bytes old_style = bmp_image(8, 3, 3, 0, [](int x, int) { return x; });
    const Bytes seeds[] = {bmp_image(8, 5, 4, 256, [](int x, int y) { return x * y; }),
                           bmp_image(4, 7, 3, 16, [](int x, int) { return x; }),
                           bmp_image(1, 9, 2, 2, [](int x, int) { return x & 1; }),
                           bmp_image(
                               8, 3, 2, 0, [](int x, int) { return x; }, false)};
    std::mt19937 rng(1904);
    for (const Bytes& seed : seeds) {
        for (int i = 0; i < 1500; ++i) {
            ASSERT_EQ(fuzz::read_picture(mutate_bytes(seed, rng)), 0u)
                << "blocks leaked, run " << i;
        }
    }
}

}  // namespace
