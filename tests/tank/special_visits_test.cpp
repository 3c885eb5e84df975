// The special creatures on an open tank, continued: who visits which object and when, where
// resting and visiting fish swim, the rewards' letters, the adults that sickness and old age look
// for, the contact object's touch, the clutches and gift names of the special species.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/item_removal.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "platform/file.h"
#include "simulation/fish_looks.h"
#include "simulation/process_registry.h"
#include "simulation/special/resting_fish.h"
#include "simulation/special/rewards.h"
#include "simulation/special/special_links.h"
#include "simulation/special/special_picks.h"
#include "simulation/special/tank_objects.h"
#include "simulation/special/visit_steps.h"
#include "simulation/special/visits.h"
#include "tank/special_loading.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/special_fixture.h"
#include "toolbox/host_services.h"

using namespace sim;

namespace {

using namespace special_tank;

// A program that is connected: it keeps the change notices posted and speaks `language`.
class NoticeHost : public toolbox::HostServices {
  public:
    NoticeHost() { toolbox::set_host_services(this); }
    ~NoticeHost() override { toolbox::set_host_services(nullptr); }
    NoticeHost(const NoticeHost&) = delete;
    NoticeHost& operator=(const NoticeHost&) = delete;
    bool connected() const override { return true; }
    bool post_change_notice(u16, std::string_view text) override {
        notices.emplace_back(text);
        return true;
    }
    i32 get_language() const override { return language; }

