// Species and item accessors with their clamps.
#include "model/item_access.h"
#include "model/fish_access.h"
#include "tests/model/model_fixture.h"

using namespace model;

namespace model_test {
namespace {

using ItemAccessTest = ModelTest;

// Values outside the range are moved to the nearest bound: 300 becomes 256 and -4 becomes 0, while
// 256 and 17 pass as they are. The first number of a pair is the width.
TEST_F(ItemAccessTest, ClutchPictureSizesAreHeldTo0Through256) {
    const i16 s = add_species("guppy");
    Species_Record& species = world().species[s];
    species.floor_clutch = {300, -4};
    species.spawning_clutch = {256, 17};
    EXPECT_EQ(Get_Species_Floor_Egg_Width(s), 256);
    EXPECT_EQ(Get_Species_Floor_Egg_Height(s), 0);
    EXPECT_EQ(Get_Species_Spawn_Egg_Width(s), 256);
    EXPECT_EQ(Get_Species_Spawn_Egg_Height(s), 17);
}

TEST_F(ItemAccessTest, ClutchSizeBoundsAreAtLeastOne) {
    // Both getters take a fish and find the species through it, so a fish is needed here.
    const i16 s = add_species("guppy");
    const i16 fish = add_fish(s, 50);
    world().species[s].min_clutch = 0;
    world().species[s].max_clutch = -3;
    EXPECT_EQ(Get_Species_Min_Clutch(fish), 1);
    EXPECT_EQ(Get_Species_Max_Clutch(fish), 1);
    world().species[s].max_clutch = 40;
    EXPECT_EQ(Get_Species_Max_Clutch(fish), 40);
}

TEST_F(ItemAccessTest, FoodDriftSteps) {
    // The steps are 200 less the value, held at 0 from below: 20 gives 180, while 201 and 32767
    // give 0 and not a negative count.
    const std::pair<i16, i16> cases[] = {{200, 0}, {0, 200}, {201, 0}, {20, 180}, {32767, 0}};
    for (auto [value, steps] : cases) EXPECT_EQ(Food_Drift_Steps(value), steps) << value;
}

TEST_F(ItemAccessTest, SpeciesWithNoPreferredFoodsLikesNothing) {
    const i16 s = add_species("guppy");
    // The code matches the food, but the list's count is still 0. The count decides how many codes
    // are valid, so what lies beyond it must not be compared.
    world().species[s].preferred_foods.codes[0] = 5;
    const i16 fish = add_fish(s, 50);
    Food_Record food;
    food.type_code = 5;
    i16 f;
    ASSERT_EQ(Add_Food_Record(food, f), 0);
    EXPECT_FALSE(Fish_Likes_Food(fish, f));
    world().species[s].preferred_foods.count = 1;
    EXPECT_TRUE(Fish_Likes_Food(fish, f));
}

TEST_F(ItemAccessTest, ZoneNeedsTheFlagAndAZone) {
    const i16 s = add_species("guppy");
    Species_Record& species = world().species[s];
    species.zone = Group_Area{};
    EXPECT_EQ(Get_Species_Zone_Handle(s), nullptr) << "no flag";
    species.zone_flag = 1;
    // The result points into the species record itself and is no copy, so it must not be used
    // after the zone is reset.
    EXPECT_EQ(Get_Species_Zone_Handle(s), &*species.zone);
    species.zone.reset();
    EXPECT_EQ(Get_Species_Zone_Handle(s), nullptr) << "a flag without a zone";
}

// A plant names its type by index. One such plant is enough to keep the type from counting as
// unused.
TEST_F(ItemAccessTest, PlantTypeInUseWhileAPlantNamesIt) {
    i16 type, plant;
    ASSERT_EQ(Add_Plant_Type_Record({}, type), 0);
    EXPECT_TRUE(Is_Plant_Type_Unused(type));
    Plant_Record record;
    record.type = type;
    ASSERT_EQ(Add_Plant_Record(record, plant), 0);
    EXPECT_FALSE(Is_Plant_Type_Unused(type));
}

}  // namespace
}  // namespace model_test
