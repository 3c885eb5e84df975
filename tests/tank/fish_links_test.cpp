// A fish's death undoes its links in the file too: the widower no longer names his mate and the
// clutch the mother carried is gone from her record, the tables and the aquarium file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/fish_links.h"
#include "model/world.h"
#include "simulation/fish_damage.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/tank/linked_tank.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::CurrentResFile;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Release_Res;
using toolbox::Res_Type;

using namespace sim;

using namespace model;

using namespace tank;

namespace {

using namespace linked_tank;
using FishLinksTest = LinkedTankTest;

TEST_F(FishLinksTest, PregnantMateDies_LinksAndCarriedClutchAreGoneFromTheFile) {
    fill_tank();
    reopen();
    World& w = world();
    ASSERT_EQ(w.fish.count(), 2);
    ASSERT_EQ(w.eggs.count(), 2);
    const i16 ann = w.fish[0].id == 500 ? 0 : 1;
    const i16 bob = 1 - ann;
    const i16 carried = w.fish[ann].pregnancy.carried_egg;
    ASSERT_GE(carried, 0);
    ASSERT_EQ(w.eggs[carried].id, 600);
    ASSERT_EQ(w.fish[bob].mate, ann);
    const i16 laid = 1 - carried;
    const i16 laid_processes = [&] {
        i16 n = 0;
        for (i16 i = 0; i < w.processes.count(); ++i)
            n += w.processes[i].kind == kProcessEgg && w.processes[i].index == laid;
        return n;
    }();
    ASSERT_GT(laid_processes, 0);

    Kill_Fish(ann, kCauseOldAge);
    // The laid clutch is now the only one, and its processes follow it.
    ASSERT_EQ(w.eggs.count(), 1);
    EXPECT_EQ(w.eggs[0].id, 601);
    i16 following = 0;
    for (i16 i = 0; i < w.processes.count(); ++i)
        following += w.processes[i].kind == kProcessEgg && w.processes[i].index == 0;
    EXPECT_EQ(following, laid_processes);

    ASSERT_EQ(Save_All_Records(), 0);
    CurrentResFile current(Aquarium_File());
    const auto widower = stored<disk::Fish_Info_Record>(disk::Fish_Info_Record::kType, 501);
    const auto mother = stored<disk::Fish_Info_Record>(disk::Fish_Info_Record::kType, 500);
    ASSERT_TRUE(widower && mother);
    EXPECT_EQ(widower->mate_id, -1);
    EXPECT_FALSE(disk::bool_word_to_flag(widower->mating_state));
    EXPECT_EQ(mother->mate_id, -1);
    EXPECT_EQ(mother->carried_egg_id, -1);
    EXPECT_FALSE(disk::bool_word_to_flag(mother->pregnant));
    EXPECT_NE(mother->death_time, 0u);
    // The carried clutch's resources are gone; the laid one's stay.
    for (Res_Type type : {disk::Egg_Info_Record::kType, disk::Fish_Header_Record::kEggType}) {
        Mem_Handle h = nullptr;
        EXPECT_NE(Load_Cur_File_Res_By_Id(&h, type, 600), 0);
        EXPECT_EQ(Load_Cur_File_Res_By_Id(&h, type, 601), 0);
        Release_Res(h);
    }
}

}  // namespace
