// The special creatures on an open tank: floating objects, the special-object tables, the visits
// and their rewards, letters, contact objects, resting fish and the clutches of species 11000.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/fish_access.h"
#include "model/item_removal.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "model/world_services.h"
#include "platform/file.h"
#include "simulation/fish_looks.h"
#include "simulation/process_tick.h"
#include "simulation/special/letters.h"
#include "simulation/special/resting_fish.h"
#include "simulation/special/rewards.h"
#include "simulation/special/special_links.h"
#include "simulation/special/tank_objects.h"
#include "simulation/special/visit_steps.h"
#include "simulation/special/visits.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/res_records.h"
#include "tank/special_loading.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/open_tank_fixture.h"
#include "tests/tank/special_fixture.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/bytes.h"
#include "toolbox/clock.h"
#include "toolbox/context.h"
#include "toolbox/memory_pool.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using namespace sim;

using namespace model;
using namespace toolbox;

using namespace tank;

namespace {

using namespace special_tank;

TEST_F(SpecialCreatures, AFloatingObject_StandsOnTheBottomEdgeAsAnAccessoryWithItsOwnResources) {
    object_templates(10400, 1, 128);
    Add_Tank_Object(10400, Point16{0, 300}, 0);
    const World& w = world();
    ASSERT_EQ(w.accessories.count(), 1);
    const Accessory_Record& a = w.accessories[0];
    const Scene_Object& o = sprite_of_accessory(0);
    EXPECT_EQ(o.rect.left, 300);
    // Drawn with its one picture.
    ASSERT_EQ(a.pictures.count, 1);
    EXPECT_NE(o.picture, nullptr);
    EXPECT_EQ(o.picture, a.pictures.entries[0].picture);
    // On the bottom edge, raised to the floor of its depth as every accessory is.
    EXPECT_EQ(o.rect.bottom, w.aquarium.tank_rect.bottom - depth_shift(o.depth));
    EXPECT_GE(o.depth, 390);
    EXPECT_LE(o.depth, 400);
    EXPECT_EQ(a.horizontal, 300);
    EXPECT_EQ(a.depth, o.depth);
    for (const char* type : {"AccH", "AccI", "ACPC", "ACDP"}) EXPECT_TRUE(tank_holds(type, a.id));
    EXPECT_TRUE(tank_holds("ACDP", static_cast<i16>(a.id + 1)));
    EXPECT_TRUE(Process_Exists(kProcessAccessory, 0));
    // Stored where it stands, so that the next load finds it there.
    const auto stored = tank::read_by_id<disk::AccessoryDisk>(a.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->position_h, 300);
    EXPECT_EQ(stored->depth, o.depth);
    // The dropped object is one of table A, with its points at 0.
    EXPECT_EQ(special_table(SpecialTable::kA).count, 1);
    EXPECT_EQ(stored_word("P512", a.id), 0u);
}

// A dropped object stands at a depth drawn from 390 to 400, both ends included.
TEST_F(SpecialCreatures, AFloatingObject_StandsAtADepthDrawnFrom390To400) {
    object_templates(10400, 1, 128);
    for (i16 depth : {390, 400}) {
        SCOPED_TRACE(depth);
        script({{390, 400, depth}});
        ASSERT_TRUE(Add_Tank_Object(10400, Point16{0, 300}, 0));
        const i16 added = static_cast<i16>(world().accessories.count() - 1);
        EXPECT_EQ(sprite_of_accessory(added).depth, depth);
        EXPECT_EQ(world().accessories[added].depth, depth);
    }
}

TEST_F(SpecialCreatures, ARewardStandsWhereTheObjectItReplacesStood) {
    object_templates(10600, 9, 129);
    object_templates(10840, 10, 131);
    Add_Tank_Object(10600, Point16{350, 120}, 200);
    const Scene_Object& o = sprite_of_accessory(0);
    EXPECT_EQ(o.rect.top, 350 - depth_shift(200));
    EXPECT_EQ(o.rect.left, 120);
    EXPECT_EQ(o.depth, 200);
    EXPECT_EQ(world().accessories[0].pictures.count, 9);
    EXPECT_EQ(special_table(SpecialTable::kB).count, 1);
    // Reward 10840 reacts to special fish from the moment it is added.
    Add_Tank_Object(10840, Point16{100, 50}, 150);
    EXPECT_EQ(world().accessories[1].special_kind, 1);
    // A reward for an object that is no longer there is a failure, and adds nothing.
    EXPECT_EQ(Give_Special_Reward_A(2), 4001);
    EXPECT_EQ(world().accessories.count(), 2);
}

TEST_F(SpecialCreatures, AnObjectWhoseTemplatesAreIncomplete_LeavesTankAndFileAsTheyWere) {
    struct Case {
        const char* what;
        const char* omitted;
    };
    for (const Case& c : {Case{"no record", "FO_I"}, Case{"no picture", "FOPC"},
                          Case{"no header", "FO_H"}, Case{"no display picture", "FODP"}}) {
        object_templates(10400, 1, 128);
        {
            CurrentResFile current(Aquarium_File());
            Remove_Res_By_Id(10400, code_of(c.omitted), Aquarium_File());
        }
        const i16 processes = world().processes.count();
        Add_Tank_Object(10400, Point16{0, 300}, 0);
        EXPECT_EQ(world().accessories.count(), 0) << c.what;
        EXPECT_EQ(world().processes.count(), processes) << c.what;
        for (const char* type : {"AccH", "AccI", "ACPC", "ACDP", "P512"})
            EXPECT_FALSE(tank_holds(type, 200)) << c.what << " " << type;
        EXPECT_EQ(special_table(SpecialTable::kA).count, 0) << c.what;
        for (const char* type : {"FO_H", "FO_I", "FOPC", "FODP"})
            Remove_Res_By_Id(10400, code_of(type), Aquarium_File());
        Remove_Res_By_Id(10401, Four_CC("FODP"), Aquarium_File());
    }
}

// A write failing anywhere while an object is added (beside one added before): the tank and its
// file either hold the whole new accessory, or neither holds anything of it and the file is as
// it was.
TEST_F(SpecialCreatures, AnObjectWhoseWriteFails_IsAddedWholeOrNotAtAll) {
    // Each object at depth 395, so that a second run stores the same bytes.
    const auto add_at = [](i16 h) {
        script({{390, 400, 395}});
        Add_Tank_Object(10400, Point16{0, h}, 0);
    };
    const auto prepare = [&] {
        object_templates(10400, 1, 128);
        add_at(100);
        ASSERT_EQ(world().accessories.count(), 1);
    };
    prepare();
    const i64 writes = test_support::count_writes([&] { add_at(300); });
    ASSERT_EQ(world().accessories.count(), 2);
    ASSERT_GT(writes, 0);
    const auto added = stored_resources(tank_);
    ASSERT_TRUE(added);
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        TearDown();
        SetUp();
        prepare();
        const auto before = stored_resources(tank_);
        const i16 processes = world().processes.count();
        plat::set_file_faults(faults);
        add_at(300);
        plat::clear_file_faults();
        const auto after = stored_resources(tank_);
        if (world().accessories.count() == 2) {
            EXPECT_EQ(after, added);
            return;
        }
        EXPECT_EQ(world().accessories.count(), 1);
        EXPECT_EQ(world().processes.count(), processes);
        EXPECT_EQ(special_table(SpecialTable::kA).count, 1);
        EXPECT_EQ(after, before);
    });
}

// Now and then an accessory of special kind 3 takes on object 2000's look: its ten pictures are
// stored over the accessory's own resources and the accessory keeps its place. A look that
// cannot be stored whole (a template missing, or a write failing anywhere) is a failure the caller
// sees, and the tank and its file stay exactly as they were.
class ChangedLook : public SpecialCreatures {
  protected:
    // A tank with one accessory of kind 3 at 300 and the templates of object 2000, `drop` taken
    // out of them; the next draw changes the accessory.
    void prepare(const char* drop = nullptr) {
        object_templates(10400, 1, 128);
        object_templates(2000, 10, 0, 30, 50);
        {
            CurrentResFile current(Aquarium_File());
            add(Four_CC("PlTH"), 4100, "", std::vector<u8>(8, 0));
        }
        if (drop != nullptr) Remove_Res_By_Id(2001, code_of(drop), Aquarium_File());
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        script({{390, 400, 395}});  // the same depth in every run, so the same bytes
        Add_Tank_Object(10400, Point16{0, 300}, 0);
        ASSERT_EQ(world().accessories.count(), 1);
        world().accessories[0].special_kind = 3;
        script({{1, 51, 1}});  // one accessory: a draw of 1 in 51 changes it
        before_ = stored_resources(tank_);
        ASSERT_TRUE(before_);
    }
    // The accessory shows its first look and the file holds what it held before.
    void expect_unchanged() {
        EXPECT_EQ(world().accessories[0].pictures.count, 1);
        EXPECT_EQ(sprite_of_accessory(0).rect.right - sprite_of_accessory(0).rect.left, 40);
        EXPECT_EQ(stored_resources(tank_), before_);
    }