    std::vector<std::string> notices;
    i32 language = 0;
};

i16 floor_for(i16 depth) {
    const World& w = world();
    return static_cast<i16>(w.aquarium.tank_rect.bottom - w.display.gravel.height -
                            Bottom_Limit_For_Depth(depth));
}

// The fish has a special target, and it lies on the object: at most 40 below and right of the
// object's place.
testing::AssertionResult swims_by(const Scene_Object& fish, const Accessory_Record& object) {
    Point16 target{};
    if (!Special_Swim_Target(fish, target)) return testing::AssertionFailure() << "no target";
    if (target.v < object.vertical || target.v > object.vertical + 40 ||
        target.h < object.horizontal || target.h > object.horizontal + 40)
        return testing::AssertionFailure()
               << "target " << target.v << "," << target.h << " off the object at "
               << object.vertical << "," << object.horizontal;
    return testing::AssertionSuccess();
}

// At a load in the dark an adult of species 10400 swimming behind (depth 100 or more) is put to
// rest on its floor; a young one, one in front, or any while the lamp is on is not.
TEST_F(SpecialCreatures, AtALoadInTheDark_AnAdult10400BehindRestsOnItsFloor) {
    const i16 s = species(10400);
    struct Case {
        const char* what;
        i16 life_stage, depth;
        u8 lamp_on;
        bool rests;
    };
    const Case cases[] = {
        {"adult behind, dark", 3, 150, 0, true}, {"young", 2, 150, 0, false},
        {"in front", 3, 99, 0, false},           {"just behind", 3, 100, 0, true},
        {"lamp on", 3, 150, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 f = fish(s, {300, 300, 320, 340}, c.depth);
        world().fish[f].life_stage = c.life_stage;
        world().light.lamp_on = c.lamp_on;
        Place_Resting_Fish();
        const Scene_Object& o = sprite_of_fish(f);
        EXPECT_EQ(world().fish[f].special_state, c.rests ? 2u : 0u);
        if (c.rests) {
            EXPECT_EQ(o.rect.bottom, floor_for(c.depth) - 1);
            EXPECT_EQ(o.rect.bottom - o.rect.top, 20);
            EXPECT_EQ(o.target.v, floor_for(c.depth));
            EXPECT_EQ(o.depth, c.depth) << "already behind: not moved back";
        } else {
            EXPECT_EQ(o.rect, (Rect16{300, 300, 320, 340}));
        }
    }
}

// A fish seeking or holding its rest place swims to a point on its floor; a visitor of species
// 10600, or of 10800 on its visit, to a point by its object; any other fish has no special target.
TEST_F(SpecialCreatures, ARestingFishSwimsToItsFloor_AVisitorToItsObject) {
    const i16 keeper = fish(species(10400), {300, 300, 320, 340}, 150);
    Point16 target{};
    EXPECT_FALSE(Special_Swim_Target(sprite_of_fish(keeper), target));
    world().fish[keeper].special_state = 1;
    ASSERT_TRUE(Special_Swim_Target(sprite_of_fish(keeper), target));
    EXPECT_EQ(target.v, floor_for(150));
    object_templates(10400, 1, 128);
    Add_Tank_Object(10400, Point16{0, 300}, 0);
    const i16 visitor = fish(species(10600));
    world().fish[visitor].special_target_a = 0;
    EXPECT_TRUE(swims_by(sprite_of_fish(visitor), world().accessories[0]));
    // A visitor of species 10800 on its visit swims by the object of its own table, and is on its
    // visit no more once it has that target.
    object_templates(10600, 1, 129);
    Add_Tank_Object(10600, Point16{300, 600}, 200);
    const i16 b_visitor = fish(species(10800));
    world().fish[b_visitor].special_target_b = 0;
    world().fish[b_visitor].visiting = 1;
    EXPECT_TRUE(swims_by(sprite_of_fish(b_visitor), world().accessories[1]));
    EXPECT_EQ(world().fish[b_visitor].visiting, 0);
}

// The visitors waiting in the tank get their targets and visiting processes when the first
// object of their table arrives.
TEST_F(SpecialCreatures, TheFirstObjectOfATable_GivesItsWaitingVisitorsTheirTargets) {
    const i16 a_visitor = fish(species(10600));
    const i16 b_visitor = fish(species(10800));
    object_templates(10400, 1, 128);
    object_templates(10600, 1, 129);
    Add_Tank_Object(10400, Point16{0, 300}, 0);
    EXPECT_EQ(world().fish[a_visitor].special_target_a, 0);
    EXPECT_GE(Find_Process(kProcessFish, kFishSpecialObject, a_visitor), 0);
    EXPECT_EQ(world().fish[b_visitor].special_target_b, -1);
    Add_Tank_Object(10600, Point16{300, 600}, 200);
    EXPECT_EQ(world().fish[b_visitor].special_target_b, 0);
    EXPECT_GE(Find_Process(kProcessFish, kFishSpecialVisit, b_visitor), 0);
}

// At a load with one object of table B, a visitor of species 10800 gets it as its target, with
// its visiting process.
TEST_F(SpecialCreatures, AtALoad_AVisitorOfTableBGetsItsObject) {
    object_templates(10600, 1, 129);
    ASSERT_TRUE(Add_Tank_Object(10600, Point16{300, 400}, 200));
    const i16 visitor = fish(species(10800));
    ASSERT_EQ(world().fish[visitor].special_target_b, -1);
    After_Fish_Loaded();
    EXPECT_EQ(world().fish[visitor].special_target_b, 0);
    EXPECT_GE(Find_Process(kProcessFish, kFishSpecialVisit, visitor), 0);
}

// At a load every visitor of table A is placed by its object; of table B one visitor in ten.
TEST_F(SpecialCreatures, AtALoad_VisitorsArePlacedByTheirObjects_OfTableBOneInTen) {
    object_templates(10400, 1, 128);
    object_templates(10600, 1, 129);
    Add_Tank_Object(10400, Point16{0, 300}, 0);
    Add_Tank_Object(10600, Point16{300, 400}, 200);
    const Rect16 a_rect = sprite_of_accessory(0).rect;
    const Rect16 b_rect = sprite_of_accessory(1).rect;
    const Rect16 start{100, 100, 120, 140};
    const auto placed_by = [](const Scene_Object& o, const Rect16& r) {
        return o.point.h >= r.left && o.point.h <= r.right && o.rect.bottom >= r.top &&
               o.rect.bottom <= r.bottom && o.target.v >= r.top && o.target.v <= r.bottom &&
               o.target.h >= r.left && o.target.h <= r.right;
    };
    // The one object of table A is enough.
    const i16 a_visitor = fish(species(10600), start);
    After_Fish_Loaded();
    EXPECT_TRUE(placed_by(sprite_of_fish(a_visitor), a_rect));

    const i16 s = species(10800);
    const i16 first = fish(s, start);
    const i16 second = fish(s, start);
    script({{0, 0, 0},
            {60, 180, 90},
            {1, 10, 1},  // the first: one in ten, placed
            {b_rect.left, b_rect.right, b_rect.left},
            {b_rect.top, b_rect.bottom, b_rect.bottom},
            {b_rect.top, b_rect.bottom, b_rect.top},
            {b_rect.left, b_rect.right, b_rect.right},
            {0, 0, 0},
            {60, 180, 90},
            {1, 10, 2}});  // the second: not placed
    Assign_Special_Targets_B(true);
    EXPECT_TRUE(toolbox::context().random.scripted.empty());
    EXPECT_TRUE(placed_by(sprite_of_fish(first), b_rect));
    // Where the draws put it: its centre at the drawn column, its bottom at the drawn height.
    EXPECT_EQ(sprite_of_fish(first).point.h, b_rect.left);
    EXPECT_EQ(sprite_of_fish(first).rect.bottom, b_rect.bottom);
    EXPECT_EQ(sprite_of_fish(first).target.v, b_rect.top);
    EXPECT_EQ(sprite_of_fish(first).target.h, b_rect.right);
    EXPECT_EQ(sprite_of_fish(second).rect, start);
    for (i16 f : {first, second}) {
        EXPECT_EQ(world().fish[f].special_target_b, 0);
        EXPECT_GE(Find_Process(kProcessFish, kFishSpecialVisit, f), 0);
    }
}

// An imported visitor joins the visits of its table: while the table holds objects, with a
// target and its visiting process; while it is empty, with neither.
TEST_F(SpecialCreatures, AnImportedVisitor_JoinsTheVisitsOnlyWhileItsTableHoldsObjects) {
    const i16 early = fish(species(10600));
    const i16 early_b = fish(species(10800));
    Join_Special_Visits(early);
    Join_Special_Visits(early_b);
    EXPECT_EQ(world().fish[early].special_target_a, -1);
    EXPECT_LT(Find_Process(kProcessFish, kFishSpecialObject, early), 0);
    EXPECT_EQ(world().fish[early_b].special_target_b, -1);
    EXPECT_LT(Find_Process(kProcessFish, kFishSpecialVisit, early_b), 0);
    object_templates(10400, 1, 128);
    object_templates(10600, 1, 129);
    Add_Tank_Object(10400, Point16{0, 300}, 0);
    Add_Tank_Object(10600, Point16{300, 600}, 200);
    const i16 a_visitor = fish(species(10600));
    const i16 b_visitor = fish(species(10800));
    Join_Special_Visits(a_visitor);
    Join_Special_Visits(b_visitor);
    EXPECT_EQ(world().fish[a_visitor].special_target_a, 0);
    EXPECT_GE(Find_Process(kProcessFish, kFishSpecialObject, a_visitor), 0);
    EXPECT_EQ(world().fish[b_visitor].special_target_b, 0);
    EXPECT_GE(Find_Process(kProcessFish, kFishSpecialVisit, b_visitor), 0);
}

// A visit of species 10600 now and then raises the visitor's courage or vigour by one, never
// above 100; after each visit a new object of its table is drawn. A visit of 10800 draws its next
// object as well.
TEST_F(SpecialCreatures, AVisit_RaisesCourageOrVigourUpTo100_AndDrawsTheNextObject) {
    object_templates(10400, 1, 128);
    object_templates(10600, 1, 129);
    for (i16 h : {100, 400}) Add_Tank_Object(10400, Point16{0, h}, 0);
    for (i16 h : {200, 500}) Add_Tank_Object(10600, Point16{300, h}, 200);
    const i16 visitor = fish(species(10600));
    Join_Special_Visits(visitor);
    const i16 at = Find_Process(kProcessFish, kFishSpecialObject, visitor);
    ASSERT_GE(at, 0);
    struct Case {
        i16 trait;  // 1 courage, 2 vigour
        i16 before, after, next;
    };
    for (const Case& c : {Case{1, 50, 51, 1}, Case{2, 50, 51, 0}, Case{1, 100, 100, 1}}) {
        SCOPED_TRACE(testing::Message() << "trait " << c.trait << " at " << c.before);
        Fish_Record& f = world().fish[visitor];
        f.special_target_a = c.next == 0 ? 1 : 0;
        f.condition.courage = f.condition.vigour = c.before;
        f.changed = 0;
        // Two hours: the rise comes with a draw of at most 2 in 120.
        script({{1, 120, 2}, {1, 2, c.trait}, {0, 1, c.next}});
        EXPECT_EQ(Special_Object_Step(120, world().processes[at], at), kStepRan);
        EXPECT_EQ(c.trait == 1 ? f.condition.courage : f.condition.vigour, c.after);
        EXPECT_EQ(c.trait == 1 ? f.condition.vigour : f.condition.courage, c.before);
        EXPECT_EQ(f.changed, c.after != c.before ? 1 : 0);
        EXPECT_EQ(f.special_target_a, c.next);
    }

    const i16 b_visitor = fish(species(10800));
    Join_Special_Visits(b_visitor);
    const i16 b_at = Find_Process(kProcessFish, kFishSpecialVisit, b_visitor);
    ASSERT_GE(b_at, 0);
    world().aquarium.speed = 1.0;
    world().fish[b_visitor].special_target_b = 0;
    world().processes[b_at].value = 60;
    script({{60, 180, 100}, {0, 1, 1}});  // a long gap: the new waiting period, the next object
    EXPECT_EQ(Special_Fish_Step(3600, world().processes[b_at], b_at), kStepRan);
    EXPECT_EQ(world().fish[b_visitor].special_target_b, 1);
}

// The test command gives table B's first object the reward chosen; reward 40 posts the three
// letters of species 10800, and only those.
TEST_F(SpecialCreatures, TheRewardCommand_PostsTheLettersOfReward40Only) {
    object_templates(10600, 1, 129);
    object_templates(10830, 1);
    object_templates(10840, 1, 131);
    // Without an object of table B the command changes nothing: not the tank's other objects.
    object_templates(2000, 1);
    Add_Tank_Object(2000, Point16{300, 100}, 200);
    const i16 other = world().accessories[0].id;
    Test_Special_Object_Command(40);
    ASSERT_EQ(world().accessories.count(), 1);
    EXPECT_EQ(world().accessories[0].id, other);
    EXPECT_FALSE(tank_holds("Mail", 10800));
    ASSERT_EQ(Remove_Accessory(0), 0);
    Add_Tank_Object(10600, Point16{300, 300}, 200);
    Test_Special_Object_Command(30);
    ASSERT_EQ(world().accessories.count(), 1);
    EXPECT_EQ(special_table(SpecialTable::kB).count, 0);
    for (i16 id : {10800, 10801, 10802}) EXPECT_FALSE(tank_holds("Mail", id)) << id;
    Add_Tank_Object(10600, Point16{300, 300}, 200);
    RecordedRedraws redraws;
    Test_Special_Object_Command(40);
    EXPECT_TRUE(redraws.whole_tank());
    EXPECT_EQ(world().accessories.count(), 2);
    EXPECT_EQ(world().accessories[1].special_kind, 1);
    EXPECT_EQ(world().accessories[1].horizontal, 300) << "where the object stood";
    for (i16 id : {10800, 10801, 10802}) EXPECT_TRUE(tank_holds("Mail", id)) << id;
    EXPECT_FALSE(tank_holds("Mail", 10803));
}

// A reward that cannot be stored is not given: the file keeps the visited object (it is back
// at the next opening) and the tank holds no reward that its file does not.
TEST_F(SpecialCreatures, ARewardWhoseWriteFails_IsGivenWholeOrNotAtAll) {
    const auto prepare = [] {
        object_templates(10400, 1, 128);
        object_templates(10600, 9, 129);
        script({{390, 400, 395}});
        Add_Tank_Object(10400, Point16{0, 300}, 0);
        ASSERT_EQ(world().accessories.count(), 1);
    };
    prepare();
    i16 given = -1;
    const i64 writes = test_support::count_writes([&] { given = Give_Special_Reward_A(0); });
    ASSERT_EQ(given, 0);
    ASSERT_GT(writes, 0);
    ASSERT_EQ(special_table(SpecialTable::kB).count, 1);
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        TearDown();
        SetUp();
        prepare();
        const auto before = stored_resources(tank_);
        plat::set_file_faults(faults);
        const i16 e = Give_Special_Reward_A(0);
        plat::clear_file_faults();
        if (e == 0) {
            EXPECT_EQ(special_table(SpecialTable::kB).count, 1);
            return;
        }
        EXPECT_EQ(stored_resources(tank_), before);
        EXPECT_EQ(special_table(SpecialTable::kB).count, 0);
        for (i16 i = 0; i < world().accessories.count(); ++i)
            EXPECT_EQ(world().accessories[i].pictures.count, 1) << "the reward of 9 pictures";
    });
}

