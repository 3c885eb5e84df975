// Scene objects: the list's depth order, each constructor, frame advance, pair re-linking and
// the look-ups.
#include "presentation/scene_objects.h"

#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "presentation/sprite_sets.h"
#include "simulation/fish_looks.h"
#include "simulation/swim_bounds.h"
#include "tests/model/model_fixture.h"
#include "toolbox/random.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using model_test::counted_picture;
using model_test::name_of;

// Builds records in the global world, turns them into scene objects through the presentation
// constructors and reads the results back from world().scene. The helpers are static because they
// work on that one world and hold nothing themselves. A plant takes three stages: its type, its
// record, then its object, and the index given by one stage feeds the next. Expected positions
// follow from the 640 x 480 tank and the gravel set in SetUp, so changing either moves them.
// Rectangles are written top, left, bottom, right, and points vertical first.
class SceneObjects : public model_test::ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        world().aquarium.tank_rect = {0, 0, 480, 640};
        // With 40 of gravel and a band of 40, an object at depth 0 is lifted by 80 and one at
        // depth 400 by 40.
        world().display.gravel = {40, 40, {}};
        // As the engine does: fish take their frames and rectangles from their sprite sets.
        sim::Set_Fish_Frames(&Presentation_Fish_Frames());
    }
    void TearDown() override {
        // The frame source is a global setting, so it is taken out here to keep it from reaching
        // the next test.
        sim::Set_Fish_Frames(nullptr);
        ModelTest::TearDown();
    }

    static std::vector<i16> types() {
        std::vector<i16> out;
        for (i16 i = 0; i < world().scene.count(); ++i) out.push_back(world().scene[i].type);
        return out;
    }
    static std::vector<i16> depths() {
        std::vector<i16> out;
        for (i16 i = 0; i < world().scene.count(); ++i) out.push_back(world().scene[i].depth);
        return out;
    }
    // The scene must hold at least one object, since an empty one would give index -1.
    static Scene_Object& last() { return world().scene[world().scene.count() - 1]; }
    // Looks the place up afresh on each call, because inserts and removals shift objects along the
    // list.
    static Scene_Object& object_of(i16 type, i16 index) {
        const i16 at = Find_Sprite(type, index);
        // A fatal assertion cannot be used in a function that returns a value, so a miss is only
        // recorded here and the clamp below keeps a negative index away from the list.
        EXPECT_GE(at, 0);
        return world().scene[std::max<i16>(at, 0)];
    }

    // A plant type with `variants` size variants (and `frames` animation frames when animated).
    static i16 add_plant_type(const char* name, i16 variants, bool animated = false, i16 frames = 0,
                              u8 spawning = 0) {
        // The size variants and the animation frames are separate lists: `variants` fills the
        // first, `frames` the second. The animated flag is set on its own, so a caller that wants
        // a moving plant passes both the flag and a frame count.
        Plant_Type_Record type;
        type.name = name_of<Name255>(name);
        type.animated = animated ? 1 : 0;
        type.spawning_place = spawning;
        type.pictures.count = variants;
        for (i16 i = 0; i < variants; ++i) type.pictures.entries[i].picture = counted_picture();
        // Without frames the type keeps the default animation list, so still plants carry no list
        // of their own.
        if (frames > 0) {
            type.animation_pictures = std::make_shared<Picture_List>();
            type.animation_pictures->count = frames;
            for (i16 i = 0; i < frames; ++i)
                type.animation_pictures->entries[i].picture = counted_picture();
        }
        i16 index = -1;
        EXPECT_EQ(Add_Plant_Type_Record(type, index), 0);
        return index;
    }
    // The default rectangle is 100 high and 50 wide. Only its size shows in the object's place, as
    // the left edge comes from `horizontal` and the bottom from the depth.
    static i16 add_plant(i16 type, i16 variant, i16 depth, Rect16 rect = {0, 0, 100, 50}) {
        Plant_Record plant;
        plant.type = type;
        plant.picture = variant;
        plant.depth = depth;
        plant.horizontal = 100;
        plant.picture_rect = rect;
        i16 index = -1;
        EXPECT_EQ(Add_Plant_Record(plant, index), 0);
        return index;
    }
};

// Sets just the fields that the list order and these checks read. `index` serves as a label that
// tells objects of equal depth apart.
Scene_Object object_at_depth(i16 type, i16 depth, i16 index) {
    Scene_Object o;
    o.type = type;
    o.depth = depth;
    o.index = index;
    return o;
}

