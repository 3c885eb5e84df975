// Applying a fish's genes: its 'FsI2' read and checked, its sprite set and variant written and
// the set loaded, for both patterned species; and its scene object's variant.
#include <gtest/gtest.h>

#include "genetics/apply_genes.h"
#include "genetics/pattern_cache.h"
#include "model/scene_list.h"
#include "tests/common/aquarium_file_in.h"
#include "tests/genetics/genes_fixture.h"
#include "tests/genetics/pattern_files.h"

using toolbox::Close_Res_File;
using toolbox::Get_Cur_Res_File;

using namespace model;

using namespace genetics;

namespace {

using genetest::bytes_of;
using genetest::record_of;
using presentation_test::entry;

// Kept outside the fixture because the static source in SetUp is constructed from it once and
// outlasts each test's fixture object, while every SetUp assigns the newly opened file's number
// here.
inline i16 g_aquarium = -1;

using genetest::genes;

// Class 5, flag 2, every mean 0: code 0 (set 37, variant 2549).
const disk::Genes kPlainMale = genes({3, 2, 0, 1, 0, 0, 0}, {1, 2, 0, 1, 0, 0, 0});
// Flag 1 from locus 1 (1, 1).
const disk::Genes kFlagOne = genes({3, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0});
// Locus 1 (0, 0) and locus 0 (3, 3): no phenotype at all.
const disk::Genes kInvalid = genes({3, 0, 0, 1, 0, 0, 0}, {3, 0, 0, 1, 0, 0, 0});
// Class 9 (female).
const disk::Genes kFemale = genes({1, 2, 0, 1, 0, 0, 0}, {1, 2, 0, 1, 0, 0, 0});

// Two resource files are open during a test: the aquarium, which the installed source stands for,
// and a second one that the lookup must not fall back on.
class ApplyGenesTest : public genetest::PatternFolderTest {
  protected:
    void SetUp() override {
        PatternFolderTest::SetUp();
        // Set 12 is what the fish start with in the table test, and 37 is what code 0 selects for
        // species 3200.
        genetest::write_pattern_files(folder_, {12, 37});
        // Species 3600 takes its sets from these: 51 for flag 1, 50 when the genes give no
        // phenotype.
        genetest::write_kf_file(folder_, {50, 51});
        std::vector<rez::Entry> records;
        const std::pair<u16, disk::Genes> fish[] = {
            {200, kPlainMale}, {201, kFlagOne}, {202, kInvalid}, {203, kFemale}};
        for (auto [id, g] : fish) records.push_back(entry("FsI2", id, bytes_of(record_of(g))));
        disk::Genes_Record edited = record_of(kPlainMale);
        // Changed after record_of has built the record, so the genes no longer agree with the rest
        // of it; reading 204 must give 1096.
        edited.genes[4] = 90;
        records.push_back(entry("FsI2", 204, bytes_of(edited)));
        g_aquarium = open_file(records, "aquarium");
        static AquariumFileIn source(g_aquarium);
        Set_Open_Aquarium_File_Source(&source);
        // Opened after the aquarium, so this is the current file when a test body starts. Record
        // 205 exists only here, and a search through all open files would wrongly find it.
        other_ = open_file({entry("FsI2", 205, bytes_of(record_of(kPlainMale)))}, "other");
        for (u16 code : {3200, 3600}) {
            Species_Record s;
            s.id = code;
            i16 at = kNoIndex;
            ASSERT_EQ(Add_Species_Record(s, at), 0);
            // Fish refer to a species by its index in the species list, not by its code, so the
            // tests look the index up here.
            species_[code] = at;
        }
    }
    void TearDown() override {
        // Detached before the files close, so nothing can read through the source from a closed
        // file.
        Set_Open_Aquarium_File_Source(nullptr);
        Close_Res_File(other_);
        Close_Res_File(g_aquarium);
        PatternFolderTest::TearDown();
    }

