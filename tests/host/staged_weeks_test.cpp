// A tank with an arowana pair over closed weeks, through the registered engine: the mother's
// clutch is guarded, taken into the father's mouth and hatches there; the young leave his mouth
// and grow through the stages on the frames beside the engine; a grown arowana swallows a small
// fish of another species while the closed time is caught up, and the event names it. The engine
// is linked in so that the test can read its tables and hold the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/lumarind_api.h"
#include "fishgen/entry_points.h"
#include "host/engine.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "platform/clock.h"
#include "platform/window/headless_host.h"
#include "simulation/breeding/clutches.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/stage_table.h"
#include "simulation/staged/staged_swimming.h"
#include "tests/common/snapshot_folder.h"
#include "tests/host/linked_engine_fixture.h"
#include "toolbox/draw/draw_types.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/lumarind_host/host_pictures.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

namespace fs = std::filesystem;
using namespace lumarind_api;

constexpr u32 kDay = 1440;
constexpr u32 kHostEvent = 1025;

class StagedWeeks : public host_test::LinkedEngineTest {
  protected:
    StagedWeeks() : LinkedEngineTest("lumarind-staged-") {}

    // `count` fish of the type, generated into one fish file and imported one by one (each
    // leaves the file as it comes in).
    void import_fish(const char* type, int count) {
        const fs::path fish = root_ / (std::string(type) + ".fsh");
        const fs::path source =
            fs::path(LUMARIND_DATA_DIR) / "fish-types" / (std::string(type) + ".fty");
        ASSERT_EQ(fishgen::Generate_Fish_Entry(source.string(), fish.string(), "TRUE", "FALSE",
                                               std::to_string(std::max(count, 2))),
                  fishgen::rcGenerate_was_successful);
        for (int i = 0; i < count; ++i) {
            const i32 file = OpenImport(aquarium_, fish.c_str());
            ASSERT_GT(file, 0);
            ASSERT_NE(file, 999);
            EXPECT_EQ(Import(0, file, kListFish, 0), 1) << type << " " << i;
            EXPECT_EQ(CloseImport(aquarium_, file), 1);
        }
    }

    // Moves the held clock on by `days` and opens the tank: the days are caught up.
    void open_after(int days) {
        move_clock_on(days);
        pictures_->clear_messages();
        ASSERT_EQ(Open(aquarium_, path_.c_str()), 1);
    }
    // Keeps everyone fed and well before the tank is closed again: this test is about the
    // relations, not about keeping.
    void tend_and_close() {
        World& w = world();
        for (i16 f = 0; f < w.fish.count(); ++f) {
            Fish_Record& fish = w.fish[f];
            if (fish.death_time != 0) continue;
            fish.condition.health = fish.condition.health_max;
            fish.condition.eaten = fish.condition.stomach_capacity;
            fish.changed = 1;
        }
        ASSERT_EQ(Close(aquarium_), 1);
    }
    static i16 fish_with_id(u32 own_id) {
        for (i16 f = 0; f < world().fish.count(); ++f)
            if (world().fish[f].own_id == own_id) return f;
        return kNoIndex;
    }
    std::vector<std::string> notices(uintptr_t code) const {
        std::vector<std::string> out;
        for (const driver::HostMessage& m : pictures_->messages())
            if (m.message == kHostEvent && m.code == code) out.push_back(m.text);
        return out;
    }
    static i16 species_index(u16 code) {
        for (i16 s = 0; s < world().species.count(); ++s)
            if (world().species[s].id == code) return s;
        return kNoIndex;
    }

    std::string path_;
};

