// Clutch pictures: the stage picture used, the place in the band above the gravel, and the
// clutch kept with its new picture.
#include "presentation/egg_pictures.h"

#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "model/world_services.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/egg_stages.h"
#include "toolbox/draw/geometry.h"
#include "tests/presentation/presentation_fixture.h"

using namespace sim;

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

std::vector<i16> g_saved;
// A writer that records each clutch it is given.
struct RecordingSaver : EggSaver {
    i16 save_egg(i16 egg) override {
        g_saved.push_back(egg);
        return 0;
    }
};
RecordingSaver g_saver;

class EggPictures : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        World& w = world();
        w.aquarium.tank_rect = {0, 0, 480, 640};
        w.display.gravel = {40, 40, {}};
        g_saved.clear();
        Set_Egg_Saver(&g_saver);
        // Single-egg pictures of species 3200 for stages 0..2: 4 x 3 pixels of colour 10 + stage.
        std::vector<rez::Entry> entries;
        for (int stage = 0; stage < 3; ++stage)
            entries.push_back(entry("EGPC", 3200 + stage,
                                    picture_bytes(4, 3, [=](int, int) { return 10 + stage; })));
        open_file(entries);
        Species_Record species;
        species.id = 3200;
        species.floor_clutch = {30, 20};
        ASSERT_EQ(Add_Species_Record(species, species_), 0);
    }
    void TearDown() override {
        Set_Egg_Saver(nullptr);
        PresentationTest::TearDown();
    }
    // A laid clutch of 6 eggs at (v, h) with its scene object: the object's list position.
    i16 clutch(i16 stage, i16 depth, Point16 at) {
        Egg_Record egg;
        egg.species = species_;
        egg.count = 6;
        egg.laid_time = 100;
        egg.picture_stage = stage;
        egg.depth = depth;
        i16 index = -1;
        EXPECT_EQ(Add_Egg_Record(egg, index), 0);
        Scene_Object o;
        o.type = kSceneEgg;
        o.index = index;
        o.depth = depth;
        o.point = at;
        i16 position = -1;
        EXPECT_EQ(Insert_Sprite(o, position), 0);
        return position;
    }

    i16 species_ = -1;
};

TEST_F(EggPictures, StageDepthAndBand_PlaceTheClutch) {
    const i16 position = clutch(2, 200, {100, 320});
    ASSERT_EQ(Build_Egg_Sprite_Picture(position), 0);
    const Scene_Object& o = world().scene[position];
    const Egg_Record& egg = world().eggs[o.index];
    // Centre: band 40 and a clutch 20 high at depth 200 -> 480 - 40 - 40 + 20 - 10.
    EXPECT_EQ(o.point, (Point16{410, 320}));
    EXPECT_EQ(o.rect, (Rect16{400, 305, 420, 335}));
    EXPECT_EQ(egg.vertical, 410);
    EXPECT_EQ(egg.horizontal, 320);
    EXPECT_EQ(egg.changed, 1);
    EXPECT_EQ(egg.picture_changed, 1);
    EXPECT_EQ(o.picture.get(), egg.picture.get());
    EXPECT_EQ(g_saved, std::vector<i16>{o.index});
    // The eggs are drawn from stage 2's picture (colour 12 of its grey table).
    const plat::Surface pixels = Pixel_Map_Surface(*Port_Pixel_Map(o.picture.get()));
    int eggs = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            eggs += pixels.at(x, y) == Get_Engine_Palette()->nearest({12, 12, 12}) ? 1 : 0;
    EXPECT_GE(eggs, 12);
    snapshot(o.picture.get(), "clutch_3200_stage_2");
}