    std::optional<StoredResources> before_;
};

TEST_F(ChangedLook, IsStoredOverTheAccessory_OrWithATemplateMissingChangesNothing) {
    prepare();
    // Settings of the accessory's own that the new look's record does not have.
    world().accessories[0].word = 7;
    world().accessories[0].spawning_place = 1;
    ASSERT_EQ(Update_Accessory_Pictures(), 0);
    const Accessory_Record& a = world().accessories[0];
    EXPECT_EQ(a.pictures.count, 10);
    const Scene_Object& o = sprite_of_accessory(0);
    EXPECT_EQ(o.rect.right - o.rect.left, 30);
    EXPECT_EQ(o.rect.left, 300);
    const auto stored = tank::read_by_id<disk::AccessoryDisk>(a.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->picture_count, 10);
    EXPECT_EQ(stored->position_h, 300);
    EXPECT_EQ(stored->word, 7);
    EXPECT_EQ(disk::bool_word_to_flag(stored->spawning_place), 1);
    for (i16 i = 0; i < 10; ++i) EXPECT_TRUE(tank_holds("ACPC", static_cast<i16>(a.id + i)));

    TearDown();
    SetUp();
    prepare("FODP");
    EXPECT_NE(Update_Accessory_Pictures(), 0);
    expect_unchanged();
}

TEST_F(ChangedLook, WithAWriteFailingAnywhere_ChangesAllOrNothing) {
    prepare();
    i16 counted = -1;
    const i64 writes = test_support::count_writes([&] { counted = Update_Accessory_Pictures(); });
    ASSERT_EQ(counted, 0);
    const auto changed = stored_resources(tank_);
    ASSERT_GT(writes, 0);
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        TearDown();
        SetUp();
        prepare();
        plat::set_file_faults(faults);
        const i16 e = Update_Accessory_Pictures();
        plat::clear_file_faults();
        if (e != 0) {
            expect_unchanged();
        } else {
            EXPECT_EQ(world().accessories[0].pictures.count, 10);
            EXPECT_EQ(stored_resources(tank_), changed);
        }
    });
}

TEST_F(SpecialCreatures, RemovingAnAccessory_KeepsTableEntriesOnTheirObjects) {
    object_templates(10400, 1, 128);
    for (int i = 0; i < 6; ++i) Add_Tank_Object(10400, Point16{0, static_cast<i16>(50 * i)}, 0);
    Special_Object_Table& a = special_table(SpecialTable::kA);
    ASSERT_EQ(a.count, 6);
    const i16 id_of_5 = world().accessories[5].id;
    const i16 visitor = fish(species(10600));
    world().fish[visitor].special_target_a = 5;  // the last entry, naming accessory 5
    ASSERT_EQ(Remove_Accessory(2), 0);
    // Accessory 2's entry is gone, its 'P512' with it; the last entry took its slot and names
    // the same object, now accessory 4.
    EXPECT_EQ(a.count, 5);
    EXPECT_EQ(a.entries[2].accessory, 4);
    EXPECT_EQ(world().accessories[4].id, id_of_5);
    EXPECT_EQ(world().fish[visitor].special_target_a, 2);
    // Its visitors lose their target and their process.
    ASSERT_EQ(Add_Special_Object_Process(visitor), 0);
    ASSERT_EQ(Remove_Accessory(4), 0);
    EXPECT_EQ(world().fish[visitor].special_target_a, -1);
    EXPECT_FALSE(Process_Exists(kProcessFish, visitor));
    // So do those of the last entry: none is left on the slot past the table's end.
    const i16 last = static_cast<i16>(a.count - 1);
    world().fish[visitor].special_target_a = last;
    ASSERT_EQ(Add_Special_Object_Process(visitor), 0);
    ASSERT_EQ(Remove_Accessory(static_cast<i16>(a.entries[last].accessory)), 0);
    EXPECT_EQ(a.count, last);
    EXPECT_EQ(world().fish[visitor].special_target_a, -1);
    EXPECT_FALSE(Process_Exists(kProcessFish, visitor));
}

// Without the plant type 4100 the object never changes, whatever the draw.
TEST_F(ChangedLook, WithoutThePlantType4100_NeverComes) {
    prepare();
    ASSERT_EQ(Remove_Res_By_Id(4100, Four_CC("PlTH"), Aquarium_File()), 0);
    EXPECT_EQ(Update_Accessory_Pictures(), 0);
    EXPECT_EQ(world().accessories[0].pictures.count, 1);
}

// The end of the accessories' load gives a changing object its chance to change too.
TEST_F(ChangedLook, AtTheEndOfTheAccessoriesLoad_TheObjectMayChange) {
    prepare();
    ASSERT_EQ(After_Accessories_Loaded(), 0);
    EXPECT_EQ(world().accessories[0].pictures.count, 10);
}

TEST_F(SpecialCreatures, SavingTheTables_WritesEachPointsOrReportsTheMissingRecord) {
    object_templates(10400, 1, 128);
    object_templates(10600, 1, 129);
    struct Case {
        i16 object;
        SpecialTable table;
        i16 (*save)();
    };
    for (const Case& c : {Case{10400, SpecialTable::kA, Save_Special_Objects_A},
                          Case{10600, SpecialTable::kB, Save_Special_Objects_B}}) {
        const i16 first = world().accessories.count();
        Add_Tank_Object(c.object, Point16{0, 100}, 0);
        Add_Tank_Object(c.object, Point16{0, 200}, 0);
        const i16 id0 = world().accessories[first].id;
        const i16 id1 = world().accessories[static_cast<i16>(first + 1)].id;
        Special_Object_Table& t = special_table(c.table);
        ASSERT_EQ(t.count, 2) << c.object;
        t.entries[0].points = 1234;
        t.entries[1].points = 29999;
        EXPECT_EQ(c.save(), 0) << c.object;
        EXPECT_EQ(stored_word("P512", id0), 1234u) << c.object;
        EXPECT_EQ(stored_word("P512", id1), 29999u) << c.object;
        // The tank's write-back carries them too.
        t.entries[0].points = 77;
        EXPECT_EQ(Save_All_Records(), 0) << c.object;
        EXPECT_EQ(stored_word("P512", id0), 77u) << c.object;
        // A record that is gone is a failure, not a success that wrote nothing.
        Remove_Res_By_Id(id1, Four_CC("P512"), Aquarium_File());
        EXPECT_NE(c.save(), 0) << c.object;
        ASSERT_EQ(Add_Special_Res(kPointsType, id1, 0, 4), 0);
    }
}

// The tank opened again: each object comes back into its own table with the points earned on it.
TEST_F(SpecialCreatures, OpenedAgain_EachObjectIsBackInItsTableWithItsPoints) {
    object_templates(10400, 1, 128);
    object_templates(10600, 1, 129);
    Add_Tank_Object(10400, Point16{0, 100}, 0);
    Add_Tank_Object(10600, Point16{0, 200}, 0);
    const i16 dropped = world().accessories[0].id, visited = world().accessories[1].id;
    special_table(SpecialTable::kA).entries[0].points = 1234;
    special_table(SpecialTable::kB).entries[0].points = 2345;
    ASSERT_EQ(Save_All_Records(), 0);
    reopen();
    struct Case {
        SpecialTable table;
        i16 id;
        u32 points;
    };
    for (const Case& c :
         {Case{SpecialTable::kA, dropped, 1234}, Case{SpecialTable::kB, visited, 2345}}) {
        SCOPED_TRACE(c.id);
        const Special_Object_Table& t = special_table(c.table);
        ASSERT_EQ(t.count, 1);
        EXPECT_EQ(world().accessories[static_cast<i16>(t.entries[0].accessory)].id, c.id);
        EXPECT_EQ(t.entries[0].points, c.points);
    }
}

