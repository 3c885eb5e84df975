// Every reader fed seeded random bytes: no read out of bounds, and what it accepts packs back.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/disk/ledger_records.h"
#include "model/disk/tank_records.h"

namespace {

// Compares records and not bytes, because the input may be longer than the record and its surplus
// is not packed back. A refusal is a valid outcome and is just not counted.
template <class R>
void check_record(const std::vector<u8>& bytes, int& accepted) {
    const auto record = disk::unpack<R>(bytes);
    if (!record) return;
    ++accepted;
    EXPECT_EQ(disk::unpack<R>(disk::pack(*record)), record);
}

// The fold calls check_record for each type in turn on the same bytes, adding to one shared
// counter.
template <class... R>
void check_all(const std::vector<u8>& bytes, int& accepted) {
    (check_record<R>(bytes, accepted), ...);
}

TEST(RandomInput, ReadersNeverReadPastTheData_AndAcceptedRecordsRoundTrip) {
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(20240601);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 1199, which covers empty and cut-off input as well as surplus
        // bytes.
        std::vector<u8> bytes(random() % 1200);
        // Small bytes make length bytes and counts that fit more often.
        const u32 top = round % 2 ? 256 : 40;
        // For a 34-byte name, lengths 0 to 33 fit: 34 of 40 values in even rounds, but 34 of 256
        // in odd ones.
        for (u8& b : bytes) b = static_cast<u8>(random() % top);
        check_all<disk::AquaDisk, disk::WaterDisk, disk::FoodTimerDisk, disk::HeaterDisk,
                  disk::FilterDisk, disk::LightDisk, disk::OldLightDisk, disk::SicknessDisk,
                  disk::GravelInfoDisk, disk::File_Record, disk::Version_Record,
                  disk::Fish_Info_Record, disk::Egg_Info_Record, disk::Fish_Header_Record,
                  disk::FishTypeDisk, disk::FishTypeExtraDisk, disk::PlantTypeDisk,
                  disk::PlantClassDisk, disk::PlantOriginDisk, disk::PlantDisk, disk::AccessoryDisk,
                  disk::FoodDisk, disk::FoodSinkDisk, disk::DrugDisk, disk::Fish_Ledger_Entry,
                  disk::Egg_Ledger_Entry, disk::Preferences_Record>(bytes, accepted);
        if (auto list = disk::unpack_word_list(bytes)) {
            EXPECT_EQ(disk::unpack_word_list(*disk::pack_word_list(*list)), list);
        }
        if (auto ledger = disk::unpack_fish_ledger(bytes)) {
            EXPECT_EQ(disk::unpack_fish_ledger(*disk::pack_fish_ledger(*ledger)), ledger);
        }
        if (auto ledger = disk::unpack_egg_ledger(bytes)) {
            EXPECT_EQ(disk::unpack_egg_ledger(*disk::pack_egg_ledger(*ledger)), ledger);
        }
    }
    // Readers that refused everything would pass all the checks above, so a minimum of accepted
    // records is required.
    EXPECT_GT(accepted, 1000);
}

}  // namespace