TEST_F(SceneObjects, DisplayList_KeepsDepthOrderAsObjectsComeAndGo) {
    struct Step {
        const char* what;
        enum { kInsert, kRemove } action;
        // For an insert, `index` is the object's label; for a removal it is the place in the list,
        // and type and depth are not read.
        i16 type, depth, index;
        std::vector<i16> expected_depths;
        std::vector<i16> expected_indexes;
    };
    // clang-format off
    const Step steps[] = {
        {"bubbles first",                    Step::kInsert, kSceneFilter,     401, 0, {401},                {0}},
        {"background after them goes first", Step::kInsert, kSceneBackground, 0,   0, {0, 401},             {0, 0}},
        {"a fish at 200",                    Step::kInsert, kSceneFish,       200, 1, {0, 200, 401},        {0, 1, 0}},
        {"a second at 200 goes behind",      Step::kInsert, kSceneFish,       200, 2, {0, 200, 200, 401},   {0, 2, 1, 0}},
        {"a clutch at depth 0 comes after the background", Step::kInsert, kSceneEgg, 0, 3,
                                                              {0, 0, 200, 200, 401}, {0, 3, 2, 1, 0}},
        {"removing the first fish",          Step::kRemove, 0, 0, 2,                  {0, 0, 200, 401},     {0, 3, 1, 0}},
    };
    // clang-format on
    for (const Step& s : steps) {
        // The steps build on one another, so a failure in an early one can show up again under the
        // later names.
        SCOPED_TRACE(s.what);
        if (s.action == Step::kInsert) {
            Scene_Object o = object_at_depth(s.type, s.depth, s.index);
            i16 at = -1;
            ASSERT_EQ(Insert_Sprite(o, at), 0);
        } else {
            // Place 2 of the labels 0, 3, 2, 1, 0 holds the fish labelled 2, which was inserted
            // second but stands first among the fish. That leaves 0, 3, 1, 0.
            Remove_Sprite_At(s.index);
        }
        EXPECT_EQ(depths(), s.expected_depths);
        // Depths alone cannot show how ties are settled. The labels do: a newcomer goes before
        // objects of its own depth, except that the background keeps the front place even against
        // another object at depth 0.
        std::vector<i16> indexes;
        for (i16 i = 0; i < world().scene.count(); ++i) indexes.push_back(world().scene[i].index);
        EXPECT_EQ(indexes, s.expected_indexes);
    }
    EXPECT_EQ(types().front(), kSceneBackground);
    EXPECT_EQ(types().back(), kSceneFilter);
}

TEST_F(SceneObjects, BackgroundAndBubbles_TakeTheirPlacesAndPictures) {
    const OffscreenRef tank = counted_picture();
    Filter_Record filter;
    filter.position = {30, 500};
    filter.pictures.count = 0;
    // The bubbles go in before the background on purpose, so the order checked below comes from
    // the list and not from the order of the calls. The filter has no pictures, which must not
    // stop its object from being made.
    ASSERT_EQ(New_Filter_Scene_Object(filter), 0);
    ASSERT_EQ(New_Background_Scene_Object(tank), 0);
    EXPECT_EQ(types(), (std::vector<i16>{kSceneBackground, kSceneFilter}));
    const Scene_Object& background = world().scene[0];
    EXPECT_EQ(background.rect, (Rect16{0, 0, 480, 640}));
    EXPECT_EQ(background.point, (Point16{240, 320}));
    // The object shows the very picture it was given, not a copy, so the pointers are compared.
    EXPECT_EQ(background.picture.get(), tank.get());
    EXPECT_EQ(background.active, 0);
    EXPECT_EQ(last().depth, kBubblesDepth);
    EXPECT_EQ(last().active, 1);
}

TEST_F(SceneObjects, Plants_ShowTheirVariantExceptTheFirstVariantTypes) {
    const i16 plain = add_plant_type("Cabomba", 3);
    const i16 anubias = add_plant_type("Anubias nana", 3);
    // One letter shorter than the name above it. This type must keep its own variant, which shows
    // that a name that is merely similar does not get the first-variant rule.
    const i16 anubias_like = add_plant_type("Anubias nan", 3);
    struct Case {
        i16 type, variant, expected_entry;
    };
    // The lift at depth 100 is 40 + 40 - 100 x 40 / 400 = 70, so the bottom is 480 - 70 = 410 and
    // the top 410 - 100 = 310. The left edge is 100 and the right 100 + 50 = 150.
    for (const Case& c : {Case{plain, 2, 2}, Case{anubias, 2, 0}, Case{anubias_like, 1, 1}}) {
        const i16 plant = add_plant(c.type, c.variant, 100);
        ASSERT_EQ(New_Plant_Scene_Object(plant), 0);
        const Scene_Object& o = object_of(kScenePlant, plant);
        EXPECT_EQ(o.picture.get(),
                  world().plant_types[c.type].pictures.entries[c.expected_entry].picture.get());
        // Standing on the bottom, left edge at its place, lifted by gravel + band - depth x
        // band / 400.
        EXPECT_EQ(o.rect, (Rect16{310, 100, 410, 150}));
        // The point is the middle of the rectangle: (310 + 410) / 2 = 360 down and (100 + 150) / 2
        // = 125 across.
        EXPECT_EQ(o.point, (Point16{360, 125}));
        EXPECT_EQ(o.active, 0);
    }
}

