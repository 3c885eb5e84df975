// Fish and egg accessors: the weakest fish, link states, species use, medicines and swimming.
#include <cmath>

#include "model/fish_access.h"
#include "model/scene_list.h"
#include "tests/model/model_fixture.h"

using namespace model;

namespace model_test {
namespace {

using FishAccessTest = ModelTest;

// The fish with health 5 is sick and the one with 6 is dead, so both are passed over although they
// are lowest. Of the two with 20 the earlier one wins, so an equal health must not replace a fish
// already found.
TEST_F(FishAccessTest, WeakestFishIsTheFirstLivingHealthyFishOfLowestHealth) {
    const i16 s = add_species("guppy");
    const i16 sick = add_fish(s, 5);
    // Sickness is an index, so 0 means sick with the first sickness. A healthy fish has -1.
    world().fish[sick].condition.sickness = 0;
    const i16 dead = add_fish(s, 6);
    world().fish[dead].death_time = 1000;
    add_fish(s, 30);
    const i16 first_weak = add_fish(s, 20);
    add_fish(s, 20);
    EXPECT_EQ(Find_Weakest_Fish(), first_weak);
}

TEST_F(FishAccessTest, WeakestFishIsNoneWhenEveryLivingFishIsSick) {
    // With no fish in the world the answer is the same -1, so callers must check for it before
    // using the result as an index.
    EXPECT_EQ(Find_Weakest_Fish(), -1);
    const i16 s = add_species("guppy");
    for (i16 health : {10, 50}) world().fish[add_fish(s, health)].condition.sickness = 1;
    EXPECT_EQ(Find_Weakest_Fish(), -1);
}

// The mover flags of the fish's scene object come first, and coupled wins over paired when both
// are set. Pregnancy is looked at after them, counts for females alone, and needs no scene object.
TEST_F(FishAccessTest, LinkStateComesFromTheSceneObjectThenPregnancy) {
    struct Case {
        const char* what;
        u8 sex;
        u8 pregnant;
        bool has_object;
        i16 mover;
        i16 expected;
    };
    const Case cases[] = {
        {"free male", 'M', 0, true, kMoverFree, kLinkNone},
        {"pregnant male", 'M', 1, true, kMoverFree, kLinkNone},
        {"pregnant female", 'F', 1, true, kMoverFree, kLinkPregnant},
        {"pregnant female without a scene object", 'F', 1, false, 0, kLinkPregnant},
        {"coupled pregnant female", 'F', 1, true, kMoverCoupled | kMoverPaired, kLinkCoupled},
        {"paired male", 'M', 0, true, kMoverPaired, kLinkPaired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleaning between the cases keeps a scene object left by the case before from being taken
        // for this fish's.
        ModelTest::clean();
        const i16 species = add_species("guppy");
        // A background is in the scene in every case, also where the fish has no object, so the
        // search must not mistake it for the fish.
        Scene_Object background;
        background.type = kSceneBackground;
        i16 index;
        ASSERT_EQ(Insert_Sprite(background, index), 0);
        const i16 fish = add_fish(species, 50, c.sex);
        world().fish[fish].pregnancy.pregnant = c.pregnant;
        if (c.has_object) {
            Scene_Object object;
            object.type = kSceneFish;
            object.index = fish;
            object.depth = 10;
            object.mover = c.mover;
            ASSERT_EQ(Insert_Sprite(object, index), 0);
        }
        EXPECT_EQ(Get_Fish_Link_State(fish), c.expected);
    }
}

// An egg whose laid time is 0 is still carried by its mother and does not hold the species. Once
// laid, at 500 here, it does.
TEST_F(FishAccessTest, CarriedClutchDoesNotKeepASpeciesInUse) {
    const i16 s = add_species("guppy");
    Egg_Record carried;
    carried.species = s;
    i16 egg;
    ASSERT_EQ(Add_Egg_Record(carried, egg), 0);
    EXPECT_FALSE(Is_Egg_Laid(egg));
    EXPECT_TRUE(Is_Species_Unused(s));

    world().eggs[egg].laid_time = 500;
    EXPECT_TRUE(Is_Egg_Laid(egg));
    EXPECT_FALSE(Is_Species_Unused(s));

    // The egg goes back to being carried, so the fish added next is the one thing that keeps the
    // species in use.
    world().eggs[egg].laid_time = 0;
    add_fish(s, 50);
    EXPECT_FALSE(Is_Species_Unused(s));
}

TEST_F(FishAccessTest, MedicineTreatsOnlyTheSicknessesOfItsCureMask) {
    const i16 s = add_species("guppy");
    const i16 fish = add_fish(s, 50);
    Drug_Record cure;
    cure.kind = 1;
    // Bits 0 and 3 are set, so sicknesses 0 and 3 are treated and 1 is not. A healthy fish, with
    // -1, has no bit to test and must be refused. The second drug has the same mask, but its kind
    // of 2 keeps it from treating fish.
    cure.cure_mask = 0b1001;
    Drug_Record water_medicine = cure;
    water_medicine.kind = 2;
    i16 c, w;
    ASSERT_EQ(Add_Drug_Record(cure, c), 0);
    ASSERT_EQ(Add_Drug_Record(water_medicine, w), 0);
    struct Case {
        i16 sickness;
        i16 drug;
        bool treats;
    };
    for (const Case k : {Case{0, c, true}, Case{3, c, true}, Case{1, c, false}, Case{-1, c, false},
                         Case{0, w, false}}) {
        world().fish[fish].condition.sickness = k.sickness;
        EXPECT_EQ(Fish_Can_Take_Drug(fish, k.drug), k.treats)
            << "sickness " << k.sickness << " drug " << k.drug;
    }
}

TEST_F(FishAccessTest, SwimValuesFollowTheLifeStage) {
    Species_Record species;
    species.sprites.baby_swim_area = {1, 2, 3};
    species.sprites.adult_swim_area = {4, 5, 6};
    species.sprites.babySwimPerc = 11;
    species.sprites.adultSwimPerc = 22;
    species.speed.angle = 45;
    i16 s;
    ASSERT_EQ(Add_Species_Record(species, s), 0);
    const i16 fish = add_fish(s, 50);
    SwimArea area;

    // Stages 2 and 3 lie on either side of the change: 2 still takes the baby values and 3 is the
    // first to take the adult ones.
    world().fish[fish].life_stage = 2;
    Get_Fish_Swim_Area(fish, area);
    EXPECT_EQ(area, (SwimArea{1, 2, 3}));
    EXPECT_EQ(Get_Fish_Swim_Percent(fish), 11);

    world().fish[fish].life_stage = 3;
    Get_Fish_Swim_Area(fish, area);
    EXPECT_EQ(area, (SwimArea{4, 5, 6}));
    EXPECT_EQ(Get_Fish_Swim_Percent(fish), 22);

    // The slope is the tangent of the angle with pi taken as 3.14: 45 * 3.14 / 180 = 0.785. That
    // is a little less than a true quarter of pi, so the result stays just below 1, and a more
    // exact pi would fail here.
    EXPECT_DOUBLE_EQ(Get_Fish_Swim_Slope(fish), std::tan(0.785));
    EXPECT_LT(Get_Fish_Swim_Slope(fish), 1.0);
}

// The species added with 3400 asks the installed supplier for its speed: growth stage 3 times 10
// gives an angle of 30. The one added with 600 keeps the 10 of its own record, even though the
// supplier is installed.
TEST_F(FishAccessTest, StagedSpeciesTakesTheSpeedOfItsGrowthStage) {
    const i16 staged = add_species("staged", 3400);
    const i16 plain = add_species("plain", 600);
    world().species[staged].speed.angle = 10;
    world().species[plain].speed.angle = 10;
    struct TenPerStage : GrowthStageSpeeds {
        std::optional<SpeedInfo> growth_stage_speed(const Fish_Record& f) override {
            return SpeedInfo{static_cast<i16>(f.growth_stage * 10), 1.0, 0.5};
        }
    } speeds;
    Set_Growth_Stage_Speeds(&speeds);
    const i16 young = add_fish(staged, 50);
    world().fish[young].growth_stage = 3;
    const i16 other = add_fish(plain, 50);
    SpeedInfo info;
    Get_Fish_Speed_Info(young, info);
    EXPECT_EQ(info.angle, 30);
    Get_Fish_Speed_Info(other, info);
    EXPECT_EQ(info.angle, 10);
}

// The vertical size fills the low 16 bits and the horizontal size the high ones: 80 is 0x0050 and
// -1 is 0xFFFF. In the mating value the state is lowest, then the mate in the next 16 bits, then
// the time in the upper 32.
TEST_F(FishAccessTest, PackedValuesPutTheDocumentedFieldLow) {
    const i16 fish = add_fish(add_species("guppy"), 50);
    Fish_Record& f = world().fish[fish];
    f.size_v = 80;
    f.size_h = -1;
    f.mating_state = 1;
    f.mate = 3;
    f.mating_time = 0x12345678;
    EXPECT_EQ(Get_Fish_Scale(fish), 0xFFFF0050u);
    EXPECT_EQ(Get_Fish_Mating_Info(fish), 0x1234567800030001ull);
}

}  // namespace
}  // namespace model_test
