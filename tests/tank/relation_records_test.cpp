// A fish's relation record 'FsI3' read and kept up to date: only a missing one gets the default;
// one that is stored but cannot be read (memory runs out, the disk cannot be read) is reported and
// stays exactly as stored, its carried brood's development included.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/fish_records.h"
#include "model/world.h"
#include "platform/file.h"
#include "simulation/staged/guard_records.h"
#include "tank/aquarium_state.h"
#include "tank/relation_records.h"
#include "tests/common/stored_resources.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using namespace toolbox;
using namespace tank;

namespace {

constexpr u16 kFishId = 500;
constexpr i16 kNoMemory = 18;
constexpr i16 kReadFailed = 53;

enum class Fault { None, NoMemory, ReadFails };

// A stored record whose every byte differs from a new one's, the bytes the fish's write-back
// does not rewrite included.
std::vector<u8> stored_relation_bytes() {
    std::vector<u8> bytes(disk::Fish_Relation_Record::kSize);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(0x40 + i);
    disk::Fish_Relation_Record fields;
    fields.gather_count = 12;
    fields.carried = 1;
    fields.brood_development = 70'000;
    EXPECT_TRUE(disk::write_back(fields, bytes));
    return bytes;
}

class RelationRecords : public OpenTankTest {
  protected:
    void TearDown() override {
        plat::clear_file_faults();
        pool().fail_after(-1);
        OpenTankTest::TearDown();
    }

    // Stores `bytes` as the fish's 'FsI3' on disk and lets go of its data in memory, so that the
    // next read of it reads the file.
    static void store(const std::vector<u8>& bytes) {
        Mem_Handle h = New_Handle(static_cast<i32>(bytes.size()));
        ASSERT_NE(h, nullptr);
        std::copy(bytes.begin(), bytes.end(), *h);
        const u8 no_name[1] = {0};
        ASSERT_EQ(Add_Res_To_File(h, disk::Fish_Relation_Record::kType, kFishId, no_name,
                                  Aquarium_File()),
                  0);
        Release_Res(h);
    }

    // Runs `operation` with the fault in place: its result.
    template <class Operation>
    static i16 with_fault(Fault fault, Operation operation) {
        if (fault == Fault::ReadFails) {
            plat::FileFaults faults;
            faults.fail_reads = true;
            plat::set_file_faults(faults);
        } else if (fault == Fault::NoMemory) {
            pool().fail_after(0);
        }
        const i16 r = operation();
        plat::clear_file_faults();
        pool().fail_after(-1);
        return r;
    }