TEST_F(SpecialCreatures, VisitsOfSpecies10600_EarnPowerTimesMinutesAndTurnTheObjectAt30001) {
    object_templates(10400, 1, 128);
    object_templates(10600, 9, 129);
    Add_Tank_Object(10400, Point16{0, 300}, 0);
    const i16 visitor = fish(species(10600));
    Assign_Special_Targets_A(false);
    const i16 at = Find_Process(kProcessFish, kFishSpecialObject, visitor);
    ASSERT_GE(at, 0);
    Special_Object_Table& a = special_table(SpecialTable::kA);
    // Not due below 61 minutes outside the catch-up.
    EXPECT_EQ(Special_Object_Step(60, world().processes[at], at), kStepNotDue);
    EXPECT_EQ(Special_Object_Step(600, world().processes[at], at), kStepRan);
    EXPECT_EQ(a.entries[0].points, 60u * 600 / 720);
    a.entries[0].points = 30000 - 50;
    EXPECT_EQ(Special_Object_Step(600, world().processes[at], at), kStepRan);
    EXPECT_EQ(a.entries[0].points, 30000u);
    EXPECT_EQ(world().accessories.count(), 1);
    // One more point: the object turns into an object 10600 where it stood, of table B, and
    // three letters are posted.
    const Rect16 place = sprite_of_accessory(0).rect;
    EXPECT_EQ(Special_Object_Step(12, world().processes[at], at), kStepNotDue);
    world().processes[at].last_run = 0;
    world().fish[visitor].condition.power = 12;  // 12 x 61 / 720: the one point, 30001
    {
        // The whole tank is drawn again, so that the reward shows in the object's place.
        RecordedRedraws redraws;
        EXPECT_EQ(Special_Object_Step(61, world().processes[at], at), kStepRemoved);
        EXPECT_TRUE(redraws.whole_tank());
    }
    ASSERT_EQ(world().accessories.count(), 1);
    EXPECT_EQ(sprite_of_accessory(0).rect.top, place.top);
    EXPECT_EQ(sprite_of_accessory(0).rect.left, place.left);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(special_table(SpecialTable::kB).count, 1);
    for (i16 id : {10600, 10601, 10602}) EXPECT_TRUE(tank_holds("Mail", id)) << id;
    // Its visitor has no object left to visit, nor a point to swim to for one.
    EXPECT_EQ(world().fish[visitor].special_target_a, -1);
    Point16 target{};
    EXPECT_FALSE(Special_Swim_Target(sprite_of_fish(visitor), target));
}

// A visitor whose object turned into its reward goes on to the other object of its table.
TEST_F(SpecialCreatures, AVisitorWhoseObjectIsRewarded_GoesOnToTheOtherObjectOfItsTable) {
    object_templates(10400, 1, 128);
    object_templates(10600, 9, 129);
    Add_Tank_Object(10400, Point16{0, 100}, 0);
    Add_Tank_Object(10400, Point16{0, 400}, 0);
    const i16 other = world().accessories[1].id;
    const i16 visitor = fish(species(10600));
    Assign_Special_Targets_A(false);
    world().fish[visitor].special_target_a = 0;
    Special_Object_Table& a = special_table(SpecialTable::kA);
    a.entries[0].points = 30000;
    const i16 at = Find_Process(kProcessFish, kFishSpecialObject, visitor);
    ASSERT_GE(at, 0);
    EXPECT_EQ(Special_Object_Step(61, world().processes[at], at), kStepRemoved);
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(world().accessories[static_cast<i16>(a.entries[0].accessory)].id, other);
    EXPECT_EQ(world().fish[visitor].special_target_a, 0);
}

TEST_F(SpecialCreatures, VisitsOfSpecies10800_CountWallClockSeconds) {
    object_templates(10600, 9, 129);
    Add_Tank_Object(10600, Point16{300, 300}, 200);
    const i16 visitor = fish(species(10800));
    Assign_Special_Targets_B(false);
    const i16 at = Find_Process(kProcessFish, kFishSpecialVisit, visitor);
    ASSERT_GE(at, 0);
    Process_Entry& entry = world().processes[at];
    Special_Entry& target = special_table(SpecialTable::kB).entries[0];
    struct Case {
        const char* what;
        double speed;
        u32 seconds;
        i16 waiting;
        std::initializer_list<Draw> draws;
        i16 result;
        u32 points;
        i16 waiting_after;
    };
    const Case cases[] = {
        // A long gap at speed 1: points + trunc(1 x 3600 / 1200); a new waiting period.
        {"long gap", 1.0, 3600, 90, {{60, 180, 120}}, kStepRan, 3, 120},
        // A short gap: one draw of 1 in 10 that wins, then a new waiting period longer than
        // what is left.
        {"short gap, a win", 1.0, 100, 90, {{1, 10, 1}, {60, 180, 100}}, kStepRan, 1, 100},
        {"short gap, no win", 1.0, 100, 90, {{1, 10, 2}, {60, 180, 100}}, kStepRan, 0, 100},
        // 1200 s is still a short gap: its visits are drawn one by one.
        {"a gap of exactly 1200 s",
         1.0,
         1200,
         1100,
         {{1, 10, 2}, {60, 180, 150}},
         kStepRan,
         0,
         150},
        {"due on its last second", 1.0, 90, 90, {{1, 10, 1}, {60, 180, 100}}, kStepRan, 1, 100},
        // A new period as long as what is left waits for the next step: one visit only.
        {"a period as long as what is left",
         1.0,
         190,
         90,
         {{1, 10, 1}, {60, 180, 100}, {1, 10, 1}, {60, 180, 150}},
         kStepRan,
         1,
         100},
        {"two visits",
         1.0,
         191,
         90,
         {{1, 10, 1}, {60, 180, 100}, {1, 10, 1}, {60, 180, 150}},
         kStepRan,
         2,
         150},
        {"not due yet", 1.0, 89, 90, {}, kStepNotDue, 0, 90},
        // Paused: nothing advances, the waiting period is drawn again.
        {"paused", 0.0, 3600, 90, {{60, 180, 150}}, kStepRan, 0, 150},
    };
    for (const Case& c : cases) {
        world().aquarium.speed = c.speed;
        entry.value = c.waiting;
        target.points = 0;
        script(c.draws);
        EXPECT_EQ(Special_Fish_Step(c.seconds, entry, at), c.result) << c.what;
        EXPECT_EQ(target.points, c.points) << c.what;
        EXPECT_EQ(entry.value, c.waiting_after) << c.what;
    }
    toolbox::context().random.scripted.clear();
    // 30000 points: the object becomes one of the rewards (none of the matches: reward 10800).
    object_templates(10800, 1);
    world().aquarium.speed = 1.0;
    entry.value = 60;
    target.points = 30000 - 1201;  // the long gap's 1201 points make exactly 30000
    const i16 visited_h = world().accessories[0].horizontal;
    script({{1, 1000, 2}});
    EXPECT_EQ(Special_Fish_Step(1201 * 1200, entry, at), kStepRemoved);
    ASSERT_EQ(world().accessories.count(), 1);
    EXPECT_EQ(world().accessories[0].horizontal, visited_h) << "only the rare reward stands aside";
    EXPECT_EQ(special_table(SpecialTable::kB).count, 0);
    EXPECT_EQ(world().fish[visitor].special_target_b, -1);
}

// A visit that earns reward 40 (the reference accessory and the reed both there, an odd tenth of
// filter dirt) draws the tank again and posts the three letters of species 10800.
TEST_F(SpecialCreatures, AVisitEarningReward40_PostsTheLettersOf10800) {
    const i16 visitor = tank_earning_reward_40();
    const i16 at = Find_Process(kProcessFish, kFishSpecialVisit, visitor);
    ASSERT_GE(at, 0);
    world().aquarium.speed = 1.0;
    world().processes[at].value = 60;
    special_table(SpecialTable::kB).entries[0].points = 30000 - 1201;
    script({{60, 180, 100}, {1, 1000, 2}});
    RecordedRedraws redraws;
    EXPECT_EQ(Special_Fish_Step(1201 * 1200, world().processes[at], at), kStepRemoved);
    EXPECT_TRUE(redraws.whole_tank());
    ASSERT_EQ(world().accessories.count(), 2);
    EXPECT_EQ(world().accessories[1].special_kind, 1) << "reward 10840";
    for (i16 id : {10800, 10801, 10802}) EXPECT_TRUE(tank_holds("Mail", id)) << id;
}

TEST_F(SpecialCreatures, TheRewardFollowsWhatLiesInTheTank) {
    object_templates(10600, 9, 129);
    Add_Tank_Object(10600, Point16{350, 120}, 200);
    const auto match = [] {
        script({{1, 1000, 2}});
        return Match_Special_Accessory(0);
    };
    EXPECT_EQ(match(), 0);
    // An accessory like the reference 130.
    object_templates(500, 1, 130);
    Add_Tank_Object(500, Point16{0, 400}, 0);
    EXPECT_EQ(match(), 10);
    // A plant named "Silver Reed" 310..326 above and 72..92 left of the visited object.
    const i16 t = add_reed_type();
    Plant_Record plant;
    plant.type = t;
    plant.vertical = 350 - 320;
    plant.horizontal = 120 - 80;
    i16 p = -1;
    ASSERT_EQ(Add_Plant_Record(plant, p), 0);
    // Both: filter dirt decides, 2.75 gives d = 27, odd: 40; 2.6 gives 26, even: 30.
    world().filter.dirtiness = 2.75;
    EXPECT_EQ(match(), 40);
    world().filter.dirtiness = 2.6;
    EXPECT_EQ(match(), 30);
    Remove_Accessory(1);
    EXPECT_EQ(match(), 20);
    // One draw in a thousand gives the rare reward, which lands 178 pixels to the left.
    script({{1, 1000, 1}});
    EXPECT_EQ(Match_Special_Accessory(0), 50);
}