TEST_F(SceneObjects, AnimatedPlants_AccessoriesAndBubbles_AdvanceAndWrap) {
    // A single frame is the smallest list that can wrap: step 0 + 1 reaches the count of 1 and
    // falls back to 0 on each advance.
    const i16 one_frame = add_plant_type("Moss", 1, true, 1);
    const i16 moss = add_plant(one_frame, 0, 50);
    ASSERT_EQ(New_Plant_Scene_Object(moss), 0);
    Scene_Object& plant = object_of(kScenePlant, moss);
    EXPECT_EQ(plant.active, 1);
    OffscreenRef shown;
    for (int i = 0; i < 3; ++i) {
        Advance_Sprite_Frame(plant, shown);
        EXPECT_EQ(shown.get(),
                  world().plant_types[one_frame].animation_pictures->entries[0].picture.get());
        EXPECT_EQ(plant.step, 0);
    }

    Accessory_Record rock = Init_Accessory_Record();
    rock.id = 300;
    rock.animated = 1;
    rock.pictures.count = 3;
    for (int i = 0; i < 3; ++i) rock.pictures.entries[i].picture = counted_picture();
    i16 accessory = -1;
    ASSERT_EQ(Add_Accessory_Record(rock, accessory), 0);
    // The starting step is drawn at random, so the draw is scripted to give 2, the last of the
    // three pictures. The first advance then has to wrap at once, giving 0, 1, 2, 0.
    toolbox::script_random({toolbox::random_draw_for(0, 2, 2)});
    ASSERT_EQ(New_Accessory_Scene_Object(accessory), 0);
    Scene_Object& object = object_of(kSceneAccessory, accessory);
    EXPECT_EQ(object.step, 2);
    // The object must already show the picture of its drawn step before any advance.
    EXPECT_EQ(object.picture.get(),
              world().accessories[accessory].pictures.entries[2].picture.get());
    std::vector<u16> steps;
    for (int i = 0; i < 4; ++i) {
        Advance_Sprite_Frame(object, shown);
        steps.push_back(object.step);
    }
    EXPECT_EQ(steps, (std::vector<u16>{0, 1, 2, 0}));

    Scene_Object fish = object_at_depth(kSceneFish, 10, 0);
    // Cleared because it still holds the accessory's last picture. Only from null can the check
    // see that advancing a fish hands out no picture.
    shown = nullptr;
    Advance_Sprite_Frame(fish, shown);
    EXPECT_EQ(shown, nullptr);
}

TEST_F(SceneObjects, Fish_DeadOnesRestCarriedOnesHide) {
    ASSERT_EQ(New_Background_Scene_Object(counted_picture()), 0);
    const i16 species = add_species("Guppy");
    const i16 living = add_fish(species, 100);
    const i16 dead = add_fish(species, 0);
    // Health 0 goes together with a death time here, so the record describes a fish that has died.
    world().fish[dead].death_time = 5;
    const i16 carried = add_fish(species, 100);
    // A fish that names a carrier still gets an object, but with the pose 65535 in place of a
    // drawable one.
    world().fish[carried].carrier_fish = living;
    for (i16 f : {living, dead, carried}) {
        world().fish[f].life_stage = 3;
        world().fish[f].colour_variant = 7;
        ASSERT_EQ(New_Fish_Scene_Object(f), 0);
    }
    // The handles are fetched only after all three inserts, so none is held while the list
    // changes.
    const Scene_Object* live = Find_Fish_Sprite_Handle(living);
    const Scene_Object* rest = Find_Fish_Sprite_Handle(dead);
    const Scene_Object* hidden = Find_Fish_Sprite_Handle(carried);
    ASSERT_TRUE(live && rest && hidden);
    EXPECT_EQ(live->active, 1);
    EXPECT_EQ(live->mover, kMoverFree);
    EXPECT_EQ(live->colour_variant, 7);
    // The depth is checked as a range, 1 to 400, which keeps a fish behind the background's place
    // at 0 in the list order.
    EXPECT_GE(live->depth, 1);
    EXPECT_LE(live->depth, 400);
    EXPECT_EQ(live->pose, 0);
    EXPECT_EQ(rest->active, 0);
    EXPECT_EQ(rest->mover, kMoverDead);
    EXPECT_EQ(hidden->pose, 65535);
}

