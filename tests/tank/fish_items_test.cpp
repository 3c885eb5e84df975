// Fish types, clutches and fish put into an aquarium file load into the world's tables, survive
// a close and a reopen, and a fish whose record cannot be written keeps its changed flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "platform/file.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/item_loaders.h"
#include "tests/common/stored_resources.h"
#include "tests/tank/tank_contents.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Get_Handle_Size;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Release_Res;
using toolbox::Remove_Res_By_Id;

using namespace model;

using namespace tank;

namespace {

class FishItemsTest : public TankContentsTest {
  protected:
    void expect_tank(const std::string& first_name) {
        const World& w = world();
        ASSERT_EQ(w.species.count(), 1);
        const Species_Record& s = w.species[0];
        EXPECT_EQ(s.id, kSpeciesId);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.name.data() + 1), s.name[0]),
                  kSpeciesName);
        EXPECT_EQ(s.breed.eggOutTime, 2880u);
        EXPECT_DOUBLE_EQ(s.LIVE_RATE[0].ideal_max, 30.0);
        EXPECT_DOUBLE_EQ(s.speed.speed_factor_max, 1.5);
        EXPECT_EQ(s.grow.adultStart, 43200u);
        // The stored foods, then the one species 1400 always eats; no 'SuS#': 400..404.
        ASSERT_EQ(s.preferred_foods.count, 3);
        EXPECT_EQ(s.preferred_foods.codes[2], 9);
        EXPECT_EQ(s.susceptibilities.count, 5);
        EXPECT_EQ(s.move_percent, 0);
        EXPECT_EQ(s.floor_clutch.width, 40);

        ASSERT_EQ(w.accessories.count(), 1);
        EXPECT_EQ(w.accessories[0].id, 700);
        EXPECT_EQ(w.accessories[0].horizontal, 200);
        EXPECT_EQ(w.accessories[0].depth, 120);
        EXPECT_EQ(w.accessories[0].spawning_place, 1);

        ASSERT_EQ(w.plant_types.count(), 1);
        EXPECT_EQ(w.plant_types[0].oxygen_factor, 12);
        EXPECT_EQ(w.plant_types[0].pictures.count, 2);  // its stored class: two size variants
        ASSERT_EQ(w.plants.count(), 1);
        EXPECT_EQ(w.plants[0].id, 800);
        EXPECT_EQ(w.plants[0].type, 0);
        EXPECT_EQ(w.plants[0].horizontal, 300);
        EXPECT_EQ(w.plants[0].picture_rect.bottom, 80);
        // It stands in the scene and has its process.
        EXPECT_NE(Find_Sprite(kScenePlant, 0), kNoIndex);
        int plant_processes = 0;
        for (i16 i = 0; i < w.processes.count(); ++i)
            plant_processes += w.processes[i].kind == kProcessPlant && w.processes[i].index == 0;
        EXPECT_EQ(plant_processes, 1);

        ASSERT_EQ(w.eggs.count(), 1);
        EXPECT_EQ(w.eggs[0].id, 600);
        EXPECT_EQ(w.eggs[0].species, 0);
        EXPECT_EQ(w.eggs[0].count, 40);
        EXPECT_EQ(w.eggs[0].depth, 200);
        EXPECT_EQ(w.eggs[0].own_id, 11u);

        ASSERT_EQ(w.fish.count(), 3);
        const char* names[] = {first_name.c_str(), "Bob", "Cid"};
        for (i16 i = 0; i < 3; ++i) {
            const Fish_Record& f = w.fish[i];
            EXPECT_EQ(f.id, 500 + i);
            EXPECT_EQ(f.species, 0);
            EXPECT_EQ(text_of(f.name), names[i]);
            EXPECT_EQ(f.own_id, static_cast<u32>(i + 1));
            EXPECT_EQ(f.birth_time, 3'000'000'000u + i + 1);
            EXPECT_EQ(f.inherited.courage, 60);
            EXPECT_EQ(text_of(f.mother.name), "Mama");
            EXPECT_EQ(f.father.own_id, 8u);
        }
        // Mates are linked both ways although the second was loaded after the first; a mate or
        // a sickness the tank lacks becomes none.
        EXPECT_EQ(w.fish[0].mate, 1);
        EXPECT_EQ(w.fish[1].mate, 0);
        EXPECT_EQ(w.fish[2].mate, kNoIndex);
        EXPECT_EQ(w.fish[2].condition.sickness, kNoIndex);
    }
};