// A visit whose reward cannot be stored leaves the open tank as it was: the visited object stays
// with its table entry, its points and its visitor, no letter is posted, and the next visit
// tries again. Each write of a visit that succeeds fails in turn, alone and with every write
// after it.
bool file_holds(const char* type, i16 id) {
    CurrentResFile current(Aquarium_File());
    return Res_Exists_In_Cur_File(id, code_of(type)) != 0;
}

template <class Prepare, class Visit>
void sweep_failing_rewards(Prepare prepare, Visit visit, SpecialTable visited_table,
                           std::initializer_list<i16> letters) {
    prepare();
    i16 step = 0;
    const i64 writes = test_support::count_writes([&] { step = visit(); });
    ASSERT_EQ(step, kStepRemoved);
    for (i16 id : letters) ASSERT_TRUE(file_holds("Mail", id)) << id;
    const SpecialTable reward_table =
        visited_table == SpecialTable::kA ? SpecialTable::kB : SpecialTable::kA;
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        const i16 visitor = prepare();
        const i16 objects = world().accessories.count();
        const u32 visited_id = world().accessories[0].id;
        const u32 points = special_table(visited_table).entries[0].points;
        plat::set_file_faults(faults);
        const i16 result = visit();
        plat::clear_file_faults();
        if (!file_holds("AccI", static_cast<i16>(visited_id)))
            return;  // the reward was stored (a letter's write may have failed)
        EXPECT_EQ(result, kStepRan);
        ASSERT_EQ(world().accessories.count(), objects) << "no reward, and nothing lost";
        EXPECT_EQ(world().accessories[0].id, visited_id) << "the visited object stays";
        EXPECT_GE(Find_Accessory_Sprite(0), 0) << "and is drawn";
        ASSERT_EQ(special_table(visited_table).count, 1);
        EXPECT_GE(special_table(visited_table).entries[0].points, points);
        EXPECT_EQ(special_table(reward_table).count, 0) << "no reward in a table";
        const i16 kind = visited_table == SpecialTable::kA ? kFishSpecialObject : kFishSpecialVisit;
        EXPECT_GE(Find_Process(kProcessFish, kind, visitor), 0) << "the visitor goes on visiting";
        for (i16 id : letters) EXPECT_FALSE(file_holds("Mail", id)) << id;
    });
}

