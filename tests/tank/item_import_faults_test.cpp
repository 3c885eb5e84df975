// A plant (with the plant type the tank lacks), a food or a medicine imported from an item file
// reaches the aquarium file whole or not at all: a process killed at any write of the import, or
// a write failing once or from one on, or memory running out at any allocation, leaves a file that
// opens with all of the item's records or none, and an import that says it failed has stored
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "model/lifecycle.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "tank/aquarium_file.h"
#include "tank/item_adding.h"
#include "tank/item_import.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/item_file_fixture.h"
#include "toolbox/memory.h"

using toolbox::Close_Res_File;
using toolbox::Open_Res_File;
using toolbox::Res_Type;

using namespace tank;

namespace {

using test_support::ChildEnd;
using Keys = std::set<std::pair<Res_Type, u16>>;

// An item the tank does not hold yet, how it is imported and how many entries of the tables it
// brings.
struct ImportedItem {
    const char* name;
    void (*fill)();
    i16 (*import)(i16 item_file);
    int (*entries)();
};

void PrintTo(const ImportedItem& item, std::ostream* out) {
    *out << item.name;
}

struct Items : ItemFileTest {
    static void fill_plant() { fern(); }
    static void fill_food() { food(100); }
    static void fill_drug() { drug(7); }
};

const ImportedItem kItems[] = {
    {"plant", Items::fill_plant, [](i16 item) { return Add_Plant_From_Resource(kItemPlant, item); },
     [] { return model::world().plants.count() + model::world().plant_types.count(); }},
    {"food", Items::fill_food, Import_Food, [] { return int{model::world().foods.count()}; }},
    {"medicine", Items::fill_drug, Import_Drug, [] { return int{model::world().drugs.count()}; }},
};

class ImportFaults : public ItemFileTest, public ::testing::WithParamInterface<ImportedItem> {
  protected:
    void SetUp() override {
        ItemFileTest::SetUp();
        Close_Res_File(item_file(kItemFileName, GetParam().fill));
        close_tank();
        original_ = *plat::read_file_bytes(tank_);
        before_ = keys_on_disk().value_or(Keys{});
        ASSERT_FALSE(before_.empty());
    }
    void TearDown() override {
        plat::clear_file_faults();
        if (item_ > 0) Close_Res_File(item_);
        ItemFileTest::TearDown();
    }

    void close_tank() {
        if (item_ > 0) Close_Res_File(item_);
        item_ = -1;
        if (Aquarium_File() > 0) Close_Tank_File();
        model::Dispose_World();
        model::Reset_Simulation();
        toolbox::Get_Res_Error();
    }
    // The tank closed and its file as before the import.
    void put_back() {
        close_tank();
        ASSERT_TRUE(
            plat::write_file_atomically(tank_, std::string(original_.begin(), original_.end())));
    }
    // Opens the tank and the item file: whether the tank opened.
    bool open_both() {
        const i16 file = Open_Res_File(std::string_view(tank_));
        if (file <= 0 || Open_Aquarium_File(record_of(file)) != 0) return false;
        item_ = Open_Res_File(std::string_view((root_ / kItemFileName).string()));
        toolbox::Use_Res_File(Aquarium_File());
        return item_ > 0;
    }
    // Imports the item with the disk failing as `faults` say: the import's code.
    i16 import_with(const plat::FileFaults& faults) {
        plat::set_file_faults(faults);
        const i16 e = GetParam().import(item_);
        writes_ = plat::file_writes_counted();
        plat::clear_file_faults();
        return e;
    }
    // The resources the tank's file holds on disk; nothing when it does not open or names a
    // resource it does not hold.
    std::optional<Keys> keys_on_disk() const {
        const auto stored = stored_resources(tank_);
        if (!stored) return std::nullopt;
        Keys keys;
        for (const auto& [key, bytes] : *stored) keys.insert(key);
        return keys;
    }
    // The records the file holds on disk that it did not hold before the import; a plant's
    // place, drawn at random, left out.
    StoredResources item_records() const {
        StoredResources out;
        for (auto& [key, bytes] : stored_resources(tank_).value_or(StoredResources{})) {
            if (before_.contains(key)) continue;
            if (key.first == disk::PlantDisk::kType) {
                if (auto plant = disk::unpack<disk::PlantDisk>(bytes)) {
                    plant->position_h = plant->position_v = plant->depth = 0;
                    bytes = disk::pack(*plant);
                }
            }
            out.emplace(key, std::move(bytes));
        }
        return out;
    }
    // After a run that ended as `end`: the file holds the item whole or none of it, as the run's
    // end says when it ended at all, and the tank opens with it or without it.
    void check(ChildEnd end) {
        [&] {
            const auto now = keys_on_disk();
            ASSERT_TRUE(now) << "the tank's file does not open whole";
            const bool stored = *now == after_;
            EXPECT_TRUE(stored || *now == before_) << "part of the item is stored";
            if (end != ChildEnd::Killed) {
                EXPECT_EQ(stored, end == ChildEnd::Done)
                    << (stored ? "stored but told as failed" : "told as done but not stored");
            }
            ASSERT_TRUE(open_both()) << "the tank does not open";
            EXPECT_EQ(GetParam().entries(), stored ? entries_after_ : entries_before_);
        }();
        put_back();
    }

