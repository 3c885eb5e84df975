// Applying the layout editor's plan when the tank's picture cannot be composed again after its
// gravel went (here no decor picture can be read at all): the apply still answers 1, the tank is
// marked failed for the worker to close, and no picture of the old decor is left to draw from.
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
        void mark_tank_failed() override { tank_failed = true; }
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
    // The tank's own gravel was dropped on the bin.
    layout_editor().gravel.present = 1;
    layout_editor().gravel.removed = 1;

    EXPECT_EQ(TankLayout(0, picture, kLayoutApply), 1u);
    EXPECT_TRUE(services_.tank_failed);
    EXPECT_FALSE(w.tank_picture) << "the tank would be drawn with the gravel it no longer has";
    EXPECT_FALSE(w.scene[0].picture);
}

}  // namespace