    // The fish's 'FsI3' as the file on disk holds it; nothing when it holds none.
    std::optional<std::vector<u8>> on_disk() const {
        const auto stored = stored_resources(tank_);
        EXPECT_TRUE(stored);
        if (!stored) return std::nullopt;
        const auto it = stored->find({disk::Fish_Relation_Record::kType, kFishId});
        if (it == stored->end()) return std::nullopt;
        return it->second;
    }
};

model::Fish_Record new_fish() {
    model::Fish_Record fish;
    model::Init_Fish_Record(fish);
    fish.id = kFishId;
    return fish;
}

struct FailingRead {
    const char* what;
    Fault fault;
    i16 result;
};

const FailingRead kFailingReads[] = {
    {"memory runs out", Fault::NoMemory, kNoMemory},
    {"the disk cannot be read", Fault::ReadFails, kReadFailed},
};

TEST_F(RelationRecords, AStoredRecordIsReadIntoTheFish) {
    store(stored_relation_bytes());
    model::Fish_Record fish = new_fish();
    ASSERT_EQ(Read_FsI3(fish), 0);
    EXPECT_EQ(fish.gather_count, 12);
    EXPECT_EQ(fish.carrier_fish, 1);
    EXPECT_EQ(fish.pregnancy.brood_development, 70'000u);
}

TEST_F(RelationRecords, AMissingRecordGetsTheDefault_OnReadAndOnSave) {
    const auto fresh = disk::new_fish_relation_bytes();
    const std::vector<u8> new_record(fresh.begin(), fresh.end());

    const model::Fish_Record before = new_fish();
    model::Fish_Record fish = before;
    ASSERT_EQ(Read_FsI3(fish), 0);
    EXPECT_EQ(fish.gather_count, before.gather_count);
    EXPECT_EQ(fish.carrier_fish, before.carrier_fish);
    EXPECT_EQ(fish.pregnancy.brood_development, before.pregnancy.brood_development);
    EXPECT_EQ(on_disk(), new_record);

    ASSERT_EQ(Remove_Res_By_Id(kFishId, disk::Fish_Relation_Record::kType, Aquarium_File()), 0);
    fish.gather_count = 3;
    fish.pregnancy.brood_development = 90;
    ASSERT_EQ(Save_Fish_Record_3(fish), 0);
    const auto saved = on_disk();
    ASSERT_TRUE(saved);
    const auto fields = disk::unpack<disk::Fish_Relation_Record>(*saved);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->gather_count, 3);
    EXPECT_EQ(fields->brood_development, 90u);
}

// Neither the read nor the fish's write-back may take a record they could not read for a missing
// one: the default (or the fish's fields over it) would replace the stored brood.
TEST_F(RelationRecords, AStoredRecordThatCannotBeRead_IsReportedAndStaysAsStored) {
    const std::vector<u8> stored = stored_relation_bytes();
    for (const FailingRead& c : kFailingReads) {
        SCOPED_TRACE(c.what);
        store(stored);  // also forgets what earlier reads of the file brought into memory
        const model::Fish_Record before = new_fish();
        model::Fish_Record fish = before;
        EXPECT_EQ(with_fault(c.fault, [&] { return Read_FsI3(fish); }), c.result);
        EXPECT_EQ(fish.gather_count, before.gather_count) << "read from a record not read";
        EXPECT_EQ(fish.pregnancy.brood_development, before.pregnancy.brood_development);
        EXPECT_EQ(on_disk(), stored) << "after the read";

        fish.gather_count = 5;
        EXPECT_EQ(with_fault(c.fault, [&] { return Save_Fish_Record_3(fish); }), c.result);
        EXPECT_EQ(on_disk(), stored) << "after the write-back";

        // The record is still there for the next read, whole.
        model::Fish_Record again = new_fish();
        ASSERT_EQ(Read_FsI3(again), 0);
        EXPECT_EQ(again.pregnancy.brood_development, 70'000u);
        Mem_Handle h = nullptr;
        ASSERT_EQ(Load_Res_By_Id(&h, disk::Fish_Relation_Record::kType, kFishId), 0);
        EXPECT_EQ(std::vector<u8>(*h, *h + Get_Handle_Size(h)), stored) << "in memory";
        Release_Res(h);
    }
}

// A fish's 'FsI3' and a clutch's guard record 'EgI3' leave the file through their removal, which
// must not take a record it could not read for a missing one: it says done only once the record is
// out of the tank's map, and otherwise reports why and leaves it stored.
TEST_F(RelationRecords, RemovingAStoredRecordThatCannotBeRead_SaysDoneOnlyOnceItIsGone) {
    struct Removal {
        const char* what;
        Res_Type type;
        i16 (*remove)(u16);
    };
    const Removal removals[] = {
        {"a fish's relation record", sim::kFishRelationType, &sim::Remove_FsI3},
        {"a clutch's guard record", sim::kEggGuardType, &sim::Remove_EgI3},
    };
    const std::vector<u8> stored = {1, 0};
    for (const Removal& removal : removals) {
        for (const FailingRead& c : kFailingReads) {
            SCOPED_TRACE(testing::Message() << removal.what << ", " << c.what);
            Mem_Handle h = New_Handle(static_cast<i32>(stored.size()));
            ASSERT_NE(h, nullptr);
            std::copy(stored.begin(), stored.end(), *h);
            const u8 no_name[1] = {0};
            ASSERT_EQ(Add_Res_To_File(h, removal.type, kFishId, no_name, Aquarium_File()), 0);
            Release_Res(h);  // the removal's look-up reads the file

            const i16 r = with_fault(c.fault, [&] { return removal.remove(kFishId); });
            const CurrentResFile current(Aquarium_File());
            const bool gone = Res_Presence_In_Cur_File(kFishId, removal.type) == kMsgResMissing;
            EXPECT_EQ(r == 0, gone) << "result " << r;
            if (!gone) {
                ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
                const auto on_disk = stored_resources(tank_);
                ASSERT_TRUE(on_disk);
                EXPECT_EQ(on_disk->at({removal.type, kFishId}), stored);
            }
        }
    }
}

// A clutch's guard record is stored again at each write-back of the clutch; one that is stored but
// cannot be read then is reported, so that the write-back does not say it saved the clutch's guard
// state, and it stays as stored. Only a missing one is left to be.
TEST_F(RelationRecords, AGuardRecordThatCannotBeReadAtTheWriteBack_IsReported) {
    model::Egg_Record clutch;
    model::Init_Egg_Record(clutch);
    clutch.id = kFishId;
    clutch.guard_state = 3;  // gone into its father's mouth since the record was stored
    i16 egg = 0;
    ASSERT_EQ(model::world().eggs.append(clutch, egg), 0);
    EXPECT_EQ(sim::Update_EgI3(egg), 0) << "no record stored";

    const std::vector<u8> stored = {1, 0};
    for (const FailingRead& c : kFailingReads) {
        SCOPED_TRACE(c.what);
        Mem_Handle h = New_Handle(static_cast<i32>(stored.size()));
        ASSERT_NE(h, nullptr);
        std::copy(stored.begin(), stored.end(), *h);
        const u8 no_name[1] = {0};
        ASSERT_EQ(Add_Res_To_File(h, sim::kEggGuardType, kFishId, no_name, Aquarium_File()), 0);
        Release_Res(h);  // the write-back's look-up reads the file

        EXPECT_EQ(with_fault(c.fault, [&] { return sim::Update_EgI3(egg); }), c.result);
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        const auto on_disk = stored_resources(tank_);
        ASSERT_TRUE(on_disk);
        EXPECT_EQ(on_disk->at({sim::kEggGuardType, kFishId}), stored);
    }
}

}  // namespace