// A new fish starts at a height its species keeps to (a sick one low down), pausing, with a
// first target of its own at that height.
TEST_F(SceneObjects, Fish_StartAtTheirLevelWithAPauseAndATarget) {
    ASSERT_EQ(New_Background_Scene_Object(counted_picture()), 0);
    const struct {
        const char* what;
        SwimArea area;
        // -1 means healthy. 0 already names a sickness, so the second case is a sick fish.
        i16 sickness;
        // Both limits fit bounds 395 high: 0.9 x 395 = 355.5, cut to 355, and 0.8 x 395 = 316. The
        // sick fish prefers the surface, so only its sickness can put it this low.
        i16 lowest_top;  // 0.9 (0.8 when sick) of the shallowest swim bounds' height
    } cases[] = {
        {"bottom dweller", {0, 0, 100}, -1, 355},
        {"sick surface swimmer", {100, 0, 0}, 0, 316},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 species = add_species(c.what);
        world().species[species].sprites.adult_swim_area = c.area;
        int targets_elsewhere = 0;
        // Start, pause and target vary from fish to fish, so thirty are made and the limits must
        // hold for every one of them.
        for (int n = 0; n < 30; ++n) {
            const i16 fish = add_fish(species, 100);
            world().fish[fish].life_stage = 3;
            world().fish[fish].condition.sickness = c.sickness;
            ASSERT_EQ(New_Fish_Scene_Object(fish), 0);
            const Scene_Object& o = *Find_Fish_Sprite_Handle(fish);
            EXPECT_GE(o.point.v, c.lowest_top);
            // State 1 is the pause, and the step limit of 6 to 63 bounds its length.
            EXPECT_EQ(o.move_state, 1);
            EXPECT_GE(o.step_limit, 6);
            EXPECT_LE(o.step_limit, 63);
            EXPECT_GE(o.target.v, c.lowest_top);
            // Counts the fish whose target lies at another horizontal place. One target may happen
            // to match its start, so the check after the loop asks only that some differ.
            targets_elsewhere += o.target.h != o.point.h;
        }
        EXPECT_GT(targets_elsewhere, 0);
    }
}

// A new fish wider than the glass margin (a staged fish of stage 4 is 300 wide) starts inside
// the tank and above its floor, wherever its first point falls.
TEST_F(SceneObjects, Fish_WiderThanTheMarginStartInsideTheTank) {
    ASSERT_EQ(New_Background_Scene_Object(counted_picture()), 0);
    const i16 species = add_species("Staged", 3400);
    for (int n = 0; n < 30; ++n) {
        const i16 fish = add_fish(species, 100);
        // Age and size together bring the fish to the 300-wide stage. A smaller fish would fit
        // without any correction and prove nothing.
        world().fish[fish].age = 40 * 1440;
        world().fish[fish].size_v = world().fish[fish].size_h = 100;
        ASSERT_EQ(New_Fish_Scene_Object(fish), 0);
        const Scene_Object& o = *Find_Fish_Sprite_Handle(fish);
        // Checked first and fatally, since the limits below mean little unless the fish really is
        // 300 wide.
        ASSERT_EQ(o.rect.right - o.rect.left, 300);
        EXPECT_GE(o.rect.top, 0);
        EXPECT_GE(o.rect.left, 0);
        EXPECT_LE(o.rect.right, 640);
        // The floor depends on depth, so it is asked for with this fish's own depth.
        EXPECT_LE(o.rect.bottom, sim::Sprite_Floor(o.depth));
    }
}

TEST_F(SceneObjects, Clutches_OnlyLaidOnesGetAnObject) {
    const i16 species = add_species("Guppy");
    Egg_Record egg;
    egg.species = species;
    // A laid time of 0 marks a clutch that is still carried. Making its object succeeds with 0 but
    // adds nothing to the scene.
    egg.laid_time = 0;
    i16 carried = -1;
    ASSERT_EQ(Add_Egg_Record(egg, carried), 0);
    EXPECT_EQ(New_Egg_Scene_Object(carried), 0);
    EXPECT_EQ(world().scene.count(), 0);
    egg.laid_time = 10;
    egg.horizontal = 630;  // beyond the right edge once its picture is centred there
    egg.vertical = 300;
    egg.depth = 120;
    i16 laid = -1;
    ASSERT_EQ(Add_Egg_Record(egg, laid), 0);
    ASSERT_EQ(New_Egg_Scene_Object(laid), 0);
    // Exactly one object: the laid clutch is in, and the carried one still has none.
    ASSERT_EQ(world().scene.count(), 1);
    EXPECT_EQ(last().type, kSceneEgg);
    EXPECT_EQ(last().depth, 120);
    EXPECT_LE(last().rect.right, 640);
}

