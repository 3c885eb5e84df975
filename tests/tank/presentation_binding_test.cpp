// What the tank layer gives the presentation and the breeding when it binds them: the simulation
// moves the food pieces the animation draws and makes the objects it drops, the model's redraws
// reach the tank picture, the breeding sizes clutches as the presentation draws them, a rebuilt
// clutch picture is stored in the aquarium file at once, and the scene tells the hatching
// whether a clutch lies in a plant or an accessory.
#include <gtest/gtest.h>

#include "model/disk/fish_records.h"
#include "model/fish_access.h"
#include "model/food_lists.h"
#include "model/lifecycle.h"
#include "model/list_records.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/animation.h"
#include "presentation/egg_pictures.h"
#include "presentation/tank_redraw.h"
#include "presentation/tank_world.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/clutches.h"
#include "simulation/breeding/hatching.h"
#include "tank/aquarium_state.h"
#include "tests/tank/linked_tank.h"
#include "tests/tank/special_fixture.h"
#include "tests/tank/tank_contents.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Dispose_Offscreen;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Pixel_Map_Surface;
using toolbox::Point16;
using toolbox::Port_Pixel_Map;
using toolbox::Rect16;

using namespace model;

namespace {

using FoodPieceMoving = OpenTankTest;
using ObjectDropping = special_tank::SpecialCreatures;
using ClutchSizes = OpenTankTest;
using ClutchSaving = linked_tank::LinkedTankTest;
using HidingPlaces = TankContentsTest;

// A piece eaten up leaves the list at its next step, and the tank picture with it; the one
// beside it stays.
TEST_F(FoodPieceMoving, AnEatenUpPiece_LeavesTheTankAtItsNextStep) {
    const auto pixel_of_eaten = [] {
        return Pixel_Map_Surface(*Port_Pixel_Map(presentation::Tank_Offscreen())).at(505, 205);
    };
    ASSERT_EQ(presentation::Redraw_Tank_Region(nullptr), 0);
    const u8 background = pixel_of_eaten();
    // The pieces come from a food of the tank, as every piece the feeding makes; they rest ten
    // steps before they shrink.
    Food_Record food;
    food.id = 1;
    food.sink_value = 100;
    i16 food_index = -1;
    ASSERT_EQ(Add_Food_Record(food, food_index), 0);
    for (const i16 amount : {0, 3}) {
        Food_Piece piece;
        piece.food = food_index;
        piece.amount = amount;
        piece.phase = 2;  // resting
        piece.rect = {200, static_cast<i16>(500 + 20 * amount), 210,
                      static_cast<i16>(510 + 20 * amount)};
        Offscreen_Port* picture = nullptr;
        const Rect16 size{0, 0, 10, 10};
        ASSERT_EQ(New_Offscreen(&picture, 8, &size), 0);
        Pixel_Map_Surface(*Port_Pixel_Map(picture)).fill(static_cast<u8>(background ^ 0x55));
        piece.picture = OffscreenRef(picture, &Dispose_Offscreen);
        i16 index = -1;
        ASSERT_EQ(Add_Food_Piece(piece, index), 0);
    }
    ASSERT_EQ(presentation::Redraw_Tank_Region(nullptr), 0);
    ASSERT_NE(pixel_of_eaten(), background);
    EXPECT_EQ(presentation::Animate_Food_Pieces(), 0);
    ASSERT_EQ(world().food_pieces.count(), 1);
    EXPECT_EQ(world().food_pieces[0].amount, 3);
    EXPECT_EQ(pixel_of_eaten(), background) << "the eaten piece is still shown";
}

// The drop a resting creature asked for is made at the next tick of the animation: its object
// stands in the tank where the creature lay.
TEST_F(ObjectDropping, ARequestedDrop_PutsTheObjectIntoTheTankAtTheNextTick) {
    object_templates(10400, 1, 128);
    world().display.drop_left = 300;
    world().display.drop_requested = true;
    EXPECT_EQ(presentation::Animate_Tank(), 0);
    EXPECT_FALSE(world().display.drop_requested);
    ASSERT_EQ(world().accessories.count(), 1);
    EXPECT_EQ(sprite_of_accessory(0).rect.left, 300);
}

// The breeding sizes a clutch as the presentation draws it: each species' own size on a
// spawning place and on the floor.
TEST_F(ClutchSizes, EachSpeciesOwnSize_OnASpawningPlaceAndOnTheFloor) {
    for (const i16 width : {10, 20}) {
        Species_Record species;
        species.spawning_clutch = {width, 11};
        species.floor_clutch = {static_cast<i16>(width + 5), 12};
        i16 index = -1;
        ASSERT_EQ(Add_Species_Record(species, index), 0);
    }
    sim::BreedingServices& breeding = sim::breeding_services();
    for (i16 species = 0; species < 2; ++species) {
        SCOPED_TRACE(species);
        const Species_Record& r = world().species[species];
        EXPECT_EQ(breeding.egg_picture_rect(true, species),
                  (Rect16{0, 0, r.spawning_clutch.height, r.spawning_clutch.width}));
        EXPECT_EQ(breeding.egg_picture_rect(false, species),
                  (Rect16{0, 0, r.floor_clutch.height, r.floor_clutch.width}));
    }
}

// A clutch eaten from, spat out or moved with its carrier has its picture rebuilt: the clutch
// as it then is goes into the aquarium file at once, not at the next write-back.
TEST_F(ClutchSaving, ARebuiltClutchPicture_IsStoredAtOnce) {
    fill_tank();
    reopen();
    World& w = world();
    i16 egg = kNoIndex;
    for (i16 e = 0; e < w.eggs.count(); ++e)
        if (w.eggs[e].id == 601) egg = e;
    ASSERT_NE(egg, kNoIndex);
    const i16 at = Find_Egg_Sprite(egg);
    ASSERT_NE(at, -1);
    w.eggs[egg].count = 5;
    ASSERT_EQ(presentation::Build_Egg_Sprite_Picture(at), 0);
    CurrentResFile current(tank::Aquarium_File());
    const auto stored =
        linked_tank::stored<disk::Egg_Info_Record>(disk::Egg_Info_Record::kType, 601);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count, 5);
    EXPECT_EQ(stored->position_v, w.scene[at].point.v);
}