// The reference accessory counts under its name in the other edition too: the name the second
// name list holds, with the reference's tag.
TEST_F(SpecialCreatures, TheReferenceAccessoryCountsUnderItsSecondName) {
    object_templates(10600, 9, 129);
    Add_Tank_Object(10600, Point16{350, 120}, 200);
    object_templates(500, 1, 130);
    {
        CurrentResFile current(Aquarium_File());
        ASSERT_EQ(Remove_Res_By_Id(500, Four_CC("FO_H"), Aquarium_File()), 0);
        add(Four_CC("FO_H"), 500, "", header_named("Shipwreck", 3));
    }
    Add_Tank_Object(500, Point16{0, 400}, 0);
    // Without the second name list no name is second: a nameless header with the tag is no match.
    object_templates(600, 1);
    {
        CurrentResFile current(Aquarium_File());
        ASSERT_EQ(Remove_Res_By_Id(600, Four_CC("FO_H"), Aquarium_File()), 0);
        add(Four_CC("FO_H"), 600, "", header_named("", 3));
    }
    ASSERT_TRUE(Add_Tank_Object(600, Point16{0, 200}, 0));
    script({{1, 1000, 2}});
    EXPECT_EQ(Match_Special_Accessory(0), 0) << "a name of its own, and none";
    {
        CurrentResFile current(Aquarium_File());
        const std::string second = "Shipwreck";
        std::vector<u8> list{1, 0, static_cast<u8>(second.size())};
        list.insert(list.end(), second.begin(), second.end());
        add(Four_CC("STR#"), 133, "", list);
    }
    script({{1, 1000, 2}});
    EXPECT_EQ(Match_Special_Accessory(0), 10) << "the second name";
    // A second name of one letter counts as well.
    ASSERT_EQ(Remove_Accessory(1), 0);
    object_templates(700, 1);
    {
        CurrentResFile current(Aquarium_File());
        ASSERT_EQ(Remove_Res_By_Id(700, Four_CC("FO_H"), Aquarium_File()), 0);
        add(Four_CC("FO_H"), 700, "", header_named("W", 3));
        ASSERT_EQ(Remove_Res_By_Id(133, Four_CC("STR#"), Aquarium_File()), 0);
        add(Four_CC("STR#"), 133, "", {1, 0, 1, 'W'});
    }
    ASSERT_TRUE(Add_Tank_Object(700, Point16{0, 500}, 0));
    script({{1, 1000, 2}});
    EXPECT_EQ(Match_Special_Accessory(0), 10) << "a one-letter second name";
}

TEST_F(SpecialCreatures, LettersArriveInOrderAfterTheirDelays) {
    object_templates(1000, 1);
    object_templates(1100, 1);
    object_templates(1900, 1);
    const u32 posted = Get_Current_Seconds();
    for (i16 id : {10600, 10601, 10602, 11200})
        ASSERT_EQ(Add_Special_Res(kMailType, id, posted, 4), 0);
    ASSERT_EQ(Arm_All_Timed_Letters(), 0);
    auto letter = [](i16 family, i16 n) {
        for (i16 i = 0; i < world().processes.count(); ++i) {
            const Process_Entry& e = world().processes[i];
            if (e.kind == kProcessLetter && e.index == family && e.sub_kind == n) return i;
        }
        return i16{-1};
    };
    ASSERT_GE(letter(10600, 2), 0);
    EXPECT_EQ(world().processes[letter(10600, 0)].last_run, posted);
    // Letter 0 of 10600 after more than 4320 minutes, not at 4320.
    Timed_Letter_Step(4320, letter(10600, 0), world().processes[letter(10600, 0)]);
    EXPECT_EQ(world().accessories.count(), 0);
    // Letter 1 waits for letter 0 however long it has been.
    Timed_Letter_Step(20000, letter(10600, 1), world().processes[letter(10600, 1)]);
    EXPECT_EQ(world().accessories.count(), 0);
    Timed_Letter_Step(4321, letter(10600, 0), world().processes[letter(10600, 0)]);
    ASSERT_EQ(world().accessories.count(), 1);
    EXPECT_EQ(events_.seen, (std::vector<Event>{{0, -40, 0}}));
    EXPECT_FALSE(tank_holds("Mail", 10600));
    EXPECT_LT(letter(10600, 0), 0);
    Timed_Letter_Step(14401, letter(10600, 1), world().processes[letter(10600, 1)]);
    EXPECT_EQ(world().accessories.count(), 2);
    EXPECT_EQ(events_.seen.back(), (Event{0, -40, 1}));
    // The letter of species 11200 brings the object that heals their sickness.
    Timed_Letter_Step(1441, letter(11200, 0), world().processes[letter(11200, 0)]);
    ASSERT_EQ(world().accessories.count(), 3);
    EXPECT_EQ(world().accessories[2].special_kind, 2);
    EXPECT_EQ(events_.seen.back(), (Event{0, -40, 9}));
    // Posting again while a letter is pending changes nothing.
    Send_Letter(10602);
    EXPECT_EQ(stored_word("Mail", 10602), posted);
}

// The letter of species 11200 whose object cannot be placed (its templates are gone, or the tank
// holds all the accessories it can) comes without it: no object already in the tank takes the
// healing object's kind.
TEST_F(SpecialCreatures, TheLetterOf11200WithoutItsObject_GivesNoOtherObjectTheHealingKind) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a full tank" : "the templates gone");
        TearDown();
        SetUp();
        events_.seen.clear();
        object_templates(1000, 1);
        if (full) object_templates(1900, 1);
        ASSERT_TRUE(Add_Tank_Object(1000, Point16{0, 100}, 0));
        while (full && !world().accessories.full()) {
            i16 added = -1;
            ASSERT_EQ(Add_Accessory_Record(Init_Accessory_Record(), added), 0);
        }
        const i16 count = world().accessories.count();
        ASSERT_EQ(Add_Special_Res(kMailType, 11200, Get_Current_Seconds(), 4), 0);
        ASSERT_EQ(Arm_All_Timed_Letters(), 0);
        i16 at = -1;
        for (i16 i = 0; i < world().processes.count(); ++i)
            if (world().processes[i].kind == kProcessLetter) at = i;
        ASSERT_GE(at, 0);
        Timed_Letter_Step(1441, at, world().processes[at]);
        ASSERT_EQ(world().accessories.count(), count);
        for (i16 i = 0; i < count; ++i) EXPECT_EQ(world().accessories[i].special_kind, 0) << i;
        EXPECT_FALSE(tank_holds("Mail", 11200));
        EXPECT_EQ(events_.seen, (std::vector<Event>{{0, -40, 9}}));
    }
}

// A letter whose object cannot be stored (the disk failing, or memory running out at any
// allocation of it) stays pending, its process and its record kept, and arrives whole at a later
// step: nothing is lost and no notice is given for an object the tank did not get.
TEST_F(SpecialCreatures, ALetterWhoseObjectCannotBeStored_StaysPendingUntilALaterStep) {
    const auto send = [] {
        object_templates(1000, 1);
        ASSERT_EQ(Add_Special_Res(kMailType, 10600, Get_Current_Seconds(), 4), 0);
        ASSERT_EQ(Arm_All_Timed_Letters(), 0);
    };
    send();
    const auto letter = [] {
        for (i16 i = 0; i < world().processes.count(); ++i)
            if (world().processes[i].kind == kProcessLetter) return i;
        return i16{-1};
    };
    const auto step = [&] {
        const i16 at = letter();
        ASSERT_GE(at, 0);
        Timed_Letter_Step(4321, at, world().processes[at]);
    };
    const auto expect_pending = [&] {
        EXPECT_EQ(world().accessories.count(), 0);
        EXPECT_GE(letter(), 0);
        EXPECT_TRUE(tank_holds("Mail", 10600));
        EXPECT_TRUE(events_.seen.empty());
    };
    {
        SCOPED_TRACE("the disk failing");
        plat::FileFaults faults;
        faults.fail_writes_from = 0;
        plat::set_file_faults(faults);
        step();
        plat::clear_file_faults();
        expect_pending();
    }
    const auto expect_arrived = [&] {
        EXPECT_EQ(world().accessories.count(), 1);
        EXPECT_LT(letter(), 0);
        EXPECT_FALSE(tank_holds("Mail", 10600));
        EXPECT_EQ(events_.seen, (std::vector<Event>{{0, -40, 0}}));
    };
    // Each step fails one allocation later than the one before, the letter sent again once it
    // has arrived, until a step comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "memory running out at allocation " << after);
        ASSERT_LT(after, 20000);
        if (letter() < 0) {
            TearDown();
            SetUp();
            send();
        }
        pool().fail_after(after);
        step();
        const bool failed = !pool().failure_pending();
        pool().fail_after(-1);
        if (world().accessories.count() == 0) {
            expect_pending();
        } else {
            expect_arrived();
        }
        if (HasFatalFailure()) return;
        if (!failed) {
            EXPECT_EQ(world().accessories.count(), 1);
            break;
        }
    }
}

