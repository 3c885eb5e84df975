// The growth stages' frame sets with the frame files the build makes: one set per stage in the
// tank, counted by the fish that entered the stage and did not leave it for another, a missing
// file reported once with the fish grown into its stage but left on the frames it had, and
// frames never taken past the end of a list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "model/item_removal.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_health.h"
#include "simulation/fish_life.h"
#include "simulation/fish_looks.h"
#include "simulation/staged/growth_stages.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_frames.h"
#include "simulation/staged/stage_table.h"
#include "tests/simulation/sim_fixture.h"
#include "tests/simulation/staged_fixture.h"
#include "toolbox/res/res_file.h"

using toolbox::Close_Res_Manager;
using toolbox::Init_Res_Manager;
using toolbox::OsErr;

using namespace sim;

using namespace model;

namespace {

namespace fs = std::filesystem;
constexpr u32 kDay = 1440;
const std::string kFrameFolder = std::string(LUMARIND_PATTERN_DIR) + "/";

class StageFrames : public simtest::SimTank {
  protected:
    static OsErr delete_fish(i16 f) { return stagedtest::StagedRemoval::remove(f); }
    static inline stagedtest::StagedRemoval removal_services;
    void SetUp() override {
        SimTank::SetUp();
        Init_Res_Manager();
        Set_Breeding_Services(&removal_services);
        Bind_Staged_Fish(kFrameFolder);
        staged = add_species(3400);
        world().species[staged].grow.lifeSpan = 4204800;
    }
    void TearDown() override {
        Unbind_Staged_Fish();
        Set_Breeding_Services(nullptr);
        SimTank::TearDown();
        Close_Res_Manager();
    }
    i16 add_staged(u32 age) {
        const i16 f = add_fish(staged);
        fish(f).age = age;
        return f;
    }
    // Entry `entry` of list `list` of the stage's loaded set.
    static OffscreenRef frame(i16 stage, int list, int entry) {
        return (*Stage_Frames(stage))[static_cast<size_t>(list)]
            .entries[static_cast<size_t>(entry)]
            .picture;
    }
    i16 staged = -1;
};

TEST_F(StageFrames, FishSharingAStageShareOneSetWhichTheLastToLeaveFrees) {
    EXPECT_EQ(Release_Stage_Frames(4), 0);  // held by no one: nothing changes
    const i16 a = add_staged(40 * kDay);
    const i16 b = add_staged(40 * kDay);
    Age_Fish(a, 0);
    Age_Fish(b, 0);
    EXPECT_EQ(fish(a).growth_stage, 4);
    EXPECT_EQ(Stage_Frame_Count(4), 2);
    const Stage_Frame_Set* set = Stage_Frames(4);
    ASSERT_NE(set, nullptr);
    for (int list = 0; list < kStageLists; ++list) {
        EXPECT_EQ((*set)[list].count, Stage_List_Plan(4, list).count) << list;
    }
    Age_Fish(a, 150 * kDay);  // into stage 5
    EXPECT_EQ(fish(a).growth_stage, 5);
    EXPECT_EQ(Stage_Frame_Count(4), 1);
    EXPECT_NE(Stage_Frames(4), nullptr);
    EXPECT_EQ(Stage_Frame_Count(5), 1);
    Age_Fish(b, 150 * kDay);
    EXPECT_EQ(Stage_Frame_Count(4), 0);
    EXPECT_EQ(Stage_Frames(4), nullptr);
    EXPECT_EQ(Stage_Frame_Count(5), 2);
}

// At a load every staged fish takes the stage of its age and the frames of that stage; a fish of
// another species is left alone. (A fish was taken out before: nothing past the table is read.)
TEST_F(StageFrames, AtALoad_EveryStagedFishTakesTheStageOfItsAge) {
    const i16 other = add_fish(add_species(600));
    const i16 other_stage = fish(other).growth_stage;
    const i16 a = add_staged(30 * kDay);
    const i16 b = add_staged(190 * kDay);
    delete_fish(add_staged(30 * kDay));
    EXPECT_EQ(Update_Fish_Stages(), 0);
    EXPECT_EQ(fish(a).growth_stage, 3);
    EXPECT_EQ(fish(a).frame_stage, 3);
    EXPECT_EQ(fish(b).growth_stage, 5);
    EXPECT_EQ(fish(b).frame_stage, 5);
    EXPECT_EQ(fish(other).growth_stage, other_stage);
    EXPECT_EQ(Stage_Frame_Count(3), 1);
}

// Each move shows the entry of its list on the side the fish faces: a young fish swims in rows by
// its heading; a grown fish opens its mouth while it chases (however long: its count never wraps),
// approaches its clutch or food or swallows (three swallowing frames, then the mouth closes), and
// turns with the hunting frames while it has a prey; a dead fish floats on the side it faced.
TEST_F(StageFrames, EachMoveShowsItsListOnTheSideTheFishFacesAndItsEntry) {
    const i16 young = add_staged(0);
    const i16 grown = add_staged(40 * kDay);
    Age_Fish(young, 0);
    Age_Fish(grown, 0);
    ASSERT_EQ(fish(young).frame_stage, 1);
    ASSERT_EQ(fish(grown).frame_stage, 4);
    Scene_Object o;
    o.type = kSceneFish;
    o.index = young;
    o.step = 3;
    // Young swimming: {heading, list, row}.
    const std::tuple<u16, int, int> rows[] = {{0, 2, 0}, {1, 2, 1}, {2, 3, 1}, {3, 3, 0},
                                              {4, 3, 2}, {5, 2, 2}, {6, 2, 0}};
    for (const auto& [heading, list, row] : rows) {
        o.heading = heading;
        EXPECT_EQ(Staged_Swim_Frame(o), frame(1, list, 3 + 8 * row)) << "heading " << heading;
    }
    for (u16 orientation : {1, 2, 5, 6}) {
        o.orientation = orientation;
        o.step = 1;
        const int side = orientation >= 2 && orientation <= 5 ? 1 : 0;
        EXPECT_EQ(Staged_Float_Frame(o), frame(1, 6 + side, 1)) << orientation;
    }
    o.orientation = 0;
    for (const u16 step : {0, 2, 3, 5}) {  // the fourth float frame stays once reached
        o.step = step;
        EXPECT_EQ(Staged_Float_Frame(o), frame(1, 6, std::min<int>(step, 3))) << "step " << step;
    }

    o.index = grown;
    o.heading = 3;  // facing left: the second list of each pair
    Fish_Record& f = fish(grown);
    struct Mouth {
        i16 hunt_phase, guard_phase, hunt_count;
        int entry;
        i16 phase_after, count_after;
    } mouths[] = {
        {1, -1, 0, 0, 1, 1},         {1, -1, 1, 1, 1, 2},         {0, 2, 0, 0, 0, 1},
        {2, -1, 0, 2, 2, 1},         {2, -1, 2, 4, 2, 3},         {2, -1, 3, 5, 0, 0},
        {1, -1, 32767, 1, 1, 32767}, {1, -1, 32766, 1, 1, 32767},
    };
    for (const Mouth& m : mouths) {
        f.hunt_phase = m.hunt_phase;
        f.guard_phase = m.guard_phase;
        f.hunt_count = m.hunt_count;
        EXPECT_EQ(Staged_Swim_Frame(o), frame(4, 11, m.entry))
            << "phase " << m.hunt_phase << ", count " << m.hunt_count;
        EXPECT_EQ(f.hunt_phase, m.phase_after);
        EXPECT_EQ(f.hunt_count, m.count_after);
    }
    // On its way to a food piece it opens its mouth once the piece is within 30 pixels of its
    // height.
    f.hunt_phase = 0;
    f.guard_phase = -1;
    o.rect = {100, 100, 130, 200};
    const OffscreenRef closed = Staged_Swim_Frame(o);
    Food_Piece piece;
    o.mover = kMoverFood;
    o.held_piece = &piece;
    for (const auto& [v, open] : {std::pair<i16, bool>{70, true}, {160, true}, {69, false}}) {
        f.hunt_count = 0;
        piece.position = {v, 150};
        EXPECT_EQ(Staged_Swim_Frame(o), open ? frame(4, 11, 0) : closed) << "food at " << v;
    }
    o.mover = kMoverFree;
    o.held_piece = nullptr;

    o.step = 9;
    o.turn_dir = 1;  // backward: the first list of the pair
    f.prey_fish = kNoIndex;
    EXPECT_EQ(Staged_Turn_Frame(o), frame(4, 4, 9));
    f.prey_fish = young;
    EXPECT_EQ(Staged_Turn_Frame(o), frame(4, 12, 9));
    o.turn_dir = 0;  // forward: the second
    f.prey_fish = kNoIndex;
    EXPECT_EQ(Staged_Turn_Frame(o), frame(4, 5, 9));
    f.prey_fish = young;
    EXPECT_EQ(Staged_Turn_Frame(o), frame(4, 13, 9));
}

// A grown fish pauses and swims on the entries its species' idle and swim move tables give for
// the step. In stage 6 it holds its mouth open in a pause (pose 1: the pose list) and shakes its
// young while swimming (pose 2: the mouth list from entry 6 on); in stage 5 neither pose changes
// the frame.
TEST_F(StageFrames, AGrownFishPausesAndSwimsByItsMoveTables_Stage6ByItsPoses) {
    struct MoveTables : FishFrames {
        i16 adult_step_frame(i16, i16 table, i16 step) override {
            return static_cast<i16>(table == 0 ? (step * 3) % 8 : (step * 5) % 16);
        }
    } tables;
    const i16 five = add_staged(200 * kDay);
    const i16 six = add_staged(800 * kDay);
    Age_Fish(five, 0);
    Age_Fish(six, 0);
    ASSERT_EQ(fish(five).frame_stage, 5);
    ASSERT_EQ(fish(six).frame_stage, 6);
    Set_Fish_Frames(&tables);
    struct Case {
        i16 fish;
        u16 pose;
        int pause_list, swim_list;  // the right-facing list of the pair
        int swim_first;             // -1: the swim table's entry for the step
    };
    const Case cases[] = {
        {five, 0, 0, 2, -1}, {five, 1, 0, 2, -1}, {five, 2, 0, 2, -1},
        {six, 0, 0, 2, -1},  {six, 1, 8, 2, -1},  {six, 2, 0, 10, 6},
    };
    Scene_Object o;
    o.type = kSceneFish;
    for (const Case& c : cases) {
        const i16 stage = fish(c.fish).frame_stage;
        o.index = c.fish;
        o.pose = c.pose;
        for (const u16 step : {1, 3, 10}) {
            for (const int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "stage " << stage << " pose " << c.pose
                                                << " step " << step << " side " << side);
                o.step = step;
                o.orientation = side == 1 ? 3 : 7;
                o.heading = side == 1 ? 3 : 6;
                EXPECT_EQ(Staged_Pause_Frame(o), frame(stage, c.pause_list + side, (step * 3) % 8));
                const int swim = c.swim_first < 0 ? (step * 5) % 16 : c.swim_first + step % 16;
                EXPECT_EQ(Staged_Swim_Frame(o), frame(stage, c.swim_list + side, swim));
            }
        }
    }
    Set_Fish_Frames(nullptr);
}