    i16 other_ = -1;
    std::map<u16, i16> species_;
};

TEST_F(ApplyGenesTest, EachFishGetsItsSetAndVariantOrKeepsWhatItHad) {
    struct Case {
        const char* what;
        u16 species;
        u8 sex;
        u16 id;
        i16 status;
        i16 set;
        i16 variant;
    } cases[] = {
        {"3200: code 0", 3200, 'M', 200, 0, 37, 2549},
        {"3600 male, flag 1", 3600, 'M', 201, 0, 51, -1},
        {"3600 male, no valid phenotype still takes a set", 3600, 'M', 202, 0, 50, -1},
        {"3200: a female class under 'M' gives no code", 3200, 'M', 203, -1, 12, 345},
        {"a record edited outside", 3200, 'M', 204, 1096, 12, 345},
        {"the record only in another open file", 3200, 'M', 205, 3, 12, 345},
    };
    for (const Case& c : cases) {
        Fish_Record fish;
        fish.species = species_[c.species];
        fish.sex = c.sex;
        // No successful case yields 12 or 345, so finding both afterwards shows that a failed call
        // wrote neither field.
        fish.sprite_set = 12;
        fish.colour_variant = 345;
        // Taken before the call, so the check below measures only the one reference that a
        // successful call adds.
        const i16 slot_count = Pattern_Reference_Count(c.set);
        EXPECT_EQ(Apply_Fish_Genes(c.id, fish), c.status) << c.what;
        EXPECT_EQ(fish.sprite_set, c.set) << c.what;
        EXPECT_EQ(fish.colour_variant, c.variant) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(Pattern_Reference_Count(c.set), slot_count + 1) << c.what;
        }
        // The 12 was assigned without taking a reference, so its count must stay 0: a failed call
        // loads nothing, and a successful one does not release the old set.
        EXPECT_EQ(Pattern_Reference_Count(12), 0) << c.what;
        // The caller's current file is current again, whatever was opened meanwhile.
        EXPECT_EQ(Get_Cur_Res_File(), other_) << c.what;
    }
}

// Is_Species_3200 takes a species code, whereas Species_Has_Genes takes an index into the species
// list and must accept kNoIndex.
TEST_F(ApplyGenesTest, OnlySpecies3200GoesThroughThePatternCode) {
    for (i16 code : {3200, 3600, 600, 0}) EXPECT_EQ(Is_Species_3200(code), code == 3200) << code;
    EXPECT_TRUE(Species_Has_Genes(species_[3200]));
    EXPECT_TRUE(Species_Has_Genes(species_[3600]));
    EXPECT_FALSE(Species_Has_Genes(kNoIndex));
}

// Two identical fish are added but only one gets a scene object, so the variant has to be matched
// by fish index.
TEST_F(ApplyGenesTest, TheSceneObjectTakesTheVariantWhenThereIsOne) {
    Fish_Record fish;
    fish.species = species_[3200];
    i16 with = kNoIndex;
    i16 without = kNoIndex;
    ASSERT_EQ(Add_Fish_Record(fish, with), 0);
    ASSERT_EQ(Add_Fish_Record(fish, without), 0);
    Scene_Object object;
    object.type = kSceneFish;
    object.index = with;
    i16 at = kNoIndex;
    ASSERT_EQ(Insert_Sprite(object, at), 0);
    // This fish has no scene object, so the call must leave the other fish's object at its initial
    // -1.
    Set_Scene_Colour_Variant(without, 2549);
    EXPECT_EQ(world().scene[at].colour_variant, -1);
    Set_Scene_Colour_Variant(with, 2549);
    EXPECT_EQ(world().scene[at].colour_variant, 2549);
    // Passing -1 must overwrite the stored 2549, returning the object to no variant.
    Set_Scene_Colour_Variant(with, -1);
    EXPECT_EQ(world().scene[at].colour_variant, -1);
}

}  // namespace
