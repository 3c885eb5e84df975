// Applying the layout editor's plan when the tank's picture cannot be composed again after its
// gravel went (here no decor picture can be read at all): the apply still answers 1, the tank is
// marked failed for the worker to close, no picture of the old decor is left to draw from, and no
// fish rests on the gravel that went.
// A plan whose items left the tank since the editor opened touches nothing else and says so.
#include "engine/lumarind_api.h"
#include "host_fixture.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/layout_editor.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/res/res_file.h"

using lumarind_api::kLayoutApply;
using lumarind_api::kLayoutClose;

using namespace model;

using namespace presentation;

namespace {

using host_test::HostFixture;

class LayoutApply : public HostFixture {
  protected:
    // The engine's services, but a failed tank is only recorded.
    struct FailureRecord : toolbox::HostServices {
        bool tank_failed = false;
        int notes = 0;
        void mark_tank_failed() override { tank_failed = true; }
        i16 show_alert(i16 kind) override {
            notes += kind == toolbox::kAlertKindNote ? 1 : 0;
            return 0;
        }
    };

    void SetUp() override {
        HostFixture::SetUp();
        toolbox::Init_Res_Manager();
        toolbox::set_host_services(&services_);
    }
    void TearDown() override {
        TankLayout(0, picture, kLayoutClose);
        toolbox::set_host_services(&engine);
        while (world().scene.count() > 0) Remove_Sprite_At(0);
        world().plants.clear();
        world().fish.clear();
        world().accessories.clear();
        world().tank_picture.reset();
        world().aquarium = Aquarium_Record{};
        toolbox::Close_Res_Manager();
        HostFixture::TearDown();
    }

    FailureRecord services_;
};

TEST_F(LayoutApply, ATankPictureNotComposedAgain_MarksTheTankFailedAndLeavesNoOldPicture) {
    World& w = world();
    w.aquarium.tank_rect = {0, 0, 480, 640};
    toolbox::Offscreen_Port* old = nullptr;
    ASSERT_EQ(toolbox::New_Offscreen(&old, 8, &w.aquarium.tank_rect), 0);
    w.tank_picture = OffscreenRef(old, &toolbox::Dispose_Offscreen);
    Scene_Object background;
    background.type = kSceneBackground;
    background.picture = w.tank_picture;
    i16 at = 0;
    ASSERT_EQ(Insert_Sprite(background, at), 0);
    // A fish rests on a place of the gravel that is dropped on the bin.
    Fish_Record resting;
    resting.special_state = 2;
    ASSERT_EQ(w.fish.append(resting, at), 0);
    layout_editor().gravel.present = 1;
    layout_editor().gravel.removed = 1;

    EXPECT_EQ(TankLayout(0, picture, kLayoutApply), 1u);
    EXPECT_EQ(w.fish[0].special_state, 0u) << "no fish rests on the gravel that went";
    EXPECT_TRUE(services_.tank_failed);
    EXPECT_FALSE(w.tank_picture) << "the tank would be drawn with the gravel it no longer has";
    EXPECT_FALSE(w.scene[0].picture);
}

// Three plants, the last of which left the tank, and a rock; the plan moves the first plant, the
// gone one and an accessory that also left, and removes the second plant. The first apply removes
// that plant and says that the others were gone; applied again, the plan finds all three gone.
TEST_F(LayoutApply, ItemsThatLeftTheTank_AreToldAndNothingElseChanges) {
    World& w = world();
    w.aquarium.tank_rect = {0, 0, 480, 640};
    for (const u16 id : {5, 9, 11}) {
        Plant_Record plant;
        plant.id = id;
        i16 at = 0;
        ASSERT_EQ(w.plants.append(plant, at), 0);
    }
    w.plants.remove(2);  // plant 11 left the tank
    Scene_Object background;
    background.type = kSceneBackground;
    i16 drawn = 0;
    ASSERT_EQ(Insert_Sprite(background, drawn), 0);
    Scene_Object first;
    first.type = kScenePlant;
    first.index = 0;
    first.rect = {400, 10, 440, 30};
    ASSERT_EQ(Insert_Sprite(first, drawn), 0);
    Accessory_Record rock;
    rock.id = 20;
    i16 at = 0;
    ASSERT_EQ(w.accessories.append(rock, at), 0);
    const auto item = [](i16 kind, u16 id, i16 state) {
        Layout_Item i;
        i.kind = kind;
        i.object_id = id;
        i.state = state;
        i.rect = {100, 100, 120, 120};
        return i;
    };
    Layout_Editor& ed = layout_editor();
    ed.items.push_back(item(kScenePlant, 5, kLayoutMoved));
    ed.items.push_back(item(kScenePlant, 11, kLayoutMoved));
    ed.items.push_back(item(kSceneAccessory, 21, kLayoutMoved));
    ed.items.push_back(item(kScenePlant, 9, kLayoutRemoved));
    ed.gravel.rect = {26, 29, 156, 354};

    for (const int told : {1, 2}) {
        SCOPED_TRACE(told);
        EXPECT_EQ(TankLayout(0, picture, kLayoutApply), 1u);
        EXPECT_EQ(services_.notes, told);
        ASSERT_EQ(w.plants.count(), 1);
        EXPECT_EQ(w.plants[0].id, 5u);
        ASSERT_EQ(w.accessories.count(), 1);
        EXPECT_EQ(w.accessories[0].id, 20);
        // Plant 5 stands where its miniature marks: 71 plan pixels from the floor's left edge.
        ASSERT_EQ(w.scene.count(), 2);
        EXPECT_EQ(w.scene[1].type, kScenePlant);
        EXPECT_EQ(w.scene[1].rect.left, 140);
    }
}

}  // namespace
