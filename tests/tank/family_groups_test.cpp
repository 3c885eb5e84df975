// A family of species 600 in a loaded tank: the parents guard their clutch, the young swim in a
// brood, a grown male is in the male group; removing fish and the clutch in any order leaves no
// group, brood or care record naming what is gone.
#include <gtest/gtest.h>

#include <string>

#include "model/fish_links.h"
#include "model/world.h"
#include "simulation/groups/group_tables.h"
#include "tank/aquarium_state.h"
#include "tank/fish_removal.h"
#include "tests/common/group_indexes.h"
#include "tests/tank/family_tank.h"
#include "tests/tank/tank_contents.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Rect16;
using toolbox::Update_Res_File;

using namespace sim;

using namespace model;

using namespace tank;

namespace {

using testing_groups::Stale_Group_Indexes;

// Puts the family into the already filled tank's file and reopens it, so that the groups, broods
// and care records under test come from a real load. Tests find fish by name, since an index holds
// only until an earlier fish is removed.
class FamilyTank : public TankContentsTest {
  protected:
    void SetUp() override {
        TankContentsTest::SetUp();
        fill_tank();
        {
            CurrentResFile current(Aquarium_File());
            add_family();
            ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        }
        reopen();
    }
    // Compares the length-prefixed name, whose first byte is the length, and returns the first
    // match or kNoIndex. Call it again after each removal rather than keeping the result.
    static i16 fish_named(const std::string& name) {
        const World& w = world();
        for (i16 i = 0; i < w.fish.count(); ++i) {
            const Name33& n = w.fish[i].name;
            if (std::string(reinterpret_cast<const char*>(n.data() + 1), n[0]) == name) return i;
        }
        return kNoIndex;
    }
    // Finds the clutch by the own_id that add_family() gives it, because its index moves when an
    // earlier clutch goes.
    static i16 clutch_of_family() {
        const World& w = world();
        for (i16 i = 0; i < w.eggs.count(); ++i)
            if (w.eggs[i].own_id == 12) return i;
        return kNoIndex;
    }
};

TEST_F(FamilyTank, Load_ParentsGuardTheClutch_YoungSwimInABrood_GrownMaleInHisGroup) {
    const i16 papa = fish_named("Papa"), mama = fish_named("Mama");
    const i16 fin = fish_named("Fin"), max = fish_named("Max");
    const i16 clutch = clutch_of_family();
    // Stops here if a lookup failed, as the results index the tables below.
    ASSERT_TRUE(papa >= 0 && mama >= 0 && fin >= 0 && max >= 0 && clutch >= 0);
    // One bit per guarding parent: 1 for Papa and 2 for Mama make 3. Once Papa is removed, 2 is
    // left.
    EXPECT_EQ(world().eggs[clutch].guard_flags, 3);
    ASSERT_TRUE(Has_Care_Record(papa) && Has_Care_Record(mama));
    EXPECT_EQ(Care_Of(papa)->kind, kCareClutch);
    EXPECT_EQ(Care_Of(papa)->target, clutch);
    ASSERT_EQ(brood_table().size(), 1u);
    EXPECT_EQ(world().fish[fin].brood, 0);
    EXPECT_EQ(brood_table()[0].guard_flags, 0) << "both parents are busy with the clutch";
    EXPECT_EQ(world().fish[max].social_group, kMaleGroup);
    // Fin was put into his brood's area.
    const Scene_Object* fin_object = nullptr;
    for (i16 i = 0; i < world().scene.count(); ++i) {
        // The index refers to a different table for each object type, so the type must match as
        // well before this counts as Fin.
        const Scene_Object& o = world().scene[i];
        if (o.type == kSceneFish && o.index == fin) fin_object = &o;
    }
    ASSERT_NE(fin_object, nullptr);
    const Rect16& area = brood_table()[0].area.rect;
    EXPECT_TRUE(fin_object->point.v >= area.top && fin_object->point.v <= area.bottom &&
                fin_object->point.h >= area.left && fin_object->point.h <= area.right);
    // An empty string means that no stale index was found; otherwise the text shows up in the
    // failure message.
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

TEST_F(FamilyTank, RemovalsInAnyOrder_LeaveNoStaleIndex) {
    // Ann (fish 0) goes first: every index of the family moves down.
    ASSERT_EQ(Remove_Fish(fish_named("Ann")), 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
    EXPECT_EQ(world().fish[fish_named("Max")].social_group, kMaleGroup);

    // Papa is both a guard of the clutch and a parent of the brood, so his removal has to clear
    // his part in both.
    ASSERT_EQ(Remove_Fish(fish_named("Papa")), 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
    EXPECT_EQ(world().eggs[clutch_of_family()].guard_flags, 2) << "Mama guards on alone";

    ASSERT_EQ(Remove_Fish(fish_named("Fin")), 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
    EXPECT_TRUE(brood_table().empty()) << "the last young gone, the brood dissolved";

    // The clutch goes: Mama stops guarding and joins the females.
    Remove_Egg(clutch_of_family());
    EXPECT_EQ(Stale_Group_Indexes(), "");
    const i16 mama = fish_named("Mama");
    EXPECT_FALSE(Has_Care_Record(mama));
    EXPECT_EQ(world().fish[mama].social_group, kFemaleGroup);

    // With these two, five of the seven fish are gone. The male group must then hold Max under his
    // present index, not the one he was loaded with, and Mama's leaving empties the female group
    // she had just joined.
    ASSERT_EQ(Remove_Fish(fish_named("Bob")), 0);
    ASSERT_EQ(Remove_Fish(fish_named("Mama")), 0);
    EXPECT_EQ(Stale_Group_Indexes(), "");
    EXPECT_EQ(social_groups().groups[kFemaleGroup].count, 0);
    EXPECT_EQ(social_groups().groups[kMaleGroup].members[0], fish_named("Max"));
}

TEST_F(FamilyTank, EarlierClutchRemoved_GuardsFollowTheirClutchDown) {
    // Taken before the removal as the reference: a clutch at index 1 must be the guards' target at
    // index 0 afterwards.
    const i16 clutch = clutch_of_family();
    ASSERT_GT(clutch, 0) << "the neon tetras' clutch comes first";
    Remove_Egg(0);
    EXPECT_EQ(Care_Of(fish_named("Papa"))->target, clutch - 1);
    EXPECT_EQ(Stale_Group_Indexes(), "");
}

}  // namespace
