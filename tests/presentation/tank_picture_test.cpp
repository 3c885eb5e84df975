// Composing the tank picture from an aquarium file's backdrop, gravel, heater and filter, and the
// old backdrop format.
#include "presentation/tank_picture.h"

#include "model/fish_links.h"
#include "model/lifecycle.h"
#include "presentation/tank_world.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/res/res_access.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

using TankPicture = DecorTest;

TEST_F(TankPicture, WithoutBackdrop_ComposesOnBlackAndStoresTheDefault) {
    open_aquarium();
    ASSERT_EQ(Build_Tank_Picture(-1), 0);
    const OffscreenRef& picture = world().tank_picture;
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(world().scene.count(), 1);
    EXPECT_EQ(world().scene[0].picture, picture);
    const u8 black = Engine_Colours().nearest({0, 0, 0});
    EXPECT_EQ(pixel(picture, 199, 5), black);
    // The gravel, 50 pixels wide, is stretched over the whole width along the bottom.
    EXPECT_NE(pixel(picture, 0, 110), black);
    EXPECT_EQ(pixel(picture, 199, 110), pixel(picture, 0, 110));
    // The heater at the left reaches 10 pixels below the band's top (120 - 20 - 30 + 10 = 80).
    EXPECT_NE(pixel(picture, 5, 79), black);
    EXPECT_EQ(pixel(picture, 5, 81), black);
    // The filter starts at (200 - 100) - 50 x 200 / 100 = 0 and reaches the band's top (70); its
    // record keeps where it was drawn, for the layout editor's plan.
    EXPECT_EQ(world().filter.picture_rect, (Rect16{0, 0, 70, 100}));
    EXPECT_EQ(world().display.gravel.height, 20);
    EXPECT_EQ(world().display.gravel.band, 30);
    EXPECT_EQ(Res_Exists(4010, Four_CC("BAPC")), 1);
    snapshot(picture.get(), "tank_picture_default_backdrop");
}

// A drawing failure left unread by earlier drawing (an offscreen not made while memory ran out)
// does not fail the picture: each layer reads only what its own drawing left.
TEST_F(TankPicture, AFailureLeftUnreadByEarlierDrawing_DoesNotFailThePicture) {
    open_aquarium();
    Set_Draw_Failure(60);
    ASSERT_EQ(Build_Tank_Picture(-1), 0);
    EXPECT_NE(world().tank_picture, nullptr);
}

TEST_F(TankPicture, OldBackdrop_CancelledQuestionOpensNothingAndKeepsTheFile) {
    open_aquarium({entry("BAPC", 4000, grey_picture(8, 8, 1))});
    // Without a program to answer, the question counts as cancelled.
    EXPECT_EQ(Build_Tank_Picture(-1), 4001);
    EXPECT_EQ(world().tank_picture, nullptr);
    EXPECT_EQ(world().scene.count(), 0);
    EXPECT_EQ(Res_Exists(4000, Four_CC("BAPC")), 1);
}

TEST_F(TankPicture, MissingGravel_StopsTheComposition) {
    aquarium_file() = open_file({entry("HtrI", 400, equipment_record(4101)),
                                 entry("BAPC", 4101, grey_picture(10, 40, kHeaterGrey))},
                                "aquarium");
    OffscreenRef picture;
    EXPECT_EQ(Compose_Tank_Picture(picture), 4001);
    EXPECT_EQ(picture, nullptr);
}

}  // namespace