TEST_F(StagedWeeks, APairsClutchIsCarriedHatchesAndTheYoungGrowWhileAHunterEats) {
    path_ = (root_ / "arowana.lmn").string();
    ASSERT_EQ(New(aquarium_, path_.c_str(), 1152, 870), 1);
    import_fish("3400-arowana", 2);
    import_fish("0200-neon-tetra", 1);
    World& w = world();
    ASSERT_EQ(w.fish.count(), 3);
    const i16 staged = species_index(3400);
    ASSERT_NE(staged, kNoIndex);
    // The pair, grown (stage 6); the father is not hungry enough to hunt, the mother is.
    i16 father = kNoIndex, mother = kNoIndex, neon = kNoIndex;
    for (i16 f = 0; f < 3; ++f) {
        if (w.fish[f].species != staged) {
            neon = f;
        } else if (father == kNoIndex) {
            father = f;
        } else {
            mother = f;
        }
    }
    const i16 neon_species = w.fish[neon].species;
    w.fish[father].sex = 'M';
    w.fish[mother].sex = 'F';
    for (i16 f : {father, mother}) {
        w.fish[f].age = 800 * kDay;
        w.fish[f].changed = 1;
    }
    // She lays where she swims; he guards the clutch.
    i16 clutch = kNoIndex;
    ASSERT_EQ(Create_Egg_From_Parents(mother, father, Point16{600, 500}, clutch), 0);
    ASSERT_EQ(Start_Egg_Clutch(clutch, Point16{600, 500}), 0);
    w.eggs[clutch].count = 10;
    w.eggs[clutch].changed = 1;
    ASSERT_EQ(Write_EgI3(clutch, father), 0);
    const u32 father_id = w.fish[father].own_id;
    EXPECT_EQ(w.eggs[clutch].guard_state, kGuarded);
    tend_and_close();

    // A day later he has taken the clutch into his mouth; its sprite is gone, announced.
    open_after(1);
    ASSERT_EQ(w.eggs.count(), 1);
    father = fish_with_id(father_id);
    ASSERT_NE(father, kNoIndex);
    EXPECT_EQ(w.eggs[0].guard_state, kInMouth);
    EXPECT_EQ(w.eggs[0].egg_carrier, father);
    EXPECT_EQ(w.fish[father].mouth_clutch, 0);
    EXPECT_EQ(notices(2426).size(), 1u);
    // The grown arowanas hold stage 6's frames.
    EXPECT_EQ(w.fish[father].growth_stage, 6);
    EXPECT_NE(Stage_Frames(6), nullptr);
    // Someone swallowed the neon on the way, announced with its name and its species.
    for (i16 f = 0; f < w.fish.count(); ++f) EXPECT_NE(w.fish[f].species, neon_species);
    const auto eaten = notices(2425);
    ASSERT_EQ(eaten.size(), 1u);
    const size_t name_at = eaten[0].find("名前：");
    ASSERT_NE(name_at, std::string::npos) << eaten[0];
    EXPECT_NE(eaten[0].substr(name_at + std::string("名前：").size(), 1), "\n") << eaten[0];
    EXPECT_NE(eaten[0].find("種類：ネオンテトラ"), std::string::npos) << eaten[0];
    tend_and_close();

    // Forty days on the clutch has hatched in his mouth: the young are hidden there. He fasts
    // while he carries, so the tank is looked after every ten days on the way.
    for (int tended = 0; tended < 4; ++tended) {
        open_after(10);
        tend_and_close();
    }
    open_after(1);
    father = fish_with_id(father_id);
    EXPECT_EQ(w.eggs.count(), 0);
    std::vector<i16> young;
    for (i16 f = 0; f < w.fish.count(); ++f)
        if (w.fish[f].species == staged && w.fish[f].age < 100 * kDay) young.push_back(f);
    ASSERT_FALSE(young.empty());
    EXPECT_EQ(w.fish[father].young_count, young.size());
    for (i16 y : young) {
        EXPECT_EQ(w.fish[y].carrier_fish, father);
        EXPECT_EQ(w.fish[y].growth_stage, 1);
    }
    EXPECT_EQ(w.fish[father].mouth_clutch, kNoIndex);
    tend_and_close();

    // Reopened, the young are still his (their relation records name no index).
    open_after(1);
    father = fish_with_id(father_id);
    for (i16 f = 0; f < w.fish.count(); ++f) {
        if (w.fish[f].species == staged && w.fish[f].age < 100 * kDay) {
            EXPECT_EQ(w.fish[f].carrier_fish, father);
        }
    }
    tend_and_close();

    // Five weeks later they have left his mouth and grown through the young stages. The tank is
    // looked after every week on the way: unfed for five weeks the parents may starve, and young
    // left without their father die.
    for (int week = 0; week < 5; ++week) {
        if (week > 0) tend_and_close();
        open_after(7);
    }
    father = fish_with_id(father_id);
    EXPECT_EQ(w.fish[father].young_count, 0);
    i16 grown_young = 0;
    for (i16 f = 0; f < w.fish.count(); ++f) {
        const Fish_Record& y = w.fish[f];
        if (y.species != staged || y.age >= 100 * kDay || y.death_time != 0) continue;
        EXPECT_EQ(y.carrier_fish, kNoIndex);
        EXPECT_GE(y.growth_stage, 3);
        grown_young += y.growth_stage >= 3;
    }
    EXPECT_GT(grown_young, 0);
    EXPECT_EQ(Close(aquarium_), 1);
}