// A mating pair stored in the file is linked again when the tank loads.
TEST_F(ClutchSaving, AStoredMatingPair_IsLinkedAgainAtTheLoad) {
    fill_tank();
    reopen();
    for (i16 f = 0; f < world().fish.count(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Get_Fish_Link_State(f), kLinkPaired);
    }
}

// A clutch laid on the spawning rock lies on a spawning place; one laid elsewhere does not.
TEST_F(HidingPlaces, APointOnTheRock_IsASpawningPlace) {
    fill_tank();
    reopen();
    const i16 at = Find_Accessory_Sprite(0);
    ASSERT_NE(at, -1);
    const Rect16 rock = world().scene[at].rect;
    EXPECT_TRUE(sim::Is_At_Spawning_Place(Point16{static_cast<i16>((rock.top + rock.bottom) / 2),
                                                  static_cast<i16>((rock.left + rock.right) / 2)}));
    EXPECT_FALSE(sim::Is_At_Spawning_Place(Point16{1, 1}));
}

// In a tank with a spawning place, young hatching inside a plant or an accessory are all kept,
// elsewhere four in five.
TEST_F(HidingPlaces, AClutchInsideTheRock_KeepsAllItsYoung) {
    fill_tank();
    reopen();
    const i16 at = Find_Accessory_Sprite(0);
    ASSERT_NE(at, -1);
    const Rect16 rock = world().scene[at].rect;
    const Point16 inside{static_cast<i16>((rock.top + rock.bottom) / 2),
                         static_cast<i16>((rock.left + rock.right) / 2)};
    i16 hidden = 100;
    sim::Hiding_Place_Factor(hidden, inside);
    EXPECT_EQ(hidden, 100);
    i16 open = 100;
    sim::Hiding_Place_Factor(open, Point16{1, 1});
    EXPECT_EQ(open, 80);
}

}  // namespace