// Every reward of 10800 to 10850 stands where the object it replaces stood, at its depth, as 10600
// does; any other object goes onto the bottom, at the back.
TEST_F(SpecialCreatures, EachRewardFrom10800To10850_StandsWhereTheObjectItReplacesStood) {
    for (const i16 id : {10799, 10800, 10810, 10850, 10851, 500}) {
        SCOPED_TRACE(id);
        object_templates(id, 1);
        ASSERT_TRUE(Add_Tank_Object(id, Point16{350, 120}, 200));
        const Accessory_Record& a = world().accessories[world().accessories.count() - 1];
        const bool reward = id >= 10800 && id <= 10850;
        EXPECT_EQ(a.vertical == 350, reward);
        EXPECT_EQ(a.depth == 200, reward);
        EXPECT_EQ(a.horizontal, 120);
    }
}

// The special species are those from 10000 on: a living fish of 10000 touching a contact object
// sets it moving, one of 9999 does not.
TEST_F(SpecialCreatures, AContactObject_CountsTheSpeciesFrom10000On) {
    object_templates(10840, 10, 131);
    Add_Tank_Object(10840, Point16{300, 300}, 200);
    const Rect16 rect = sprite_of_accessory(0).rect;
    world().aquarium.speed = 0;  // the animation alone, no harm
    for (const auto& [code, moving] : {std::pair<u16, u8>{9999, 0}, {10000, 1}}) {
        const i16 f = fish(species(code), rect);
        Step_Special_Object_Contact(sprite_of_accessory(0));
        EXPECT_EQ(sprite_of_accessory(0).active, moving) << code;
        world().fish[f].death_time = 1;  // out of the way of the next case
    }
}

// A sprite touches a contact object only where their rectangles overlap: one that ends where the
// object begins, on any side, leaves it still; one pixel further in sets it moving.
TEST_F(SpecialCreatures, AContactObject_IsTouchedOnlyByASpriteThatOverlapsIt) {
    object_templates(10840, 10, 131);
    Add_Tank_Object(10840, Point16{300, 300}, 200);
    const Rect16 o = sprite_of_accessory(0).rect;
    world().aquarium.speed = 0;  // the animation alone, no harm
    const i16 s = species(10400);
    const auto at = [](int top, int left) {
        return Rect16{static_cast<i16>(top), static_cast<i16>(left), static_cast<i16>(top + 10),
                      static_cast<i16>(left + 10)};
    };
    struct Case {
        const char* side;
        Rect16 beside, over;
    };
    for (const Case& c : {Case{"left", at(o.top, o.left - 10), at(o.top, o.left - 9)},
                          Case{"right", at(o.top, o.right), at(o.top, o.right - 1)},
                          Case{"above", at(o.top - 10, o.left), at(o.top - 9, o.left)},
                          Case{"below", at(o.bottom, o.left), at(o.bottom - 1, o.left)}}) {
        for (const auto& [rect, moving] : {std::pair{c.beside, u8{0}}, std::pair{c.over, u8{1}}}) {
            const i16 f = fish(s, rect);
            Step_Special_Object_Contact(sprite_of_accessory(0));
            EXPECT_EQ(sprite_of_accessory(0).active, moving) << c.side;
            world().fish[f].death_time = 1;  // out of the way of the next case
        }
    }
}

// Of two special fish touching the object, the first in the table is the one it harms.
TEST_F(SpecialCreatures, AContactObject_HarmsOnlyTheFirstSpecialFishTouchingIt) {
    object_templates(10840, 10, 131);
    Add_Tank_Object(10840, Point16{300, 300}, 200);
    const Rect16 rect = sprite_of_accessory(0).rect;
    const i16 s = species(10400);
    const i16 first = fish(s, rect);
    const i16 second = fish(s, rect);
    world().aquarium.speed = 10;
    script({{-3, 3, -3}});
    Step_Special_Object_Contact(sprite_of_accessory(0));
    EXPECT_EQ(world().fish[first].condition.health, 80 - 3);
    EXPECT_EQ(world().fish[second].condition.health, 80);
}

TEST_F(SpecialCreatures, AContactObject_IsAnimatedWhileASpecialFishTouchesIt) {
    object_templates(10840, 10, 131);
    Add_Tank_Object(10840, Point16{300, 300}, 200);
    const Rect16 rect = sprite_of_accessory(0).rect;
    fish(species(600), rect);
    Step_Special_Object_Contact(sprite_of_accessory(0));
    EXPECT_EQ(sprite_of_accessory(0).active, 0);  // an ordinary fish does not count
    const i16 special = fish(species(10400), rect);
    struct Case {
        double speed;
        i16 j;
    };
    for (const Case& c : {Case{10, 3}, Case{20, 4}, Case{40, 8}}) {
        world().aquarium.speed = c.speed;
        world().fish[special].condition.health = 50;
        script({{static_cast<i16>(-c.j), c.j, static_cast<i16>(-c.j)}});
        Step_Special_Object_Contact(sprite_of_accessory(0));
        EXPECT_EQ(sprite_of_accessory(0).active, 1);
        EXPECT_EQ(world().fish[special].condition.health, 50 - c.j) << c.speed;
    }
    // Paused: animated, no harm.
    world().aquarium.speed = 0;
    Step_Special_Object_Contact(sprite_of_accessory(0));
    EXPECT_EQ(world().fish[special].condition.health, 50 - 8);
    // Down to its lower limit (10), the fish dies of the object.
    world().aquarium.speed = 10;
    world().fish[special].condition.health = 13;
    script({{-3, 3, -3}});
    Step_Special_Object_Contact(sprite_of_accessory(0));
    EXPECT_TRUE(Is_Fish_Dead(special));
    EXPECT_EQ(world().fish[special].death_cause, 21);
}

TEST_F(SpecialCreatures, Species10400_RestsOnTheFloorInTheDarkAndDropsItsObject) {
    const i16 s = species(10400);
    const i16 f = fish(s, {300, 300, 320, 340}, 150);
    Scene_Object& o = sprite_of_fish(f);
    const i16 floor = static_cast<i16>(world().aquarium.tank_rect.bottom -
                                       world().display.gravel.height - Bottom_Limit_For_Depth(150));
    struct Case {
        const char* what;
        u8 lamp_on;
        i16 bottom;  // of the sprite
        u32 before, after;
    };
    const Case cases[] = {
        {"lamp on", 1, static_cast<i16>(floor - 20), 0, 0},
        {"dark, above the floor", 0, static_cast<i16>(floor - 20), 0, 1},
        {"dark, on the floor", 0, floor, 1, 2},
        {"dark, resting", 0, floor, 2, 2},
        {"light again", 1, floor, 2, 0},
        {"seeking in the light", 1, floor, 1, 0},
    };
    for (const Case& c : cases) {
        world().light.lamp_on = c.lamp_on;
        o.rect.top = static_cast<i16>(c.bottom - 20);
        o.rect.bottom = c.bottom;
        world().fish[f].special_state = c.before;
        Update_Rest_State(o);
        EXPECT_EQ(world().fish[f].special_state, c.after) << c.what;
    }
    // A fish swimming in front (above depth 100) never rests; one at 100 stays at rest.
    o.depth = 99;
    world().light.lamp_on = 0;
    world().fish[f].special_state = 2;
    Update_Rest_State(o);
    EXPECT_EQ(world().fish[f].special_state, 0u);
    o.depth = 100;
    world().fish[f].special_state = 2;
    Update_Rest_State(o);
    EXPECT_EQ(world().fish[f].special_state, 2u);
    // Grown and resting: it drops its object where it lies.
    o.depth = 150;
    world().fish[f].special_state = 0;
    Test_Mark_Special_Fish();
    EXPECT_EQ(world().fish[f].grown, 1);
    o.target = o.point;
    Special_Fish_At_Target(o);
    EXPECT_TRUE(world().display.drop_requested);
    EXPECT_EQ(world().display.drop_left, o.rect.left);
    EXPECT_EQ(world().fish[f].grown, 0);
}

