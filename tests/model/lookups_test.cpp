// Lookups by name, key and id.
#include "model/lookups.h"
#include "tests/model/model_fixture.h"

using toolbox::OsErr;

using namespace model;

namespace model_test {
namespace {

using LookupsTest = ModelTest;

// The capitalised name is added first, so a search that ignored case would stop there and return
// the wrong index. A prefix such as "gupp" must not match either.
TEST_F(LookupsTest, SpeciesNamesCompareByteForByte) {
    add_species("Guppy");
    const i16 lower = add_species("guppy");
    i16 found = 99;
    // The temporary name lives until the end of the full expression, which is long enough for the
    // call to read it through the pointer.
    ASSERT_EQ(Find_Species_By_Name(found, name_of<Name255>("guppy").data()), 0);
    EXPECT_EQ(found, lower);
    found = 99;
    EXPECT_EQ(Find_Species_By_Name(found, name_of<Name255>("gupp").data()), -1);
    EXPECT_EQ(found, 99) << "out unchanged when there is none";
}

// After the matching first case, each case changes a single part of the key, so each part is shown
// to be needed by itself.
TEST_F(LookupsTest, FishKeyNeedsNameOwnIdAndSpeciesName) {
    const i16 s = add_species("guppy");
    const i16 fish = add_fish(s, 50);
    world().fish[fish].name = name_of<Name33>("Rin");
    world().fish[fish].own_id = 42;
    // The key holds only a pointer to the species name, so these arrays have to outlive every key
    // built from them.
    const Name255 species_name = name_of<Name255>("guppy");
    const Name255 other_species = name_of<Name255>("molly");
    struct Case {
        const char* name;
        u32 own_id;
        const u8* species;
        OsErr expected;
    };
    const Case cases[] = {
        {"Rin", 42, species_name.data(), 0},
        {"Rin", 43, species_name.data(), -1},
        {"rin", 42, species_name.data(), -1},
        {"Rin", 42, other_species.data(), -1},
    };
    for (const Case& c : cases) {
        const AnimalKey key{name_of<Name33>(c.name), c.own_id, c.species};
        // -7 is no valid index. It must survive a failed search, unlike in the lookups by id,
        // which overwrite their output.
        i16 found = -7;
        EXPECT_EQ(Find_Fish(found, key), c.expected) << c.name << " " << c.own_id;
        EXPECT_EQ(found, c.expected == 0 ? fish : -7);
    }
}

// A failed lookup by id both returns -1 and stores -1 in the output, which reads as 65535 when
// taken as unsigned. A caller that skips the result must not use the output as an index.
TEST_F(LookupsTest, IdLookupsAnswer65535WhenNothingMatches) {
    const i16 fish = add_fish(add_species("guppy"), 50);
    world().fish[fish].id = 1280;
    i16 found = 0;
    ASSERT_EQ(Find_Fish_By_Id(found, 1280), 0);
    EXPECT_EQ(found, fish);
    EXPECT_EQ(Find_Fish_By_Id(found, 1281), -1);
    EXPECT_EQ(static_cast<u16>(found), 65535);
    // The id belongs to a fish, and the egg search does not look there.
    EXPECT_EQ(Find_Egg_By_Id(found, 1280), -1);
    EXPECT_EQ(static_cast<u16>(found), 65535);

    world().sicknesses[1].id = 401;
    // The count decides how many slots are searched. With 2, slot 0 takes part although its id was
    // never set.
    world().sickness_count = 2;
    ASSERT_EQ(Find_Sickness_Index(found, 401), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Find_Sickness_Index(found, 0), 0) << "slot 0 is loaded and holds id 0";
    EXPECT_EQ(Find_Sickness_Index(found, 402), -1);
    EXPECT_EQ(static_cast<u16>(found), 65535);
}

// Foods get the ids 200 and 300, medicines 201 and 301. These lookups return the index directly,
// with -1 for no match.
TEST_F(LookupsTest, FoodAndMedicineById) {
    for (i16 id : {200, 300}) {
        Food_Record food;
        food.id = id;
        Drug_Record drug;
        drug.id = static_cast<i16>(id + 1);
        i16 index;
        ASSERT_EQ(Add_Food_Record(food, index), 0);
        ASSERT_EQ(Add_Drug_Record(drug, index), 0);
    }
    EXPECT_EQ(Find_Food_By_Id(300), 1);
    EXPECT_EQ(Find_Food_By_Id(0), -1) << "empty slots beyond the count are not searched";
    EXPECT_EQ(Find_Drug_By_Id(201), 0);
    // 200 is the id of a food, so the medicine search must not find it.
    EXPECT_EQ(Find_Drug_By_Id(200), -1);
}

// Both ends of the range count: A, B and C sit at 0, 1 and 2, so B is taken within 0 to 2 but
// unused within 2 to 2. A last index of 300 must be cut to the entries that exist, and B is still
// found.
TEST_F(LookupsTest, FishNameUnusedWithinTheGivenRange) {
    const i16 s = add_species("guppy");
    for (const char* name : {"A", "B", "C"})
        world().fish[add_fish(s, 50)].name = name_of<Name33>(name);
    const Name33 b = name_of<Name33>("B");
    EXPECT_FALSE(Is_Fish_Name_Unused(0, 2, b.data()));
    EXPECT_TRUE(Is_Fish_Name_Unused(2, 2, b.data()));
    EXPECT_TRUE(Is_Fish_Name_Unused(0, 2, name_of<Name33>("D").data()));
    EXPECT_FALSE(Is_Fish_Name_Unused(0, 300, b.data())) << "a last index beyond the table";
}

}  // namespace
}  // namespace model_test
