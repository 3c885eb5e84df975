// Genes records: the check value, the clutch check, the clutch's record made from its parents
// and a newborn's genes drawn from it.
#include <gtest/gtest.h>

#include "genetics/genes_records.h"
#include "genetics/phenotype.h"
#include "tests/genetics/genes_fixture.h"
#include "toolbox/random.h"

using toolbox::Close_Res_File;
using toolbox::Dispose_Handle;
using toolbox::Get_Cur_Res_File;
using toolbox::Mem_Handle;
using toolbox::Res_Type;
using toolbox::Set_Random_Seed;
using toolbox::Use_Res_File;

using disk::Check_Genes_Record;

using namespace genetics;

namespace {

using genetest::Bytes;
using genetest::bytes_of;
using genetest::egg_bytes;
using genetest::record_of;

// Exercises genes records from single record to newborn: a record must carry the check value of
// its genes, a clutch record joins two parents' records, and a newborn's record is drawn from the
// clutch. The fixture installs a scratch file as the open aquarium, and the tests put resources
// there, call the code and read the bytes back. Status 0 means success, and the failure cases also
// look for side effects, such as a resource written or a changed current file.
constexpr Res_Type kFsI2 = disk::Genes_Record::kType;

// A male (locus 0 (3, 1), class 5) with flag 1 and every colour locus set.
const disk::Genes kFather{3, 1, 50, 1, 30, 60, 90, 1, 1, 40, 2, 70, 20, 10};
// A female (locus 0 (1, 1), class 9) with flag 2.
const disk::Genes kMother{1, 2, 10, 2, 80, 0, 100, 1, 2, 20, 2, 90, 40, 60};

// Packs the record into a new handle, which the calling test must dispose.
Mem_Handle handle_of(const disk::Genes_Record& r) {
    return restest::handle_of(bytes_of(r));
}

TEST(GenesCheckValue, KnownRecordsKeepTheirValues) {
    // The values stored in existing files: a change of a weight or of the addend refuses them.
    struct Case {
        disk::Genes genes;
        u32 check;
    } cases[] = {
        {{}, 0x4C756D61u},
        {{1, 1, 50, 1, 30, 60, 90, 3, 2, 40, 2, 70, 20, 10}, 0x3D61B0DDu},
        // A gene stored as FFFF counts as -1, not 65535.
        {{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xAE3DF3B0u},
    };
    // Each value is tested twice, once against the computed sum and once through a packed record,
    // so a fault in packing can be told from one in the formula.
    for (const Case& c : cases) {
        EXPECT_EQ(disk::Genes_Check_Value(c.genes), c.check);
        Mem_Handle h = handle_of({c.genes, c.check});
        EXPECT_EQ(Check_Genes_Record(h), 0);
        Dispose_Handle(h);
    }
}

// Raises one gene at a time by 1 and keeps the old check value, which shows that each of the genes
// counts towards it.
TEST(GenesCheckValue, AnyChangedGeneOrAShortRecordFails) {
    for (size_t gene = 0; gene < disk::kGeneCount; ++gene) {
        disk::Genes_Record r = record_of(kFather);
        ++r.genes[gene];
        Mem_Handle h = handle_of(r);
        EXPECT_EQ(Check_Genes_Record(h), 1096) << "gene " << gene;
        Dispose_Handle(h);
    }
    // A record takes 32 bytes, fourteen 2-byte genes and a 4-byte check, so 31 is the longest
    // length that must still fail.
    Mem_Handle shorter = restest::handle_of(Bytes(31, 0));
    EXPECT_EQ(Check_Genes_Record(shorter), 1096);
    Dispose_Handle(shorter);
}

class EggGenesTest : public genetest::GenesTest {};

TEST_F(EggGenesTest, ChecksBothHalvesOfTheGivenFileOnly) {
    disk::Genes_Record bad_mother = record_of(kMother);
    // The mother's gene 2 was 10 when the check value was made, so the genes no longer fit it. The
    // father below is spoilt the other way round: his genes stay and one bit of the check changes.
    bad_mother.genes[2] = 11;
    disk::Genes_Record bad_father = record_of(kFather);
    bad_father.check ^= 1;
    const i16 other = fresh("item.aqi");
    put(genetest::g_aquarium, kEggGenesType, 200,
        egg_bytes(record_of(kMother), record_of(kFather)));
    put(genetest::g_aquarium, kEggGenesType, 201, egg_bytes(bad_mother, record_of(kFather)));
    put(genetest::g_aquarium, kEggGenesType, 202, egg_bytes(record_of(kMother), bad_father));
    Bytes cut = egg_bytes(record_of(kMother), record_of(kFather));
    // 40 bytes hold the mother's 32 whole and only 8 of the father's, so a check that looked at
    // the first half alone would pass.
    cut.resize(40);
    put(genetest::g_aquarium, kEggGenesType, 203, cut);
    put(other, kEggGenesType, 204, egg_bytes(record_of(kMother), record_of(kFather)));

    struct Case {
        const char* what;
        u16 id;
        i16 status;
    } cases[] = {
        {"both halves pass", 200, 0},
        {"the mother's half fails", 201, 1096},
        {"the father's half alone fails", 202, 1096},
        {"a record shorter than 64 bytes", 203, 1096},
        {"only another open file holds it", 204, 3},
        {"an id below 128", 100, 24},
    };
    for (const Case& c : cases) {
        // Makes the wrong file current before each call. The check must then search the file it is
        // given, which id 204 proves, and must put the current file back on success and failure
        // alike.
        Use_Res_File(other);
        EXPECT_EQ(Check_Egg_Genes(c.id, genetest::g_aquarium), c.status) << c.what;
        EXPECT_EQ(Get_Cur_Res_File(), other) << c.what;
    }
    Close_Res_File(other);
}

TEST_F(EggGenesTest, ClutchRecordHoldsTheMotherThenTheFather) {
    put(genetest::g_aquarium, kFsI2, 300, bytes_of(record_of(kMother)));
    put(genetest::g_aquarium, kFsI2, 301, bytes_of(record_of(kFather)));
    const i16 other = fresh("item.aqi");
    // The ids are clutch, mother, father. The item file is current here, yet the record has to
    // land in the open aquarium.
    EXPECT_EQ(Create_Egg_Genes(400, 300, 301), 0);
    EXPECT_EQ(Get_Cur_Res_File(), other);
    EXPECT_EQ(stored(genetest::g_aquarium, kEggGenesType, 400),
              egg_bytes(record_of(kMother), record_of(kFather)));
    EXPECT_EQ(Check_Egg_Genes(400, genetest::g_aquarium), 0);
    Close_Res_File(other);
}

TEST_F(EggGenesTest, ClutchRecordIsNotWrittenWhenAParentFails) {
    disk::Genes_Record bad = record_of(kFather);
    // The father's gene 6 was 90 when his check value was made.
    bad.genes[6] = 91;
    put(genetest::g_aquarium, kFsI2, 300, bytes_of(record_of(kMother)));
    put(genetest::g_aquarium, kFsI2, 301, bytes_of(bad));
    put(genetest::g_aquarium, kFsI2, 302, bytes_of(record_of(kFather)));
    struct Case {
        const char* what;
        u16 mother;
        u16 father;
        // In each case the other parent is sound, so the status can come only from the parent
        // named. In the second the mother passes first, and still nothing may be written.
        i16 status;
    } cases[] = {
        {"the mother has no record", 310, 302, 3},
        {"the father's record fails its check", 300, 301, 1096},
    };
    u16 egg = 400;
    for (const Case& c : cases) {
        EXPECT_EQ(Create_Egg_Genes(egg, c.mother, c.father), c.status) << c.what;
        EXPECT_TRUE(stored(genetest::g_aquarium, kEggGenesType, egg).empty()) << c.what;
        EXPECT_EQ(Get_Cur_Res_File(), genetest::g_aquarium) << c.what;
        // A fresh clutch id for each case keeps a record wrongly written by one from being taken
        // for the next one's.
        ++egg;
    }
}

// Puts a clutch record under one fixed id, lets the code draw newborns from it and reads their
// genes back. The scripted draws 49 and 50 sit on either side of the border between set A and set
// B in the range 0-99.
class InheritTest : public genetest::GenesTest {
  protected:
    void put_egg(const disk::Genes& mother, const disk::Genes& father) {
        put(genetest::g_aquarium, kEggGenesType, kEgg,
            egg_bytes(record_of(mother), record_of(father)));
    }
    // The draw that picks allele set A (0) or B (1) of a parent.
    static i16 pick(int set) { return toolbox::random_draw_for(0, 99, set == 0 ? 49 : 50); }
    // Checks the newborn's stored record for size and check value before handing out its genes, so
    // each test that reads a baby also tests that its record is valid.
    disk::Genes baby_genes(u16 baby) {
        const Bytes b = stored(genetest::g_aquarium, kFsI2, baby);
        EXPECT_EQ(b.size(), disk::Genes_Record::kSize);
        Mem_Handle h = restest::handle_of(b);
        EXPECT_EQ(Check_Genes_Record(h), 0);
        Dispose_Handle(h);
        return disk::unpack<disk::Genes_Record>(std::span<const u8>(b))->genes;
    }
    static constexpr u16 kEgg = 500;
};

TEST_F(InheritTest, EachParentPassesOneAlleleSetPerLocus) {
    // Set A of the baby comes from the father, set B from the mother; loci 3 and 4 travel
    // together. The twelve draws: locus 0 father, mother; locus 1 father, mother; ...
    const disk::Genes father{1, 1, 10, 1, 20, 30, 40, 3, 2, 60, 2, 70, 80, 90};
    // Father and mother differ by 1 at loci 2-6, and each parent's two sets differ there too, so a
    // gene of the baby tells whose set it came from: 71 is the mother's set B at locus 4.
    const disk::Genes mother{1, 2, 11, 1, 21, 31, 41, 1, 2, 61, 2, 71, 81, 91};
    struct Case {
        const char* what;
        std::initializer_list<int> sets;  // father, mother for loci 0, 1, 2, 3+4, 5, 6
        disk::Genes baby;
        // Follows the father's allele at locus 0: his 1 gives 'F' and his 3 gives 'M', as the
        // mother has 1 in both sets.
        u8 sex;
    } cases[] = {
        {"every draw set A",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1, 1, 10, 1, 20, 30, 40, 1, 2, 11, 1, 21, 31, 41},
         'F'},
        {"every draw set B",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {3, 2, 60, 2, 70, 80, 90, 1, 2, 61, 2, 71, 81, 91},
         'M'},
        {"a mix of sets, loci 3 and 4 from one set",
         {1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1},
         {3, 1, 10, 1, 20, 80, 40, 1, 2, 11, 2, 71, 31, 91},
         'M'},
    };
    u16 baby = 600;
    for (const Case& c : cases) {
        put_egg(mother, father);
        std::vector<i16> draws;
        for (int s : c.sets) draws.push_back(pick(s));
        // All twelve draws are queued before the call, in the order it will ask for them. In the
        // mixed case the fourth pair (0, 1) takes loci 3 and 4 together: 1 and 20 from the
        // father's set A, 2 and 71 from the mother's set B.
        for (i16 d : draws) toolbox::script_random({d});
        u8 sex = '?';
        EXPECT_EQ(Inherit_Genes(baby, kEgg, sex), 0) << c.what;
        EXPECT_EQ(baby_genes(baby), c.baby) << c.what;
        EXPECT_EQ(sex, c.sex) << c.what;
        ++baby;
    }
}

TEST_F(InheritTest, SameAllelesInBothSetsAlwaysPassOn) {
    // Locus 1: father (1, 1), mother (2, 2) give (1, 2) whatever the draws.
    disk::Genes father = kFather;
    // Set B of locus i lies at index i + 7, so 1 and 8 are the two alleles of locus 1.
    father[1] = father[8] = 1;
    disk::Genes mother = kMother;
    mother[1] = mother[8] = 2;
    put_egg(mother, father);
    // A fixed seed makes the twenty unscripted newborns the same on each run.
    Set_Random_Seed(7);
    for (u16 baby = 600; baby < 620; ++baby) {
        u8 sex = 0;
        ASSERT_EQ(Inherit_Genes(baby, kEgg, sex), 0);
        const disk::Genes g = baby_genes(baby);
        EXPECT_EQ(g[1], 1);
        EXPECT_EQ(g[8], 2);
    }
}

TEST_F(InheritTest, FailureWritesNothingAndLeavesTheSexAlone) {
    Bytes cut = egg_bytes(record_of(kMother), record_of(kFather));
    // One byte short of the 64 that two records take.
    cut.resize(63);
    put(genetest::g_aquarium, kEggGenesType, 501, cut);
    struct Case {
        const char* what;
        u16 egg;
        i16 status;
    } cases[] = {
        {"the clutch has no record", 502, 3},
        {"the clutch's record is short", 501, 1096},
    };
    for (const Case& c : cases) {
        // A marker that is neither sex, so a write made before the failure would show.
        u8 sex = '?';
        EXPECT_EQ(Inherit_Genes(600, c.egg, sex), c.status) << c.what;
        EXPECT_EQ(sex, '?') << c.what;
        EXPECT_TRUE(stored(genetest::g_aquarium, kFsI2, 600).empty()) << c.what;
    }
}

}  // namespace
