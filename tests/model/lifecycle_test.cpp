// Resetting the world and freeing everything its tables own.
#include <string>
#include <vector>

#include "model/food_lists.h"
#include "model/notices.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "platform/clock.h"
#include "tests/model/model_fixture.h"
#include "tests/model/notice_recorder.h"
#include "toolbox/clock.h"

using namespace model;
using namespace toolbox;

namespace model_test {
namespace {

// Fills every table, list and single record with entries that own pictures and regions.
void populate_world() {
    World& w = world();
    i16 index;
    // The same two pictures go into the accessory and the plant type, and one also into a scene
    // object. The live count can fall back to its start only after all these holders have let go.
    Picture_List pictures;
    pictures.count = 2;
    pictures.entries[0].picture = counted_picture();
    pictures.entries[1].picture = counted_picture();

    Accessory_Record accessory;
    accessory.id = 200;
    accessory.pictures = pictures;
    // The ASSERT macros return from the function they stand in, which is why this helper returns
    // nothing. A failure here ends the filling, not the calling test.
    ASSERT_EQ(Add_Accessory_Record(accessory, index), 0);
    Food_Record food;
    food.id = 100;
    food.pictures.count = 1;
    food.pictures.entries[0].picture = counted_picture();
    ASSERT_EQ(Add_Food_Record(food, index), 0);
    ASSERT_EQ(Add_Drug_Record(Drug_Record{}, index), 0);

    Species_Record species;
    species.sprites.leading_picture = counted_picture();
    species.zone_flag = 1;
    species.zone = Group_Area{};
    species.egg_stage_days = {2, 4};
    ASSERT_EQ(Add_Species_Record(species, index), 0);

    Fish_Record fish;
    // Index 0 is the species added just above, which holds as long as the helper starts from an
    // empty world.
    fish.species = 0;
    ASSERT_EQ(Add_Fish_Record(fish, index), 0);
    Egg_Record egg;
    egg.picture = counted_picture();
    ASSERT_EQ(Add_Egg_Record(egg, index), 0);

    Plant_Type_Record type;
    type.pictures = pictures;
    type.animation_pictures = std::make_shared<Picture_List>();
    type.animation_pictures->count = 1;
    type.animation_pictures->entries[0].picture = counted_picture();
    ASSERT_EQ(Add_Plant_Type_Record(type, index), 0);
    ASSERT_EQ(Add_Plant_Record(Plant_Record{}, index), 0);

    Scene_Object object;
    object.picture = pictures.entries[0].picture;  // shown from its item's list
    ASSERT_EQ(Insert_Sprite(object, index), 0);
    ASSERT_EQ(Add_Process(Process_Entry{}, index), 0);
    Food_Piece piece;
    // Shares its picture with the food type's list, as the scene object does with an item's.
    piece.picture = food.pictures.entries[0].picture;
    ASSERT_EQ(Add_Food_Piece(piece, index), 0);
    ASSERT_EQ(Add_Drug_Tablet(Drug_Tablet{}, index), 0);

    w.sicknesses[0].id = 400;
    w.sickness_count = 1;
    w.tank_picture = counted_picture();
    w.filter.working_picture = counted_picture();
    w.filter.pictures.count = 1;
    w.filter.pictures.entries[0].picture = counted_picture();
    w.display.window_port = counted_picture();
    w.display.work_offscreen = counted_picture();
    w.display.update_region = counted_region();
    for (auto& region : w.display.work_regions) region = counted_region();
    // From here on the values are chosen to differ from those after a reset, so that a field the
    // reset skips will show: the sprite cursor goes from 7 to 1, the speed from 4.0 to 1.0 and the
    // pending gift from 4 to -1.
    w.display.sprite_cursor = 7;
    w.display.food_piece_cursor = 3;
    w.display.last_pass = {1, 2, 3};
    w.display.scroll_origin = {5, 6};
    w.aquarium.clock = 123456;
    w.aquarium.speed = 4.0;
    w.aquarium.tank_rect = {0, 0, 480, 640};
    // Meant to survive. The reset test expects both trailing words, the heater's picture rectangle
    // and the process cursor to keep what is set here.
    w.aquarium.trailing_word = 0xBEEF;
    w.water.volume = 60.0;
    w.water.trailing_word = 0x1234;
    w.heater.setting = 25.0;
    w.heater.picture_rect = {1, 2, 3, 4};
    w.light.lamp_on = 1;
    w.food_timer.on = 1;
    w.pending_gift = 4;
    w.Process_Cursor = 1;
}

// A higher layer's state that logs its reset and disposal.
class LoggingPart : public WorldPart {
  public:
    LoggingPart(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    // Resets and disposals go into one log, so it shows the order between the two passes as well
    // as the order within each.
    void reset() override { log_.push_back("reset " + name_); }
    void dispose() override { log_.push_back("dispose " + name_); }

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

using LifecycleTest = ModelTest;

TEST_F(LifecycleTest, DisposeFreesEveryPictureAndRegionTheWorldOwns) {
    // The count is compared with its value before the filling and not with 0, so objects alive for
    // other reasons do not disturb the test.
    const int before = live_objects();
    populate_world();
    ASSERT_GT(live_objects(), before);
    Dispose_World();
    EXPECT_EQ(live_objects(), before);
    EXPECT_EQ(world().fish.count(), 1) << "disposal leaves the counts to the reset";
    EXPECT_EQ(world().fish.get(0), nullptr) << "but the handles are gone";
    // Until this call the fish table still counts one entry whose handle is gone. The reset brings
    // the counts back into line with the emptied tables.
    Reset_Simulation();
}

TEST_F(LifecycleTest, ResetAfterDisposeLeavesAnEmptyUnpausedWorld) {
    populate_world();
    // Disposal comes first because it is the step that frees what the tables own. The reset then
    // clears the counts and the single records.
    Dispose_World();
    Reset_Simulation();
    const World& w = world();
    for (i16 count : {w.fish.count(), w.eggs.count(), w.species.count(), w.plant_types.count(),
                      w.plants.count(), w.accessories.count(), w.foods.count(), w.drugs.count(),
                      w.sickness_count, w.scene.count(), w.processes.count(), w.food_pieces.count(),
                      w.tablets.count()}) {
        EXPECT_EQ(count, 0);
    }
    // The count is 0 by now, but the slot can still be read, so it must not keep the old record
    // with its id of 200.
    EXPECT_EQ(w.accessories[0].id, 0) << "inline slots hold fresh records";
    EXPECT_EQ(w.sicknesses[0].id, 0);
    EXPECT_DOUBLE_EQ(w.aquarium.speed, 1.0);
    EXPECT_EQ(w.aquarium.clock, 0u);
    EXPECT_EQ(w.aquarium.tank_rect, Rect16{});
    // The reset does not replace these records as a whole. The tank rectangle and clock are
    // cleared while the trailing word beside them stays, and the water's trailing word and the
    // heater's picture rectangle behave alike.
    EXPECT_EQ(w.aquarium.trailing_word, 0xBEEF);
    EXPECT_EQ(w.water.volume, 0.0);
    EXPECT_EQ(w.water.trailing_word, 0x1234);
    EXPECT_EQ(w.heater.setting, 0.0);
    EXPECT_EQ(w.heater.picture_rect, (Rect16{1, 2, 3, 4}));
    EXPECT_EQ(w.light.lamp_on, 0);
    EXPECT_EQ(w.food_timer.on, 0);
    EXPECT_EQ(w.filter.pictures.count, 0);
    EXPECT_EQ(w.tank_picture, nullptr);
    // This cursor restarts at 1, while the food piece and dropped item cursors restart at 0.
    EXPECT_EQ(w.display.sprite_cursor, 1);
    EXPECT_EQ(w.display.food_piece_cursor, 0);
    EXPECT_EQ(w.display.dropped_item_cursor, 0);
    EXPECT_EQ(w.display.last_pass, (std::array<u64, 3>{0, 0, 0}));
    EXPECT_EQ(w.display.scroll_origin, Point16{});
    EXPECT_EQ(w.display.update_region, nullptr);
    EXPECT_EQ(w.display.window_port, nullptr);
    EXPECT_EQ(w.display.work_offscreen, nullptr);
    EXPECT_EQ(w.pending_gift, -1);
    EXPECT_EQ(w.Process_Cursor, 1) << "the reset leaves the process cursor";
}

// The parts are installed as growth, broods, patterns but run as broods, patterns, growth: the
// slot decides, not the order of installing. The reset pass uses the same order as the disposal
// and does not reverse it.
TEST_F(LifecycleTest, WorldPartsAreResetAndDisposedInSlotOrder) {
    std::vector<std::string> log;
    world().install_part(WorldPartSlot::kGrowthStageFrames,
                         std::make_unique<LoggingPart>("growth", log));
    world().install_part(WorldPartSlot::kBroods, std::make_unique<LoggingPart>("broods", log));
    world().install_part(WorldPartSlot::kPatternCache,
                         std::make_unique<LoggingPart>("patterns", log));
    Dispose_World();
    Reset_Simulation();
    const std::vector<std::string> expected = {
        "dispose broods", "dispose patterns", "dispose growth",
        "reset broods",   "reset patterns",   "reset growth",
    };
    EXPECT_EQ(log, expected);
}

// The host is told of stage 11 and may cancel there. A cancel must come before any work: no region
// is made, nothing is redrawn and the sprite cursor keeps its 9. The second call, without a
// cancel, does all three.
TEST_F(LifecycleTest, StartTankDisplayStopsWhenTheUserCancels) {
    RecordedNotices host;
    host.cancel = true;
    int redraws = 0;
    RecordedRedraws picture([&](const Rect16&) { ++redraws; });
    // The update region comes from this service, so the start needs it set before the call that is
    // allowed to go on.
    picture.make_region = [] { return counted_region(); };
    Set_Tank_Picture_Services(&picture);
    world().display.sprite_cursor = 9;

    EXPECT_EQ(Start_Tank_Display(), -1);
    EXPECT_EQ(host.stages, std::vector<i16>{11});
    EXPECT_EQ(world().display.update_region, nullptr);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(world().display.sprite_cursor, 9);

    host.cancel = false;
    EXPECT_EQ(Start_Tank_Display(), 0);
    EXPECT_NE(world().display.update_region, nullptr);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(world().display.sprite_cursor, 1);
}

TEST_F(LifecycleTest, NoticesAreMutedWhileCatchingUp) {
    NoticeRecorder unconnected;
    Post_Refresh_Notice(2712);  // no program connected: nothing happens
    RecordedNotices host;
    const auto& posted = host.notices;
    // A notice posted while the flag is set is dropped and not kept for later: after the flag is
    // cleared, 2709 is the single notice that arrives.
    world().run.Catch_Up_Flag = 1;
    Post_Refresh_Notice(2712);
    world().run.Catch_Up_Flag = 0;
    Post_Refresh_Notice(2709);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 2709);
    EXPECT_EQ(posted[0].second, "");
}

TEST_F(LifecycleTest, NewFishIsBornNow) {
    plat::ManualClock clock;
    // A clock that stands still. With a running one the second could change between the fish's
    // birth and the reading below, and the two would differ.
    clock.set_local(plat::LocalTime{2026, 100, 4, 11, 9, 30, 0});
    plat::set_clock_source(&clock);
    Fish_Record fish;
    // Set before the call to show that the record is cleared first and does not keep its old id.
    fish.id = 5;
    Init_Fish_Record(fish);
    // Read while the manual clock is still in place, or it would give another time than the one
    // the fish was born at.
    const Clock_Seconds now = Get_Current_Seconds();
    // The clock is a local object, so the pointer to it is withdrawn before the test ends. Later
    // tests get the usual source again.
    plat::set_clock_source(nullptr);
    // Without this check a clock that gave 0 would match a birth time that was never set.
    EXPECT_NE(now, 0u);
    EXPECT_EQ(fish.birth_time, now);
    EXPECT_EQ(fish.id, 0);
    EXPECT_EQ(fish.sex, 'M');
    EXPECT_EQ(fish.leader, 1);
    EXPECT_EQ(fish.fight_ready, 1);
    EXPECT_EQ(fish.condition.sickness, -1);
    EXPECT_EQ(fish.species, -1);
}

}  // namespace
}  // namespace model_test
