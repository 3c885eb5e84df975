// The guards of a clutch laid on a rock, when the layout editor moves the rock away: the clutch is
// rebuilt for the floor it then lies on, and its guards keep watch around it there. The engine is
// linked in so that the test can lay the clutch and read the guards' care areas.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/lumarind_api.h"
#include "fishgen/entry_points.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/layout_editor.h"
#include "simulation/breeding/clutches.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/parental_care.h"
#include "tests/host/linked_engine_fixture.h"

using namespace model;

using toolbox::Point16;
using toolbox::Rect16;

namespace {

namespace fs = std::filesystem;
using namespace lumarind_api;

class LayoutGuards : public host_test::LinkedEngineTest {
  protected:
    LayoutGuards() : LinkedEngineTest("lumarind-layout-guards-") {}

    // Imports the first item of `kind` from `path`.
    void import(const fs::path& path, int32_t kind) {
        const int32_t file = OpenImport(aquarium_, path.c_str());
        ASSERT_GT(file, 0) << path;
        ASSERT_NE(file, 999);
        EXPECT_EQ(Import(0, file, kind, 0), 1) << path;
        EXPECT_EQ(CloseImport(aquarium_, file), 1);
    }
};

TEST_F(LayoutGuards, ARockMovedFromUnderAGuardedClutch_TheGuardsFollowTheRebuiltClutch) {
    const std::string tank = (root_ / "guards.lmn").string();
    ASSERT_EQ(New(aquarium_, tank.c_str(), 1152, 870), 1);
    // An angelfish pair (parents guard their clutch) and a rock that takes eggs.
    const fs::path fish = root_ / "angelfish.fsh";
    ASSERT_EQ(fishgen::Generate_Fish_Entry(
                  (fs::path(LUMARIND_DATA_DIR) / "fish-types" / "0600-angelfish.fty").string(),
                  fish.string(), "TRUE", "FALSE", "2"),
              fishgen::rcGenerate_was_successful);
    for (int i = 0; i < 2; ++i) import(fish, kListFish);
    import(fs::path(LUMARIND_DATA_DIR) / "items" / "accessories" / "rock.acc", kListAccessory);
    World& w = world();
    ASSERT_EQ(w.fish.count(), 2);
    ASSERT_EQ(w.accessories.count(), 1);
    w.fish[0].sex = 'M';
    w.fish[1].sex = 'F';

    // She lays in the middle of the rock's lower half; both start guarding.
    const i16 rock_sprite = Find_Accessory_Sprite(0);
    ASSERT_GE(rock_sprite, 0);
    const Rect16 rock = w.scene[rock_sprite].rect;
    const Point16 on_rock{static_cast<i16>((rock.top + 3 * rock.bottom) / 4),
                          static_cast<i16>((rock.left + rock.right) / 2)};
    i16 clutch = kNoIndex;
    ASSERT_EQ(sim::Create_Egg_From_Parents(1, 0, on_rock, clutch), 0);
    ASSERT_EQ(sim::Start_Egg_Clutch(clutch, on_rock), 0);
    sim::Start_Clutch_Care(0, 1, clutch);
    ASSERT_TRUE(sim::Care_Of(0) && sim::Care_Of(1));
    const Rect16 laid = w.scene[Find_Egg_Sprite(clutch)].rect;
    const Rect16 watched[] = {sim::Care_Of(0)->area, sim::Care_Of(1)->area};

    // The rock's miniature is moved 100 plan pixels to the right and the plan applied.
    const plat::Window parent = pictures_->tank_picture();
    ASSERT_EQ(TankLayout(aquarium_, parent, kLayoutOpen), 1u);
    bool found = false;
    for (presentation::Layout_Item& item : presentation::layout_editor().items) {
        if (item.kind != kSceneAccessory) continue;
        item.state = presentation::kLayoutMoved;
        item.rect.left = static_cast<i16>(item.rect.left + 100);
        item.rect.right = static_cast<i16>(item.rect.right + 100);
        found = true;
    }
    ASSERT_TRUE(found);
    ASSERT_EQ(TankLayout(aquarium_, parent, kLayoutApply), 1u);
    EXPECT_EQ(TankLayout(aquarium_, parent, kLayoutClose), 1u);

    // The clutch now lies on the floor, in a picture of its own size there, and each guard's area
    // is the one placed around the clutch where it now lies, no longer the one around the rock.
    ASSERT_NE(w.scene[Find_Egg_Sprite(clutch)].rect, laid) << "the clutch was rebuilt";
    for (const i16 guard : {0, 1}) {
        SCOPED_TRACE(guard);
        ASSERT_TRUE(sim::Care_Of(guard));
        const Rect16 kept = sim::Care_Of(guard)->area;
        sim::Place_Care_Area(guard);
        EXPECT_EQ(kept, sim::Care_Of(guard)->area);
        EXPECT_NE(watched[guard], sim::Care_Of(guard)->area) << "the clutch's move changes it";
    }
    EXPECT_EQ(Close(aquarium_), 1);
}

}  // namespace