TEST_F(SceneObjects, Lookups_FindSpawningPlacesEdgesIncluded) {
    ASSERT_EQ(New_Background_Scene_Object(counted_picture()), 0);
    // Filled with odd values so that a look-up that fails but writes to the rectangle is noticed.
    Rect16 rect{1, 2, 3, 4};
    EXPECT_EQ(Find_Spawning_Plant(rect), -1);
    EXPECT_EQ(Find_Spawning_Accessory(rect), -1);
    EXPECT_EQ(rect, (Rect16{1, 2, 3, 4}));
    EXPECT_EQ(Find_Spawning_Sprite_At(kScenePlant, {240, 320}), -1);
    EXPECT_FALSE(Point_In_Plant_Or_Accessory({240, 320}));

    const i16 plain = add_plant_type("Cabomba", 1);
    const i16 spawning = add_plant_type("Java Moss", 1, false, 0, 1);
    // Both plants have the same place and depth, so only the type's spawning flag can decide which
    // one is found.
    ASSERT_EQ(New_Plant_Scene_Object(add_plant(plain, 0, 400)), 0);
    const i16 spawning_plant = add_plant(spawning, 0, 400);
    ASSERT_EQ(New_Plant_Scene_Object(spawning_plant), 0);
    const i16 found = Find_Spawning_Plant(rect);
    ASSERT_EQ(found, Find_Sprite(kScenePlant, spawning_plant));
    EXPECT_EQ(rect, world().scene[found].rect);
    // The bottom right corner itself still counts for the spawning look-up; one step further
    // right, as in the next check, does not. At depth 400 the lift is 40, so that corner is (440,
    // 150).
    EXPECT_EQ(Find_Spawning_Sprite_At(kScenePlant, {rect.bottom, rect.right}), found);
    EXPECT_EQ(Find_Spawning_Sprite_At(kScenePlant, {rect.bottom, static_cast<i16>(rect.right + 1)}),
              -1);
    EXPECT_EQ(Find_Spawning_Sprite_At(kSceneAccessory, {rect.top, rect.left}), -1);
    EXPECT_TRUE(Point_In_Plant_Or_Accessory({rect.top, rect.left}));
    // This test leaves out the bottom edge, unlike the spawning look-up above. The plain plant
    // fills the same rectangle, so it cannot make the answer true either.
    EXPECT_FALSE(Point_In_Plant_Or_Accessory({rect.bottom, rect.left}));
}

// -1 stands for no call yet, as fish indexes start at 0.
i16 g_linked_female = -1, g_linked_male = -1;
// Keeps just the latest pair, so a second call would overwrite the first. It reports success and
// leaves the link alone.
i16 record_link(i16 female, i16 male, LinkRef&) {
    g_linked_female = female;
    g_linked_male = male;
    return 0;
}

TEST_F(SceneObjects, PairRelinking_SkipsMatesThatNameNoFish) {
    const i16 species = add_species("Guppy");
    const i16 male = add_fish(species, 100, 'M');
    const i16 female = add_fish(species, 100, 'F');
    const i16 widow = add_fish(species, 100, 'F');
    world().fish[female].mating_state = 1;
    world().fish[female].mate = male;
    world().fish[widow].mating_state = 1;
    // Only three fish exist, so 77 names none of them.
    world().fish[widow].mate = 77;
    // The widow's entry is added last. If she were linked by mistake, her call would come after
    // the right one and replace the recorded pair, and the checks below would fail.
    for (i16 f : {female, widow}) {
        Process_Entry mating;
        mating.kind = kProcessFish;
        mating.sub_kind = 14;
        mating.index = f;
        i16 at = -1;
        ASSERT_EQ(world().processes.insert(world().processes.count(), mating, at), 0);
    }
    struct Recording : PairLinking {
        std::optional<i16> link_pair(i16 female, i16 male, LinkRef& link) override {
            return record_link(female, male, link);
        }
    } pairing;
    Set_Pair_Linking(&pairing);
    EXPECT_EQ(Init_Female_Fish_Events(), 0);
    EXPECT_EQ(g_linked_female, female);
    EXPECT_EQ(g_linked_male, male);
    // The linking object lives on this test's stack, so the global pointer to it must be cleared
    // before the test returns.
    Set_Pair_Linking(nullptr);
}

}  // namespace
