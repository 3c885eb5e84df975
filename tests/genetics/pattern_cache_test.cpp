// The pattern cache: loading sets from the pattern files and "kf.rez", sharing them by count,
// giving them back and freeing them with the world, and every failure leaving the slot empty.
#include <gtest/gtest.h>

#include "genetics/genetics_binding.h"
#include "genetics/pattern_cache.h"
#include "tests/genetics/pattern_files.h"

using toolbox::Close_Res_File;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Res_Type;

using namespace model;

using namespace genetics;

namespace {

using genetest::write_kf_file;
using genetest::write_pattern_files;

// Drives the pattern cache through its life: a load fills a slot and counts one user, a further
// load adds to the count, each release takes one off, and the last frees the block. Each test
// writes its resource files into a scratch folder first and compares the number of live memory
// blocks before and after, so a leak on a failed load shows. A file of the test's own stays open
// throughout, and loads must leave it current.
class PatternCacheTest : public genetest::PatternFolderTest {
  protected:
    void SetUp() override {
        PatternFolderTest::SetUp();
        // A file of the caller's, current before every load.
        caller_file_ = open_file({entry("Othr", 128, {1})}, "caller");
    }
    void TearDown() override {
        Close_Res_File(caller_file_);
        PatternFolderTest::TearDown();
    }
    static rez::Entry entry(const char (&type)[5], i32 id, presentation_test::Bytes data) {
        return presentation_test::entry(type, id, std::move(data));
    }
    // Adds a fish to the world and returns its index, which is what Release_Pattern takes; the set
    // is found through the fish's record.
    i16 fish_with_set(i16 set) {
        Fish_Record fish;
        fish.sprite_set = set;
        i16 index = kNoIndex;
        EXPECT_EQ(Add_Fish_Record(fish, index), 0);
        return index;
    }
    // The slot is empty and the caller's file is current again.
    void expect_empty(i16 set, const std::string& what) {
        EXPECT_EQ(Pattern_Reference_Count(set), 0) << what;
        EXPECT_EQ(Pattern_Block(set), nullptr) << what;
        EXPECT_EQ(Get_Cur_Res_File(), caller_file_) << what;
    }

    // Opened in SetUp and closed in TearDown before the base class frees the slots.
    i16 caller_file_ = -1;
};

TEST_F(PatternCacheTest, SetsOutsideTheCacheAreRefused) {
    write_pattern_files(folder_, {0});
    // -1 stands for a fish without a set and succeeds without loading, while 54 and -2 are out of
    // range and fail.
    EXPECT_EQ(Load_Pattern_Set(-1), 0);
    EXPECT_EQ(Load_Pattern_Set(54), -1);
    EXPECT_EQ(Load_Pattern_Set(-2), -1);
    // Looks at every slot, since a refused number must not have filled some other one.
    for (i16 set = 0; set < kPatternSlots; ++set) expect_empty(set, "set " + std::to_string(set));
}

TEST_F(PatternCacheTest, OneBlockServesEveryFishOfASetUntilTheLastGoes) {
    write_pattern_files(folder_, {7, 45});
    // Taken before the first load, so the last release must bring the count back to exactly this.
    const size_t before = live_blocks();
    const i16 first = fish_with_set(7);
    const i16 second = fish_with_set(7);
    const i16 plain = fish_with_set(kNoIndex);
    ASSERT_EQ(Load_Pattern_Set(7), 0);
    EXPECT_EQ(Get_Cur_Res_File(), caller_file_);
    const SpriteBlock* block = Pattern_Block(7);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->adult, nullptr);
    EXPECT_NE(block->leading_picture, nullptr);
    // The second load opens nothing: it holds even with the files gone.
    std::filesystem::remove_all(folder_);
    EXPECT_EQ(Load_Pattern_Set(7), 0);
    EXPECT_EQ(Pattern_Reference_Count(7), 2);
    EXPECT_EQ(Pattern_Block(7), block);

    // The fish without a set must not lower the count: after it and the first fish, one of the two
    // loads is still held.
    Release_Pattern(plain);
    Release_Pattern(first);
    EXPECT_EQ(Pattern_Reference_Count(7), 1);
    EXPECT_EQ(Pattern_Block(7), block);
    Release_Pattern(second);
    expect_empty(7, "after the last fish");
    EXPECT_EQ(live_blocks(), before);
}