TEST_F(EggPictures, DepthsAtTheBandsEdgesAndTankEdges) {
    struct Case {
        i16 depth;
        Point16 at;
        Rect16 expected;
    };
    // Depth 0: the bottom on the band's top (400); depth 400: on the gravel line (440); dragged
    // past the right edge: pulled back inside.
    const Case cases[] = {{0, {50, 100}, {380, 85, 400, 115}},
                          {400, {50, 100}, {420, 85, 440, 115}},
                          {200, {50, 630}, {400, 610, 420, 640}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const i16 position = clutch(0, c.depth, c.at);
        ASSERT_EQ(Build_Egg_Sprite_Picture(position), 0);
        EXPECT_EQ(world().scene[position].rect, c.expected);
    }
}

TEST_F(EggPictures, MissingStagePicture_ChangesNothing) {
    const i16 position = clutch(5, 200, {100, 320});
    const Scene_Object before = world().scene[position];
    EXPECT_EQ(Build_Egg_Sprite_Picture(position), 3);
    EXPECT_EQ(world().scene[position].rect, before.rect);
    EXPECT_EQ(world().scene[position].picture, nullptr);
    EXPECT_EQ(world().eggs[before.index].changed, 0);
    EXPECT_TRUE(g_saved.empty());
    Set_Egg_Saver(nullptr);
    EXPECT_EQ(Build_Egg_Sprite_Picture(clutch(1, 10, {100, 100})), 4);  // no writer
}

// A clutch that moves on a picture stage keeps its place and rectangle (on the floor or lifted
// onto a spawning place) and shows the new stage once stored; a failed store keeps the old
// picture on screen and leaves the clutch marked for the write-back.
class EggStagePictures : public EggPictures {
  protected:
    void SetUp() override {
        EggPictures::SetUp();
        Set_Breeding_Services(&services_);
        g_stored.clear();
        g_store_result = 0;
        Set_Tank_Picture_Services(&picture_);
        Species_Record& species = world().species[species_];
        species.egg_stages = 2;
        species.egg_stage_days = {2, 5};
        species.spawning_clutch = {40, 30};
    }
    void TearDown() override {
        Set_Breeding_Services(nullptr);
        Set_Tank_Picture_Services(nullptr);
        EggPictures::TearDown();
    }
    // The colour of stage `stage`'s eggs in the engine palette.
    static u8 stage_colour(int stage) {
        const u8 grey = static_cast<u8>(10 + stage);
        return Get_Engine_Palette()->nearest({grey, grey, grey});
    }
    static int pixels_of(const Offscreen_Port* picture, u8 colour) {
        const plat::Surface pixels = Pixel_Map_Surface(*Port_Pixel_Map(picture));
        int n = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) n += pixels.at(x, y) == colour ? 1 : 0;
        return n;
    }

    static inline std::vector<i16> g_stored;
    static inline i16 g_store_result = 0;
    // The presentation's clutch pictures, and a store that records each stage it is given.
    struct StagePictureServices : BreedingServices {
        i16 make_egg_picture(i16 count, bool on_plant, Offscreen_Port* egg_sprite, Egg_Record& egg,
                             i16 species) override {
            return Make_Egg_Picture(count, on_plant, egg_sprite, egg, species);
        }
        std::optional<Rect16> egg_picture_rect(bool on_plant, i16 species) override {
            return Egg_Picture_Rect(on_plant, species);
        }
        i16 save_egg_record(const Egg_Record& egg) override {
            g_stored.push_back(egg.picture_stage);
            return g_store_result;
        }
    };
    StagePictureServices services_;
    std::vector<Rect16> redrawn_;
    // A tank picture that records the areas it redraws.
    struct RecordingPicture : TankPictureServices {
        explicit RecordingPicture(std::vector<Rect16>& redrawn) : redrawn(redrawn) {}
        void redraw_tank_area(const Rect16& area) override { redrawn.push_back(area); }
        std::vector<Rect16>& redrawn;
    } picture_{redrawn_};
};