TEST_F(FishItemsTest, LoadedTank_SurvivesCloseAndReopen) {
    fill_tank();
    reopen();
    expect_tank("Ann");

    // A renamed fish is written back at closing and loads with its new name.
    Fish_Record& ann = world().fish[0];
    ann.name = {3, 'E', 'v', 'e'};
    ann.changed = 1;
    ASSERT_EQ(Close_Aquarium_File(), 0);
    reopen();
    expect_tank("Eve");
    // The written-back mates still name each other by object id on disk.
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Res_By_Id(&h, disk::Fish_Info_Record::kType, 501), 0);
    const auto bob = disk::unpack<disk::Fish_Info_Record>({*h, Get_Handle_Size(h)});
    Release_Res(h);
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->mate_id, 500);
    EXPECT_EQ(bob->species_name.view(), kSpeciesName);
    // The plant's variant, derived from its size at the first load, is kept for later loads.
    ASSERT_EQ(Load_Res_By_Id(&h, disk::PlantOriginDisk::kType, 800), 0);
    const auto origin = disk::unpack<disk::PlantOriginDisk>({*h, Get_Handle_Size(h)});
    Release_Res(h);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->picture_entry, 0);
}

TEST_F(FishItemsTest, FishWithoutItsRecord_KeepsItsChangedFlag) {
    fill_tank();
    reopen();
    ASSERT_EQ(Remove_Res_By_Id(501, disk::Fish_Info_Record::kType, Aquarium_File()), 0);
    World& w = world();
    w.fish[0].changed = 1;
    w.fish[1].changed = 1;
    EXPECT_NE(Save_All_Fish(), 0);
    EXPECT_EQ(w.fish[0].changed, 0);  // written before the failure
    EXPECT_EQ(w.fish[1].changed, 1);  // tried again at the next write-back
}

TEST_F(FishItemsTest, Registration_EntersEveryFishAndClutchOnce) {
    fill_tank();
    reopen();
    files::Ledgers ledgers;
    Set_Tank_Ledgers(&ledgers);
    Register_All_Fish();
    Register_All_Eggs();
    Register_All_Fish();  // a second registration refreshes the entries
    Set_Tank_Ledgers(nullptr);
    ASSERT_EQ(ledgers.fish.size(), 3u);
    ASSERT_EQ(ledgers.eggs.size(), 1u);
    const disk::Fish_Ledger_Entry& bob = ledgers.fish[1];
    EXPECT_EQ(bob.key.species, kSpeciesId);
    EXPECT_EQ(bob.key.own_id, 2u);
    EXPECT_EQ(bob.key.name.view(), "Bob");
    EXPECT_EQ(bob.header_name.view(), "Bob");
    EXPECT_EQ(bob.place.view(), "tank.lmn");
    EXPECT_EQ(ledgers.eggs[0].key.own_id, 11u);
}

TEST_F(FishItemsTest, RegistrationOfAll_GivesWhatRegisteringEachInTurnGives) {
    fill_tank();
    reopen();
    World& w = world();
    w.fish[1].species = kNoIndex;  // Bob's species is not in the tank: his entry says species 0
    w.fish[2].name = {3, 'A', 'n', 'n'};  // Cid now has Ann's key: his entry refreshes hers
    w.fish[2].own_id = 1;
    w.fish[2].condition.health = 33;
    // Bob's key stands twice in an older ledger (the first entry is refreshed), beside another.
    disk::Fish_Ledger_Entry old_bob;
    old_bob.key = {0, *disk::Name34::from("Bob"), 2};
    old_bob.place = files::fish_ledger_place("/old/old.lmn");
    disk::Fish_Ledger_Entry zed;
    zed.key = {kSpeciesId, *disk::Name34::from("Zed"), 99};
    files::Ledgers all;
    all.fish = {old_bob, zed, old_bob};
    files::Ledgers each = all;

    Set_Tank_Ledgers(&all);
    Register_All_Fish();
    Register_All_Eggs();
    Set_Tank_Ledgers(&each);
    for (i16 i = 0; i < w.fish.count(); ++i) Register_Fish(i);
    for (i16 i = 0; i < w.eggs.count(); ++i) Register_Egg(i);
    Set_Tank_Ledgers(nullptr);

    EXPECT_EQ(all.fish, each.fish);
    EXPECT_EQ(all.eggs, each.eggs);
    ASSERT_EQ(all.fish.size(), 4u);
    EXPECT_EQ(all.fish[0].place.view(), "tank.lmn");
    EXPECT_EQ(all.fish[2].place.view(), "old.lmn");
    EXPECT_EQ(all.fish[3].key, (disk::Ledger_Key{kSpeciesId, *disk::Name34::from("Ann"), 1}));
    EXPECT_EQ(all.fish[3].health, 33);
    ASSERT_EQ(all.eggs.size(), 1u);
    EXPECT_EQ(all.eggs[0].key.species, kSpeciesId);
}

}  // namespace