// Fifty fish of every age grow, some die and some leave the tank; each stage's count is the
// fish that entered it and did not move on to another (a fish that died or left keeps its
// hold until the world is disposed of), and a set is loaded exactly while its count is above 0.
TEST_F(StageFrames, FiftyFishKeepTheCountsRightAsTheyGrowDieAndLeave) {
    std::mt19937 random(7);
    std::map<u32, i16> stage_of;  // by own id: the stage each fish holds
    for (u32 n = 0; n < 50; ++n) {
        const i16 f = add_staged(static_cast<u32>(random() % (800 * kDay)));
        fish(f).own_id = n;
        Age_Fish(f, 0);
        stage_of[n] = fish(f).growth_stage;
    }
    auto check = [&](const char* when) {
        std::map<i16, u16> expected;
        for (const auto& [id, stage] : stage_of) ++expected[stage];
        for (i16 stage = 1; stage <= 6; ++stage) {
            EXPECT_EQ(Stage_Frame_Count(stage), expected[stage]) << when << " stage " << stage;
            EXPECT_EQ(Stage_Frames(stage) != nullptr, expected[stage] > 0) << when << " " << stage;
        }
    };
    check("at the start");
    for (int round = 0; round < 6; ++round) {
        for (i16 i = 0; i < world().fish.count(); ++i) {
            if (fish(i).death_time != 0) continue;
            Age_Fish(i, static_cast<u32>(random() % (60 * kDay)));
            if (fish(i).death_time == 0) stage_of[fish(i).own_id] = fish(i).growth_stage;
        }
        check("after growing");
        Kill_Fish(static_cast<i16>(random() % world().fish.count()), kCauseOldAge);
        check("after a death");
        const i16 leaving = static_cast<i16>(random() % world().fish.count());
        breeding_services().delete_fish(leaving);
        check("after a fish left");
    }
    Dispose_World();
    for (i16 stage = 0; stage < kStageSlots; ++stage) EXPECT_EQ(Stage_Frames(stage), nullptr);
}