TEST_F(SpecialCreatures, AVisitWhoseRewardAIsNotStoredAtAnyWrite_KeepsTheObjectAndPostsNoLetter) {
    i16 visitor = -1;
    const auto prepare = [&] {
        TearDown();
        SetUp();
        object_templates(10400, 1, 128);
        object_templates(10600, 9, 129);
        EXPECT_TRUE(Add_Tank_Object(10400, Point16{0, 300}, 0));
        visitor = fish(species(10600));
        Join_Special_Visits(visitor);
        special_table(SpecialTable::kA).entries[0].points = 30000;
        return visitor;
    };
    const auto visit = [&] {
        const i16 at = Find_Process(kProcessFish, kFishSpecialObject, visitor);
        return Special_Object_Step(61, world().processes[at], at);
    };
    sweep_failing_rewards(prepare, visit, SpecialTable::kA, {10600, 10601, 10602});
}

TEST_F(SpecialCreatures, AVisitWhoseReward40IsNotStoredAtAnyWrite_KeepsTheObjectAndPostsNoLetter) {
    i16 visitor = -1;
    const auto prepare = [&] {
        TearDown();
        SetUp();
        visitor = tank_earning_reward_40();
        world().aquarium.speed = 1.0;
        special_table(SpecialTable::kB).entries[0].points = 30000 - 1201;
        return visitor;
    };
    const auto visit = [&] {
        const i16 at = Find_Process(kProcessFish, kFishSpecialVisit, visitor);
        world().processes[at].value = 60;
        script({{60, 180, 100}, {1, 1000, 2}});
        return Special_Fish_Step(1201 * 1200, world().processes[at], at);
    };
    sweep_failing_rewards(prepare, visit, SpecialTable::kB, {10800, 10801, 10802});
}

