// The records of a newborn fish and a newly laid clutch: written whole under a new id, with the
// family texts taken from the parents' and the clutch's headers, or not at all.
#include <gtest/gtest.h>

#include "model/disk/fish_records.h"
#include "model/world.h"
#include "platform/file.h"
#include "tank/aquarium_state.h"
#include "tank/newborn_records.h"
#include "tests/tank/linked_tank.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Remove_Res_By_Id;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;

using namespace model;

using namespace tank;

namespace {

using namespace linked_tank;
using Header = disk::Fish_Header_Record;

// The tank is filled, closed and opened again before each test, so the fish and clutches here have
// come from the file; a test copies one of them and exports the copy as if it were new.
class NewbornRecordsTest : public LinkedTankTest {
  protected:
    void SetUp() override {
        LinkedTankTest::SetUp();
        fill_tank();
        reopen();
        World& w = world();
        ASSERT_EQ(w.fish.count(), 2);
        // Looked up by id, so no test depends on the order of loading. With exactly two fish the
        // other index is 1 - ann_: if Ann is at 1, Bob is at 0.
        ann_ = w.fish[0].id == 500 ? 0 : 1;
        bob_ = static_cast<i16>(1 - ann_);
        laid_ = w.eggs[0].id == 601 ? 0 : 1;
    }

    static bool exists(Res_Type type, i16 id) {
        // The lookup takes no file argument and searches the current file, so the aquarium file
        // has to be made current first.
        CurrentResFile current(Aquarium_File());
        return Res_Exists_In_Cur_File(id, type) != 0;
    }

    // Indices into the world's lists, not ids; they hold for the world loaded in SetUp.
    i16 ann_ = 0, bob_ = 1, laid_ = 0;
};

TEST_F(NewbornRecordsTest, NewClutch_IsWrittenWithItsParentsTexts) {
    World& w = world();
    Egg_Record egg = w.eggs[laid_];  // a clutch of the pair, with a picture
    // Both flags are raised on the copy so that their clearing by a successful export shows below.
    egg.changed = egg.picture_changed = 1;
    ASSERT_EQ(Export_Egg_Records(egg, ann_, bob_), 0);
    const i16 id = static_cast<i16>(egg.id);
    // The copy came in with id 601, the stored clutch's own, so a different id shows that the
    // export assigned a new one instead of overwriting that clutch.
    EXPECT_NE(id, 601);
    EXPECT_FALSE(egg.changed || egg.picture_changed);
    EXPECT_TRUE(exists(disk::Egg_Info_Record::kType, id));
    EXPECT_TRUE(exists(Four_CC("EGPP"), id));
    CurrentResFile current(Aquarium_File());
    const auto header = stored<Header>(Header::kEggType, id);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->name.view(), "item 500");
    EXPECT_EQ(header->momName.view(), "item 500");
    EXPECT_EQ(header->dadName.view(), "item 501");
    EXPECT_EQ(header->momBirthDate, w.fish[ann_].birth_time);
    EXPECT_EQ(header->dadBirthDate, w.fish[bob_].birth_time);
    EXPECT_EQ(header->birthPlace.view(), Get_Tank_Name());
}

TEST_F(NewbornRecordsTest, ClutchOfAFatherWithoutHeader_LeavesNothingInTheFile) {
    ASSERT_EQ(Remove_Res_By_Id(501, Header::kFishType, Aquarium_File()), 0);
    Egg_Record egg = world().eggs[laid_];
    EXPECT_EQ(Export_Egg_Records(egg, ann_, bob_), 3);
    // The copy must have its new id even though the export failed: were it still 601, the records
    // of the clutch already stored would be found below.
    const i16 id = static_cast<i16>(egg.id);
    for (Res_Type type : {disk::Egg_Info_Record::kType, Header::kEggType, Four_CC("EGPP")})
        EXPECT_FALSE(exists(type, id));
}

TEST_F(NewbornRecordsTest, ClutchWithoutPicture_IsNotWrittenAndSucceeds) {
    Egg_Record egg = world().eggs[laid_];
    egg.picture = nullptr;
    // Starting from 0 makes it visible if an id were assigned to a clutch that is not written.
    egg.id = 0;
    EXPECT_EQ(Export_Egg_Records(egg, ann_, bob_), 0);
    EXPECT_EQ(egg.id, 0);
}

