// Social groups: membership, the school mode of species 2800, fights and their aggression
// points, and the counted encounters while the tank catches up.
#include <gtest/gtest.h>

#include <array>
#include <deque>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "simulation/fish_damage.h"
#include "simulation/groups/aggression.h"
#include "simulation/groups/fight_moves.h"
#include "simulation/groups/fight_step.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_encounters.h"
#include "simulation/groups/group_membership.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/parental_care.h"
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
    } cases[] = {{1, 0, 0}, {1, 1, 2}, {2, 1, 2}, {4, 0, 2}, {0, 4, 2}, {2, 2, 0},
                 {2, 3, 1}, {3, 2, 1}, {4, 1, 0}, {5, 1, 1}, {0, 6, 1}};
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
    // Whatever they carried in, they join as fresh fighters: not fighting, no points, ready.
    for (i16 f : {old, schooler}) {
        fish(f).paired = 1;
        fish(f).aggression_points = 77;
        fish(f).fight_ready = 0;
    }
    for (i16 f : {old, young}) Join_Elder_Group(f);
    for (i16 f : {schooler, small}) Count_Class_2800_Fish(f);
    EXPECT_EQ(fish(old).social_group, kElderGroup);
    EXPECT_EQ(fish(young).social_group, kNoIndex);
    EXPECT_EQ(fish(schooler).social_group, kSchoolGroup);
    EXPECT_EQ(fish(small).social_group, kNoIndex) << "counted, but too young for the school";
    EXPECT_EQ(social_groups().total_2800, 2);
    EXPECT_EQ(social_groups().females_2800, 2);
    for (i16 f : {old, schooler}) {
        EXPECT_EQ(fish(f).paired, 0);
        EXPECT_EQ(fish(f).aggression_points, 0);
        EXPECT_EQ(fish(f).fight_ready, 1);
    }
    // Adults of the caring species join the group of their sex.
    const i16 male = adult_of(species, 'M'), female = adult_of(species, 'F');
    for (i16 f : {male, female}) Join_Adult_Group(f);
    EXPECT_EQ(fish(male).social_group, kMaleGroup);
    EXPECT_EQ(fish(female).social_group, kFemaleGroup);
    EXPECT_EQ(social_groups().groups[kFemaleGroup].count, 1);
    // A full table takes no more.
    for (int i = 0; i < 12; ++i) Join_Elder_Group(adult_of(elders, 'M', 700));
    EXPECT_EQ(social_groups().groups[kElderGroup].count, kGroupCapacity);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// A fish loaded with the tank, or imported into it, joins the groups its species and age give:
// an old fish of species 2400 the elders, a grown schooler of 2800 the school, counted, and a
// young fish with a known father its brood; the school mode follows the counts (after the load,
// one schooler of each sex: they fight; after the import two of each: none).
TEST_F(Social, Membership_AtLoadAndAtImport) {
    const i16 elders = add_species(2400);
    const i16 sumatra = add_species(2800);
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "imported");
        const i16 old = adult_of(elders, 'M', 560, 41);
        const i16 schooler = adult_of(sumatra, 'F', 360, 41);
        const i16 male_schooler = adult_of(sumatra, 'M', 360, 41);
        const i16 fry = adult_of(species, 'M', 5, 0);
        fish(fry).life_stage = 2;
        fish(fry).father.own_id = loaded ? 8 : 9;
        fish(fry).mother.own_id = 7;  // no fish here: the brood has no guard
        const i16 total = social_groups().total_2800;
        for (i16 f : {old, schooler, male_schooler, fry}) {
            if (loaded) {
                Join_Loaded_Fish_Groups(f);
            } else {
                Join_Imported_Fish_Groups(f);
            }
        }
        if (loaded) Restore_Loaded_Groups();
        EXPECT_EQ(fish(old).social_group, kElderGroup);
        EXPECT_EQ(fish(schooler).social_group, kSchoolGroup);
        EXPECT_NE(fish(fry).brood, kNoIndex) << "a young fish with a known father";
        EXPECT_EQ(social_groups().total_2800, total + 2);
        EXPECT_EQ(social_groups().school_mode, loaded ? 2 : 0);
    }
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
        {false, 20, 50, 0, 1.0, 1, 1},    // exactly one point each way: 10 x 5 / 50, 80 x 5 / 400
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
    const i16 at_limit = adult_of(species);
    fish(at_limit).condition.health = 31;
    Add_Aggression_Points(at_limit, 5000);
    EXPECT_EQ(fish(at_limit).condition.health, 30);
    EXPECT_FALSE(Is_Fish_Sick(at_limit)) << "health at the limit itself is not yet sick";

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

