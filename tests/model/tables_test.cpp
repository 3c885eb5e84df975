// Capacities and full codes of every record table and list.
#include <functional>

#include "model/food_lists.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "tests/model/model_fixture.h"

using toolbox::OsErr;

using namespace model;

namespace model_test {
namespace {

// Hides the record type behind two callbacks, so one loop can drive every table. The append
// callback reports the new index through its argument and returns 0 or the table's own full code.
struct TableCase {
    const char* name;
    int capacity;
    OsErr full_code;
    std::function<OsErr(i16&)> append;
    std::function<i16()> count;
};

// The callbacks look up the world on each call and hold no table of their own. Empty braces stand
// for a default record.
std::vector<TableCase> table_cases() {
    return {
        {"fish", 256, 34, [](i16& i) { return Add_Fish_Record({}, i); },
         [] { return world().fish.count(); }},
        {"eggs", 256, 35, [](i16& i) { return Add_Egg_Record({}, i); },
         [] { return world().eggs.count(); }},
        {"species", 32, 33, [](i16& i) { return Add_Species_Record({}, i); },
         [] { return world().species.count(); }},
        {"plant types", 128, 36, [](i16& i) { return Add_Plant_Type_Record({}, i); },
         [] { return world().plant_types.count(); }},
        {"plants", 256, 37, [](i16& i) { return Add_Plant_Record({}, i); },
         [] { return world().plants.count(); }},
        {"accessories", 256, 32, [](i16& i) { return Add_Accessory_Record({}, i); },
         [] { return world().accessories.count(); }},
        {"foods", 32, 20, [](i16& i) { return Add_Food_Record({}, i); },
         [] { return world().foods.count(); }},
        {"medicines", 32, 31, [](i16& i) { return Add_Drug_Record({}, i); },
         [] { return world().drugs.count(); }},
        {"scene list", 770, 21,
         [depth = i16{0}](i16& i) mutable {  // ever deeper, so each goes last
             // An entry of equal depth would go in front and get index 0 each time. Rising depths
             // keep the new index equal to the old count, as the shared loop expects. The counter
             // lives in the callback and starts at 0 with each new set of cases.
             Scene_Object object;
             object.depth = depth++;
             return Insert_Sprite(object, i);
         },
         [] { return world().scene.count(); }},
        {"process list", 2307, 22, [](i16& i) { return Add_Process({}, i); },
         [] { return world().processes.count(); }},
        {"food pieces", 100, 25, [](i16& i) { return Add_Food_Piece({}, i); },
         [] { return world().food_pieces.count(); }},
        {"tablets", 100, 79, [](i16& i) { return Add_Drug_Tablet({}, i); },
         [] { return world().tablets.count(); }},
    };
}

using TablesTest = ModelTest;

// Checks both sides of the limit. For fish, one append and 254 more make 255; the next is still
// accepted at index 255, and the one after that is refused with 34. The tables fill up side by
// side without a reset, since each case appends only to its own.
TEST_F(TablesTest, AppendFillsToCapacityThenRefusesWithTheFullCode) {
    for (const TableCase& table : table_cases()) {
        SCOPED_TRACE(table.name);
        i16 index = -1;
        ASSERT_EQ(table.append(index), 0);
        EXPECT_EQ(index, 0) << "the first entry gets index 0";
        // Starts at 1 because one entry is already in, and stops one short of full so that the
        // last free slot gets its own check.
        for (int n = 1; n < table.capacity - 1; ++n) ASSERT_EQ(table.append(index), 0);
        ASSERT_EQ(table.count(), table.capacity - 1);

        ASSERT_EQ(table.append(index), 0) << "the entry at capacity - 1 is still accepted";
        EXPECT_EQ(index, table.capacity - 1);
        EXPECT_EQ(table.count(), table.capacity);

        // A marker that differs from every table's last index, so a refused append that still
        // wrote its output would show.
        index = 1234;
        EXPECT_EQ(table.append(index), table.full_code);
        EXPECT_EQ(table.count(), table.capacity) << "a refused append changes nothing";
        EXPECT_EQ(index, 1234);
    }
}

// The table stores a copy, so changing the caller's record afterwards leaves the stored id at 7.
// Later changes have to go through the table entry.
TEST_F(TablesTest, AppendCopiesTheRecordAndTheCallerKeepsItsOwn) {
    Fish_Record fish;
    fish.id = 7;
    i16 index = -1;
    ASSERT_EQ(Add_Fish_Record(fish, index), 0);
    fish.id = 8;
    EXPECT_EQ(world().fish[index].id, 7);
}

// Removal shifts the later records down: ids 200 and 300 move from slots 1 and 2 to 0 and 1. An
// index kept from before the removal then names a different record.
TEST_F(TablesTest, InlineRemovalCompactsAndInitialisesTheFreedSlot) {
    FoodTable& foods = world().foods;
    for (i16 id : {100, 200, 300}) {
        Food_Record food;
        food.id = id;
        i16 index;
        ASSERT_EQ(Add_Food_Record(food, index), 0);
    }
    foods.remove(0);
    ASSERT_EQ(foods.count(), 2);
    EXPECT_EQ(foods[0].id, 200);
    EXPECT_EQ(foods[1].id, 300);
    // Slot 2 lies beyond the count but still inside the table's storage. Without the reset it
    // would still show the 300 that moved down.
    EXPECT_EQ(foods[2].id, 0) << "the slot that became free holds a fresh record";
}

}  // namespace
}  // namespace model_test
