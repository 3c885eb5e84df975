// Record setters: ranges, changed flags and change notices.
#include <string>
#include <utility>
#include <vector>

#include "model/fish_setters.h"
#include "model/notices.h"
#include "model/tank_setters.h"
#include "tests/model/model_fixture.h"
#include "tests/model/notice_recorder.h"

using namespace model;

namespace model_test {
namespace {

// Every test starts with one fish and a recorder that is already installed. The framework builds a
// new fixture for each test, so the notices start out empty, and several tests compare the whole
// list.
class SettersTest : public ModelTest {
  protected:
    void SetUp() override {
        // The base set-up disposes of the world, so it has to run before the fish is added.
        ModelTest::SetUp();
        fish = add_fish(add_species("guppy"), 50);
        // The id, not the table index, is what the expected notices carry, as the last digits of
        // 201280.
        world().fish[fish].id = 1280;
    }

    RecordedNotices host;
    // Refers to a member of host, so host must stay declared before it; members are initialised in
    // order of declaration.
    std::vector<std::pair<u16, std::string>>& notices = host.notices;
    i16 fish = -1;
};

// The order of the limits matters. The maximum is held to 100 first, then health to the maximum:
// 120 with a maximum of 150 ends as 100 and 100. The death limit is applied last and so wins over
// a lower maximum: with limit 60 and maximum 40, health 50 ends as 60, and so does the sick
// threshold. The sickness number and sick_since pass through unchanged.
TEST_F(SettersTest, ConditionIsHeldInRangeInOrder) {
    struct Case {
        const char* what;
        Fish_Condition in;
        Fish_Condition out;
    };
    // health, death_limit, sick_threshold, health_max, stomach_capacity, eaten, inertia, vigour,
    // power, courage, sickness, sick_level, sick_since
    const Case cases[] = {
        {"health above a maximum above 100",
         {120, 0, 50, 150, 30, 10, 50, 50, 50, 50, -1, 0, 0},
         {100, 0, 50, 100, 30, 10, 50, 50, 50, 50, -1, 0, 0}},
        {"lower bounds",
         {-3, -5, -9, 80, -1, -4, 0, 0, -1, -1, 2, -7, 99},
         {0, 0, 0, 80, 0, 0, 5, 1, 0, 0, 2, 0, 99}},
        {"upper bounds",
         {90, 10, 95, 90, 30, 31, 101, 100, 100, 100, 7, 101, 5},
         {90, 10, 90, 90, 30, 30, 100, 99, 99, 99, 7, 100, 5}},
        {"a death limit above the maximum wins",
         {50, 60, 50, 40, 0, 0, 5, 1, 0, 0, -1, 0, 0},
         {60, 60, 60, 40, 0, 0, 5, 1, 0, 0, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the 1 below can only come from this call.
        world().fish[fish].changed = 0;
        EXPECT_EQ(Set_Fish_Condition(fish, c.in), 0);
        EXPECT_EQ(world().fish[fish].condition, c.out);
        EXPECT_EQ(world().fish[fish].changed, 1);
    }
    // Taking the last element of an empty vector is undefined, so this check has to stop the test
    // first.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(),
              (std::pair<u16, std::string>{2700, "201280|210|211|212|213|214|215"}));
}

// The return value is the held one: 50 is cut to the capacity of 30, -2 is raised to 0 and 140 is
// cut to 100. Each call posts its own notice, and two equal ones in a row are not merged.
TEST_F(SettersTest, StomachFillAndSickLevelReturnWhatTheyStored) {
    world().fish[fish].condition.stomach_capacity = 30;
    EXPECT_EQ(Set_Fish_Stomach_Fill(fish, 50), 30);
    EXPECT_EQ(Set_Fish_Stomach_Fill(fish, -2), 0);
    EXPECT_EQ(Set_Fish_Sick_Level(fish, 140), 100);
    EXPECT_EQ(world().fish[fish].condition.sick_level, 100);
    const std::vector<std::pair<u16, std::string>> expected = {
        {2700, "201280|211"}, {2700, "201280|211"}, {2700, "201280|215"}};
    EXPECT_EQ(notices, expected);
}

// Catching up silences only the notices. The value is still stored and the record still marked as
// changed.
TEST_F(SettersTest, NoNoticesWhileCatchingUp) {
    world().run.Catch_Up_Flag = 1;
    Set_Fish_Age(fish, 1440);
    Set_Water_PH(7.0);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(world().fish[fish].age, 1440u);
    EXPECT_EQ(world().fish[fish].changed, 1);
}

TEST_F(SettersTest, SocialSettersIgnoreIndexesOutsideTheTable) {
    // The table holds one fish, so index 1 is the first one outside it.
    Set_Fish_Group(1, 2);  // equal to the count
    Set_Fish_Group(-1, 2);
    Set_Fish_Group(fish, 3);
    Set_Fish_Leader_Flag(fish, 0);
    EXPECT_EQ(world().fish[fish].social_group, 3);
    EXPECT_EQ(world().fish[fish].leader, 0);
    EXPECT_EQ(world().fish[fish].changed, 0) << "social fields are not written back";
}

// One 32-bit argument carries two 16-bit values. 0x00050001 splits into state 1 from the low half
// and mate 5 from the high half; 0x00640050 splits into 0x50 = 80 for size_v and 0x64 = 100 for
// size_h.
TEST_F(SettersTest, PackedArgumentsUnpackLowHalfFirst) {
    Set_Fish_Mating(fish, 0x00050001, 777);
    Set_Fish_Size_Percent(fish, 0x00640050);
    const Fish_Record& f = world().fish[fish];
    EXPECT_EQ(f.mating_state, 1);
    EXPECT_EQ(f.mate, 5);
    EXPECT_EQ(f.mating_time, 777u);
    EXPECT_EQ(f.size_v, 80);
    EXPECT_EQ(f.size_h, 100);
}

TEST_F(SettersTest, WaterValuesScaleWithTheVolume) {
    // Written straight to the record rather than through a setter, so the list below holds just
    // the four notices of the calls that follow.
    world().water.volume = 10.0;
    EXPECT_DOUBLE_EQ(Set_Water_PH(4.2), 5.0);
    EXPECT_DOUBLE_EQ(Set_Water_Chlorine(250.0), 200.0);
    EXPECT_DOUBLE_EQ(Set_Water_Ammonia(-1.0), 0.0);
    EXPECT_DOUBLE_EQ(Set_Water_Vitamins(12.5), 12.5);
    const std::vector<std::pair<u16, std::string>> expected = {
        {2708, "1500000|603"}, {2708, "1500000|609"}, {2708, "1500000|608"}, {2708, "1500000|615"}};
    EXPECT_EQ(notices, expected);
}

// Storing the whole record posts every water code in one notice, even though the values are the
// ones already there. With no codes, the text is the bare number without a trailing bar.
TEST_F(SettersTest, NoticeTexts_LongestAndWithoutCodes) {
    Set_Water_Record(world().water);
    Post_Fish_Changed(fish, "");
    const std::vector<std::pair<u16, std::string>> expected = {
        {2708, "1500000|601|602|603|604|605|606|607|608|609|610|611|612|613|614|615"},
        {2700, "201280"}};
    EXPECT_EQ(notices, expected);
}

TEST_F(SettersTest, EquipmentHoldsItsRanges) {
    Heater_Record& heater = world().heater;
    heater.minimum = 20.0;
    heater.maximum = 30.0;
    Store_Heater_Setting(35.0);
    EXPECT_DOUBLE_EQ(heater.setting, 30.0);
    // With the bounds crossed, 35 is below the minimum of 40 and above the maximum of 30. Testing
    // the maximum first would give 30.
    heater.minimum = 40.0;  // crossed bounds: the minimum is tested first
    Store_Heater_Setting(35.0);
    EXPECT_DOUBLE_EQ(heater.setting, 40.0);
    EXPECT_EQ(heater.changed, 1);

    EXPECT_EQ(Set_Filter_Dirtiness(150.0), 100);
    // The return value drops the fraction, while the record keeps 42.9.
    EXPECT_EQ(Set_Filter_Dirtiness(42.9), 42);
    EXPECT_DOUBLE_EQ(world().filter.dirtiness, 42.9);
    EXPECT_EQ(Set_Filter_Dirtiness(-1.0), 0);
}

// The clock is 600 past the stamp and the answer is 10, so 60 clock units make a minute. The
// switch also moves the stamp up to the clock, which is why the elapsed time asked for afterwards
// is 0.
TEST_F(SettersTest, SwitchingTheLightGivesBackTheOldStateAndTheMinutesSinceTheStamp) {
    world().light.switch_stamp = 1000;
    world().aquarium.clock = 1000 + 600;
    // Starts as the opposite of the lamp's state, so that the 0 afterwards shows the old state was
    // written here.
    u8 lamp = 1;
    EXPECT_EQ(Switch_Light(lamp), 10u);
    EXPECT_EQ(lamp, 0);
    EXPECT_EQ(world().light.lamp_on, 1);
    EXPECT_EQ(world().light.switch_stamp, 1600u);
    EXPECT_EQ(world().light.changed, 1);
    EXPECT_EQ(Take_Light_Elapsed(), 0u);
}

// Amounts are held to 0 through 32767 instead of wrapping: 40000 kept in 16 signed bits would turn
// negative. The record setters apply the lower bound too, and give back the index they were called
// with.
TEST_F(SettersTest, FoodAndMedicineAmountsStayIn16Bits) {
    i16 food, drug;
    ASSERT_EQ(Add_Food_Record(Food_Record{}, food), 0);
    ASSERT_EQ(Add_Drug_Record(Drug_Record{}, drug), 0);
    Set_Food_Amount(food, 40000);
    EXPECT_EQ(world().foods[food].stock, 32767);
    EXPECT_EQ(world().foods[food].changed, 1);
    Food_Record negative;
    negative.stock = -5;
    EXPECT_EQ(Set_Food_Record(food, negative), food);
    EXPECT_EQ(world().foods[food].stock, 0);

    Drug_Record dosed;
    dosed.dose = -1;
    dosed.stock = 9;
    EXPECT_EQ(Set_Drug_Record(drug, dosed), drug);
    EXPECT_EQ(world().drugs[drug].dose, 0);
    Set_Drug_Amount(drug, 3);
    EXPECT_EQ(world().drugs[drug].stock, 3);
}

}  // namespace
}  // namespace model_test