// Two members of a group meet once per 30 seconds; one encounter in fifteen is fought at strength
// 25. Two males beside schooling fish are hunted by them on a coin's head and meet each other on
// its tail; schooling fish that fight among themselves (mode 2) meet only on a coin's head. Every
// draw comes from the generator's sequence in that order.
TEST_F(Social, CatchUp_TwoMembersMeet_OneEncounterInFifteenAtStrength25) {
    const i16 elders = add_species(2400);
    const i16 sumatra = add_species(2800);
    enum Kind { kElders, kMales, kMalesBesideASchooler, kSchooling };
    struct Case {
        Kind kind;
        i16 coin;  // 0: none drawn
        i16 roll;  // 0: no encounter
        u16 victim, attacker;
    } cases[] = {
        {kElders, 0, 2, 10, 0},  // (150 - 50) x 5 / 50, 50 x 5 / 400
        {kElders, 0, 1, 60, 3},  // (150 - 50) x 30 / 50, 50 x 30 / 400
        {kMales, 0, 2, 1, 0},    // a caring species: a tenth
        {kMalesBesideASchooler, 2, 2, 1, 0},
        {kMalesBesideASchooler, 1, 2, 22, 0},  // the schooler's (270 - 50) x 5 / 50
        {kSchooling, 1, 1, 60, 3},
        {kSchooling, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << ", coin " << c.coin << ", roll " << c.roll);
        social_groups() = {};
        const i16 kind_species = c.kind == kElders      ? elders
                                 : c.kind == kSchooling ? sumatra
                                                        : species;
        const i16 older = adult_of(kind_species, 'M', 710, 50);
        const i16 younger = adult_of(kind_species, 'M', 700, 50);
        for (i16 f : {older, younger}) {
            Join_Imported_Fish_Groups(f);
            Join_Adult_Group(f);
            Set_Fish_Follow_Flag(f, 1);
        }
        const bool hunted = c.kind == kMalesBesideASchooler && c.coin == 1;
        if (c.kind == kMalesBesideASchooler) {
            Join_Imported_Fish_Groups(adult_of(sumatra, 'M', 500, 90));
            ASSERT_EQ(social_groups().groups[kSchoolGroup].count, 1);
        }
        const i16 group = c.kind == kElders      ? kElderGroup
                          : c.kind == kSchooling ? kSchoolGroup
                                                 : kMaleGroup;
        ASSERT_EQ(social_groups().groups[group].count, 2);
        if (c.kind == kSchooling) {
            ASSERT_EQ(social_groups().school_mode, 2);
        }
        for (i16 g = 0; g < kGroupCount; ++g) Set_Group_Time(g, 1000);
        std::deque<i16> draws;
        if (c.coin != 0) draws.push_back(random_draw_for(1, 2, c.coin));
        if (hunted) {
            draws.insert(draws.end(), {random_draw_for(0, 0, 0), random_draw_for(0, 1, 1),
                                       random_draw_for(1, 15, c.roll)});
        } else if (c.roll != 0) {
            draws.insert(draws.end(), {random_draw_for(0, 1, 0), random_draw_for(0, 1, 1),
                                       random_draw_for(1, 15, c.roll)});
        }
        toolbox::context().random.scripted = draws;
        const u32 generator = toolbox::context().random.generator;
        Catch_Up_Social_Groups(1030);
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
        EXPECT_EQ(toolbox::context().random.generator, generator) << "nothing more drawn";
        EXPECT_EQ(fish(younger).aggression_points, c.victim);
        EXPECT_EQ(fish(older).aggression_points, c.attacker);
        EXPECT_EQ(social_groups().last_step[group], 1030u);
    }
}