// In a tank without accessories the changed look has nothing to choose from, and changes
// nothing.
TEST_F(SpecialCreatures, TheChangedLookInATankWithoutAccessories_DoesNothing) {
    {
        CurrentResFile current(Aquarium_File());
        add(Four_CC("PlTH"), 4100, "", std::vector<u8>(8, 0));
    }
    EXPECT_EQ(Update_Accessory_Pictures(), 0);
    EXPECT_EQ(world().accessories.count(), 0);
}

// The reed that makes reward 20 stands 310..326 above and 72..92 to the left of the visited
// object, both ends included.
TEST_F(SpecialCreatures, TheReedOfReward20_StandsWithinItsOffsetsOfTheVisitedObject) {
    object_templates(10600, 9, 129);
    Add_Tank_Object(10600, Point16{350, 120}, 200);
    const Accessory_Record& visited = world().accessories[0];
    const i16 t = add_reed_type();
    struct Case {
        i16 dv, dh, reward;
    };
    const Case cases[] = {{310, 72, 20}, {326, 92, 20}, {309, 80, 0},
                          {327, 80, 0},  {320, 71, 0},  {320, 93, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dv << " above, " << c.dh << " to the left");
        while (world().plants.count() > 0) world().plants.remove(0);
        Plant_Record plant;
        plant.type = t;
        plant.vertical = static_cast<i16>(visited.vertical - c.dv);
        plant.horizontal = static_cast<i16>(visited.horizontal - c.dh);
        i16 p = -1;
        ASSERT_EQ(Add_Plant_Record(plant, p), 0);
        script({{1, 1000, 2}});
        EXPECT_EQ(Match_Special_Accessory(0), c.reward);
    }
    // A reed taken out of the tank no longer counts, though it stood in the right place.
    while (world().plants.count() > 0) world().plants.remove(0);
    for (const i16 dv : {300, 320}) {
        Plant_Record plant;
        plant.type = t;
        plant.vertical = static_cast<i16>(visited.vertical - dv);
        plant.horizontal = static_cast<i16>(visited.horizontal - 80);
        i16 p = -1;
        ASSERT_EQ(Add_Plant_Record(plant, p), 0);
    }
    world().plants.remove(1);
    script({{1, 1000, 2}});
    EXPECT_EQ(Match_Special_Accessory(0), 0);
}

