// Before an export the user is asked about the young, clutches and guarding that tie a fish or a
// clutch to the tank; the answer undoes the tie on both sides, a declined question nothing.
#include "tank/export_relations.h"

#include "engine/lumarind_api.h"
#include "host/program_messages.h"
#include "model/world.h"
#include "tests/tank/linked_tank.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kHostAnswerCancel;
using lumarind_api::kHostAnswerGoOn;

using namespace model;

using namespace tank;

namespace {

using namespace linked_tank;

class AskingHost : public host::ProgramMessages {
  public:
    intptr_t answer = kHostAnswerGoOn;
    std::vector<i16> asked;
    intptr_t send_host_message(plat::Window, u32 message, uintptr_t, intptr_t) override {
        if (message == HOST_MSG_ALERT) asked.push_back(0);
        return message == HOST_MSG_ALERT ? answer : 0;
    }
};

class ExportRelations : public LinkedTankTest {
  protected:
    void SetUp() override {
        LinkedTankTest::SetUp();
        fill_tank();
        reopen();
        toolbox::set_host_services(&host_);
        ann_ = world().fish[0].id == 500 ? 0 : 1;
        bob_ = static_cast<i16>(1 - ann_);
        laid_ = world().eggs[0].id == 601 ? 0 : 1;
    }
    void TearDown() override {
        toolbox::set_host_services(nullptr);
        LinkedTankTest::TearDown();
    }
    Fish_Record& fish(i16 i) { return world().fish[i]; }
    // Makes `father` the named father of `child`.
    template <class Child>
    void fathered_by(Child& child, i16 father) {
        child.father = NamedId{fish(father).name, fish(father).own_id};
    }
    AskingHost host_;
    i16 ann_ = 0, bob_ = 1, laid_ = 0;
};

TEST_F(ExportRelations, EachTieIsAskedAboutAndUndoneOnBothSides) {
    // Ann is a young fish in Bob's mouth.
    fathered_by(fish(ann_), bob_);
    fish(ann_).carrier_fish = bob_;
    fish(bob_).young_count = 1;
    ASSERT_TRUE(Confirm_Remove_Fish(ann_));
    EXPECT_EQ(host_.asked.size(), 1u);
    Break_Fish_Relations(ann_);
    EXPECT_EQ(fish(ann_).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(bob_).young_count, 0);

    // Bob holds the laid clutch in his mouth.
    Egg_Record& clutch = world().eggs[laid_];
    fathered_by(clutch, bob_);
    fish(bob_).mouth_clutch = laid_;
    clutch.guard_state = 3;
    clutch.egg_carrier = bob_;
    ASSERT_TRUE(Confirm_Remove_Fish(bob_));
    Break_Fish_Relations(bob_);
    EXPECT_EQ(fish(bob_).mouth_clutch, kNoIndex);
    EXPECT_EQ(clutch.guard_state, kNoIndex);
    EXPECT_EQ(clutch.egg_carrier, kNoIndex);

    // Bob gathers the clutch.
    fish(bob_).gather_count = 3;
    clutch.guard_state = 1;
    ASSERT_TRUE(Confirm_Remove_Fish(bob_));
    Break_Fish_Relations(bob_);
    EXPECT_EQ(fish(bob_).gather_count, kNoIndex);
    EXPECT_EQ(fish(bob_).gathered_clutch, kNoIndex);
    EXPECT_EQ(clutch.guard_state, kNoIndex);

    // The guarded clutch itself leaves: its father stops gathering it.
    clutch.guard_state = 2;
    fish(bob_).gathered_clutch = laid_;
    ASSERT_TRUE(Confirm_Remove_Egg(laid_));
    Break_Egg_Relations(laid_);
    EXPECT_EQ(clutch.guard_state, kNoIndex);
    EXPECT_EQ(fish(bob_).gathered_clutch, kNoIndex);

    // The clutch in Bob's mouth leaves by itself: he no longer holds it.
    clutch.guard_state = 3;
    clutch.egg_carrier = bob_;
    fish(bob_).mouth_clutch = laid_;
    ASSERT_TRUE(Confirm_Remove_Egg(laid_));
    Break_Egg_Relations(laid_);
    EXPECT_EQ(clutch.egg_carrier, kNoIndex);
    EXPECT_EQ(fish(bob_).mouth_clutch, kNoIndex);

    // Bob carries young: all are released.
    fish(ann_).carrier_fish = bob_;
    fish(bob_).young_count = 1;
    ASSERT_TRUE(Confirm_Remove_Fish(bob_));
    Break_Fish_Relations(bob_);
    EXPECT_EQ(fish(ann_).carrier_fish, kNoIndex);
    EXPECT_EQ(fish(bob_).young_count, 0);
    EXPECT_EQ(host_.asked.size(), 6u);
}

TEST_F(ExportRelations, UntiedItemsAreNotAskedAbout_ADeclinedQuestionChangesNothing) {
    EXPECT_TRUE(Confirm_Remove_Fish(bob_));
    EXPECT_TRUE(Confirm_Remove_Egg(laid_));
    EXPECT_TRUE(host_.asked.empty());

    fathered_by(fish(ann_), bob_);
    fish(ann_).carrier_fish = bob_;
    fish(bob_).young_count = 1;
    host_.answer = kHostAnswerCancel;
    EXPECT_FALSE(Confirm_Remove_Fish(ann_));
    Break_Fish_Relations(ann_);
    EXPECT_EQ(fish(ann_).carrier_fish, bob_);
    EXPECT_EQ(fish(bob_).young_count, 1);
}

}  // namespace