TEST_F(SpecialCreatures, ATapMovesARestingFishAlongTheFloorAwayFromIt) {
    const i16 f = fish(species(10400), {400, 300, 420, 340}, 150);
    Scene_Object& o = sprite_of_fish(f);
    const Rect16& t = world().aquarium.tank_rect;
    Shift_Resting_Fish(o, Point16{410, 330});  // to the right of its centre (320)
    EXPECT_GE(o.target.h, t.left + 5);
    EXPECT_LE(o.target.h, 300 - 5);
    // The draw reaches the wall's margin itself.
    script({{static_cast<i16>(t.left + 5), 295, static_cast<i16>(t.left + 5)}});
    Shift_Resting_Fish(o, Point16{410, 330});
    EXPECT_EQ(o.target.h, t.left + 5);
    Shift_Resting_Fish(o, Point16{410, 310});
    EXPECT_GE(o.target.h, 340 + 5);
    EXPECT_LE(o.target.h, t.right - 5);
    // To the right, the draw starts at its own margin.
    script({{345, static_cast<i16>(t.right - 5), 345}});
    Shift_Resting_Fish(o, Point16{410, 310});
    EXPECT_EQ(o.target.h, 345);
    // A tap at its very centre sends it left as well.
    Shift_Resting_Fish(o, Point16{410, 320});
    EXPECT_LE(o.target.h, 300 - 5);
    // Against the left wall: the wall's margin.
    o.rect.left = static_cast<i16>(t.left + 6);
    o.point.h = static_cast<i16>(t.left + 20);
    Shift_Resting_Fish(o, Point16{410, static_cast<i16>(t.left + 30)});
    EXPECT_EQ(o.target.h, t.left + 5);
    EXPECT_EQ(o.move_state, 1);
}

TEST_F(SpecialCreatures, ClutchesOf11000_SurviveByTheContactObjectAndAreCountedOnIt) {
    object_templates(10840, 10, 131);
    Add_Tank_Object(10840, Point16{300, 300}, 200);
    const Rect16 on_it = sprite_of_accessory(0).rect;
    const Rect16 away{10, 10, 20, 20};
    struct Case {
        double dirt;  // d = trunc(dirt x 10) mod 3
        const Rect16* where;
        i16 before, after;
    };
    const Case cases[] = {
        {0.2, &on_it, 8, 4}, {0.1, &on_it, 8, 3}, {0.0, &on_it, 8, 1},
        {0.2, &away, 8, 2},  {0.1, &away, 8, 1},  {0.0, &away, 8, 0},
        {0.1, &on_it, 2, 2}, {0.2, &away, 1, 1},  {0.0, &on_it, 0, 0},
        {0.2, &on_it, 3, 3}, {0.1, &away, 0, 0},
    };
    u32 counted = 0;
    for (const Case& c : cases) {
        world().filter.dirtiness = c.dirt;
        i16 count = c.before;
        script({{4, std::max<i16>(c.before, 4), 4}});
        Check_Special_Accessory(count, *c.where);
        EXPECT_EQ(count, c.after) << c.dirt << " " << c.before;
        if (c.where == &on_it) ++counted;
    }
    EXPECT_EQ(stored_word("P512", world().accessories[0].id), counted);
    // Without the contact template no clutch survives, wherever it lies, and nothing is counted.
    ASSERT_EQ(Remove_Res_By_Id(131, Four_CC("AcH*"), engine_), 0);
    world().filter.dirtiness = 0.2;
    i16 count = 8;
    Check_Special_Accessory(count, on_it);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stored_word("P512", world().accessories[0].id), counted);
}

// The mark is keyed by the fish's object id, the id of its other resources in the file; the next
// load finds it there and puts the fish to rest; an adult of 11000 without a mark swims on.
TEST_F(SpecialCreatures, ALayingFishOf11000_IsMarkedOnceAndGoesToRest) {
    const i16 f = fish(species(11000), {300, 300, 320, 340}, 50);
    world().fish[f].id = 640;
    const i16 unmarked = fish(species(11000), {300, 400, 320, 440}, 50);
    world().fish[unmarked].id = 641;
    Mark_Nest_Fish(f);
    EXPECT_TRUE(tank_holds("M6Wk", 640));
    EXPECT_FALSE(tank_holds("M6Wk", static_cast<i16>(world().fish[f].own_id)));
    EXPECT_EQ(world().fish[f].special_state, 1u);
    EXPECT_EQ(sprite_of_fish(f).depth, 150);
    // One swimming at depth 100 is behind already and stays there.
    const i16 behind = fish(species(11000), {300, 500, 320, 540}, 100);
    world().fish[behind].id = 642;
    Mark_Nest_Fish(behind);
    EXPECT_EQ(sprite_of_fish(behind).depth, 100);
    world().fish[f].special_state = 0;
    Mark_Nest_Fish(f);  // marked already: nothing more
    EXPECT_EQ(world().fish[f].special_state, 0u);
    Place_Resting_Fish();
    EXPECT_EQ(world().fish[f].special_state, 2u);
    EXPECT_EQ(world().fish[unmarked].special_state, 0u);
}

// A marked fish of species 11000 seeking its rest comes to rest where it reaches the floor (within
// 10 pixels); short of it, or not seeking, it goes on as it was.
TEST_F(SpecialCreatures, AMarkedFishOf11000_RestsOnceItReachesTheFloor) {
    const i16 f = fish(species(11000), {300, 300, 320, 340}, 150);
    Scene_Object& o = sprite_of_fish(f);
    const i16 floor = static_cast<i16>(world().aquarium.tank_rect.bottom -
                                       world().display.gravel.height - Bottom_Limit_For_Depth(150));
    struct Case {
        u32 before;
        i16 bottom;
        u32 after;
    };
    const Case cases[] = {
        {1, static_cast<i16>(floor - 9), 2}, {1, static_cast<i16>(floor - 10), 1}, {0, floor, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.before << ", bottom " << c.bottom);
        o.rect.top = static_cast<i16>(c.bottom - 20);
        o.rect.bottom = c.bottom;
        world().fish[f].special_state = c.before;
        Special_Fish_At_Target(o);
        EXPECT_EQ(world().fish[f].special_state, c.after);
    }
}

// A contact object on which enough clutches of species 11000 hatched turns, at the load, into an
// egg of species 11200 where it lay, and the nest builders' letters are posted.
// The engine's egg of species 11200, which a contact object with enough clutches gives.
void add_engine_egg_of_11200(i16 engine) {
    CurrentResFile current(engine);
    disk::Egg_Info_Record egg;
    egg.species_name = *disk::Name256::from("Nest Child");
    egg.count = 3;
    egg.name = *disk::Name34::from("Nest Egg");
    ASSERT_TRUE(fixtures::add_record(disk::Egg_Info_Record::kType, 11200, "", disk::pack(egg)));
    disk::Fish_Header_Record header;
    header.name = egg.name;
    ASSERT_TRUE(
        fixtures::add_record(disk::Fish_Header_Record::kEggType, 11200, "", disk::pack(header)));
    ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), 11200, 20, 10));
    ASSERT_EQ(Update_Res_File(engine), 1);
}

// The engine's species 11200: every record and picture its copy into a tank takes.
void add_engine_species_11200(i16 engine) {
    CurrentResFile current(engine);
    ASSERT_TRUE(fixtures::add_record(disk::FishTypeDisk::kType, 11200, "Nest Child",
                                     disk::pack(fixtures::hardy_fish_type(11200))));
    for (const char* type : {"FsTH", "PrF#", "FiVe", "EgTI"})
        ASSERT_TRUE(fixtures::add_record(code_of(type), 11200, "", std::vector<u8>(40, 7)));
    for (const char* type : {"EGDP", "EGPC", "FADP", "FBDP"})
        ASSERT_TRUE(fixtures::add_picture(code_of(type), 11200, 20, 10));
    ASSERT_EQ(Update_Res_File(engine), 1);
}

// Three clutches are the fewest that bring the egg, even where the filter's dirt asks for fewer.
TEST_F(SpecialCreatures, AContactObject_BringsTheEggFromThreeClutchesOn) {
    add_engine_egg_of_11200(engine_);
    add_engine_species_11200(engine_);
    object_templates(10840, 1, 131);
    world().filter.dirtiness = 0.9;  // asks for 10 - 9 = 1 clutch
    for (const auto& [clutches, given] : {std::pair{2u, false}, std::pair{3u, true}}) {
        ASSERT_TRUE(Add_Tank_Object(10840, Point16{350, 120}, 200));
        const auto last = static_cast<i16>(world().accessories.count() - 1);
        ASSERT_EQ(Add_Special_Res(kPointsType, world().accessories[last].id, clutches, 4), 0);
        ASSERT_EQ(Classify_Special_Accessory(last), 0);
        EXPECT_EQ(world().pending_gift == last, given) << clutches;
    }
}