// The frame files are found whatever the case of their names on disk (copied from a disc, they
// may be upper case).
TEST_F(StageFrames, TheFrameFilesAreFoundWhateverTheCaseOfTheirNames) {
    std::string made = (fs::temp_directory_path() / "lumarind-stage-case-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const fs::path folder(made);
    for (const char* name : kStageFrameFiles) {
        std::string upper(name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fs::copy_file(kFrameFolder + name, folder / upper);
    }
    Set_Stage_File_Folder(folder.string() + "/");
    const i16 f = add_staged(40 * kDay);
    Age_Fish(f, 0);
    EXPECT_EQ(fish(f).frame_stage, 4);
    EXPECT_NE(Stage_Frames(4), nullptr);
    EXPECT_EQ(host.alerts.size(), 0u);
    fs::remove_all(folder);
}

// A fish whose frames could not be had takes the size of its age's stage for its rectangle.
TEST_F(StageFrames, WithoutAPicture_AFishsRectangleIsItsStagesSize) {
    const i16 f = add_staged(100 * kDay);  // stage 4: 97 high, 300 wide
    fish(f).size_v = fish(f).size_h = 100;
    Scene_Object o;
    o.type = kSceneFish;
    o.index = f;
    o.point = {400, 600};
    EXPECT_EQ(Staged_Sprite_Rect(o, nullptr), (toolbox::Rect16{352, 450, 449, 750}));
}

TEST_F(StageFrames, AMissingFileIsReportedOnceAndTheFishKeepsItsFrames) {
    // One folder per process: suites of several checkouts run side by side on one machine.
    const fs::path folder =
        fs::temp_directory_path() / ("lumarind-stage-frames-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : kStageFrameFiles)
        if (std::string(name) != "aw3c.rez") fs::copy_file(kFrameFolder + name, folder / name);
    const i16 f = add_staged(30 * kDay);
    Age_Fish(f, 0);
    ASSERT_EQ(fish(f).growth_stage, 3);
    Set_Stage_File_Folder(folder.string() + "/");
    host.alerts.clear();
    const auto open_files = [] {
        std::vector<i16> open;
        for (i16 file = 0; file < 256; ++file)
            if (toolbox::Is_Res_File_Open(file)) open.push_back(file);
        return open;
    };
    const std::vector<i16> open_before = open_files();
    Age_Fish(f, 10 * kDay);  // into stage 4, whose load fails
    // It lives by the rules of a grown fish, no longer harmed as young outside a mouth ...
    EXPECT_EQ(fish(f).growth_stage, 4);
    EXPECT_EQ(Unguarded_Young_Check(f, 2000), -1);
    EXPECT_EQ(fish(f).frame_stage, 3);
    EXPECT_EQ(Stage_Frame_Count(4), 0);
    EXPECT_EQ(Stage_Frames(4), nullptr);
    EXPECT_EQ(Stage_Frame_Count(3), 1);
    EXPECT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(open_files(), open_before) << "the frame files opened before the missing one";
    EXPECT_EQ(Open_Aw_Files(), -1);
    EXPECT_EQ(open_files(), open_before);
    Age_Fish(f, 60);
    EXPECT_EQ(host.alerts.size(), 1u);  // not again
    // Nor when another fish reaches the stage: the files are not tried again.
    const i16 g = add_staged(30 * kDay);
    Age_Fish(g, 0);
    Age_Fish(g, 10 * kDay);
    EXPECT_EQ(fish(g).growth_stage, 4);
    EXPECT_EQ(fish(g).frame_stage, 3);
    EXPECT_EQ(host.alerts.size(), 1u);

    // ... and still shows its stage-3 frames.
    Scene_Object o;
    o.type = kSceneFish;
    o.index = f;
    o.orientation = 4;
    for (u16 step = 0; step < 70; ++step) {
        o.step = step;
        EXPECT_NE(Staged_Pause_Frame(o), nullptr) << step;
        EXPECT_NE(Staged_Turn_Frame(o), nullptr) << step;
        EXPECT_NE(Staged_Float_Frame(o), nullptr) << step;
    }
    fs::remove_all(folder);
}

}  // namespace
