// What the animation step of a turn tells the worker: work while a list is due; while names are
// shown nothing moves, so nothing is due and the worker may sleep, however long the lists rested.
#include "host/aquarium_turn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/animation.h"
#include "presentation/display_flags.h"

using model::kSceneBackground;
using model::kScenePlant;
using model::Scene_Object;
using model::world;

namespace {

class AquariumTurnTest : public testing::Test {
  protected:
    void SetUp() override {
        presentation::Set_Tank_Movers(&still_);
        presentation::Display_Flags() = presentation::DisplayFlags{};
        world().aquarium.tank_rect = {0, 0, 480, 640};
        // The background and an animated plant whose lists have long rested.
        for (auto [type, active] : {std::pair{kSceneBackground, 0}, std::pair{kScenePlant, 1}}) {
            Scene_Object object;
            object.type = type;
            object.active = static_cast<u8>(active);
            i16 at = -1;
            ASSERT_EQ(model::Insert_Sprite(object, at), 0);
        }
        world().display.last_pass.fill(0);
    }
    void TearDown() override {
        world().scene.clear();
        presentation::Display_Flags() = presentation::DisplayFlags{};
        presentation::Set_Tank_Movers(nullptr);
    }

    presentation::TankMovers still_;
    host::AquariumTurn turn_;
};

TEST_F(AquariumTurnTest, NamesShown_NothingIsDueSoTheWorkerSleeps) {
    presentation::Display_Flags().names_shown = 1;
    for (int turn = 0; turn < 3; ++turn) {
        const host::StepResult step = turn_.animate();
        EXPECT_EQ(step.status, 0);
        EXPECT_FALSE(step.worked);
        EXPECT_EQ(step.until_due, std::chrono::microseconds::max());
    }
    presentation::Display_Flags().names_shown = 0;
    EXPECT_TRUE(turn_.animate().worked);
}

}  // namespace