TEST_F(SpecialCreatures, AContactObjectWithEnoughClutches_BecomesAnEggOf11200AtTheLoad) {
    add_engine_egg_of_11200(engine_);
    add_engine_species_11200(engine_);
    object_templates(10840, 1, 131);
    Add_Tank_Object(10840, Point16{350, 120}, 200);
    ASSERT_EQ(world().accessories.count(), 1);
    const Accessory_Record object = world().accessories[0];
    ASSERT_EQ(Add_Special_Res(kPointsType, object.id, 5, 4), 0);
    const auto eggs = [] {
        CurrentResFile current(Aquarium_File());
        return Count_Cur_File_Res(disk::Egg_Info_Record::kType);
    };
    // Five clutches: filter dirt 0.45 asks for 10 - 4 = 6 of them, dirt 0.5 for 10 - 5 = 5.
    world().filter.dirtiness = 0.45;
    ASSERT_EQ(Classify_Special_Accessory(0), 0);
    EXPECT_EQ(world().pending_gift, kNoIndex);
    EXPECT_EQ(eggs(), 0);
    EXPECT_EQ(stored_word("P512", object.id), 5u);
    world().filter.dirtiness = 0.5;
    const u32 before = Get_Current_Seconds();
    ASSERT_EQ(Classify_Special_Accessory(0), 0);
    const u32 after = Get_Current_Seconds();
    EXPECT_EQ(world().pending_gift, 0);
    ASSERT_EQ(eggs(), 1);
    Mem_Handle h = nullptr;
    {
        CurrentResFile current(Aquarium_File());
        ASSERT_EQ(Load_Cur_File_Res_By_Index(&h, disk::Egg_Info_Record::kType, 1), 0);
    }
    i16 egg_id = 0;
    Get_Res_Id(&egg_id, h);
    Release_Res(h);
    const auto egg = tank::read_by_id<disk::Egg_Info_Record>(egg_id);
    const auto header =
        tank::read_by_id<disk::Fish_Header_Record>(disk::Fish_Header_Record::kEggType, egg_id);
    ASSERT_TRUE(egg && header);
    // Laid when it was given (the clock may pass a second meanwhile).
    EXPECT_GE(egg->laid_time, before);
    EXPECT_LE(egg->laid_time, after);
    EXPECT_EQ(egg->position_h, object.horizontal);
    EXPECT_EQ(egg->position_v, object.vertical);
    EXPECT_EQ(egg->depth, object.depth);
    EXPECT_EQ(header->name.view(), "Nest Egg");
    EXPECT_EQ(header->birthPlace.view(), Get_Tank_Name());
    EXPECT_FALSE(tank_holds("P512", object.id));
    EXPECT_TRUE(tank_holds("FsTI", 11200));
    for (i16 id : {11000, 11001, 11002}) EXPECT_TRUE(tank_holds("Mail", id)) << id;
    // Once all accessories are loaded, the object itself goes.
    ASSERT_EQ(After_Accessories_Loaded(), 0);
    EXPECT_EQ(world().accessories.count(), 0);
    EXPECT_EQ(world().pending_gift, kNoIndex);
}

// At a load an object takes the kind of the template its header matches: a contact object (131),
// a changing object (132), a healing object (133); an object matching none keeps kind 0.
TEST_F(SpecialCreatures, AtALoad_AnObjectTakesTheKindOfTheTemplateItMatches) {
    struct Case {
        i16 template_id;
        i16 kind;
    };
    for (const Case& c : {Case{131, 1}, Case{132, 3}, Case{133, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.template_id);
        TearDown();
        SetUp();
        object_templates(500, 1, c.template_id);
        ASSERT_TRUE(Add_Tank_Object(500, Point16{0, 100}, 0));
        ASSERT_EQ(world().accessories[0].special_kind, 0);
        ASSERT_EQ(Classify_Special_Accessory(0), 0);
        EXPECT_EQ(world().accessories[0].special_kind, c.kind);
    }
}

// Memory running out at any allocation of a contact object's gift: the gift is either given with
// its clutch stamped (laid now, where the object stands, born in this tank) or not at all, the
// object keeping its count.
TEST_F(SpecialCreatures, TheGiftOf11200_WithMemoryRunningOut_IsGivenStampedOrNotAtAll) {
    Accessory_Record object;
    const auto prepare = [&] {
        add_engine_egg_of_11200(engine_);
        add_engine_species_11200(engine_);
        object_templates(10840, 1, 131);
        ASSERT_TRUE(Add_Tank_Object(10840, Point16{350, 120}, 200));
        object = world().accessories[0];
        ASSERT_EQ(Add_Special_Res(kPointsType, object.id, 5, 4), 0);
        world().filter.dirtiness = 0.75;
    };
    prepare();
    const auto gift_egg = []() -> i16 {
        CurrentResFile current(Aquarium_File());
        if (Count_Cur_File_Res(disk::Egg_Info_Record::kType) == 0) return 0;
        Mem_Handle h = nullptr;
        if (Load_Cur_File_Res_By_Index(&h, disk::Egg_Info_Record::kType, 1) != 0) return 0;
        i16 id = 0;
        Get_Res_Id(&id, h);
        Release_Res(h);
        return id;
    };
    bool given = false;
    // Each gift fails one allocation later than the one before, the tank prepared again once a
    // gift is given, until a gift comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "memory running out at allocation " << after);
        ASSERT_LT(after, 20000);
        if (given) {
            TearDown();
            SetUp();
            prepare();
        }
        const u32 before = Get_Current_Seconds();
        pool().fail_after(after);
        Give_Egg_Gift_11200(0, given);
        const bool failed = !pool().failure_pending();
        pool().fail_after(-1);
        const i16 egg_id = gift_egg();
        if (!given) {
            EXPECT_EQ(egg_id, 0);
            EXPECT_EQ(stored_word("P512", object.id), 5u);
        } else {
            ASSERT_NE(egg_id, 0);
            const auto egg = tank::read_by_id<disk::Egg_Info_Record>(egg_id);
            const auto header = tank::read_by_id<disk::Fish_Header_Record>(
                disk::Fish_Header_Record::kEggType, egg_id);
            ASSERT_TRUE(egg && header);
            EXPECT_GE(egg->laid_time, before);
            EXPECT_EQ(egg->position_h, object.horizontal);
            EXPECT_EQ(egg->position_v, object.vertical);
            EXPECT_EQ(egg->depth, object.depth);
            EXPECT_EQ(header->birthPlace.view(), Get_Tank_Name());
        }
        if (!failed) {
            EXPECT_TRUE(given);
            break;
        }
    }
}

// A resource the special creatures add when it is missing, stored in the aquarium file and let go
// of in memory, so that the next read of it reads the disk.
void store_unloaded(Res_Type type, i16 id, const std::vector<u8>& bytes) {
    Mem_Handle h = New_Handle(static_cast<i32>(bytes.size()));
    ASSERT_NE(h, nullptr);
    std::copy(bytes.begin(), bytes.end(), *h);
    const u8 no_name[1] = {0};
    ASSERT_EQ(Add_Res_To_File(h, type, id, no_name, Aquarium_File()), 0);
    Release_Res(h);
}

// The data of (type, id) as the tank holds it in memory; nothing when it holds none.
std::optional<std::vector<u8>> held(Res_Type type, i16 id) {
    CurrentResFile current(Aquarium_File());
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, type, id) != 0) return std::nullopt;
    return std::vector<u8>(*h, *h + Get_Handle_Size(h));
}

