// Broods and parental care: who joins a brood, how broods grow, dissolve and move down the
// table, the guards of clutches and broods, and the areas that zones and broods wander through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/item_access.h"
#include "simulation/fish_damage.h"
#include "simulation/groups/broods.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_membership.h"
#include "simulation/groups/group_process.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/guard_behaviour.h"
#include "simulation/groups/parental_care.h"
#include "simulation/groups/social_groups.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_zones.h"
#include "tests/common/group_indexes.h"
#include "tests/simulation/food_fixture.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace simtest {
namespace {

using testing_groups::Stale_Group_Indexes;
using toolbox::random_draw_for;

NamedId parent(const char* name, u32 id) {
    NamedId p;
    p.name[0] = static_cast<u8>(std::strlen(name));
    std::memcpy(p.name.data() + 1, name, p.name[0]);
    p.own_id = id;
    return p;
}

class Broods : public FoodTank {
  protected:
    // A fish of species 600 `days` old with that power, child of `mother` and `father`.
    i16 young(u32 days, i16 power, const NamedId& mother, const NamedId& father,
              Point16 at = {300, 200}) {
        const i16 f = add_swimming_fish(at);
        fish(f).age = days * 1440;
        fish(f).condition.power = power;
        fish(f).life_stage = 2;
        fish(f).mother = mother;
        fish(f).father = father;
        return f;
    }
    // An adult parent named like `who`.
    i16 parent_fish(const NamedId& who, u8 sex, Point16 at = {200, 300}) {
        const i16 f = add_swimming_fish(at);
        fish(f).age = 200 * 1440;
        fish(f).name = who.name;
        fish(f).own_id = who.own_id;
        fish(f).sex = sex;
        return f;
    }
    // A clutch of 30 eggs of the tank's species laid by `mother` and `father`.
    i16 clutch_of(const NamedId& mother, const NamedId& father) {
        Egg_Record egg;
        egg.species = species;
        egg.count = 30;
        egg.mother = mother;
        egg.father = father;
        i16 e = -1;
        EXPECT_EQ(Add_Egg_Record(egg, e), 0);
        return e;
    }
    i16 brood_processes() const {
        i16 n = 0;
        for (i16 i = 0; i < world().processes.count(); ++i)
            n += world().processes[i].kind == kProcessBroodGroup;
        return n;
    }
    const NamedId mum = parent("Mum", 7);
    const NamedId dad = parent("Dad", 8);
};

TEST_F(Broods, JoinBrood_OnlyYoungFishWithAKnownFather) {
    struct Case {
        u32 days;
        i16 power;
        u32 father_id;
        bool in_brood;
        i16 group;
    } cases[] = {
        {30, 60, 8, false, kNoIndex},    // fry age 36, adult age 90
        {31, 40, 8, false, kNoIndex},    // fry age 35: no longer young
        {30, 40, 8, true, kNoIndex},     // fry age 34
        {10, 0, 0, false, kNoIndex},     // no known father
        {400, 1, 8, false, kMaleGroup},  // adult age 401: the male group
        {400, 0, 8, false, kNoIndex},    // adult age 400
    };
    for (const Case& c : cases) {
        NamedId father = dad;
        father.own_id = c.father_id;
        const i16 f = young(c.days, c.power, mum, father);
        Join_Brood(f);
        EXPECT_EQ(fish(f).brood >= 0, c.in_brood) << c.days << " days, power " << c.power;
        EXPECT_EQ(fish(f).social_group, c.group) << c.days << " days, power " << c.power;
        Leave_Brood(f);
        Leave_Social_Group(f);
    }
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Broods, Siblings_ShareOneBroodLowInTheTankThatGrowsWithThem) {
    const i16 a = young(5, 10, mum, dad, {300, 250});
    const i16 b = young(5, 10, mum, dad);
    const i16 cousin = young(5, 10, mum, parent("Dad", 9));
    for (i16 f : {a, b, cousin}) Join_Brood(f);
    ASSERT_EQ(brood_table().size(), 2u);
    EXPECT_EQ(fish(a).brood, fish(b).brood);
    EXPECT_NE(fish(a).brood, fish(cousin).brood) << "another father, another brood";
    EXPECT_EQ(brood_processes(), 2);
    for (i16 f : {a, b}) Join_Brood(f);  // joining again: each counts once
    const Group_Area& area = brood_table()[fish(a).brood].area;
    EXPECT_EQ(area.members, 2);
    EXPECT_EQ(area.base_width, 28) << "trunc(sqrt(2) x 20)";
    EXPECT_EQ(area.centre.h, 250) << "the founder's place";
    // Low in the tank: 0.8 .. 0.9 of the height inside the inset tank.
    const Rect16 r = Inset_Tank_Rect(100, 100);
    EXPECT_GE(area.centre.v, r.top + static_cast<i16>(0.8 * (r.bottom - r.top)));
    EXPECT_LE(area.centre.v, r.top + static_cast<i16>(0.9 * (r.bottom - r.top)));
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Broods, AYoungFishLeavingItsBrood_NamesItNoMoreAndTheRestStay) {
    const i16 a = young(5, 10, mum, dad);
    const i16 b = young(5, 10, mum, dad);
    for (i16 f : {a, b}) Join_Brood(f);
    Kill_Fish(a, kCauseAggression);  // the dead leave their brood too
    EXPECT_EQ(fish(a).brood, kNoIndex);
    ASSERT_EQ(brood_table().size(), 1u);
    EXPECT_EQ(fish(b).brood, 0);
    EXPECT_EQ(brood_table()[0].area.members, 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");
    Leave_Brood(b);  // the last one: the brood ends
    EXPECT_EQ(fish(b).brood, kNoIndex);
    EXPECT_TRUE(brood_table().empty());
    EXPECT_EQ(brood_processes(), 0);
}

// A young fish leaves its brood at fry age 35 (days and a tenth of its power).
TEST_F(Broods, AYoungFish_LeavesItsBroodAtFryAge35) {
    const i16 stays = young(5, 0, mum, dad);
    const i16 leaves = young(5, 0, mum, dad);
    for (i16 f : {stays, leaves}) Join_Brood(f);
    fish(stays).age = fish(leaves).age = 34 * 1440;
    fish(stays).condition.power = 9;    // fry age 34
    fish(leaves).condition.power = 10;  // 35
    for (i16 f : {stays, leaves}) Check_Brood_Leaving(f);
    EXPECT_EQ(fish(stays).brood, 0);
    EXPECT_EQ(fish(leaves).brood, kNoIndex);
    EXPECT_EQ(brood_table()[0].area.members, 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Broods, ABroodOfTwenty_IsTheLast) {
    for (u32 id = 1; id <= 21; ++id) Join_Brood(young(5, 0, mum, parent("Dad", id)));
    EXPECT_EQ(brood_table().size(), 20u);
    EXPECT_EQ(fish(20).brood, kNoIndex) << "the 21st pair's young swims freely";
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Broods, DissolvedBrood_LastBroodTakesItsSlotWithItsFishProcessAndGuards) {
    const i16 first = young(5, 0, mum, parent("Dad", 1));
    const i16 second = young(5, 0, mum, parent("Dad", 2));
    const i16 third = young(5, 0, mum, parent("Dad", 3));
    for (i16 f : {first, second, third}) Join_Brood(f);
    const i16 guard = parent_fish(parent("Dad", 3), 'M');
    Update_Broods();
    ASSERT_TRUE(Has_Care_Record(guard));
    EXPECT_EQ(brood_table()[2].guard_flags, 1);
    const Rect16 guarded_area = Care_Of(guard)->area;

    Leave_Brood(first);  // its only member: brood 0 dissolves
    ASSERT_EQ(brood_table().size(), 2u);
    EXPECT_EQ(fish(third).brood, 0) << "the old brood 2 is brood 0 now";
    EXPECT_EQ(brood_table()[0].father.own_id, 3u);
    ASSERT_TRUE(Has_Care_Record(guard));
    EXPECT_EQ(Care_Of(guard)->target, 0);
    EXPECT_EQ(Care_Of(guard)->area, guarded_area) << "its guard keeps its area";
    EXPECT_EQ(brood_processes(), 2);
    EXPECT_EQ(Group_Process_Step(kProcessBroodGroup, 0), kStepRan) << "and it keeps moving";
    EXPECT_EQ(Group_Process_Step(kProcessBroodGroup, 2), kStepNotDue) << "no brood 2 any more";
    EXPECT_EQ(Stale_Group_Indexes(), "");

    // Its last young grows up: the brood dissolves and its guard joins the males.
    fish(third).age = 40 * 1440;
    Check_Brood_Leaving(third);
    EXPECT_EQ(fish(third).brood, kNoIndex);
    EXPECT_FALSE(Has_Care_Record(guard));
    EXPECT_EQ(fish(guard).social_group, kMaleGroup);
    EXPECT_EQ(brood_table().size(), 1u);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Broods, GroupStep_ZoneWandersWithin80PixelsOfDepthAndBroodDriftsInItsArea) {
    Species_Record& s = world().species[species];
    s.zone_flag = 1;
    s.zone = Group_Area{};
    s.zone->spacing = 20;
    s.zone->members = 4;
    Set_Species_Zone(species, {200, 300}, 0, 0);
    Point16 before = s.zone->centre;
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Group_Process_Step(kProcessZoneGroup, species), kStepRan);
        EXPECT_LE(std::abs(s.zone->centre.v - before.v), 80);
        moved = moved || s.zone->centre != before;
        before = s.zone->centre;
        const Group_Area& z = *s.zone;
        EXPECT_EQ((z.rect.left + z.rect.right) / 2, z.centre.h) << "the rectangle follows it";
    }
    EXPECT_TRUE(moved);
    s.zone_flag = 0;
    EXPECT_EQ(Group_Process_Step(kProcessZoneGroup, species), kStepNotDue) << "no zone";
    EXPECT_EQ(Group_Process_Step(kProcessZoneGroup, 5), kStepNotDue) << "no species";

    const i16 a = young(5, 0, mum, dad);
    Join_Brood(a);
    const i16 father = parent_fish(dad, 'M');
    Update_Broods();
    Brood_Record& brood = brood_table()[0];
    bool above_the_floor_of_its_area = false;
    bool left_of_its_right_edge = false;
    for (int i = 0; i < 10; ++i) {
        const Rect16 old = brood.area.rect;
        const i16 lowest = std::min(
            old.bottom, Inset_Tank_Rect(brood.area.base_width, brood.area.base_height).bottom);
        ASSERT_EQ(Group_Process_Step(kProcessBroodGroup, 0), kStepRan);
        above_the_floor_of_its_area |= brood.area.centre.v < lowest;
        left_of_its_right_edge |= brood.area.centre.h < old.right;
        EXPECT_TRUE(point_in_rect(brood.area.centre,
                                  Rect16{old.top, old.left, static_cast<i16>(old.bottom + 1),
                                         static_cast<i16>(old.right + 1)}))
            << "a brood drifts within its own area";
        const Rect16& r = brood.area.rect;
        EXPECT_EQ(Care_Of(father)->area,
                  (Rect16{static_cast<i16>(r.top - 10), static_cast<i16>(r.left - 10),
                          static_cast<i16>(r.bottom + 10), static_cast<i16>(r.right + 10)}))
            << "its guard keeps to the new area";
    }
    EXPECT_TRUE(above_the_floor_of_its_area) << "it drifts up and down, not along its floor";
    EXPECT_TRUE(left_of_its_right_edge) << "it drifts to and fro, not along its right edge";
}

// A brood drifts within the part of its area inside the tank inset by its size; an area meeting
// that inset in one row or one column drifts along it, one wholly outside drifts back anywhere
// into the inset. A brood of one is 20 x 20: the inset runs 10..450 down and 10..630 across.
TEST_F(Broods, GroupStep_ABroodAreaMeetingTheInsetTankInOneRowDriftsAlongIt) {
    Join_Brood(young(5, 0, mum, dad));
    Group_Area& area = brood_table()[0].area;
    ASSERT_EQ(Inset_Tank_Rect(area.base_width, area.base_height), (Rect16{10, 10, 450, 630}));
    struct Case {
        Rect16 rect;
        Point16 centre;  // drawn at the bottom right of what it may drift through
    } cases[] = {
        {{0, 200, 10, 260}, {10, 260}},  // one row: the inset's top
        {{200, 0, 260, 10}, {260, 10}},  // one column: the inset's left edge
        {{0, 200, 9, 260}, {450, 630}},  // wholly above it: the whole inset
        {{200, 0, 260, 9}, {450, 630}},  // wholly left of it
    };
    for (const Case& c : cases) {
        area.rect = c.rect;
        toolbox::script_random({32767, 32767});
        ASSERT_EQ(Group_Process_Step(kProcessBroodGroup, 0), kStepRan);
        EXPECT_EQ(area.centre, c.centre) << "area " << c.rect.top << ".." << c.rect.bottom << " by "
                                         << c.rect.left << ".." << c.rect.right;
    }
}

// A zone's next depth falls in one of three bands cut at band_upper and band_lower parts of the
// inset tank's height in band_scale (100 when the data give 0); the roll meets each weight on its
// own, not their sum. The tank's inset for a 40 x 40 zone runs from 20 to 440, 420 high.
TEST_F(Broods, ZoneCentre_DepthBandsCutByTheBandScale_TheRollMeetsEachWeightAlone) {
    world().species[species].sprites.adult_swim_area = {2, 5, 3};
    struct Case {
        i16 upper, lower, scale, roll, lo, hi;
        bool top_of_band;  // drawn at the band's top rather than its bottom
    } cases[] = {
        {10, 20, 50, 1, 20, 104, false},    // 10 x 420 / 50 + 20
        {25, 90, 0, 2, 20, 125, false},     // scale 0 counts as 100: 25 x 420 / 100 + 20
        {25, 90, 100, 5, 125, 398, false},  // the roll at the middle weight: the middle band
        {25, 90, 100, 6, 398, 440, false}, {10, 20, 50, 6, 188, 440, false},
        {10, 20, 50, 1, 20, 104, true},    {25, 90, 100, 5, 125, 398, true},
        {25, 90, 100, 6, 398, 440, true},
    };
    for (const Case& c : cases) {
        const i16 v = c.top_of_band ? c.lo : c.hi;
        toolbox::script_random({random_draw_for(20, 620, 300), random_draw_for(1, 10, c.roll),
                                random_draw_for(c.lo, c.hi, v)});
        const Point16 centre =
            Next_Zone_Centre(species, {v, 300}, c.upper, c.lower, c.scale, 40, 40);
        EXPECT_EQ(centre.v, v) << "scale " << c.scale << ", roll " << c.roll;
        EXPECT_EQ(centre.h, 300);
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
    }
    // A zone 200 wide and 40 high keeps 100 pixels off the side walls and 20 off the top.
    toolbox::script_random(
        {random_draw_for(100, 540, 540), random_draw_for(1, 10, 1), random_draw_for(20, 104, 20)});
    EXPECT_EQ(Next_Zone_Centre(species, {20, 300}, 10, 20, 50, 200, 40), (Point16{20, 540}));
}

TEST_F(Broods, SizeModeAndShape_StepByTheirTables) {
    struct Case {
        i16 from;
        i16 roll;
        i16 mode;
        i16 shape;
    } cases[] = {
        {-2, 30, -2, -2}, {-2, 31, -1, -2}, {-1, 40, 0, -1},  {-1, 41, -1, -1}, {-1, 61, -2, -1},
        {0, 30, 1, 0},    {0, 40, 1, 1},    {0, 60, 0, 1},    {0, 61, -1, 1},   {1, 40, 2, 0},
        {1, 60, 1, 1},    {1, 61, 0, 2},    {2, 30, 2, 2},    {2, 31, 1, 1},    {5, 1, 5, 5},
        {0, 41, 0, 1},    {1, 41, 1, 1},    {-1, 60, -1, -1}, {0, 31, 1, 1},
    };
    for (const Case& c : cases) {
        toolbox::script_random({random_draw_for(1, 100, c.roll), random_draw_for(1, 100, c.roll)});
        EXPECT_EQ(Next_Size_Mode(c.from), c.mode) << c.from << " rolled " << c.roll;
        EXPECT_EQ(Next_Shape(c.from), c.shape) << c.from << " rolled " << c.roll;
    }
}

TEST_F(Broods, ClutchGuards_ParentsStartCareAndLeaveItAgain) {
    const i16 father = parent_fish(dad, 'M');
    const i16 mother = parent_fish(mum, 'F');
    Join_Adult_Group(father);
    ASSERT_EQ(fish(father).social_group, kMaleGroup);
    const i16 passer_by = parent_fish(parent("Other", 99), 'M');
    fish(passer_by).social_group = kNoIndex;
    Join_Adult_Group(passer_by);
    Egg_Record egg;
    egg.species = species;
    egg.count = 30;
    egg.laid_time = now();
    egg.mother = mum;
    egg.father = dad;
    i16 e = -1;
    ASSERT_EQ(Add_Egg_Record(egg, e), 0);
    Scene_Object clutch;
    clutch.type = kSceneEgg;
    clutch.index = e;
    clutch.rect = Rect16{300, 200, 310, 230};
    i16 clutch_scene = -1;
    ASSERT_EQ(Insert_Sprite(clutch, clutch_scene), 0);
    Update_Egg_Guard(e);
    EXPECT_EQ(world().eggs[e].guard_flags, 3);
    ASSERT_TRUE(Has_Care_Record(father) && Has_Care_Record(mother));
    EXPECT_EQ(fish(father).social_group, kNoIndex) << "a guard leaves its group";
    EXPECT_EQ(Care_Of(father)->kind, kCareClutch);
    EXPECT_EQ(Care_Of(father)->guard_state, kGuardReturning);
    EXPECT_FALSE(Has_Care_Record(passer_by));
    // Their area lies around the clutch, and follows it when a new layout has moved it.
    EXPECT_EQ(Care_Of(father)->area, (Rect16{290, 190, 320, 240}));
    world().scene[Find_Egg_Sprite(e)].rect = Rect16{250, 100, 260, 130};
    Retarget_Followers(kCareClutch);
    for (i16 parent : {father, mother})
        EXPECT_EQ(Care_Of(parent)->area, (Rect16{240, 90, 270, 140}));

    // Guarded clutches lose fewer eggs.
    for (auto [flags, factor] : {std::pair{0, 1.0}, {1, 0.9}, {2, 0.9}, {3, 0.7}}) {
        world().eggs[e].guard_flags = static_cast<i16>(flags);
        double loss = 10.0;
        Egg_Guard_Loss_Factor(e, loss);
        EXPECT_DOUBLE_EQ(loss, 10.0 * factor) << "flags " << flags;
    }
    double loss = 10.0;
    Egg_Guard_Loss_Factor(kNoIndex, loss);
    EXPECT_DOUBLE_EQ(loss, 10.0) << "no clutch yet";
    world().eggs[e].guard_flags = 3;

    // The mother dies: the clutch loses her bit and keeps the father's; she leaves no record.
    End_Fish_Care(mother);
    EXPECT_EQ(world().eggs[e].guard_flags, 1);
    EXPECT_FALSE(Has_Care_Record(mother));
    // The clutch hatches: its guard ends the chase it was in and becomes a plain adult of the
    // male group.
    Start_Fight(father, passer_by, *Find_Fish_Sprite_Handle(father), Find_Fish_Sprite(passer_by));
    ASSERT_TRUE(fish(father).paired && fish(father).leader);
    Release_Egg_Parents(e);
    EXPECT_FALSE(fish(father).paired || fish(passer_by).paired);
    EXPECT_EQ(social_groups().chase_count, 0);
    EXPECT_FALSE(Has_Care_Record(father));
    EXPECT_EQ(fish(father).social_group, kMaleGroup);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// Starting to care takes a fish out of its group and so out of its fight; a guard outside the
// groups given a fresh clutch keeps the chase it leads.
TEST_F(Broods, AGuardGivenAFreshClutch_KeepsTheChaseItLeads) {
    const i16 father = parent_fish(dad, 'M', {300, 300});
    const i16 other = parent_fish(parent("Other", 99), 'M', {300, 330});
    Egg_Record egg;
    egg.species = species;
    egg.father = dad;
    i16 first = -1, fresh = -1;
    ASSERT_EQ(Add_Egg_Record(egg, first), 0);
    ASSERT_EQ(Add_Egg_Record(egg, fresh), 0);
    ASSERT_TRUE(Start_Care(father, kCareClutch, first));
    ASSERT_EQ(fish(father).social_group, kNoIndex);
    Start_Fight(father, other, object_of(father), Find_Fish_Sprite(other));
    ASSERT_TRUE(fish(father).paired && fish(father).leader);
    ASSERT_TRUE(Start_Care(father, kCareClutch, fresh));
    EXPECT_TRUE(fish(father).paired && fish(other).paired);
    EXPECT_EQ(social_groups().chase_count, 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// A guard that no clutch of its own names any more ends its care and leaves the other clutches'
// guards as they were (a clutch was taken out before: nothing past the table is read).
TEST_F(Broods, EndingTheCareOfAGuardNoClutchNames_LeavesTheClutchesAlone) {
    const i16 father = parent_fish(dad, 'M');
    ASSERT_TRUE(Start_Care(father, kCareClutch, 0));
    Egg_Record egg;
    egg.species = species;
    egg.count = 30;
    egg.father = parent("Other", 99);
    egg.guard_flags = 1;  // guarded by its own father
    i16 other = -1, gone = -1;
    ASSERT_EQ(Add_Egg_Record(egg, other), 0);
    ASSERT_EQ(Add_Egg_Record(egg, gone), 0);
    world().eggs.remove(gone);
    End_Fish_Care(father);
    EXPECT_FALSE(Has_Care_Record(father));
    EXPECT_EQ(world().eggs[other].guard_flags, 1);
}

TEST_F(Broods, CareArea_BelowTheSwimmableFloorIsAStripAtTheFloor) {
    const i16 father = parent_fish(dad, 'M');
    ASSERT_TRUE(Start_Care(father, kCareClutch, 0));
    // Tank 0..480 with 20 of gravel; the sprite is 20 high; the floor limit of depth 0 is 5.
    Set_Care_Area(father, Rect16{470, 100, 478, 140});
    EXPECT_EQ(Care_Of(father)->area, (Rect16{435, 90, 445, 150}));
    Set_Care_Area(father, Rect16{300, 100, 320, 140});
    EXPECT_EQ(Care_Of(father)->area, (Rect16{290, 90, 330, 150}));
}

// A guard heading back draws its target anywhere in its care area; inside the area it keeps its
// target.
TEST_F(Broods, AReturningGuard_AimsAtARandomPointOfItsArea) {
    const i16 father = parent_fish(dad, 'M');
    ASSERT_TRUE(Start_Care(father, kCareClutch, 0));
    Set_Care_Area(father, Rect16{100, 200, 150, 300});  // grown by 10: 90..160 by 190..310
    Scene_Object& o = *Find_Fish_Sprite_Handle(father);
    o.target = {111, 222};
    for (Point16 p : {Point16{90, 190}, Point16{160, 310}, Point16{120, 250}}) {
        toolbox::script_random({random_draw_for(90, 160, p.v), random_draw_for(190, 310, p.h)});
        EXPECT_EQ(Follow_Position(o), p);
    }
    Care_Of(father)->guard_state = kGuardInside;
    EXPECT_EQ(Follow_Position(o), (Point16{111, 222}));
}

TEST_F(Broods, ImportedMother_GuardsHerClutchRatherThanHerBrood) {
    const i16 fry = young(5, 0, mum, dad);
    Join_Brood(fry);
    Egg_Record egg;
    egg.species = species;
    egg.mother = mum;
    egg.father = dad;
    i16 e = -1;
    ASSERT_EQ(Add_Egg_Record(egg, e), 0);
    const i16 mother = parent_fish(mum, 'F');
    Guard_Offspring(mother);
    ASSERT_TRUE(Has_Care_Record(mother));
    EXPECT_EQ(Care_Of(mother)->kind, kCareClutch);
    EXPECT_EQ(world().eggs[e].guard_flags, 2);
    EXPECT_EQ(brood_table()[0].guard_flags, 0);
}

TEST_F(Broods, ImportedFish_JoinTheirBroodsGroupsAndGuardDuties) {
    const i16 mother = parent_fish(mum, 'F');
    const i16 fry = young(5, 0, mum, dad);
    Join_Imported_Fish_Groups(fry);
    ASSERT_EQ(fish(fry).brood, 0);
    ASSERT_TRUE(Has_Care_Record(mother)) << "its brood got its guard at once";
    EXPECT_EQ(Care_Of(mother)->kind, kCareBrood);
    EXPECT_EQ(brood_table()[0].guard_flags, 2);

    const i16 father = parent_fish(dad, 'M');
    Join_Imported_Fish_Groups(father);
    ASSERT_TRUE(Has_Care_Record(father)) << "an imported father leads his young too";
    EXPECT_EQ(brood_table()[0].guard_flags, 3);

    const i16 sumatra = add_species(2800);
    for (int i = 0; i < 2; ++i) {
        const i16 barb = parent_fish(parent("Barb", static_cast<u32>(50 + i)), 'M');
        fish(barb).species = sumatra;
        fish(barb).age = 500 * 1440;
        Join_Imported_Fish_Groups(barb);
        EXPECT_EQ(fish(barb).social_group, kSchoolGroup);
    }
    EXPECT_EQ(social_groups().school_mode, 2) << "two of them fight";
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// At a load the clutches get their guards first, then the broods: parents without a clutch
// guard their young; parents guarding a clutch leave their brood unguarded.
TEST_F(Broods, AtALoad_ParentsGuardTheirClutchElseTheirBrood) {
    const NamedId ma = parent("Ma", 17), pa = parent("Pa", 18);
    const i16 fry = young(5, 0, mum, dad);
    const i16 clutch_fry = young(5, 0, ma, pa, {300, 400});
    const i16 father = parent_fish(dad, 'M'), mother = parent_fish(mum, 'F');
    const i16 clutch_father = parent_fish(pa, 'M'), clutch_mother = parent_fish(ma, 'F');
    const i16 e = clutch_of(ma, pa);
    ASSERT_GE(e, 0);
    for (i16 f = 0; f < world().fish.count(); ++f) Join_Loaded_Fish_Groups(f);
    Restore_Loaded_Groups();
    ASSERT_GE(fish(fry).brood, 0);
    ASSERT_GE(fish(clutch_fry).brood, 0);
    for (const i16 f : {father, mother}) {
        ASSERT_TRUE(Has_Care_Record(f));
        EXPECT_EQ(Care_Of(f)->kind, kCareBrood);
        EXPECT_EQ(Care_Of(f)->target, fish(fry).brood);
    }
    EXPECT_EQ(brood_table()[fish(fry).brood].guard_flags, 3);
    for (const i16 f : {clutch_father, clutch_mother}) {
        ASSERT_TRUE(Has_Care_Record(f));
        EXPECT_EQ(Care_Of(f)->kind, kCareClutch);
    }
    EXPECT_EQ(world().eggs[e].guard_flags, 3);
    EXPECT_EQ(brood_table()[fish(clutch_fry).brood].guard_flags, 0);
    // The brood's guards keep to an area around it; each guard starts inside its area.
    for (const i16 f : {father, mother}) {
        EXPECT_TRUE(point_in_rect(brood_table()[fish(fry).brood].area.centre, Care_Of(f)->area))
            << "guard " << f;
    }
    for (const i16 f : {father, mother, clutch_father, clutch_mother}) {
        const Point16 at = Find_Fish_Sprite_Handle(f)->point;
        const Rect16& area = Care_Of(f)->area;
        EXPECT_TRUE(at.v >= area.top && at.v <= area.bottom && at.h >= area.left &&
                    at.h <= area.right)
            << "guard " << f << " at " << at.v << ", " << at.h;
    }
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// A guard taken out of the tank gives its clutch or brood up: only the other parent's guard
// stays on it.
TEST_F(Broods, AGuardTakenOut_LeavesTheOtherParentOnGuard) {
    const NamedId ma = parent("Ma", 17), pa = parent("Pa", 18);
    const i16 fry = young(5, 0, ma, pa);
    const i16 e = clutch_of(mum, dad);
    ASSERT_GE(e, 0);
    parent_fish(mum, 'F');
    parent_fish(ma, 'F');
    parent_fish(pa, 'M');
    const i16 father = parent_fish(dad, 'M');
    Update_Egg_Guard(e);
    Join_Imported_Fish_Groups(fry);
    ASSERT_EQ(world().eggs[e].guard_flags, 3);
    ASSERT_EQ(brood_table()[fish(fry).brood].guard_flags, 3);
    for (const i16 gone : {father, static_cast<i16>(father - 1)}) {  // then Pa, the brood's
        Removed_Fish_Leaves_Groups(gone);
        world().fish.remove(gone);
        Renumber_Groups_After_Fish(gone);
    }
    EXPECT_EQ(world().eggs[e].guard_flags, 2) << "the mother's";
    EXPECT_EQ(brood_table()[fish(fry).brood].guard_flags, 2) << "Ma's";
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

// A guard that dies gives its clutch up too: the clutch keeps the other parent's guard only.
TEST_F(Broods, AGuardThatDies_LeavesTheOtherParentOnGuard) {
    const i16 e = clutch_of(mum, dad);
    ASSERT_GE(e, 0);
    const i16 mother = parent_fish(mum, 'F');
    const i16 father = parent_fish(dad, 'M');
    Update_Egg_Guard(e);
    ASSERT_EQ(world().eggs[e].guard_flags, 3);
    Kill_Fish(father, kCauseAggression);
    EXPECT_EQ(world().eggs[e].guard_flags, 2) << "the mother's";
    EXPECT_FALSE(Has_Care_Record(father));
    EXPECT_TRUE(Has_Care_Record(mother));
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(Broods, Guard_ChasesAnAdultOfAnotherSpecies_TillFarFromTheAreaOrGuardingFarAway) {
    const i16 father = parent_fish(dad, 'M', {300, 300});
    Egg_Record egg;
    egg.species = species;
    i16 e = -1;
    ASSERT_EQ(Add_Egg_Record(egg, e), 0);
    ASSERT_TRUE(Start_Care(father, kCareClutch, e));
    Care_Of(father)->area = Rect16{280, 280, 320, 320};
    const i16 other_species = add_species(1400);
    const i16 intruder = add_fish(other_species);
    Scene_Object object;
    object.type = kSceneFish;
    object.index = intruder;
    object.point = {300, 420};
    object.rect = Rect16{290, 400, 310, 440};
    i16 at = -1;
    ASSERT_EQ(Insert_Sprite(object, at), 0);

    Follow_Target(object_of(father));
    EXPECT_EQ(Care_Of(father)->guard_state, kGuardChasing);
    EXPECT_TRUE(fish(father).paired && fish(father).leader) << "a guard always leads";
    EXPECT_EQ(fish(intruder).opponent, father);
    EXPECT_TRUE(Can_Follow(object_of(father), father));

    Scene_Object& away = object_of(intruder);
    away.rect = Rect16{100, 580, 120, 620};
    EXPECT_FALSE(Can_Follow(object_of(father), father)) << "gone beyond 200 pixels of the area";
    EXPECT_FALSE(fish(father).paired || fish(intruder).paired);
    EXPECT_EQ(Stale_Group_Indexes(), "");

    // Chased again, the intruder comes to guard a clutch of its own far from its chaser: the
    // chase ends from its side too.
    away.rect = Rect16{290, 400, 310, 440};
    Follow_Target(object_of(father));
    ASSERT_TRUE(fish(intruder).paired && !fish(intruder).leader);
    ASSERT_EQ(social_groups().chase_count, 1);
    Egg_Record own;
    own.species = other_species;
    i16 own_egg = -1;
    ASSERT_EQ(Add_Egg_Record(own, own_egg), 0);
    ASSERT_TRUE(Start_Care(intruder, kCareClutch, own_egg));
    Care_Of(intruder)->area = Rect16{20, 20, 40, 40};
    EXPECT_FALSE(Can_Follow(object_of(intruder), intruder));
    EXPECT_FALSE(fish(father).paired || fish(intruder).paired);
    EXPECT_EQ(social_groups().chase_count, 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

}  // namespace
}  // namespace simtest
