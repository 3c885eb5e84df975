// Groups in the running tank, step by step as the animation moves the fish: a guard chases an
// intruder off its clutch, young keep to their brood's area, species 2800 school in their zone,
// fight and hunt the males of species 600, and zones wander over minutes of running.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/fish_setters.h"
#include "simulation/fish_swimming.h"
#include "simulation/groups/broods.h"
#include "simulation/groups/group_process.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/parental_care.h"
#include "simulation/groups/social_groups.h"
#include "simulation/swim_zones.h"
#include "tests/common/group_indexes.h"
#include "tests/simulation/food_fixture.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace simtest {
namespace {

using testing_groups::Stale_Group_Indexes;

// Edges count as inside on all four sides, so with margin 0 a point lying exactly on the bottom or
// right edge passes. For the rect 380..400 high and 280..320 wide, a margin of 250 accepts v from
// 130 to 650 and h from 30 to 570.
bool near_rect(Point16 p, const Rect16& r, i16 margin) {
    return p.v >= r.top - margin && p.v <= r.bottom + margin && p.h >= r.left - margin &&
           p.h <= r.right + margin;
}

class GroupBehaviour : public FoodTank {
  protected:
    // The base goes first because it prepares the world and the species index that are used here.
    // The fixed seed repeats the same random sequence on each run, so the thresholds of the tests
    // do not depend on chance.
    void SetUp() override {
        FoodTank::SetUp();
        Restart_Random(4321);
        world().species[species].move_percent = 10;
    }
    // One animation step of every fish, as the tank animation takes them.
    void animate(int steps, const std::function<void()>& after_each = nullptr) {
        World& w = world();
        for (int s = 0; s < steps; ++s) {
            // Index 0 is passed over. The count is read again on each pass, since a tick may
            // change the scene while the loop runs.
            for (i16 i = 1; i < w.scene.count(); ++i) {
                Scene_Object& o = w.scene[i];
                if (o.type != kSceneFish || !o.active) continue;
                Packed_Sprite frame;
                Rect16 rect;
                // The tick fills a local frame and rect, and both are stored in the object before
                // the next fish takes its turn. Later fish in the same step therefore meet the new
                // position.
                Fish_Behaviour_Tick(o, frame, rect, i);
                o.sprite = frame;
                o.rect = rect;
            }
            // Runs after all fish have moved, so a sample sees a finished step and not one half
            // done.
            if (after_each) after_each();
        }
    }
    // Ages are in minutes, 1440 to the day, so the fish is 500 days old. The species is
    // overwritten after the fish was added.
    i16 adult(i16 species_index, Point16 at, u8 sex = 'M') {
        const i16 f = add_swimming_fish(at);
        fish(f).species = species_index;
        fish(f).age = 500 * 1440;
        fish(f).sex = sex;
        return f;
    }
    // Replaces whatever zone the species had. Set_Species_Zone then gets the centre, and the tests
    // read the resulting rect and centre back from the record.
    void zone_for(i16 species_index, Point16 centre, i16 members) {
        Species_Record& s = world().species[species_index];
        s.zone_flag = 1;
        s.zone = Group_Area{};
        s.zone->spacing = 20;
        s.zone->members = members;
        Set_Species_Zone(species_index, centre, 0, 0);
    }
};

TEST_F(GroupBehaviour, Guard_ChasesAnIntruderOffItsClutchAndKeepsNearIt) {
    const i16 father = adult(species, {380, 300});
    fish(father).condition.courage = 90;
    Egg_Record egg;
    egg.species = species;
    i16 e = -1;
    ASSERT_EQ(Add_Egg_Record(egg, e), 0);
    // Care must have started before the area is set, and the loop below reads the area through
    // Care_Of without a check for a missing record.
    ASSERT_TRUE(Start_Care(father, kCareClutch, e));
    Set_Care_Area(father, Rect16{380, 280, 400, 320});
    const i16 neon = add_species(1400);
    world().species[neon].speed.angle = 30;
    // The intruder starts 50 above the clutch's area and 100 to the right of it.
    const i16 intruder = adult(neon, {330, 420});
    int chased = 0, near = 0, steps = 0;
    animate(3000, [&] {
        ++steps;
        // The leader flag tells the chaser from the chased: a father paired with the intruder but
        // not leading is not counted.
        if (fish(father).paired && fish(father).opponent == intruder && fish(father).leader)
            ++chased;
        if (near_rect(object_of(father).point, Care_Of(father)->area, 250)) ++near;
    });
    EXPECT_GT(chased, 0) << "the guard went for the intruder";
    // Either sign is enough: aggression points above zero, or a cleared fight_ready flag, which
    // adds 1 to the sum.
    EXPECT_GT(fish(intruder).aggression_points + (fish(intruder).fight_ready ? 0 : 1), 0)
        << "and caught it at least once";
    // Of 3000 samples more than 2700 must lie within 250 of the area, so short chases away from
    // the clutch are allowed.
    EXPECT_GT(near, steps * 9 / 10) << "a guard stays by its clutch";
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(GroupBehaviour, Young_KeepToTheirBroodAsItDrifts) {
    NamedId dad;
    // The first byte is the length of the name. All three young get the same father, which puts
    // them into one brood.
    dad.name = {3, 'D', 'a', 'd'};
    dad.own_id = 8;
    std::vector<i16> young;
    for (int i = 0; i < 3; ++i) {
        const i16 f = add_swimming_fish({400, static_cast<i16>(200 + 40 * i)});
        fish(f).age = 5 * 1440;
        fish(f).condition.power = 10;
        fish(f).condition.courage = 20;
        fish(f).life_stage = 2;
        fish(f).father = dad;
        Join_Brood(f);
        young.push_back(f);
    }
    ASSERT_EQ(brood_table().size(), 1u);
    // A reference and not a copy: the rect read through it follows the area as the process step
    // moves it. It relies on the brood staying at index 0 for the whole test.
    const Group_Area& area = brood_table()[0].area;
    int inside = 0, samples = 0;
    for (int minute = 0; minute < 20; ++minute) {
        // The brood's process is stepped by hand, once before each 300 animation steps. That gives
        // 20 x 300 x 3 = 18000 samples, of which more than 10800 must be inside.
        ASSERT_EQ(Group_Process_Step(kProcessBroodGroup, 0), kStepRan);
        animate(300, [&] {
            for (i16 f : young) {
                ++samples;
                if (near_rect(object_of(f).point, area.rect, 40)) ++inside;
            }
        });
    }
    EXPECT_GT(inside, samples * 6 / 10) << inside << " of " << samples;
}

TEST_F(GroupBehaviour, Species2800_SchoolInTheirZoneWhenMany_FightAndHuntWhenFew) {
    const i16 sumatra = add_species(2800);
    world().species[sumatra].speed.angle = 30;
    zone_for(sumatra, {200, 320}, 6);
    std::vector<i16> school;
    for (int i = 0; i < 6; ++i) {
        // The fish start in a column at h 100, from v 100 to 350, well to the left of the zone's
        // centre at h 320, so they have to swim to gather. The sexes alternate, starting with a
        // male.
        school.push_back(adult(sumatra, {static_cast<i16>(100 + 50 * i), 100}, i % 2 ? 'F' : 'M'));
        fish(school.back()).condition.courage = 10;
        Count_Class_2800_Fish(school.back());
    }
    Update_Social_Mode();
    ASSERT_EQ(social_groups().school_mode, 1);
    animate(600);
    int in_zone = 0;
    for (i16 f : school)
        in_zone += near_rect(object_of(f).point, world().species[sumatra].zone->rect, 60);
    EXPECT_GE(in_zone, 4) << "the school gathered in its zone";

    // Three left: they fight each other and hunt the male of species 600.
    for (int i = 0; i < 3; ++i) Remove_Sprite_At(Find_Fish_Sprite(school[i]));
    // Taking a sprite out leaves the fish record in place, so the indexes in school stay valid but
    // the social counts must be rebuilt by hand: clear the table, unlink all six, then count the
    // three that remain.
    social_groups() = {};
    for (i16 f : school) fish(f).social_group = kNoIndex;
    for (int i = 3; i < 6; ++i) Count_Class_2800_Fish(school[i]);
    Update_Social_Mode();
    ASSERT_EQ(social_groups().school_mode, 2);
    // Placed 20 below the centre of the school's zone, within easy reach of the three.
    const i16 angel = adult(species, {220, 320});
    Join_Adult_Group(angel);
    ASSERT_EQ(fish(angel).social_group, kMaleGroup);
    bool hunted = false, fought = false;
    animate(3000, [&] {
        // The opponent is used as a fish index, so it is read only once paired is known to be set.
        if (fish(angel).paired && fish(fish(angel).opponent).species == sumatra) hunted = true;
        for (int i = 3; i < 6; ++i) {
            const Fish_Record& f = fish(school[i]);
            if (f.paired && fish(f.opponent).species == sumatra) fought = true;
        }
    });
    EXPECT_TRUE(hunted) << "a fish of species 2800 chased the male";
    EXPECT_TRUE(fought) << "the three fought each other";
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// At load every fish of a zone species starts at a point drawn across its zone, its first target
// too; fish of species 2800 only while they school (mode 1); in any other mode they stay put.
TEST_F(GroupBehaviour, AtLoad_ZoneFishStartInTheirZone_Species2800OnlyWhileSchooling) {
    const i16 sumatra = add_species(2800);
    zone_for(species, {150, 150}, 4);
    zone_for(sumatra, {150, 450}, 4);
    const Rect16 zone = world().species[species].zone->rect;
    const Rect16 school_zone = world().species[sumatra].zone->rect;
    std::vector<i16> shoal;
    // All six start at one point outside the zone, so a fish found inside it was moved there by
    // the load.
    for (int i = 0; i < 6; ++i) shoal.push_back(adult(species, {350, 600}));
    const i16 schooler = adult(sumatra, {350, 100});
    // Mode 1 comes last because it moves the schooler into its zone. Tried earlier, it would leave
    // the fish there and the modes that must not move it would seem to fail.
    for (u16 mode : {0, 2, 1}) {
        social_groups().school_mode = mode;
        Restore_Groups_After_Load();
        EXPECT_EQ(near_rect(object_of(schooler).point, school_zone, 0), mode == 1) << mode;
    }
    // near_rect accepts the bottom and right edges, so a draw that put all fish on those edges
    // would pass it. These flags ask for at least one of the six strictly short of each edge.
    bool a_point_above_the_bottom = false;
    bool a_point_left_of_the_right_edge = false;
    bool a_target_above_the_bottom = false;
    bool a_target_left_of_the_right_edge = false;
    for (i16 f : shoal) {
        const Scene_Object& o = object_of(f);
        EXPECT_TRUE(near_rect(o.point, zone, 0));
        EXPECT_TRUE(near_rect(o.target, zone, 0));
        // The frame is 20 high and the point lies in its middle, so the top of the rect is 10
        // above the point.
        EXPECT_EQ(o.rect.bottom - o.rect.top, 20) << "the sprite moved with its point";
        EXPECT_EQ(o.point.v - o.rect.top, 10);
        a_point_above_the_bottom |= o.point.v < zone.bottom;
        a_point_left_of_the_right_edge |= o.point.h < zone.right;
        a_target_above_the_bottom |= o.target.v < zone.bottom;
        a_target_left_of_the_right_edge |= o.target.h < zone.right;
    }
    EXPECT_TRUE(a_point_above_the_bottom) << "the fish are placed over the whole zone";
    EXPECT_TRUE(a_point_left_of_the_right_edge) << "the fish are placed over the whole zone";
    EXPECT_TRUE(a_target_above_the_bottom) << "targets are drawn over the whole zone";
    EXPECT_TRUE(a_target_left_of_the_right_edge) << "targets are drawn over the whole zone";
}

TEST_F(GroupBehaviour, Zone_WandersOverMinutesOfRunning_AndItsFishFollow) {
    World& w = world();
    w.aquarium.speed = 1;
    zone_for(species, {150, 150}, 4);
    ASSERT_EQ(Add_Zone_Process(species), 0);
    std::vector<i16> shoal;
    for (int i = 0; i < 4; ++i) {
        shoal.push_back(adult(species, {150, static_cast<i16>(120 + 20 * i)}));
        fish(shoal.back()).condition.courage = 0;
    }
    std::vector<Point16> centres{w.species[species].zone->centre};
    double distance_to_zone = 0;
    int samples = 0;
    for (int second = 0; second < 300; ++second) {
        // Each pass is one second of the calendar, one simulation tick and 20 animation steps,
        // 6000 steps in all.
        calendar.seconds += 1;
        ASSERT_EQ(Simulation_Tick(), 0);
        animate(20);
        const Point16 c = w.species[species].zone->centre;
        // Only changes are kept, so the length of the list is the number of moves plus one for the
        // starting centre.
        if (c != centres.back()) centres.push_back(c);
        // The first minute is left out so that the fish can settle, which leaves 240 x 4 = 960
        // samples for the average.
        if (second >= 60) {
            for (i16 f : shoal) {
                const Point16 p = object_of(f).point;
                distance_to_zone += std::hypot(p.v - c.v, p.h - c.h);
                ++samples;
            }
        }
    }
    // One move per 15 seconds of running: about 18 in five minutes.
    EXPECT_GE(centres.size(), 15u);
    // 300 seconds at one move per 15 give at most 20 moves, and the starting centre makes 21.
    EXPECT_LE(centres.size(), 21u);
    double path = 0;
    for (size_t i = 1; i < centres.size(); ++i)
        path += std::hypot(centres[i].v - centres[i - 1].v, centres[i].h - centres[i - 1].h);
    // Adds up the legs between centres, so a zone that returns to its start still counts as
    // travelling. Over 20 moves the limit means more than 25 a move on average.
    EXPECT_GT(path, 500.0) << "the zone travels through the tank";
    for (size_t i = 0; i < centres.size(); i += 3)
        RecordProperty("zone_" + std::to_string(i),
                       std::to_string(centres[i].v) + "," + std::to_string(centres[i].h));
    EXPECT_LT(distance_to_zone / samples, 160.0) << "its fish keep near it";
}

}  // namespace
}  // namespace simtest