TEST_F(EggStagePictures, NextStage_KeepsThePlaceAndShowsTheNewPicture) {
    struct Case {
        const char* what;
        Point16 point;
        Rect16 rect;  // the object's rectangle before: the floor's size or a spawning place's
        Rect16 picture;
    };
    const Case cases[] = {
        {"on the floor, above the band", {150, 200}, {140, 185, 160, 215}, {0, 0, 20, 30}},
        {"on a spawning place", {120, 300}, {105, 280, 135, 320}, {0, 0, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 position = clutch(0, 200, c.point);
        Scene_Object& object = world().scene[position];
        object.rect = c.rect;
        const i16 egg = object.index;
        redrawn_.clear();
        g_stored.clear();
        Load_Egg_Picture(egg);
        const Egg_Record& record = world().eggs[egg];
        EXPECT_EQ(record.picture_stage, 1);
        EXPECT_EQ(g_stored, std::vector<i16>{1});
        EXPECT_EQ(record.changed, 0);
        EXPECT_EQ(record.picture_changed, 0);
        EXPECT_EQ(object.point, c.point);
        EXPECT_EQ(object.rect, c.rect);
        EXPECT_EQ(record.vertical, 0) << "the clutch's stored place is not moved";
        ASSERT_NE(object.picture, nullptr);
        EXPECT_EQ(object.picture.get(), record.picture.get());
        EXPECT_EQ(Offset_Rect_To_Origin(object.picture->port_rect), c.picture);
        EXPECT_GE(pixels_of(object.picture.get(), stage_colour(1)), 12);
        EXPECT_EQ(redrawn_, std::vector<Rect16>{c.rect});
    }
}

TEST_F(EggStagePictures, FailedStoreOrMissingPicture_KeepsTheOldPicture) {
    const i16 position = clutch(0, 200, {150, 200});
    ASSERT_EQ(Build_Egg_Sprite_Picture(position), 0);
    Scene_Object& object = world().scene[position];
    const Scene_Object before = object;
    Egg_Record& record = world().eggs[object.index];
    record.changed = record.picture_changed = 0;

    g_store_result = -34;  // the disk is full
    Load_Egg_Picture(object.index);
    EXPECT_EQ(record.picture_stage, 1);
    EXPECT_EQ(record.changed, 1);
    EXPECT_EQ(record.picture_changed, 1);
    EXPECT_EQ(object.picture, before.picture);
    EXPECT_EQ(object.rect, before.rect);
    EXPECT_TRUE(redrawn_.empty());

    // Stage 3 has no picture: the stage still moves on, nothing is drawn or stored.
    g_store_result = 0;
    g_stored.clear();
    record.picture_stage = 2;
    Load_Egg_Picture(object.index);
    EXPECT_EQ(record.picture_stage, 3);
    EXPECT_EQ(object.picture, before.picture);
    EXPECT_TRUE(g_stored.empty());
}

// The test action moves on the first clutch, in table order, below its species' last stage.
TEST_F(EggStagePictures, TestReload_TakesTheFirstClutchBelowTheLastStage) {
    const i16 done = world().scene[clutch(2, 200, {150, 100})].index;
    const i16 first = world().scene[clutch(0, 200, {150, 200})].index;
    const i16 second = world().scene[clutch(1, 200, {150, 300})].index;
    Test_Reload_Egg_Pictures();
    EXPECT_EQ(world().eggs[done].picture_stage, 2);
    EXPECT_EQ(world().eggs[first].picture_stage, 1);
    EXPECT_EQ(world().eggs[second].picture_stage, 1);
    Test_Reload_Egg_Pictures();
    Test_Reload_Egg_Pictures();
    Test_Reload_Egg_Pictures();
    EXPECT_EQ(world().eggs[first].picture_stage, 2);
    EXPECT_EQ(world().eggs[second].picture_stage, 2);
    EXPECT_EQ(world().eggs[done].picture_stage, 2);
}

TEST_F(EggPictures, StageFromAge_TakesTheHighestThresholdReached) {
    Species_Record& species = world().species[0];
    species.egg_stages = 2;
    species.egg_stage_days = {2, 5};
    struct Case {
        u32 days;
        i16 stored;
        i16 expected;
    };
    // Below the first threshold the stored stage stays.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}, {3, 0, 1}, {5, 0, 2}, {40, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        Egg_Record egg;
        egg.species = species_;
        egg.age = c.days * 1440 + 1439;
        egg.picture_stage = c.stored;
        Set_Egg_Stage_From_Age(egg);
        EXPECT_EQ(egg.picture_stage, c.expected);
    }
    // A species without stages, or with a count beyond its list, uses what it has.
    Egg_Record egg;
    egg.species = species_;
    egg.age = 10 * 1440;
    species.egg_stages = 0;
    Set_Egg_Stage_From_Age(egg);
    EXPECT_EQ(egg.picture_stage, 0);
    species.egg_stages = 10;
    Set_Egg_Stage_From_Age(egg);
    EXPECT_EQ(egg.picture_stage, 2);
}

}  // namespace