// A full accessory table is looked at to its last entry: an accessory like the reference there
// gives reward 10, and without it there is none.
TEST_F(SpecialCreatures, TheRewardLooksAtAFullAccessoryTableToItsLastEntry) {
    object_templates(600, 1);
    ASSERT_TRUE(Add_Tank_Object(600, Point16{0, 200}, 0));
    object_templates(500, 1, 130);
    ASSERT_TRUE(Add_Tank_Object(500, Point16{0, 400}, 0));
    const Accessory_Record plain = world().accessories[0];
    const i16 like_reference = world().accessories[1].id;
    world().accessories[1] = plain;
    i16 last = -1;
    while (!world().accessories.full()) ASSERT_EQ(world().accessories.append(plain, last), 0);
    script({{1, 1000, 2}});
    EXPECT_EQ(Match_Special_Accessory(0), 0);
    world().accessories[last].id = like_reference;
    script({{1, 1000, 2}});
    EXPECT_EQ(Match_Special_Accessory(0), 10);
}

// Sickness 7 comes with an adult of species 11000, dead or alive; old age of 11200 picks a living
// adult of species 10000 or 10200, and no other; the tank's only fish too.
TEST_F(SpecialCreatures, TheAdultsThatSicknessAndOldAgeLookFor) {
    const i16 alone = fish(species(10000));
    EXPECT_EQ(Pick_Adult_10000_Fish(), alone);
    world().fish[alone].death_time = 1;  // out of the way of what follows
    EXPECT_FALSE(Has_Adult_Species_11000());
    const i16 young = fish(species(11000));
    world().fish[young].life_stage = 2;
    EXPECT_FALSE(Has_Adult_Species_11000());
    const i16 adult = fish(species(11000));
    world().fish[adult].death_time = 5;
    EXPECT_TRUE(Has_Adult_Species_11000());

    EXPECT_EQ(Pick_Adult_10000_Fish(), -1);
    struct Case {
        u16 code;
        i16 life_stage;
        u32 death_time;
        bool picked;
    };
    const Case cases[] = {
        {10000, 3, 0, true},  {10200, 3, 0, true},  {10000, 2, 0, false},
        {10200, 3, 9, false}, {10100, 3, 0, false}, {600, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.code << " stage " << c.life_stage << " death " << c.death_time);
        const i16 f = fish(species(c.code));
        world().fish[f].life_stage = c.life_stage;
        world().fish[f].death_time = c.death_time;
        EXPECT_EQ(Pick_Adult_10000_Fish(), c.picked ? f : -1);
        world().fish[f].death_time = 1;  // out of the way of the next row
    }
}