TEST_F(PatternCacheTest, AMissingPatternFileFailsEveryNewSet) {
    write_pattern_files(folder_, {0, 25});
    ASSERT_EQ(Load_Pattern_Set(25), 0);
    // Rewrites the folder without this one file, while set 25 stays in memory from the load above.
    write_pattern_files(folder_, {0, 25}, "GP19000.rez");
    const size_t before = live_blocks();
    // Set 0 lies in the first file, yet all five must open.
    EXPECT_EQ(Load_Pattern_Set(0), -1);
    expect_empty(0, "set 0");
    EXPECT_EQ(live_blocks(), before);
    // The earlier files were closed again: they can be replaced and opened afresh.
    write_pattern_files(folder_, {0, 25});
    EXPECT_EQ(Load_Pattern_Set(0), 0);
    // A loaded set is taken without any file.
    std::filesystem::remove_all(folder_);
    EXPECT_EQ(Load_Pattern_Set(25), 0);
    EXPECT_EQ(Pattern_Reference_Count(25), 2);
    EXPECT_EQ(Get_Cur_Res_File(), caller_file_);
}

TEST_F(PatternCacheTest, AFrameSetMissingLeavesTheSlotEmptyForALaterLoad) {
    const i32 base = Pattern_Set_Base_Id(12);
    // Each case takes one resource out of an otherwise complete set. Ids count up from the base,
    // so base + 2 is the third frame set, and the status tells which part was missing.
    struct Case {
        const char* what;
        Res_Type type;
        i32 id;
        i16 status;
    } cases[] = {
        {"first young frame set", Four_CC("ELRB"), base, 13},
        {"third adult frame set", Four_CC("ELRA"), base + 2, 15},
        {"fourth adult frame set", Four_CC("ELRA"), base + 3, 46},
        {"the picture", Four_CC("EGPC"), base, 3},
    };
    for (const Case& c : cases) {
        write_pattern_files(folder_, {12}, "", {{c.type, c.id}});
        // Taken anew for each case, so parts read before the missing one must have been freed
        // again.
        const size_t before = live_blocks();
        EXPECT_EQ(Load_Pattern_Set(12), c.status) << c.what;
        expect_empty(12, c.what);
        EXPECT_EQ(live_blocks(), before) << c.what;
    }
    write_pattern_files(folder_, {12});
    EXPECT_EQ(Load_Pattern_Set(12), 0);
    // Exactly 1: the four failed loads left no count behind in the slot.
    EXPECT_EQ(Pattern_Reference_Count(12), 1);
}

TEST_F(PatternCacheTest, KfSetsShareTheCacheAndAFailedLoadKeepsNothing) {
    write_kf_file(folder_, {50, 53}, {{Four_CC("ELRA"), Pattern_Set_Base_Id(53) + 1}});
    EXPECT_EQ(Load_Kf_Sprite_Set(-1), 0);
    // Unlike Load_Pattern_Set, which answers -1 for 54, this loader takes a set outside the cache
    // as nothing to do.
    EXPECT_EQ(Load_Kf_Sprite_Set(54), 0);
    EXPECT_EQ(Load_Kf_Sprite_Set(50), 0);
    EXPECT_EQ(Load_Kf_Sprite_Set(50), 0);
    EXPECT_EQ(Pattern_Reference_Count(50), 2);
    EXPECT_EQ(Get_Cur_Res_File(), caller_file_);
    // Set 50 is already held here, so its blocks count on both sides and only what set 53 leaves
    // behind would show.
    const size_t before = live_blocks();
    EXPECT_EQ(Load_Kf_Sprite_Set(53), 14);
    expect_empty(53, "set 53 without its second adult frame set");
    EXPECT_EQ(live_blocks(), before);
    std::filesystem::remove(folder_ + "kf.rez");
    EXPECT_EQ(Load_Kf_Sprite_Set(51), -1);
    expect_empty(51, "without kf.rez");
}

TEST_F(PatternCacheTest, TheWorldsDisposalFreesEverySetAndItsResetEmptiesThem) {
    write_pattern_files(folder_, {3, 40});
    Bind_Colour_Genetics(folder_);
    // Taken after the binding, so that anything the binding itself allocates is left out of the
    // comparison.
    const size_t before = live_blocks();
    ASSERT_EQ(Load_Pattern_Set(3), 0);
    ASSERT_EQ(Load_Pattern_Set(3), 0);
    ASSERT_EQ(Load_Pattern_Set(40), 0);
    // Set 3 is held twice, yet one disposal must free it: the world's end does not wait for the
    // count to reach 0. The counts are tested only after the reset.
    Dispose_World();
    EXPECT_EQ(Pattern_Block(3), nullptr);
    EXPECT_EQ(Pattern_Block(40), nullptr);
    EXPECT_EQ(live_blocks(), before);
    Reset_Simulation();
    EXPECT_EQ(Pattern_Reference_Count(3), 0);
    EXPECT_EQ(Pattern_Reference_Count(40), 0);
    Unbind_Colour_Genetics();
}

}  // namespace