TEST_F(NewbornRecordsTest, Newborn_TakesTheParentsPartOfItsClutchHeader) {
    World& w = world();
    // Copying the mother gives the newborn a filled-in record with a known species; the name and
    // id are what set it apart from her.
    Fish_Record baby = w.fish[ann_];
    // The first element is the length, 4 for the four letters after it; a longer name needs both
    // changed.
    baby.name = {4, 'K', 'i', 'r', 'a'};
    baby.changed = 1;
    ASSERT_EQ(Export_Fish_Records(baby, laid_, 900), 0);
    EXPECT_EQ(baby.id, 900);
    EXPECT_FALSE(baby.changed);
    CurrentResFile current(Aquarium_File());
    const auto info = stored<disk::Fish_Info_Record>(disk::Fish_Info_Record::kType, 900);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name.view(), "Kira");
    EXPECT_EQ(info->species_name.view(), kSpecies);
    const auto header = stored<Header>(Header::kFishType, 900);
    const auto clutch_header = stored<Header>(Header::kEggType, 601);
    ASSERT_TRUE(header && clutch_header);
    EXPECT_EQ(header->name.view(), "Kira");
    EXPECT_EQ(header->birthPlace.view(), Get_Tank_Name());
    // The parents' part is compared with the header of clutch 601, the one at laid_, since the
    // export is given no index of mother or father.
    EXPECT_EQ(header->momName, clutch_header->momName);
    EXPECT_EQ(header->dadName, clutch_header->dadName);
    EXPECT_EQ(header->momBirthDate, clutch_header->momBirthDate);
}

TEST_F(NewbornRecordsTest, NewbornOfAClutchWithoutHeader_LeavesNothingInTheFile) {
    ASSERT_EQ(Remove_Res_By_Id(601, Header::kEggType, Aquarium_File()), 0);
    Fish_Record baby = world().fish[ann_];
    EXPECT_EQ(Export_Fish_Records(baby, laid_, 900), 3);
    EXPECT_FALSE(exists(disk::Fish_Info_Record::kType, 900));
    EXPECT_FALSE(exists(Header::kFishType, 900));
}

// With the disk full at any of their writes, a newborn's and a clutch's records are not stored
// at all, in memory or on disk, and the failure is told; once there is room they are.
TEST_F(NewbornRecordsTest, OnAFullDisk_NothingOfTheNewbornOrTheClutchIsStored) {
    // The whole file is compared byte by byte, so even a stray partial write outside the records
    // would show.
    const auto tank_bytes = [this] {
        return plat::read_file_bytes(tank_).value_or(std::vector<u8>{});
    };
    struct Case {
        const char* what;
        std::vector<Res_Type> types;
        // A plain function pointer, so the lambdas capture nothing and get the indices as
        // arguments; `id` returns the id under which to look for the records.
        i16 (*write)(i16 laid, i16 mother, i16 father, i16& id);
    };
    const Case cases[] = {
        {"newborn",
         {disk::Fish_Info_Record::kType, Header::kFishType},
         [](i16 laid, i16 mother, i16, i16& id) {
             Fish_Record baby = world().fish[mother];
             // Known before the export, because the caller chooses a newborn's id; a clutch's can
             // be read only afterwards, from the egg.
             id = 900;
             return Export_Fish_Records(baby, laid, 900);
         }},
        {"clutch",
         {disk::Egg_Info_Record::kType, Header::kEggType, Four_CC("EGPP")},
         [](i16 laid, i16 mother, i16 father, i16& id) {
             Egg_Record egg = world().eggs[laid];
             const i16 e = Export_Egg_Records(egg, mother, father);
             id = static_cast<i16>(egg.id);
             return e;
         }},
    };
    // Otherwise those pending bytes could be written during a failing attempt and spoil the
    // comparison with `before`.
    toolbox::Settle_Res_File(Aquarium_File());  // the load's write-back reaches the file first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool stored_once = false;
        // The disk fills one write later on each attempt, until the export succeeds. An export of
        // three writes would fail at 0, 1 and 2 and be stored at 3; the limit of 20 stops one that
        // never succeeds.
        for (i64 at = 0; at < 20 && !stored_once; ++at) {
            SCOPED_TRACE(at);
            const auto before = tank_bytes();
            plat::FileFaults faults;
            faults.disk_full_from = at;
            plat::set_file_faults(faults);
            i16 id = 0;
            const i16 e = c.write(laid_, ann_, bob_, id);
            plat::clear_file_faults();
            stored_once = e == 0;
            // One expectation serves both outcomes: after a failure none of the types may exist,
            // after a success all must.
            for (Res_Type type : c.types) EXPECT_EQ(exists(type, id), stored_once);
            if (!stored_once) {
                EXPECT_EQ(e, 47);
                EXPECT_EQ(tank_bytes(), before);
            }
        }
        // Fails if the attempts ran out with no success, which the checks inside the loop would
        // not notice.
        EXPECT_TRUE(stored_once);
    }
}

}  // namespace
