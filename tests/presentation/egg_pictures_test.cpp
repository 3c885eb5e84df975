// Clutch pictures: the stage picture used, the place in the band above the gravel, and the
// clutch kept with its new picture.
#include "presentation/egg_pictures.h"

#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

using namespace presentation_test;

std::vector<i16> g_saved;
i16 save_egg(i16 egg) {
    g_saved.push_back(egg);
    return 0;
}

class EggPictures : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        World& w = world();
        w.aquarium.tank_rect = {0, 0, 480, 640};
        w.display.gravel = {40, 40, {}};
        g_saved.clear();
        Set_Egg_Saver(&save_egg);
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
