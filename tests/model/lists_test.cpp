// Scene-list depth order, the process cursor, food pieces and tablets.
#include "model/fish_access.h"
#include "model/food_lists.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "tests/model/model_fixture.h"

using namespace model;
using namespace toolbox;

namespace model_test {
namespace {

using SceneListTest = ModelTest;

// The rectangle and point keep their defaults, so a test that looks at the covered area has to set
// rect itself.
Scene_Object object_at_depth(i16 depth, i16 type = kSceneFish, i16 index = 0) {
    Scene_Object object;
    object.depth = depth;
    object.type = type;
    object.index = index;
    return object;
}

// Inserting at a depth that is already present puts the new entry ahead of its equals. With depths
// 0, 100, 100, 300 in the list, another 100 lands at index 1, and the two older ones move to 2 and
// 3.
TEST_F(SceneListTest, EqualDepthGoesBeforeExistingEntries) {
    i16 index;
    for (i16 depth : {0, 100, 100, 300}) {
        // The depth doubles as the record index, so this loop also runs the equal-depth case once
        // by itself, with the second 100.
        Scene_Object object = object_at_depth(depth, kSceneFish, depth);
        ASSERT_EQ(Insert_Sprite(object, index), 0);
    }
    Scene_Object newcomer = object_at_depth(100, kSceneEgg, 7);
    ASSERT_EQ(Insert_Sprite(newcomer, index), 0);
    EXPECT_EQ(index, 1);
    const SceneList& scene = world().scene;
    ASSERT_EQ(scene.count(), 5);
    const i16 expected_depths[] = {0, 100, 100, 100, 300};
    for (i16 i = 0; i < 5; ++i) EXPECT_EQ(scene[i].depth, expected_depths[i]) << "entry " << i;
    // The depths alone cannot tell the three entries at 100 apart. Only the egg type shows that
    // the newcomer is the first of them.
    EXPECT_EQ(scene[1].type, kSceneEgg);

    Scene_Object deepest = object_at_depth(400);
    ASSERT_EQ(Insert_Sprite(deepest, index), 0);
    EXPECT_EQ(index, 5) << "deeper than every entry: appended";
}

// A plant's rectangle is moved up while it is inserted, both in the list and in the object passed
// in. At depth 400 the lift is the gravel height alone: top 200 becomes 180 and bottom 300 becomes
// 280. The point is the middle of the lifted rectangle, (180 + 280) / 2 = 230 down and (10 + 50) /
// 2 = 30 across.
TEST_F(SceneListTest, PlantsAreLiftedByDepthButNotWhenTheListIsFull) {
    world().display.gravel.height = 20;
    world().display.gravel.band = 40;
    Scene_Object plant = object_at_depth(400, kScenePlant);
    plant.rect = {200, 10, 300, 50};
    i16 index;
    ASSERT_EQ(Insert_Sprite(plant, index), 0);
    EXPECT_EQ(plant.rect, (Rect16{180, 10, 280, 50})) << "the caller's object moves too";
    EXPECT_EQ(plant.point, (Point16{230, 30}));
    EXPECT_EQ(world().scene[index].rect, plant.rect);

    while (!world().scene.full()) {
        Scene_Object filler;
        ASSERT_EQ(Insert_Sprite(filler, index), 0);
    }
    Scene_Object late = object_at_depth(0, kSceneAccessory);
    late.rect = {200, 10, 300, 50};
    // A refused insert has to leave the caller's object as it was, so the capacity check must come
    // before any change to the rectangle.
    EXPECT_EQ(Insert_Sprite(late, index), kErrSceneFull);
    EXPECT_EQ(late.rect, (Rect16{200, 10, 300, 50}));
}

// The expected lifts fit height + band * (400 - depth) / 400. Depth 0 gives 20 + 40 = 60 and depth
// 200 gives 20 + 20 = 40. Depth 399 gives 20 + 0.1, which must come out as 20 because coordinates
// are whole numbers.
TEST_F(SceneListTest, PlaceByDepthLiftsByGravelAndBand) {
    world().display.gravel.height = 20;
    world().display.gravel.band = 40;
    struct Case {
        i16 depth;
        i16 lift;
    };
    for (const Case c : {Case{400, 20}, Case{0, 60}, Case{200, 40}, Case{399, 20}}) {
        Rect16 rect{100, 0, 200, 10};
        Point16 centre;
        Place_By_Depth(c.depth, rect, centre);
        EXPECT_EQ(rect.top, 100 - c.lift) << "depth " << c.depth;
        EXPECT_EQ(rect.bottom, 200 - c.lift) << "depth " << c.depth;
    }
}

// The depths 0, 5 and 10 fix the entries as background 0, egg 1 and fish 2. Egg and fish share
// record index 2, so a search that ignored the type would return the egg for the fish.
TEST_F(SceneListTest, FindSkipsOtherTypesAndFishHandleSearchStartsAtEntryOne) {
    i16 index;
    Scene_Object background = object_at_depth(0, kSceneBackground, 0);
    Scene_Object egg = object_at_depth(5, kSceneEgg, 2);
    Scene_Object fish = object_at_depth(10, kSceneFish, 2);
    ASSERT_EQ(Insert_Sprite(background, index), 0);
    ASSERT_EQ(Insert_Sprite(egg, index), 0);
    ASSERT_EQ(Insert_Sprite(fish, index), 0);
    EXPECT_EQ(Find_Fish_Sprite(2), 2);
    EXPECT_EQ(Find_Egg_Sprite(2), 1);
    // A search by index reports failure as -1, while the handle search below reports it as a null
    // pointer.
    EXPECT_EQ(Find_Accessory_Sprite(2), -1);
    EXPECT_EQ(Find_Fish_Sprite_Handle(2), &world().scene[2]);
    EXPECT_EQ(Find_Fish_Sprite_Handle(3), nullptr);
}

TEST_F(SceneListTest, RemovalWithRedrawRepaintsWhereTheObjectWas) {
    std::vector<Rect16> redrawn;
    // The recorder is a local that is gone by the time TearDown runs, which is why clean() clears
    // the services pointer before it disposes of the world.
    RecordedRedraws picture([&](const Rect16& r) { redrawn.push_back(r); });
    Set_Tank_Picture_Services(&picture);
    Scene_Object object = object_at_depth(10);
    object.rect = {1, 2, 3, 4};
    i16 index;
    ASSERT_EQ(Insert_Sprite(object, index), 0);
    // The finders return -1 when nothing matches, and removal accepts that value without redrawing
    // or removing a thing.
    Remove_Sprite_Redraw(-1);
    EXPECT_TRUE(redrawn.empty());
    Remove_Sprite_Redraw(index);
    EXPECT_EQ(world().scene.count(), 0);
    ASSERT_EQ(redrawn.size(), 1u);
    EXPECT_EQ(redrawn[0], (Rect16{1, 2, 3, 4}));
}

using ProcessListTest = ModelTest;

// Five entries whose values name them 0..4, and the cursor on entry `cursor`.
void make_processes(i16 count, i16 cursor) {
    for (i16 n = 0; n < count; ++n) {
        Process_Entry entry;
        entry.value = n;
        i16 index;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // carry on with a shorter list.
        ASSERT_EQ(Add_Process(entry, index), 0);
    }
    // Set after the appends, so that the case starts from exactly this cursor.
    world().Process_Cursor = cursor;
}

// Removing an entry before the cursor must pull the cursor down with its entry: with the cursor on
// 3, removing 1 leaves 0, 2, 3, 4, and value 3 is now at index 2. Removing the entry under the
// cursor keeps the number, so the following entry moves in, unless it was the last one; then the
// cursor steps back to stay inside the list.
TEST_F(ProcessListTest, RemovalKeepsTheCursorOnItsEntry) {
    struct Case {
        const char* what;
        i16 count, cursor, removed;
        i16 cursor_after;
        i16 value_at_cursor;  // -1: list empty
    };
    const Case cases[] = {
        {"before the cursor", 5, 3, 1, 2, 3},
        {"at the cursor: the next entry takes its place", 5, 2, 2, 2, 3},
        {"after the cursor", 5, 2, 4, 2, 2},
        {"the last entry under the cursor: cursor to the new last", 5, 4, 4, 3, 3},
        {"the only entry", 1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each case has to empty the list itself.
        ModelTest::clean();
        make_processes(c.count, c.cursor);
        Remove_Process_At(c.removed);
        EXPECT_EQ(world().processes.count(), c.count - 1);
        EXPECT_EQ(world().Process_Cursor, c.cursor_after);
        // The cursor is 0 on an empty list too, and there is no entry there to read.
        if (c.value_at_cursor >= 0) {
            EXPECT_EQ(world().processes[world().Process_Cursor].value, c.value_at_cursor);
        }
    }
}

TEST_F(ProcessListTest, RemovalOutsideTheListChangesNothing) {
    make_processes(3, 2);
    Remove_Process_At(-1);
    // 3 equals the count, the first index past the end.
    Remove_Process_At(3);
    EXPECT_EQ(world().processes.count(), 3);
    EXPECT_EQ(world().Process_Cursor, 2);
}

// Both kind and index must match for an entry to go. The first two matches are neighbours: when
// entry 0 is removed, the second moves into its place, and a loop that simply stepped on would
// leave it behind.
TEST_F(ProcessListTest, RemoveProcessesOfTakesAdjacentMatchesAndLeavesOthers) {
    const i16 kinds[][2] = {{4, 1}, {4, 1}, {4, 2}, {9, 1}, {4, 1}};
    for (auto [kind, index] : kinds) {
        Process_Entry entry;
        entry.kind = kind;
        entry.index = index;
        i16 out;
        ASSERT_EQ(Add_Process(entry, out), 0);
    }
    EXPECT_TRUE(Process_Exists(4, 1));
    Remove_Processes_Of(4, 1);
    ASSERT_EQ(world().processes.count(), 2);
    EXPECT_FALSE(Process_Exists(4, 1));
    EXPECT_TRUE(Process_Exists(4, 2));
    EXPECT_TRUE(Process_Exists(9, 1));
    // With the three matches gone, the kind 9 entry has moved from position 3 to position 1.
    EXPECT_EQ(Find_Process(9, 0, 1), 1);
    EXPECT_EQ(Find_Process(9, 3, 1), -1);
}

using FoodListTest = ModelTest;

// A species liking food type 5, a fish of it, and foods of type 5 (index 0) and 6 (index 1).
i16 set_up_eater() {
    Species_Record species;
    species.preferred_foods.count = 1;
    species.preferred_foods.codes[0] = 5;
    species.preferred_foods.codes[1] = 6;  // beyond the count: not liked
    i16 s, f, index;
    // EXPECT is used here because ASSERT needs a function that returns void. The species goes in
    // first, since the fish refers to it by the index this call yields.
    EXPECT_EQ(Add_Species_Record(species, s), 0);
    Fish_Record fish;
    fish.species = s;
    fish.condition.stomach_capacity = 10;
    EXPECT_EQ(Add_Fish_Record(fish, f), 0);
    Food_Record liked, other;
    liked.type_code = 5;
    other.type_code = 6;
    EXPECT_EQ(Add_Food_Record(liked, index), 0);
    EXPECT_EQ(Add_Food_Record(other, index), 0);
    return f;
}

// The search starts at a random piece, goes up through the list and wraps to the beginning. It
// passes over pieces that are used up or not liked. Each step below spoils the previous answer, so
// the result moves from 2 to 0 to 1.
TEST_F(FoodListTest, RandomLikedPieceWrapsFromTheRandomStart) {
    const i16 fish = set_up_eater();
    for (i16 food : {0, 0, 0}) {
        Food_Piece piece;
        piece.food = food;
        piece.amount = 3;
        i16 index;
        ASSERT_EQ(Add_Food_Piece(piece, index), 0);
    }
    // A draw that the range 1 to 3 turns into 3, the third piece, which has index 2. It is
    // scripted anew before each call so that every search starts at the same piece.
    const i16 start_at_2 = toolbox::random_draw_for(1, 3, 3);
    toolbox::script_random({start_at_2});
    EXPECT_EQ(Random_Liked_Food_Piece(fish), 2);

    world().food_pieces[2].amount = 0;  // nothing left in it: visits 2, then 0
    toolbox::script_random({start_at_2});
    EXPECT_EQ(Random_Liked_Food_Piece(fish), 0);

    world().food_pieces[0].food = 1;  // a food the species does not like: on to piece 1
    toolbox::script_random({start_at_2});
    EXPECT_EQ(Random_Liked_Food_Piece(fish), 1);

    // Piece 1 is still liked and has food left, so only the stomach, 10 eaten of a capacity of 10,
    // can make the answer -1.
    world().fish[fish].condition.eaten = 10;  // full stomach
    toolbox::script_random({start_at_2});
    EXPECT_EQ(Random_Liked_Food_Piece(fish), -1);
}

// Grabbing links fish and piece from both sides: the object holds a pointer and the food flag, and
// the piece counts its eaters. The two sides have to change together, or a piece would keep
// counting a fish that has left.
TEST_F(FoodListTest, GrabbedPieceStaysTheSameObjectWhenEarlierPiecesGo) {
    const i16 fish = set_up_eater();
    for (i16 column : {10, 50}) {
        Food_Piece piece;
        piece.food = 0;
        piece.position = {20, column};
        i16 index;
        ASSERT_EQ(Add_Food_Piece(piece, index), 0);
    }
    Scene_Object object;
    object.index = fish;
    world().fish[fish].special_state = 2;
    // The rectangle reads top, left, bottom, right, so it spans columns 40 to 100. It takes in the
    // piece at column 50 and misses the one at column 10.
    ASSERT_TRUE(Grab_Food_Piece_At(object, {0, 40, 100, 100}));
    EXPECT_EQ(object.held_piece, &world().food_pieces[1]);
    EXPECT_EQ(object.mover & kMoverFood, kMoverFood);
    EXPECT_EQ(world().fish[fish].special_state, 0u);
    EXPECT_EQ(world().food_pieces[1].eaters, 1);

    // The pointer belongs to the piece and not to its slot: the index drops from 1 to 0, yet
    // held_piece still leads to the same piece.
    Remove_Food_Piece_At(0);
    EXPECT_EQ(object.held_piece, &world().food_pieces[0]) << "the held piece moved down intact";

    // Nothing lies in this small corner, and a grab that finds nothing still lets go of the piece
    // held before.
    ASSERT_FALSE(Grab_Food_Piece_At(object, {0, 0, 5, 5}));
    EXPECT_EQ(world().food_pieces[0].eaters, 0) << "the fish left its piece";
    EXPECT_EQ(object.held_piece, nullptr);
    EXPECT_EQ(object.mover & kMoverFood, 0);
}

TEST_F(FoodListTest, TabletRemovalIgnoresMissingEntriesAndRedrawsTheRing) {
    std::vector<Rect16> redrawn;
    RecordedRedraws picture([&](const Rect16& r) { redrawn.push_back(r); });
    Set_Tank_Picture_Services(&picture);
    Drug_Tablet tablet;
    tablet.medicine = 3;
    tablet.radius = 5;
    tablet.position = {0, 100};
    i16 index;
    ASSERT_EQ(Add_Drug_Tablet(tablet, index), 0);
    EXPECT_TRUE(Drug_Tablet_Of_Drug_Exists(3));
    Remove_Drug_Tablet_At(-1);
    // 1 equals the count, so there is no such tablet and no redraw may be recorded for it.
    Remove_Drug_Tablet_Redraw(1);
    EXPECT_EQ(world().tablets.count(), 1);
    Remove_Drug_Tablet_Redraw(0);
    EXPECT_EQ(world().tablets.count(), 0);
    EXPECT_FALSE(Drug_Tablet_Of_Drug_Exists(3));
    ASSERT_EQ(redrawn.size(), 1u);
    // The area is the position plus and minus the radius: 0 - 5 to 0 + 5 down and 100 - 5 to 100 +
    // 5 across. The negative top is passed on unclipped.
    EXPECT_EQ(redrawn[0], (Rect16{-5, 95, 5, 105}));
}

}  // namespace
}  // namespace model_test
