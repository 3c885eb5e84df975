// Social groups: membership, the school mode of species 2800, fights and their aggression
// points, and the counted encounters while the tank catches up.
#include <gtest/gtest.h>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "simulation/fish_damage.h"
#include "simulation/groups/aggression.h"
#include "simulation/groups/fight_step.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_encounters.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/social_groups.h"
#include "tests/common/group_indexes.h"
#include "tests/simulation/food_fixture.h"

using namespace sim;

using namespace model;

namespace simtest {
namespace {

using testing_groups::Stale_Group_Indexes;
using toolbox::random_draw_for;

class Social : public FoodTank {
  protected:
    i16 adult_of(i16 species_index, u8 sex = 'M', u32 days = 500, i16 power = 50) {
        const i16 f = add_fish(species_index);
        fish(f).age = days * 1440;
        fish(f).sex = sex;
        fish(f).condition.power = power;
        return f;
    }
    i32 points_of(std::initializer_list<i16> fishes) {
        i32 sum = 0;
        for (i16 f : fishes) sum += fish(f).aggression_points;
        return sum;
    }
};

TEST_F(Social, SchoolMode_FollowsTheCountsOfSpecies2800) {
    const i16 sumatra = add_species(2800);
    struct Case {
        int males, females;
        i16 mode;
    } cases[] = {{1, 0, 0}, {1, 1, 2}, {2, 1, 2}, {4, 0, 2}, {2, 2, 0},
                 {2, 3, 1}, {4, 1, 0}, {5, 1, 1}, {0, 6, 1}};
    for (const Case& c : cases) {
        social_groups() = {};
        for (int i = 0; i < c.males; ++i) Count_Class_2800_Fish(adult_of(sumatra, 'M'));
        for (int i = 0; i < c.females; ++i) Count_Class_2800_Fish(adult_of(sumatra, 'F'));
        Update_Social_Mode();
        EXPECT_EQ(social_groups().school_mode, c.mode) << c.males << " males, " << c.females;
    }
}

TEST_F(Social, Membership_ByAgeAndSpecies) {
    const i16 elders = add_species(2400);
    const i16 sumatra = add_species(2800);
    const i16 old = adult_of(elders, 'M', 560, 41);    // adult age 601
    const i16 young = adult_of(elders, 'M', 560, 40);  // 600
    const i16 schooler = adult_of(sumatra, 'F', 360, 41);
    const i16 small = adult_of(sumatra, 'F', 10, 0);
    for (i16 f : {old, young}) Join_Elder_Group(f);
    for (i16 f : {schooler, small}) Count_Class_2800_Fish(f);
    EXPECT_EQ(fish(old).social_group, kElderGroup);
    EXPECT_EQ(fish(young).social_group, kNoIndex);
    EXPECT_EQ(fish(schooler).social_group, kSchoolGroup);
    EXPECT_EQ(fish(small).social_group, kNoIndex) << "counted, but too young for the school";
    EXPECT_EQ(social_groups().total_2800, 2);
    EXPECT_EQ(social_groups().females_2800, 2);
    // A full table takes no more.
    for (int i = 0; i < 12; ++i) Join_Elder_Group(adult_of(elders, 'M', 700));
    EXPECT_EQ(social_groups().groups[kElderGroup].count, kGroupCapacity);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Social, Aggression_PointsByPowerStrengthSpeciesAndSpeed) {
    const i16 elders = add_species(2400);
    struct Case {
        bool caring_attacker;
        i16 a_power, v_power, strength;
        double speed;
        u16 victim, attacker;
    } cases[] = {
        {true, 50, 40, 0, 1.0, 1, 0},     // (150 - 40) x 5 / 50 = 11, a tenth of it
        {false, 50, 40, 0, 1.0, 11, 0},   // the same from an elder
        {false, 50, 40, 25, 1.0, 66, 2},  // (80 - 50) x 30 / 400 for the attacker
        {false, 50, 40, 0, 2.0, 22, 0},
        {false, 10, 90, 25, 1.0, 0, 12},  // the victim is the stronger: (180 - 10) x 30 / 400
    };
    for (const Case& c : cases) {
        world().aquarium.speed = c.speed;
        const i16 a = adult_of(c.caring_attacker ? species : elders, 'M', 500, c.a_power);
        const i16 v = adult_of(species, 'M', 500, c.v_power);
        Aggression(a, v, c.strength);
        EXPECT_EQ(fish(v).aggression_points, c.victim) << c.a_power << " on " << c.v_power;
        EXPECT_EQ(fish(a).aggression_points, c.attacker) << c.a_power << " on " << c.v_power;
    }
}

TEST_F(Social, AggressionPoints_CostHealthInStepsOf5000_ThenSicknessThenDeath) {
    load_sickness_slot();
    world().species[species].susceptibilities.count = 1;
    world().species[species].susceptibilities.sickness_ids[0] = 401;
    const i16 f = adult_of(species);
    fish(f).aggression_points = 4990;
    Add_Aggression_Points(f, 20);
    EXPECT_EQ(fish(f).condition.health, 79);
    EXPECT_EQ(fish(f).aggression_points, 10);
    EXPECT_FALSE(Is_Fish_Sick(f));

    const i16 weak = adult_of(species);
    fish(weak).condition.health = 30;  // the sickness limit
    Add_Aggression_Points(weak, 5000);
    EXPECT_EQ(fish(weak).condition.health, 29);
    EXPECT_TRUE(Is_Fish_Sick(weak)) << "a fight made the weak fish sick";

    const i16 dying = adult_of(species);
    fish(dying).condition.health = 11;  // one above its lower limit
    Join_Adult_Group(dying);
    Add_Aggression_Points(dying, 5000);
    EXPECT_NE(fish(dying).death_time, 0u);
    EXPECT_EQ(fish(dying).death_cause, kCauseAggression);
    EXPECT_EQ(fish(dying).social_group, kNoIndex) << "the dead leave their group";
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Social, Superior_ByThreeDaysOfAgeElsePowerAndCourage) {
    struct Case {
        u32 a_age, b_age;
        i16 a_sum, b_sum;
        bool superior;
    } cases[] = {
        {10000, 5679, 0, 99, true},   // 4321 minutes older
        {10000, 5680, 0, 99, false},  // exactly three days: the sums decide
        {5680, 10000, 99, 0, true},    {5679, 10000, 99, 0, false},
        {10000, 10000, 60, 60, false},  // equal sums: the second
        {10000, 10000, 61, 60, true},
    };
    for (const Case& c : cases) {
        const i16 a = adult_of(species), b = adult_of(species);
        fish(a).age = c.a_age;
        fish(b).age = c.b_age;
        fish(a).condition.power = c.a_sum;
        fish(a).condition.courage = 0;
        fish(b).condition.power = c.b_sum;
        fish(b).condition.courage = 0;
        EXPECT_EQ(Is_Superior(a, b), c.superior) << c.a_age << " vs " << c.b_age;
    }
}

TEST_F(Social, CatchUp_TenElders_MeetOncePerSixSeconds) {
    const i16 elders = add_species(2400);
    std::vector<i16> group;
    for (int i = 0; i < 10; ++i) {
        group.push_back(adult_of(elders, 'M', 700, 50));
        Join_Elder_Group(group.back());
    }
    for (i16 g = 0; g < kGroupCount; ++g) Set_Group_Time(g, 1000);
    // Ten encounters of members 0 and 1 at strength 0: 10 points each; an eleventh would draw
    // from the generator.
    std::vector<i16> draws;
    for (int i = 0; i < 10; ++i) {
        toolbox::script_random(
            {random_draw_for(0, 9, 0), random_draw_for(0, 9, 1), random_draw_for(1, 15, 2)});
    }
    Catch_Up_Social_Groups(1060);
    EXPECT_TRUE(toolbox::context().random.scripted.empty());
    i32 sum = 0;
    for (i16 f : group) sum += fish(f).aggression_points;
    EXPECT_EQ(sum, 100);
    EXPECT_EQ(social_groups().last_step[kElderGroup], 1060u);
    Catch_Up_Social_Groups(1065);
    sum = 0;
    for (i16 f : group) sum += fish(f).aggression_points;
    EXPECT_EQ(sum, 100) << "five seconds: no encounter yet";
    EXPECT_EQ(social_groups().last_step[kElderGroup], 1065u);
}

TEST_F(Social, CatchUp_ASingleMaleWithSpecies2800_IsOnlyHunted) {
    const i16 sumatra = add_species(2800);
    const i16 male = adult_of(species, 'M', 500, 0);
    Join_Adult_Group(male);
    std::vector<i16> school;
    for (int i = 0; i < 3; ++i) {
        school.push_back(adult_of(sumatra, 'M', 500, 50));
        Count_Class_2800_Fish(school.back());
    }
    Update_Social_Mode();
    for (i16 g = 0; g < kGroupCount; ++g) Set_Group_Time(g, 0);
    Catch_Up_Social_Groups(60);
    EXPECT_GT(fish(male).aggression_points, 0);
    EXPECT_EQ(social_groups().last_step[kMaleGroup], 60u);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Social, Fights_CaringOrSuperiorFishLeads_TheChaseEndsWithAggression) {
    const i16 a = add_swimming_fish({200, 200});
    const i16 b = add_swimming_fish({200, 260});
    fish(a).age = 100 * 1440;
    fish(b).age = 110 * 1440;  // b is superior
    Join_Adult_Group(a);
    Join_Adult_Group(b);
    Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    EXPECT_TRUE(fish(a).paired && fish(b).paired);
    EXPECT_TRUE(fish(b).leader) << "the superior fish leads";
    EXPECT_FALSE(fish(a).leader);
    EXPECT_EQ(social_groups().chase_count, 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");

    // A leader with a chase count ends after that many rounds with the rounds as strength.
    Set_Fish_Chase_Count(b, 2);
    Compute_Follow_Target(object_of(b));
    Compute_Follow_Target(object_of(b));
    EXPECT_TRUE(fish(b).paired);
    Compute_Follow_Target(object_of(b));
    EXPECT_FALSE(fish(b).paired || fish(a).paired);
    EXPECT_EQ(social_groups().chase_count, 0);
    EXPECT_FALSE(fish(a).fight_ready) << "the loser rests until its next target";
    EXPECT_GT(fish(a).aggression_points, 0);

    // Leaving the group in a fight ends the fight for both.
    Set_Fish_Follow_Flag(a, 1);
    Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    Leave_Social_Group(b);
    EXPECT_FALSE(fish(a).paired);
    EXPECT_EQ(social_groups().chase_count, 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Social, AnEarlierFishRemoved_FightersAndMembersFollowTheirFishDown) {
    const i16 gone = add_swimming_fish({100, 100});
    const i16 a = add_swimming_fish({200, 200});
    const i16 b = add_swimming_fish({200, 260});
    fish(a).age = fish(b).age = 500 * 1440;
    Join_Adult_Group(a);
    Join_Adult_Group(b);
    Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    Leave_Social_Group(gone);
    Remove_Sprite_At(Find_Fish_Sprite(gone));
    world().fish.remove(gone);
    Remove_Fish_From_Social(gone);
    EXPECT_EQ(fish(a - 1).opponent, b - 1);
    EXPECT_EQ(fish(b - 1).opponent, a - 1);
    EXPECT_EQ(social_groups().groups[kMaleGroup].members[0], a - 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Social, DeadFishOfSpecies2800_AreNoLongerCounted_AndTheSchoolModeFollows) {
    const i16 sumatra = add_species(2800);
    std::vector<i16> school;
    for (int i = 0; i < 6; ++i) {
        school.push_back(adult_of(sumatra, i % 2 ? 'F' : 'M'));
        Count_Class_2800_Fish(school.back());
    }
    Update_Social_Mode();
    ASSERT_EQ(social_groups().school_mode, 1);
    Kill_Fish(school[0], kCauseAggression);
    EXPECT_EQ(social_groups().total_2800, 5);
    EXPECT_EQ(social_groups().males_2800, 2);
    EXPECT_EQ(social_groups().school_mode, 1) << "2 males and 3 females";
    Kill_Fish(school[2], kCauseAggression);
    EXPECT_EQ(social_groups().total_2800, 4);
    EXPECT_EQ(social_groups().school_mode, 0) << "one male among four";
    Kill_Fish(school[4], kCauseAggression);
    EXPECT_EQ(social_groups().total_2800, 3);
    EXPECT_EQ(social_groups().school_mode, 2) << "three females fight";
    Kill_Fish(school[4], kCauseAggression);
    EXPECT_EQ(social_groups().total_2800, 3) << "a fish dies once";
    // The body taken out later is not counted off again.
    Uncount_Class_2800_Fish(school[4]);
    EXPECT_EQ(social_groups().total_2800, 3);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Social, NinthChase_IsNotStarted) {
    std::vector<i16> fish_list;
    for (int i = 0; i < 18; ++i)
        fish_list.push_back(add_swimming_fish({200, static_cast<i16>(20 + i * 30)}));
    for (int i = 0; i < 9; ++i) {
        const i16 a = fish_list[2 * i], b = fish_list[2 * i + 1];
        Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    }
    EXPECT_EQ(social_groups().chase_count, kChaseCapacity);
    EXPECT_FALSE(fish(fish_list[16]).paired);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

}  // namespace
}  // namespace simtest