// Adding a nest mark, counting a clutch on a contact object, registering an object with its
// points at the load and posting or delivering a letter each write a new resource when the one
// they look for is missing. One that is stored but cannot be read (the disk fails) is there: it
// is never replaced, in memory or on disk.
TEST_F(SpecialCreatures, ARecordThatCannotBeRead_IsNeverReplacedByANewOne) {
    object_templates(10400, 1, 128);
    object_templates(10840, 1, 131);
    object_templates(1000, 1);
    const std::vector<u8> stored = {0x39, 0x30, 0x5A, 0x00};
    struct Case {
        const char* what;
        Res_Type type;
        std::function<i16()> prepare;  // the id of the record
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a fish's nest mark", kNestMarkType,
         [] {
             const i16 f = fish(species(11000));
             world().fish[f].id = 640;
             return i16{640};
         },
         [] {
             const i16 f = static_cast<i16>(world().fish.count() - 1);
             Mark_Nest_Fish(f);
             EXPECT_EQ(world().fish[f].special_state, 0u);
         }},
        {"the clutches counted on a contact object", kPointsType,
         [] {
             Add_Tank_Object(10840, Point16{300, 300}, 200);
             return world().accessories[static_cast<i16>(world().accessories.count() - 1)].id;
         },
         [] { Count_Special_Visit(static_cast<i16>(world().accessories.count() - 1)); }},
        {"the points of an object found at the load", kPointsType,
         [] {
             Add_Tank_Object(10400, Point16{0, 100}, 0);
             const i16 a = static_cast<i16>(world().accessories.count() - 1);
             // As at a load: the object is not in its table yet; its other records are read.
             special_table(SpecialTable::kA).count = 0;
             EXPECT_EQ(Res_Exists(world().accessories[a].id, Four_CC("AccH")), 1);
             for (i16 t = 128; t <= 133; ++t) EXPECT_EQ(Res_Exists(t, Four_CC("AcH*")), 1);
             return world().accessories[a].id;
         },
         [] {
             const i16 a = static_cast<i16>(world().accessories.count() - 1);
             EXPECT_EQ(Classify_Special_Accessory(a), 53);
             EXPECT_EQ(special_table(SpecialTable::kA).count, 0);
         }},
        {"a letter posted again", kMailType, [] { return i16{10600}; }, [] { Send_Letter(10600); }},
        {"the letter before the one due", kMailType,
         [] {
             EXPECT_EQ(Add_Special_Res(kMailType, 10601, 1, 4), 0);
             return i16{10600};
         },
         [] {
             const i16 before = world().accessories.count();
             Process_Entry due;
             due.kind = kProcessLetter;
             due.sub_kind = 1;
             due.index = 10600;
             Timed_Letter_Step(20000, kNoIndex, due);
             EXPECT_EQ(world().accessories.count(), before);
             EXPECT_TRUE(held(kMailType, 10601)) << "delivered before the letter ahead of it";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 id = c.prepare();
        store_unloaded(c.type, id, stored);
        plat::FileFaults faults;
        faults.fail_reads = true;
        plat::set_file_faults(faults);
        c.run();
        plat::clear_file_faults();
        EXPECT_EQ(held(c.type, id), stored) << "in memory";
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        const auto on_disk = stored_resources(tank_);
        ASSERT_TRUE(on_disk);
        EXPECT_EQ(on_disk->at({c.type, static_cast<u16>(id)}), stored) << "on disk";
    }
}

// Placing an object reads its templates and lets them go again: once the object is removed,
// memory holds what it held before.
TEST_F(SpecialCreatures, AnObjectAddedAndRemovedAgain_OrRefused_HoldsNoMemory) {
    object_templates(2000, 3);
    object_templates(2100, 1);
    ASSERT_EQ(Remove_Res_By_Id(2100, Four_CC("FOPC"), Aquarium_File()), 0);
    ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    reopen();  // the templates on disk only, not in memory
    const size_t before = pool().live_blocks();
    EXPECT_FALSE(Add_Tank_Object(2100, Point16{0, 100}, 0)) << "an object without its picture";
    EXPECT_EQ(pool().live_blocks(), before);
    ASSERT_TRUE(Add_Tank_Object(2000, Point16{0, 100}, 0));
    ASSERT_EQ(Remove_Accessory(0), 0);
    EXPECT_EQ(pool().live_blocks(), before);
}

// Choosing a reward reads the headers of every accessory and the reference template; none of them
// stays in memory.
TEST_F(SpecialCreatures, ChoosingAReward_HoldsNoMemory) {
    object_templates(10600, 1, 129);
    object_templates(500, 1, 130);
    ASSERT_TRUE(Add_Tank_Object(10600, Point16{350, 120}, 200));
    ASSERT_TRUE(Add_Tank_Object(500, Point16{0, 400}, 0));
    ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    for (i16 i = 0; i < world().accessories.count(); ++i) {  // the headers on disk only
        Mem_Handle h = nullptr;
        ASSERT_EQ(Load_Res_By_Id(&h, Four_CC("AccH"), world().accessories[i].id), 0);
        Release_Res(h);
    }
    const size_t before = pool().live_blocks();
    script({{1, 1000, 2}});
    EXPECT_EQ(Match_Special_Accessory(0), 10);
    EXPECT_EQ(pool().live_blocks(), before);
}

// An object whose scene object finds no room is not added: the tank and its file keep nothing of
// it.
TEST_F(SpecialCreatures, InAFullScene_AnObjectIsNotAdded) {
    object_templates(2000, 1);
    Scene_Object other;
    i16 at = -1;
    while (!world().scene.full()) ASSERT_EQ(Insert_Sprite(other, at), 0);
    EXPECT_FALSE(Add_Tank_Object(2000, Point16{0, 100}, 0));
    EXPECT_EQ(world().accessories.count(), 0);
    EXPECT_FALSE(tank_holds("AccI", 200));
}

// An object found at the load joins its own table, with no points when none are stored; it is
// sorted only while every special template can be read: with one of them gone, the failure is
// told (the load asks whether to go on) and the object joins no table.
TEST_F(SpecialCreatures, WithASpecialTemplateGone_AnObjectFoundAtTheLoadJoinsNoTable) {
    object_templates(10400, 1, 128);
    ASSERT_TRUE(Add_Tank_Object(10400, Point16{0, 100}, 0));
    Special_Object_Table& a = special_table(SpecialTable::kA);
    a.count = 0;  // as at a load: the object is not in its table yet
    ASSERT_EQ(Classify_Special_Accessory(0), 0);
    EXPECT_EQ(a.count, 1);
    // Without its points stored it joins its own table with none, and that count is stored.
    a.count = 0;
    a.entries[0] = {9, 77};  // what an earlier tank left in the slot
    const i16 id = world().accessories[0].id;
    ASSERT_EQ(Remove_Special_Res(kPointsType, id), 0);
    ASSERT_EQ(Classify_Special_Accessory(0), 0);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(special_table(SpecialTable::kB).count, 0);
    EXPECT_EQ(a.entries[0].accessory, 0);
    EXPECT_EQ(a.entries[0].points, 0u);
    EXPECT_EQ(stored_word("P512", id), 0u);
    a.count = 0;
    ASSERT_EQ(Remove_Res_By_Id(133, Four_CC("AcH*"), engine_), 0);
    EXPECT_EQ(Classify_Special_Accessory(0), kMsgResMissing);
    EXPECT_EQ(a.count, 0);
}

// A contact object's gift copies species 11200 into the tank only when the tank has none: with
// memory running out at any allocation of the gift, the tank's own species, stored unlike the
// engine's, is never replaced by it.
TEST_F(SpecialCreatures, TheGiftOf11200_NeverPutsTheEnginesSpeciesOverTheTanks) {
    add_engine_egg_of_11200(engine_);
    const std::vector<u8> engines = disk::pack(fixtures::hardy_fish_type(11200));
    std::vector<u8> tanks = engines;
    tanks.back() ^= 0x5A;
    {
        CurrentResFile current(engine_);
        add(Four_CC("FsTI"), 11200, "Nest Child", engines);
        ASSERT_EQ(Update_Res_File(engine_), 1);
    }
    object_templates(10840, 1, 131);
    Add_Tank_Object(10840, Point16{350, 120}, 200);
    const i16 object = world().accessories[0].id;
    world().filter.dirtiness = 0.75;
    // Until a gift comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        store_unloaded(Four_CC("FsTI"), 11200, tanks);
        if (!Res_Exists(object, kPointsType)) {
            ASSERT_EQ(Add_Special_Res(kPointsType, object, 5, 4), 0);
        }
        pool().fail_after(after);
        bool given = false;
        Give_Egg_Gift_11200(0, given);
        const bool failed = !pool().failure_pending();
        pool().fail_after(-1);
        ASSERT_EQ(held(Four_CC("FsTI"), 11200), tanks);
        if (!failed) {
            EXPECT_TRUE(given);
            break;
        }
    }
}

// The egg, its species and the object's spent count are one change of the aquarium file: with a
// write failing anywhere (the species' copy among them), either all of it is stored and the gift
// says given, or the failure is reported and the file holds exactly what it held before, the
// count kept for the next load.
TEST_F(SpecialCreatures, TheGiftOf11200_IsStoredWholeOrNotAtAll) {
    const auto prepare = [&] {
        add_engine_egg_of_11200(engine_);
        add_engine_species_11200(engine_);
        object_templates(10840, 1, 131);
        Add_Tank_Object(10840, Point16{350, 120}, 200);
        ASSERT_EQ(Add_Special_Res(kPointsType, world().accessories[0].id, 5, 4), 0);
        world().filter.dirtiness = 0.75;
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    };
    prepare();
    bool given = false;
    const i64 writes =
        test_support::count_writes([&] { EXPECT_EQ(Give_Egg_Gift_11200(0, given), 0); });
    ASSERT_TRUE(given);
    ASSERT_GT(writes, 0);
    bool as_prepared = false;  // a gift that failed leaves the tank as it was prepared
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        if (!as_prepared) {
            TearDown();
            SetUp();
            prepare();
        }
        const i16 object = world().accessories[0].id;
        const auto before = stored_resources(tank_);
        plat::set_file_faults(faults);
        const i16 r = Give_Egg_Gift_11200(0, given);
        plat::clear_file_faults();
        // What the open file holds in memory goes to the disk with the next write-back.
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        const auto after = stored_resources(tank_);
        ASSERT_TRUE(before && after);
        const auto count = [&](Res_Type type) {
            return std::count_if(after->begin(), after->end(),
                                 [&](const auto& entry) { return entry.first.first == type; });
        };
        as_prepared = !given;
        if (given) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(count(disk::Egg_Info_Record::kType), 1);
            EXPECT_EQ(count(Four_CC("EGPP")), 1);
            EXPECT_TRUE(after->contains({disk::FishTypeDisk::kType, 11200})) << "no species";
            EXPECT_FALSE(after->contains({kPointsType, static_cast<u16>(object)}));
            return;
        }
        EXPECT_NE(r, 0);
        EXPECT_EQ(after, before);
    });
}

}  // namespace