// The first fish of the table counts when it touches a contact object; each touch that leaves a
// fish alive is announced as a change of its health (detail 210).
TEST_F(SpecialCreatures, AContactObject_TouchesTheFirstFishTooAndAnnouncesItsHealth) {
    NoticeHost host;
    object_templates(10840, 10, 131);
    Add_Tank_Object(10840, Point16{300, 300}, 200);
    const i16 special = fish(species(10400), sprite_of_accessory(0).rect);
    ASSERT_EQ(special, 0);
    world().fish[special].id = 700;
    world().aquarium.speed = 10;
    world().fish[special].condition.health = 50;
    host.notices.clear();
    script({{-3, 3, -3}});
    Step_Special_Object_Contact(sprite_of_accessory(0));
    EXPECT_EQ(sprite_of_accessory(0).active, 1);
    EXPECT_EQ(world().fish[special].condition.health, 47);
    EXPECT_NE(std::find(host.notices.begin(), host.notices.end(), "200700|210"),
              host.notices.end());
}

// A clutch laid by species 11000 marks its mother for the rest, and its father when he is of
// 11000 and still in the tank; one of species 11200 posts that species' letter; any other species
// does neither.
TEST_F(SpecialCreatures, ALaidClutch_MarksTheNestBuildersOrPostsTheLetterOf11200) {
    const auto parent = [](u16 code, i16 id) {
        const i16 f = fish(species(code), {300, 300, 320, 340}, 150);
        world().fish[f].id = id;
        return f;
    };
    const i16 other_f = parent(600, 640), other_m = parent(600, 641);
    Special_Clutch_Laid(other_f, other_m);
    EXPECT_FALSE(tank_holds("M6Wk", 640));
    EXPECT_FALSE(tank_holds("Mail", 11200));

    const i16 alone = parent(11000, 642);
    Special_Clutch_Laid(alone, -1);
    EXPECT_TRUE(tank_holds("M6Wk", 642));
    EXPECT_EQ(world().fish[alone].special_state, 1u);
    const i16 mother = parent(11000, 643), father = parent(11000, 644);
    Special_Clutch_Laid(mother, father);
    EXPECT_TRUE(tank_holds("M6Wk", 643));
    EXPECT_TRUE(tank_holds("M6Wk", 644));
    EXPECT_FALSE(tank_holds("Mail", 11200));

    const i16 child = parent(11200, 645);
    Special_Clutch_Laid(child, -1);
    EXPECT_TRUE(tank_holds("Mail", 11200));
    EXPECT_FALSE(tank_holds("M6Wk", 645));
}

// In the English edition (language 1) a newborn of species 10300 is named "Inorganic Fish"; no
// other species, and no newborn in the other edition.
TEST_F(SpecialCreatures, ANewbornOf10300_IsNamedInTheEnglishEditionOnly) {
    NoticeHost host;
    struct Case {
        i32 language;
        u16 code;
        bool named;
    };
    for (const Case& c : {Case{1, 10300, true}, Case{1, 10301, false}, Case{0, 10300, false}}) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " species " << c.code);
        host.language = c.language;
        Fish_Record baby;
        baby.species = species(c.code);
        baby.name[0] = 3;
        std::copy_n("Abc", 3, baby.name.begin() + 1);
        EXPECT_EQ(Name_Gift_Fish(baby), c.named);
        const std::string name(baby.name.begin() + 1, baby.name.begin() + 1 + baby.name[0]);
        EXPECT_EQ(name, c.named ? "Inorganic Fish" : "Abc");
    }
}

}  // namespace