// The time of a group's last encounters is kept for the four groups only: any other group number
// changes nothing.
TEST_F(Social, GroupTime_KeptForTheFourGroupsOnly) {
    for (i16 g = 0; g < kGroupCount; ++g) Set_Group_Time(g, 100 + g);
    const Social_Groups before = social_groups();
    for (const i16 g : {kNoIndex, kGroupCount}) Set_Group_Time(g, 5000);
    EXPECT_EQ(social_groups().last_step, before.last_step);
    EXPECT_EQ(social_groups().chase, before.chase);
    EXPECT_EQ(social_groups().chase_count, before.chase_count);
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

// A counted encounter pairs two random members; a member drawn twice meets the next one in the
// table instead. The older (superior) of the two attacks: of the elders aged 700, 710 and 720
// days, the one the older attacks is the one that gets points.
TEST_F(Social, CatchUp_AMemberDrawnTwiceMeetsTheNextOne) {
    const i16 elders = add_species(2400);
    struct Case {
        i16 first, second, victim;
    } cases[] = {{2, 1, 1}, {2, 2, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        social_groups() = {};
        std::vector<i16> group;
        for (u32 days : {700, 710, 720}) {
            group.push_back(adult_of(elders, 'M', days, 50));
            Join_Elder_Group(group.back());
        }
        Set_Group_Time(kElderGroup, 1000);
        toolbox::script_random({random_draw_for(0, 2, c.first), random_draw_for(0, 2, c.second),
                                random_draw_for(1, 15, 2)});
        Catch_Up_Social_Groups(1020);  // one encounter in 20 seconds among three
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
        for (i16 i = 0; i < 3; ++i) {
            EXPECT_EQ(fish(group[i]).aggression_points, i == c.victim ? 10 : 0)
                << "drawn " << c.first << " and " << c.second << ", member " << i;
        }
    }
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

// Species 2800 hunt only the male and female groups: a lone elder and a lone schooler meet no one.
// The hunt ends with its last victim: a male that dies at the first of ten encounters due is
// the last one attacked.
TEST_F(Social, CatchUp_SchoolersHuntTheMalesAndFemalesOnly_AndStopWhenNoneIsLeft) {
    const i16 elders = add_species(2400);
    const i16 sumatra = add_species(2800);
    const i16 elder = adult_of(elders, 'M', 700, 50);
    Join_Elder_Group(elder);
    const i16 schooler = adult_of(sumatra, 'M', 500, 40);
    Count_Class_2800_Fish(schooler);
    const i16 male = adult_of(species, 'M', 500, 100);
    Join_Adult_Group(male);
    fish(male).condition.health = 11;  // one above its lower limit
    fish(male).aggression_points = 4999;
    Update_Social_Mode();
    for (i16 g = 0; g < kGroupCount; ++g) Set_Group_Time(g, 0);
    // The first encounter at strength 0: the male gets (120 - 100) x 5 / 50 = 2 points, which
    // kill it, and the schooler (200 - 40) x 5 / 400 = 2.
    toolbox::script_random(
        {random_draw_for(0, 0, 0), random_draw_for(0, 0, 0), random_draw_for(1, 15, 2)});
    Catch_Up_Social_Groups(600);
    EXPECT_NE(fish(male).death_time, 0u);
    EXPECT_EQ(fish(schooler).aggression_points, 2);
    EXPECT_EQ(fish(elder).aggression_points, 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// The hunt also ends with its last hunter: a schooler that dies of the points of its first
// encounter hunts no more, and nothing more is drawn.
TEST_F(Social, CatchUp_TheHuntEndsWithTheLastSchooler) {
    const i16 sumatra = add_species(2800);
    const i16 schooler = adult_of(sumatra, 'M', 500, 0);
    Count_Class_2800_Fish(schooler);
    ASSERT_EQ(fish(schooler).social_group, kSchoolGroup);
    fish(schooler).condition.health = 11;  // one above its lower limit
    fish(schooler).aggression_points = 4999;
    const i16 male = adult_of(species, 'M', 500, 100);
    Join_Adult_Group(male);
    Update_Social_Mode();
    for (i16 g = 0; g < kGroupCount; ++g) Set_Group_Time(g, 0);
    // Ten encounters due; at the first the schooler gets (200 - 0) x 5 / 400 = 2 points, which
    // kill it, and the male none.
    toolbox::script_random(
        {random_draw_for(0, 0, 0), random_draw_for(0, 0, 0), random_draw_for(1, 15, 2)});
    const u32 generator = toolbox::context().random.generator;
    Catch_Up_Social_Groups(600);
    EXPECT_TRUE(toolbox::context().random.scripted.empty());
    EXPECT_EQ(toolbox::context().random.generator, generator) << "nothing more drawn";
    EXPECT_NE(fish(schooler).death_time, 0u);
    EXPECT_EQ(social_groups().groups[kSchoolGroup].count, 0);
    EXPECT_EQ(fish(male).aggression_points, 0);
    EXPECT_EQ(social_groups().last_step[kMaleGroup], 600u);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// The encounters within a group end when one member is left: of two elders, the one that dies
// at the first of twenty encounters due is the last one met, and nothing more is drawn.
TEST_F(Social, CatchUp_EncountersWithinAGroupEndWhenOneMemberIsLeft) {
    const i16 elders = add_species(2400);
    const i16 older = adult_of(elders, 'M', 710, 50);
    const i16 younger = adult_of(elders, 'M', 700, 50);
    for (i16 f : {older, younger}) Join_Elder_Group(f);
    fish(younger).condition.health = 11;  // one above its lower limit
    fish(younger).aggression_points = 4999;
    for (i16 g = 0; g < kGroupCount; ++g) Set_Group_Time(g, 0);
    // The older attacks at strength 0: (150 - 50) x 5 / 50 = 10 points kill the younger.
    toolbox::script_random(
        {random_draw_for(0, 1, 0), random_draw_for(0, 1, 1), random_draw_for(1, 15, 2)});
    const u32 generator = toolbox::context().random.generator;
    Catch_Up_Social_Groups(600);
    EXPECT_TRUE(toolbox::context().random.scripted.empty());
    EXPECT_EQ(toolbox::context().random.generator, generator) << "nothing more drawn";
    EXPECT_NE(fish(younger).death_time, 0u);
    EXPECT_EQ(social_groups().groups[kElderGroup].count, 1);
    EXPECT_EQ(social_groups().last_step[kElderGroup], 600u);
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

// The fish led in a fight is caught once its leader is within its reach and swims on. A fish
// whose opponent vanished without leaving the fight ends its own side: it rests, and if it led,
// its chase leaves the list.
TEST_F(Social, Fights_TheLedFishIsCaughtInReach_AFishWithoutItsOpponentEndsItsSide) {
    const i16 b = add_swimming_fish({200, 230});
    ASSERT_EQ(b, 0);
    const i16 a = add_swimming_fish({200, 200});
    fish(a).age = 100 * 1440;
    fish(b).age = 110 * 1440;  // b leads
    Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    ASSERT_TRUE(fish(b).leader);
    object_of(a).move_state = 1;  // pausing
    Compute_Follow_Target(object_of(a));
    EXPECT_EQ(fish(a).caught, 1);
    EXPECT_EQ(object_of(a).move_state, 2) << "it swims";
    Break_Chase(a);
    Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    EXPECT_EQ(fish(a).caught, 0) << "its next fight starts uncaught";
    Break_Chase(a);

    for (const bool leads : {true, false}) {
        SCOPED_TRACE(leads ? "the leader" : "the led fish");
        const i16 c = add_swimming_fish({300, 200});
        const i16 d = add_swimming_fish({300, 230});
        fish(c).age = 100 * 1440;
        fish(d).age = 110 * 1440;  // d leads
        Start_Fight(c, d, object_of(c), Find_Fish_Sprite(d));
        const i16 me = leads ? d : c;
        const i16 chases = social_groups().chase_count;
        Set_Fish_Follow_Flag(me, 1);
        fish(me).opponent = kNoIndex;
        Compute_Follow_Target(object_of(me));
        EXPECT_FALSE(fish(me).paired);
        EXPECT_EQ(fish(me).fight_ready, 0);
        EXPECT_EQ(social_groups().chase_count, leads ? chases - 1 : chases);
        EXPECT_FALSE(fish(b).paired) << "fish 0, out of this fight, stays out";
    }
}

// Both fish swim when a fight starts. A leader with a count of rounds ends its chase after that
// many with the rounds as strength, and the fish it led swims off; a chase without a count (the
// usual one) runs, uncounted, until the led fish is caught. The fish beside them pause on.
TEST_F(Social, ALeaderEndsItsChaseAfterItsCount_AChaseWithoutOneRunsTillTheCatch) {
    const i16 beside[] = {add_swimming_fish({100, 100}), add_swimming_fish({100, 500})};
    for (const i16 count : {0, 1, 25}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        const i16 leader = add_swimming_fish({300, 200});
        const i16 led = add_swimming_fish({300, 260});
        fish(leader).age = 110 * 1440;
        fish(led).age = 100 * 1440;
        fish(leader).condition.power = 100;
        fish(led).condition.power = 0;
        Start_Fight(led, leader, object_of(led), Find_Fish_Sprite(leader));
        ASSERT_TRUE(fish(leader).leader);
        EXPECT_EQ(object_of(led).move_state, 2);
        EXPECT_EQ(object_of(leader).move_state, 2);
        Set_Fish_Chase_Count(leader, count);
        const int steps = count == 0 ? 40 : count;
        for (int s = 0; s < steps; ++s) Compute_Follow_Target(object_of(leader));
        EXPECT_TRUE(fish(leader).paired && fish(led).paired) << "still chasing";
        EXPECT_EQ(fish(led).aggression_points, 0);
        object_of(led).move_state = 1;
        Compute_Follow_Target(object_of(leader));
        if (count == 0) {
            EXPECT_TRUE(fish(leader).paired && fish(led).paired) << "still chasing";
            EXPECT_EQ(fish(leader).fight_rounds, 0);
            Break_Chase(leader);
            continue;
        }
        EXPECT_FALSE(fish(leader).paired || fish(led).paired);
        // (300 - 0) x (rounds + 5) / 50, a tenth of it from a caring species.
        EXPECT_EQ(fish(led).aggression_points, 300 * (count + 1 + 5) / 50 / 10);
        EXPECT_EQ(object_of(led).move_state, 2) << "the led fish swims off";
    }
    for (const i16 f : beside) EXPECT_EQ(object_of(f).move_state, 1);
    EXPECT_EQ(social_groups().chase_count, 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// A fish is within the reach of one whose rectangle, grown by 10 across and 100 up and down,
// overlaps its own; rectangles that only touch are apart.
TEST_F(Social, OpponentWithinReach_10AcrossAnd100UpOrDown_TouchingIsApart) {
    const i16 me = add_swimming_fish({200, 200});  // reach: 90..310 down, 170..230 across
    struct Case {
        i16 v, h;  // the other fish's rectangle: v - 10..v + 10, h - 20..h + 20
        bool reach;
    } cases[] = {
        {200, 249, true}, {200, 250, false},  // its left edge at 229, 230
        {200, 151, true}, {200, 150, false},  // its right edge at 171, 170
        {319, 200, true}, {320, 200, false},  // its top at 309, 310
        {81, 200, true},  {80, 200, false},   // its bottom at 91, 90
    };
    for (const Case& c : cases) {
        const i16 other = add_swimming_fish({c.v, c.h});
        EXPECT_EQ(Opponent_Within_Reach(me, other, object_of(me).rect), c.reach)
            << "at " << c.v << ", " << c.h;
    }
}

// A schooling fish in a chase steps its fight like any fighter: leading, it counts its rounds;
// led by another schooler, it is caught within reach. The fish it hunts swims at once.
TEST_F(Social, ASchoolerInAChase_StepsItsFight) {
    const i16 sumatra = add_species(2800);
    const i16 hunter = add_swimming_fish({200, 200});
    const i16 prey = add_swimming_fish({200, 300});
    const i16 b = add_swimming_fish({300, 230});
    const i16 a = add_swimming_fish({300, 200});
    for (i16 f : {hunter, a, b}) {
        fish(f).species = sumatra;
        fish(f).age = 100 * 1440;
    }
    fish(b).age = 110 * 1440;  // b leads a
    fish(prey).sex = 'M';
    fish(prey).age = 500 * 1440;
    Join_Adult_Group(prey);
    ASSERT_EQ(fish(hunter).social_group, kNoIndex);
    School_Step(object_of(hunter));
    EXPECT_FALSE(fish(prey).paired) << "a schooler outside the school hunts no one";
    Start_School_Chase(hunter, prey, object_of(hunter), Find_Fish_Sprite(prey));
    ASSERT_TRUE(fish(hunter).leader);
    EXPECT_EQ(object_of(prey).move_state, 2);
    Set_Fish_Chase_Count(hunter, 1);
    School_Step(object_of(hunter));
    EXPECT_TRUE(fish(hunter).paired);
    School_Step(object_of(hunter));
    EXPECT_FALSE(fish(hunter).paired || fish(prey).paired);

    Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    ASSERT_TRUE(fish(b).leader);
    School_Step(object_of(a));
    EXPECT_EQ(fish(a).caught, 1);
}

// A member of a group, ready to fight and in no fight, picks one with a ready member within its
// reach; the elders are a group like the others.
TEST_F(Social, AReadyMember_PicksAFightWithAReadyMemberInReach) {
    const i16 elders = add_species(2400);
    const i16 rival = add_swimming_fish({200, 260});
    const i16 me = add_swimming_fish({200, 200});
    for (i16 f : {rival, me}) {
        fish(f).species = elders;
        fish(f).age = 560 * 1440;
        Join_Elder_Group(f);
        Set_Fish_Follow_Flag(f, 1);
    }
    ASSERT_EQ(fish(me).social_group, kElderGroup);
    Compute_Follow_Target(object_of(me));
    EXPECT_TRUE(fish(me).paired);
    EXPECT_EQ(fish(me).opponent, rival);
}

// A member looks for its fight among five members of its group at most, from a random one on:
// in a group of seven whose members 1 to 4 are not ready, member 0 starting at itself does not
// reach member 5; starting at member 1, it fights member 5.
TEST_F(Social, AReadyMember_TriesFiveMembersAtMost) {
    const i16 elders = add_species(2400);
    std::vector<i16> group;
    for (int i = 0; i < 7; ++i) {
        group.push_back(add_swimming_fish({200, static_cast<i16>(200 + 20 * i)}));
        fish(group.back()).species = elders;
        fish(group.back()).age = 560 * 1440;
        Join_Elder_Group(group.back());
    }
    ASSERT_EQ(social_groups().groups[kElderGroup].count, 7);
    for (int i = 1; i <= 4; ++i) fish(group[i]).fight_ready = 0;
    toolbox::script_random({random_draw_for(0, 6, 0)});
    Compute_Follow_Target(object_of(group[0]));
    EXPECT_FALSE(fish(group[0]).paired);
    toolbox::script_random({random_draw_for(0, 6, 1)});
    Compute_Follow_Target(object_of(group[0]));
    EXPECT_TRUE(fish(group[0]).paired);
    EXPECT_EQ(fish(group[0]).opponent, group[5]);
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

// A fish taken out of the tank leaves its group and is counted off, and the school mode follows;
// the members after it follow their fish down the table.
TEST_F(Social, AFishTakenOut_LeavesItsGroupAndIsCountedOff) {
    const i16 sumatra = add_species(2800);
    const i16 gone = adult_of(sumatra, 'M');
    const i16 stays = adult_of(sumatra, 'F');
    for (i16 f : {gone, stays}) Count_Class_2800_Fish(f);
    Update_Social_Mode();
    ASSERT_EQ(social_groups().groups[kSchoolGroup].count, 2);
    ASSERT_EQ(social_groups().school_mode, 2);
    Removed_Fish_Leaves_Groups(gone);
    world().fish.remove(gone);
    Renumber_Groups_After_Fish(gone);
    EXPECT_EQ(social_groups().total_2800, 1);
    EXPECT_EQ(social_groups().school_mode, 0) << "the one left fights no one";
    EXPECT_EQ(social_groups().groups[kSchoolGroup].count, 1);
    EXPECT_EQ(social_groups().groups[kSchoolGroup].members[0], stays - 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// An elder that dies leaves the elders' table like a member of any other group.
TEST_F(Social, AnElderThatDies_LeavesTheElders) {
    const i16 elders = add_species(2400);
    const i16 dies = adult_of(elders, 'M', 700);
    const i16 lives = adult_of(elders, 'M', 700);
    for (i16 f : {dies, lives}) Join_Elder_Group(f);
    ASSERT_EQ(social_groups().groups[kElderGroup].count, 2);
    Kill_Fish(dies, kCauseAggression);
    EXPECT_EQ(fish(dies).social_group, kNoIndex);
    EXPECT_EQ(social_groups().groups[kElderGroup].count, 1);
    EXPECT_EQ(social_groups().groups[kElderGroup].members[0], lives);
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

// The chaser aims at the tail of the fish it chases (the edge behind the way that fish faces), but
// never at a point it would have to turn back for: heading right toward a target beyond that tail,
// it aims one pixel behind itself; heading left, one pixel ahead.
TEST_F(Social, ChaseTarget_AimsAtTheTailOfTheFleeingFish) {
    struct Case {
        u16 their_heading;
        i16 my_h;
        u16 my_heading;
        i16 my_target_h, h;
    } cases[] = {
        {0, 100, 2, 100, 380},  // it faces right: its left edge
        {1, 100, 2, 100, 380},
        {5, 100, 2, 100, 380},
        {2, 100, 2, 100, 420},  // it faces left: its right edge
        {3, 100, 2, 100, 420},
        {4, 100, 2, 100, 420},
        {6, 100, 2, 100, 420},
        {0, 100, 0, 380, 380},  // heading right to a target at the tail itself: the tail
        {0, 100, 0, 500, 99},   // the target lies beyond the tail: behind the chaser
        {0, 380, 0, 500, 379},  // ... also with the chaser at the tail itself
        {3, 500, 3, 400, 501},  // heading left, mirrored
        {3, 420, 3, 400, 421},
        {3, 500, 3, 420, 420},
        {3, 500, 4, 400, 420},  // heading down-left: the tail
    };
    for (const Case& c : cases) {
        const i16 me = add_swimming_fish({150, c.my_h});
        const i16 them = add_swimming_fish({200, 400});  // rect 380..420
        fish(me).opponent = static_cast<u16>(them);
        object_of(them).heading = c.their_heading;
        object_of(me).heading = c.my_heading;
        object_of(me).target.h = c.my_target_h;
        const Point16 target = Chase_Target(object_of(me));
        EXPECT_EQ(target.h, c.h) << "their heading " << c.their_heading << ", mine "
                                 << c.my_heading;
        EXPECT_EQ(target.v, 200);
    }
}

// Outside a fight a fish hunting another swims five times as far per step, a hunted one twice as
// far; fish 0 is a prey or hunter like any other.
TEST_F(Social, OutsideAFight_AHunterSwimsFiveTimesAsFar_ItsPreyTwice) {
    const i16 first = add_swimming_fish({200, 100});
    ASSERT_EQ(first, 0);
    const i16 other = add_swimming_fish({200, 300});
    const i16 me = add_swimming_fish({200, 500});
    struct Case {
        i16 prey, hunter;
        i32 distance;
    } cases[] = {
        {kNoIndex, kNoIndex, 4}, {first, kNoIndex, 20}, {other, kNoIndex, 20},
        {kNoIndex, first, 8},    {kNoIndex, other, 8},
    };
    for (const Case& c : cases) {
        fish(me).prey_fish = c.prey;
        fish(me).hunter_fish = c.hunter;
        i32 distance = 4;
        EXPECT_FALSE(Apply_Social_Speed(object_of(me), distance));
        EXPECT_EQ(distance, c.distance) << "prey " << c.prey << ", hunter " << c.hunter;
    }
}

// Outside a fight a fish of species 2800 linked to a partner swims twice as far; a fish of
// another species so linked, as far as ever.
TEST_F(Social, OutsideAFight_ASchoolerLinkedToAPartnerSwimsTwiceAsFar) {
    const i16 sumatra = add_species(2800);
    for (const bool schooler : {true, false}) {
        const i16 f = add_swimming_fish({300, 300});
        if (schooler) fish(f).species = sumatra;
        object_of(f).mover = kMoverPaired;
        i32 distance = 4;
        EXPECT_FALSE(Apply_Social_Speed(object_of(f), distance));
        EXPECT_EQ(distance, schooler ? 8 : 4) << (schooler ? "schooler" : "other species");
    }
}

// The fleeing fish swims 800 pixels the way it faces; within its own width of a side wall's margin
// it swims away from that wall instead, and up or down as well. The margins are 15 pixels, the
// fish 40 wide: the walls' zones begin right of 585 and left of 55.
TEST_F(Social, FlightTarget_AwayTheWayItFaces_OrAwayFromANearWall) {
    struct Case {
        i16 h;
        u16 orientation;
        i16 target_h;
        bool level;  // keeps its depth in the water
    } cases[] = {
        {300, 0, 625, true}, {300, 1, 625, true}, {300, 2, 15, true},  {300, 5, 15, true},
        {300, 6, 625, true}, {585, 0, 625, true}, {586, 0, 15, false}, {586, 5, 15, false},
        {55, 4, 15, true},   {54, 4, 625, false}, {54, 0, 625, false},
    };
    for (const Case& c : cases) {
        const i16 f = add_swimming_fish({200, c.h});
        object_of(f).orientation = c.orientation;
        toolbox::script_random({random_draw_for(0, 500, 0)});  // 300 pixels up near a wall
        const Point16 target = Flight_Target(object_of(f));
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(target.h, c.target_h) << "at " << c.h << " facing " << c.orientation;
        EXPECT_EQ(target.v, c.level ? 200 : 10) << "at " << c.h << " facing " << c.orientation;
    }
    // Near a wall the draw 0..500 takes it 300..100 up for 0..200, 101..400 down above that.
    for (const auto& [draw, v] : {std::pair<i16, i16>{200, 100}, {201, 301}}) {
        const i16 f = add_swimming_fish({200, 586});
        toolbox::script_random({random_draw_for(0, 500, draw)});
        EXPECT_EQ(Flight_Target(object_of(f)).v, v) << "draw " << draw;
    }
}

// A fish turns away from its opponent: with the opponent to its right by the first table, to its
// left by the second; level with it, or already facing away, it keeps its orientation (-1).
TEST_F(Social, OrientationAwayFromTheOpponent) {
    struct Case {
        i16 opponent_dh;
        u16 orientation;
        i16 away;
    } cases[] = {
        {50, 0, 1},   {50, 3, 4},  {50, 4, -1}, {50, 9, 2}, {-50, 3, 2},
        {-50, 0, -1}, {-50, 5, 6}, {0, 2, -1},  {0, 6, -1},
    };
    for (const Case& c : cases) {
        const i16 me = add_swimming_fish({200, 300});
        const i16 them = add_swimming_fish({200, static_cast<i16>(300 + c.opponent_dh)});
        fish(me).opponent = them;
        object_of(me).orientation = c.orientation;
        EXPECT_EQ(Orientation_Away_From_Opponent(object_of(me)), c.away)
            << c.opponent_dh << " across, orientation " << c.orientation;
    }
}

// In a fight the leader swims three times as far; the led fish three times while its leader
// counts rounds, else, caught within its leader's reach, five times, and that ends the chase.
TEST_F(Social, InAFight_TheLeaderSwimsThreeTimesAsFar_TheLedFishCaughtInReachEndsTheChase) {
    struct Case {
        bool leader;
        i16 count, gap;
        i32 distance;
        bool ends;
    } cases[] = {
        {true, 0, 30, 12, false},
        {false, 5, 30, 12, false},
        {false, 0, 30, 20, true},
        {false, 0, 100, 4, false},  // out of reach: 10 across
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.leader ? "leader" : "led") << ", count " << c.count
                                        << ", " << c.gap << " apart");
        const i16 led = add_swimming_fish({300, 200});
        const i16 leader = add_swimming_fish({300, static_cast<i16>(200 + c.gap)});
        fish(leader).age = 110 * 1440;
        fish(led).age = 100 * 1440;
        Start_Fight(led, leader, object_of(led), Find_Fish_Sprite(leader));
        ASSERT_TRUE(fish(leader).leader);
        Set_Fish_Chase_Count(leader, c.count);
        i32 distance = 4;
        EXPECT_EQ(Apply_Social_Speed(object_of(c.leader ? leader : led), distance), c.ends);
        EXPECT_EQ(distance, c.distance);
        EXPECT_EQ(fish(led).paired == 0 && fish(leader).paired == 0, c.ends);
        if (!c.ends) Break_Chase(led);
    }
    EXPECT_EQ(social_groups().chase_count, 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// A pausing fish with no one to fight swims on when a chase comes within its reach: one outside
// every group, even one not ready to fight, and a ready one alone in its group.
TEST_F(Social, APausingFishWithNoOneToFight_IsWokenByANearChase) {
    const i16 a = add_swimming_fish({200, 200});
    const i16 b = add_swimming_fish({200, 260});
    Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "alone in its group" : "outside the groups");
        const i16 c = add_swimming_fish({250, 230});
        if (grouped) {
            fish(c).sex = 'M';
            fish(c).age = 500 * 1440;
            Join_Adult_Group(c);
            ASSERT_EQ(fish(c).social_group, kMaleGroup);
            ASSERT_EQ(social_groups().groups[kMaleGroup].count, 1);
        } else {
            fish(c).fight_ready = 0;
            ASSERT_EQ(fish(c).social_group, kNoIndex);
        }
        ASSERT_EQ(object_of(c).move_state, 1);
        Compute_Follow_Target(object_of(c));
        EXPECT_EQ(object_of(c).move_state, 2);
    }
}

// A schooling fish hunts the first adult of the male and female groups in reach; one time in
// fifteen it is picky and passes over a fish not ready to fight. A member without a sprite is
// never chased.
TEST_F(Social, SchoolPrey_PassesOverTheUnseen_AndWhenPickyTheUnready) {
    const i16 sumatra = add_species(2800);
    for (i16 draw : {1, 2}) {
        const i16 hunter = add_swimming_fish({200, 200});
        fish(hunter).species = sumatra;
        const i16 unseen = add_fish();
        const i16 tired = add_swimming_fish({200, 300});
        fish(tired).fight_ready = 0;
        social_groups() = {};
        for (i16 f : {unseen, tired}) {
            fish(f).sex = 'M';
            Join_Adult_Group(f);
        }
        toolbox::script_random({random_draw_for(1, 15, draw)});
        EXPECT_EQ(Find_School_Prey(object_of(hunter)), draw != 1) << "draw " << draw;
        EXPECT_EQ(fish(tired).paired != 0, draw != 1) << "draw " << draw;
        EXPECT_FALSE(fish(unseen).paired);
        if (fish(tired).paired) {
            EXPECT_TRUE(fish(hunter).leader);
        }
        Break_Chase(hunter);
    }
}

// A fish picks a fight with one less than 400 pixels away across and 100 up or down; two fish of
// species 2800 only within 200 by 50. A fish linked to food or a partner is left alone.
TEST_F(Social, ChaseRange_400By100_BetweenSchoolers200By50) {
    const i16 sumatra = add_species(2800);
    struct Case {
        bool schoolers;
        i16 dh, dv;
        u16 mover;
        bool in_range;
    } cases[] = {
        {false, 399, 99, kMoverFree, true},   {false, 400, 0, kMoverFree, false},
        {false, -399, -99, kMoverFree, true}, {false, 0, 100, kMoverFree, false},
        {false, 0, -100, kMoverFree, false},  {true, 199, 49, kMoverFree, true},
        {true, 200, 0, kMoverFree, false},    {true, 0, 50, kMoverFree, false},
        {false, 10, 10, kMoverFood, false},   {false, 10, 10, kMoverPaired, false},
    };
    for (const Case& c : cases) {
        const i16 a = add_swimming_fish({200, 300});
        const i16 b =
            add_swimming_fish({static_cast<i16>(200 + c.dv), static_cast<i16>(300 + c.dh)});
        if (c.schoolers) fish(a).species = fish(b).species = sumatra;
        object_of(b).mover = c.mover;
        EXPECT_EQ(In_Chase_Range(object_of(a), object_of(b)), c.in_range)
            << c.dh << " across, " << c.dv << " down";
    }
}

// One chase in fifteen runs for 20..30 rounds, but only against a rival more than half the
// leader's age; the others end when the chaser catches up. A caring leader never counts rounds.
TEST_F(Social, ChaseCount_OneInFifteenAgainstARivalMoreThanHalfItsAge) {
    struct Case {
        u32 rival_days;
        i16 draw;
        bool caring;
        i16 count;
    } cases[] = {
        {51, 1, false, 25},
        {50, 1, false, 0},
        {100, 2, false, 0},
        {100, 1, true, 0},
    };
    for (const Case& c : cases) {
        const i16 leader = add_swimming_fish({200, 200});
        const i16 rival = add_swimming_fish({200, 260});
        fish(leader).age = 100 * 1440;
        fish(rival).age = c.rival_days * 1440;
        if (c.caring) {
            ASSERT_TRUE(Start_Care(leader, kCareClutch, 0));
        }
        toolbox::script_random({random_draw_for(1, 15, c.draw), random_draw_for(20, 30, 25)});
        Begin_Chase(leader, rival);
        toolbox::context().random.scripted.clear();
        EXPECT_EQ(fish(leader).chase_count, c.count) << c.rival_days << " days, draw " << c.draw;
        End_Chase(leader, rival);
    }
}

// With the chase list full, a fish removed before all the fighters leaves all eight chases
// running, each naming its leader one lower.
TEST_F(Social, AFullChaseList_FollowsItsLeadersDownWhenAnEarlierFishIsRemoved) {
    const i16 gone = add_swimming_fish({100, 100});
    for (int i = 0; i < 8; ++i) {
        const i16 a = add_swimming_fish({200, static_cast<i16>(20 + i * 60)});
        const i16 b = add_swimming_fish({200, static_cast<i16>(50 + i * 60)});
        Start_Fight(a, b, object_of(a), Find_Fish_Sprite(b));
    }
    ASSERT_EQ(social_groups().chase_count, kChaseCapacity);
    std::vector<u16> leaders(social_groups().chase.begin(), social_groups().chase.end());
    Remove_Sprite_At(Find_Fish_Sprite(gone));
    world().fish.remove(gone);
    Remove_Fish_From_Social(gone);
    EXPECT_EQ(social_groups().chase_count, kChaseCapacity);
    for (int i = 0; i < kChaseCapacity; ++i) EXPECT_EQ(social_groups().chase[i], leaders[i] - 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// With a group full, a fish removed before all its members leaves all ten in it, each naming its
// fish one lower.
TEST_F(Social, AFullGroup_FollowsItsMembersDownWhenAnEarlierFishIsRemoved) {
    const i16 elders = add_species(2400);
    const i16 gone = adult_of(elders, 'M', 100);  // too young for the elders
    for (int i = 0; i < kGroupCapacity; ++i) Join_Elder_Group(adult_of(elders, 'M', 700));
    const Social_Groups::Table& table = social_groups().groups[kElderGroup];
    ASSERT_EQ(table.count, kGroupCapacity);
    const std::array<u16, kGroupCapacity> members = table.members;
    Removed_Fish_Leaves_Groups(gone);
    world().fish.remove(gone);
    Renumber_Groups_After_Fish(gone);
    EXPECT_EQ(table.count, kGroupCapacity);
    for (int i = 0; i < kGroupCapacity; ++i) EXPECT_EQ(table.members[i], members[i] - 1);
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
    // A chase begun on its own with the list full is not listed either.
    const std::array<u16, kChaseCapacity> leaders = social_groups().chase;
    Begin_Chase(fish_list[16], fish_list[17]);
    EXPECT_EQ(social_groups().chase_count, kChaseCapacity);
    EXPECT_EQ(social_groups().chase, leaders);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

}  // namespace
}  // namespace simtest