// An arowana of every stage: each stage's set is loaded from beside the engine and each fish is
// drawn from its own. The tank, paused, is kept in snapshots/ for a look with lumarind-host
// snapshot.
TEST_F(StagedWeeks, EveryStageIsDrawnFromItsOwnFrames) {
    path_ = (root_ / "stages.lmn").string();
    ASSERT_EQ(New(aquarium_, path_.c_str(), 1152, 870), 1);
    const u32 ages[] = {10 * kDay, 20 * kDay, 30 * kDay, 100 * kDay, 400 * kDay, 800 * kDay};
    import_fish("3400-arowana", static_cast<int>(std::size(ages)));
    World& w = world();
    ASSERT_EQ(w.fish.count(), 6);
    for (i16 f = 0; f < 6; ++f) {
        w.fish[f].age = ages[f];
        w.fish[f].changed = 1;
    }
    // Paused: opened later for a look, the tank shows them as they are now.
    w.aquarium.speed = 0.0;
    tend_and_close();
    const fs::path kept = snapshot_folder() / "staged-stages.lmn";
    fs::copy_file(path_, kept, fs::copy_options::overwrite_existing);

    open_after(0);
    for (i16 f = 0; f < 6; ++f) {
        EXPECT_EQ(w.fish[f].growth_stage, f + 1);
        ASSERT_NE(Stage_Frames(static_cast<i16>(f + 1)), nullptr) << f + 1;
        EXPECT_EQ(Stage_Frame_Count(static_cast<i16>(f + 1)), 1) << f + 1;
    }
    // A step of each as the animation takes it: every fish shows a picture of its stage.
    for (i16 f = 0; f < 6; ++f) {
        Scene_Object* object = Find_Fish_Sprite_Handle(f);
        ASSERT_NE(object, nullptr);
        OffscreenRef picture;
        Rect16 rect = object->rect;
        Fish_Behaviour_Tick_Staged(*object, picture, rect, 0);
        ASSERT_NE(picture, nullptr) << f + 1;
        EXPECT_EQ(picture->port_rect, Get_Stage_Value(static_cast<i16>(f + 1))) << f + 1;
    }
    EXPECT_EQ(Close(aquarium_), 1);
}

// The running engine's turns swim a staged fish as they swim any other: an arowana moves.
TEST_F(StagedWeeks, TheTurnsOfTheOpenTankMoveAStagedFish) {
    path_ = (root_ / "swimming.lmn").string();
    ASSERT_EQ(New(aquarium_, path_.c_str(), 1152, 870), 1);
    import_fish("3400-arowana", 1);
    ASSERT_EQ(world().fish.count(), 1);
    ASSERT_NE(Find_Fish_Sprite_Handle(0), nullptr);
    const Rect16 start = Find_Fish_Sprite_Handle(0)->rect;
    bool moved = false;
    for (int turn = 0; turn < 600 && !moved; ++turn) {
        clock_.advance_ms(50);
        ASSERT_EQ(ApplLoop_LM(), 0);
        moved = !(Find_Fish_Sprite_Handle(0)->rect == start);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(Close(aquarium_), 1);
}

}  // namespace