    static constexpr const char* kItemFileName = "item.fsh";

    std::vector<u8> original_;
    Keys before_;
    Keys after_;
    int entries_before_ = 0;
    int entries_after_ = 0;
    i16 item_ = -1;
    i64 writes_ = 0;
};

TEST_P(ImportFaults, KilledOrFailingAtAnyWrite_TheTankHoldsTheItemWholeOrNotAtAll) {
    ASSERT_TRUE(open_both());
    entries_before_ = GetParam().entries();
    ASSERT_EQ(import_with({}), 0);
    entries_after_ = GetParam().entries();
    ASSERT_GT(entries_after_, entries_before_);
    const i64 writes = writes_;
    ASSERT_GT(writes, 0);
    after_ = keys_on_disk().value_or(Keys{});
    ASSERT_GT(after_.size(), before_.size());
    put_back();

    const auto in_child = [&](const plat::FileFaults& faults) {
        return open_both() && import_with(faults) == 0;
    };
    test_support::for_each_killed_write(writes, in_child, [&](ChildEnd end) { check(end); });
    // A failed import is also undone in the tables of the process that made it.
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        ASSERT_TRUE(open_both());
        const Counts tables = counts();
        const i16 e = import_with(faults);
        if (e != 0) {
            EXPECT_EQ(counts(), tables) << "code " << e;
        }
        close_tank();
        check(e == 0 ? ChildEnd::Done : ChildEnd::Failed);
    });
}

// Memory running out at any one allocation of the import: an import that says it failed has
// changed neither the tables nor the file, one that says done has stored what an import without
// the fault stores, byte for byte.
TEST_P(ImportFaults, MemoryRunningOutAtAnyAllocation_TheImportIsWholeOrUndone) {
    ASSERT_TRUE(open_both());
    entries_before_ = GetParam().entries();
    ASSERT_EQ(import_with({}), 0);
    entries_after_ = GetParam().entries();
    after_ = keys_on_disk().value_or(Keys{});
    const auto whole = item_records();
    ASSERT_FALSE(whole.empty());
    put_back();

    // Until an import comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        ASSERT_TRUE(open_both());
        const Counts tables = counts();
        toolbox::pool().fail_after(after);
        const i16 e = GetParam().import(item_);
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        if (e != 0) {
            EXPECT_EQ(counts(), tables) << "code " << e;
        } else {
            EXPECT_EQ(item_records(), whole) << "stored otherwise than without the fault";
        }
        close_tank();
        check(e == 0 ? ChildEnd::Done : ChildEnd::Failed);
        if (HasFatalFailure()) return;
        if (!failed) {
            EXPECT_EQ(e, 0);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachItem, ImportFaults, ::testing::ValuesIn(kItems),
                         [](const ::testing::TestParamInfo<ImportedItem>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