namespace {

TEST_F(FishItemsTest, RelationRecords_AreReadAndWrittenWithTheFish) {
    fill_tank();
    reopen();
    World& w = world();
    EXPECT_EQ(w.fish[0].gather_count, 10);  // as stored
    EXPECT_EQ(w.fish[0].pregnancy.brood_development, 1234u);
    w.fish[0].gather_count = 33;
    w.fish[1].carrier_fish = 2;
    ASSERT_EQ(Remove_Res_By_Id(502, disk::Fish_Relation_Record::kType, Aquarium_File()), 0);
    ASSERT_EQ(Save_All_Fish(), 0);
    const auto relation = [](i16 id) {
        Mem_Handle h = nullptr;
        EXPECT_EQ(Load_Res_By_Id(&h, disk::Fish_Relation_Record::kType, id), 0);
        const auto r = disk::unpack<disk::Fish_Relation_Record>({*h, Get_Handle_Size(h)});
        Release_Res(h);
        return r.value_or(disk::Fish_Relation_Record{});
    };
    EXPECT_EQ(relation(500).gather_count, 33);
    EXPECT_EQ(relation(501).carried, 1);
    // A missing one is made afresh and then kept up to date.
    EXPECT_EQ(relation(502).gather_count, 12);
    EXPECT_EQ(relation(502).brood_development, 1234u);
}

// A clutch's redrawn picture is stored over the old one: a write that fails anywhere leaves the
// clutch with a picture in the file and its flag kept, so the next write-back stores it.
TEST_F(FishItemsTest, ChangedClutchPicture_ThatCannotBeWritten_LeavesTheStoredOne) {
    fill_tank();
    reopen();
    i64 writes = 0;
    const auto write_picture = [&](i64 fail_at) {
        Egg_Record& egg = world().eggs[0];
        egg.picture_changed = 1;
        plat::FileFaults faults;
        faults.fail_write_at = fail_at;
        plat::set_file_faults(faults);
        const i16 e = Save_All_Eggs();
        writes = plat::file_writes_counted();
        plat::clear_file_faults();
        return e;
    };
    ASSERT_EQ(write_picture(-1), 0);
    const i64 counted = writes;
    ASSERT_GT(counted, 0);
    for (i64 at = 0; at < counted; ++at) {
        SCOPED_TRACE(testing::Message() << "write " << at);
        const i16 e = write_picture(at);
        const auto on_disk = stored_resources(tank_);
        ASSERT_TRUE(on_disk);
        EXPECT_EQ(on_disk->count({toolbox::Four_CC("EGPP"), 600}), 1u);
        EXPECT_EQ(world().eggs[0].picture_changed, e != 0 ? 1 : 0);
    }
}

TEST_F(FishItemsTest, ChangedClutchPicture_WithoutAPictureInMemory_KeepsItsFlag) {
    fill_tank();
    reopen();
    Egg_Record& egg = world().eggs[0];
    egg.picture = nullptr;
    egg.picture_changed = 1;
    EXPECT_NE(Save_All_Eggs(), 0);
    EXPECT_EQ(egg.picture_changed, 1);  // the stored picture stays and is tried again later
}

}  // namespace
