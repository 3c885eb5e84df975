// New, Open, run, Close: what reaches the file, set-up progress and its cancel, and refusals.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/lumarind_api.h"
#include "model/disk/codes.h"
#include "platform/window/window.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/fixed_calendar.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Init_Res_Manager;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Res_Type;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kAlertBoxNote;
using lumarind_api::kAlertBoxQuestion;
using lumarind_api::kAlertBoxStop;

namespace host_test {
namespace {

// The calendar stands still, so that a tank holds the same values when it is loaded again however
// long the machine takes between the two: no simulated time passes in between.
class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override {
        plat::set_clock_source(&calendar_);
        EngineTest::SetUp();
        ASSERT_NE(register_engine(), 0);
    }
    void TearDown() override {
        EngineTest::TearDown();
        plat::set_clock_source(nullptr);
    }

    FixedCalendar calendar_{{.year = 2026, .year_day = 151, .month = 6, .day = 1, .hour = 9}};
};

// The tank records that a reload must give back as they were written; the clock and the light's
// switch stamp move on to the time of loading.
void expect_same_tank(const driver::TankInfo& a, const driver::TankInfo& b) {
    ASSERT_TRUE(a.aquarium && b.aquarium && a.water && b.water && a.light && b.light);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.aquarium->tank, b.aquarium->tank);
    EXPECT_EQ(a.aquarium->second, b.aquarium->second);
    EXPECT_EQ(a.aquarium->speed, b.aquarium->speed);
    EXPECT_LE(a.aquarium->clock, b.aquarium->clock);
    EXPECT_EQ(a.water, b.water);
    EXPECT_EQ(a.feeder, b.feeder);
    EXPECT_EQ(a.heater, b.heater);
    EXPECT_EQ(a.filter, b.filter);
    disk::LightDisk la = *a.light;
    disk::LightDisk lb = *b.light;
    EXPECT_LE(la.switch_stamp, lb.switch_stamp);
    la.switch_stamp = lb.switch_stamp;
    EXPECT_EQ(la, lb);
    EXPECT_EQ(a.fish, b.fish);
    EXPECT_EQ(a.clutches, b.clutches);
}

// Moves the stored tank clock with the test's own resource manager.
void set_stored_clock(const std::string& path, u32 clock) {
    Init_Res_Manager();
    const i16 file = Open_Res_File(std::string_view(path));
    ASSERT_GE(file, 0);
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, disk::AquaDisk::kType, disk::kTankRecordId), 0);
    auto aqua = disk::unpack<disk::AquaDisk>(std::span<const u8>(*h, Get_Handle_Size(h)));
    ASSERT_TRUE(aqua);
    aqua->clock = clock;
    disk::pack_into(*aqua, std::span<u8>(*h, Get_Handle_Size(h)));
    ASSERT_EQ(Mark_And_Write_Res(h), 0);
    Release_Res(h);
    Close_Res_File(file);
    Close_Res_Manager();
}

TEST_F(LifecycleTest, NewOpenRunCloseOpen_GivesBackEveryTankRecord) {
    const std::string path = make_aquarium("tank.lmn", 720, 360);
    const auto created = driver::read_tank_info(path);
    ASSERT_TRUE(created && created->aquarium);
    EXPECT_EQ(created->version, 170);
    EXPECT_EQ(created->aquarium->tank, (disk::Rect16Disk{0, 0, 360, 720}));
    EXPECT_EQ(created->aquarium->second, created->aquarium->tank);
    EXPECT_EQ(created->aquarium->speed.stored, 1000);
    // 10 x 5 units of 72 pixels, 0.254 each: volume (2.54 x 2) x 1.27 x 2.54.
    EXPECT_EQ(created->water->volume.stored, 16387);

    const uint64_t presents = window_host_->presents();
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_TRUE(pump_until_presented(presents)) << "the open tank was never drawn";
    ASSERT_EQ(api_.Close(aquarium_), 1);
    const auto after_run = driver::read_tank_info(path);
    ASSERT_TRUE(after_run);
    EXPECT_EQ(after_run->aquarium->tank, created->aquarium->tank);

    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    const auto reloaded = driver::read_tank_info(path);
    ASSERT_TRUE(reloaded);
    expect_same_tank(*after_run, *reloaded);
}

TEST_F(LifecycleTest, New_ReportsEveryStepInOrder) {
    const std::string path = path_in_work("steps.lmn");
    ASSERT_EQ(api_.New(aquarium_, path.c_str(), 640, 480), 1);
    const auto codes = progress_codes();
    std::vector<uintptr_t> steps;
    for (uintptr_t c : codes) {
        if (steps.empty() || steps.back() != c) steps.push_back(c);
    }
    EXPECT_EQ(steps, (std::vector<uintptr_t>{2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308,
                                             2309, 2310, 2311}));
    // The start, then once before each of the eight steps of the tank stage.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2300u), 9);
    // Nothing went wrong on the way (the busy cursor's frames were found, for one).
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxNote));
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop));
}

TEST_F(LifecycleTest, CancelAtAnyStage_ClosesTheTankAndKeepsTheFileLoadable) {
    for (uintptr_t stage :
         {2300u, 2301u, 2302u, 2303u, 2304u, 2305u, 2306u, 2307u, 2308u, 2309u, 2310u}) {
        SCOPED_TRACE(stage);
        const std::string path = make_aquarium("cancel" + std::to_string(stage) + ".lmn");
        const std::string before = file_bytes(path);
        const auto saved = driver::read_tank_info(path);
        pictures_->clear_messages();
        pictures_->policy().cancel_progress = stage;
        EXPECT_EQ(api_.Open(aquarium_, path.c_str()), 0);
        pictures_->policy().cancel_progress = 0;
        EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxNote));  // the load failed
        // The busy cursor of the load went with it.
        const auto tank = plat::children_of(pictures_->tank_picture());
        ASSERT_EQ(tank.size(), 1u);
        EXPECT_EQ(plat::cursor_of(tank[0]), std::string());
        // Cancelled before anything was read: not one byte changed.
        if (stage == 2300) {
            EXPECT_EQ(file_bytes(path), before);
        }
        // No tank stayed open: Close has nothing to write.
        const std::string after_cancel = file_bytes(path);
        EXPECT_EQ(api_.Close(aquarium_), 1);
        EXPECT_EQ(file_bytes(path), after_cancel);
        // The file loads again with what it held.
        ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        ASSERT_EQ(api_.Close(aquarium_), 1);
        const auto reloaded = driver::read_tank_info(path);
        ASSERT_TRUE(saved && reloaded);
        expect_same_tank(*saved, *reloaded);
    }
}

TEST_F(LifecycleTest, ClockLaterThanNow_AsksQuestion2024) {
    const std::string path = make_aquarium("future.lmn");
    const u32 future = Get_Current_Seconds() + 3600;
    set_stored_clock(path, future);

    pictures_->clear_messages();
    pictures_->policy().yes = false;
    EXPECT_EQ(api_.Open(aquarium_, path.c_str()), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxQuestion));
    EXPECT_EQ(driver::read_tank_info(path)->aquarium->clock, future);

    pictures_->clear_messages();
    pictures_->policy().yes = true;
    EXPECT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxQuestion));
    ASSERT_EQ(api_.Close(aquarium_), 1);
    EXPECT_LT(driver::read_tank_info(path)->aquarium->clock, future);
}

// A damaged stored speed is run as the nearest speed of 0 to 100: one so high that a six-hour
// step of the catch-up was shorter than a second never moved its clock, and the opening never
// ended. The English edition's no-catch-up speed stays as stored.
TEST_F(LifecycleTest, StoredSpeedOutsideItsRange_IsRunAtTheNearestEnd) {
    const struct {
        double stored;
        i32 expected;  // thousandths, as stored after the close
    } cases[] = {
        {268436.456, 100000}, {101.0, 100000}, {100.0, 100000},
        {37.5, 37500},        {-1.0, 0},       {-0.001, -1},
    };
    const std::string path = make_aquarium("speed.lmn");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_EQ(set_clock_and_speed(path, Get_Current_Seconds() - 3600, c.stored), "");
        ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        ASSERT_EQ(api_.Close(aquarium_), 1);
        EXPECT_EQ(driver::read_tank_info(path)->aquarium->speed.stored, c.expected);
    }
}

TEST_F(LifecycleTest, RefusedNew_LeavesTheExistingFileAsItWas) {
    const std::string path = make_aquarium("keep.lmn");
    const std::string before = file_bytes(path);

    pictures_->clear_messages();
    EXPECT_EQ(api_.New(aquarium_, path.c_str(), 249, 480), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    EXPECT_EQ(api_.New(aquarium_, path.c_str(), 640, 40000), 0);
    EXPECT_EQ(file_bytes(path), before);

    // A cancelled load of the new tank brings the old file back.
    pictures_->policy().cancel_progress = 2304;
    pictures_->clear_messages();
    EXPECT_EQ(api_.New(aquarium_, path.c_str(), 800, 600), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop)) << "the New was not said to have failed";
    EXPECT_EQ(file_bytes(path), before);
    // Where there was no file, none is left.
    EXPECT_EQ(api_.New(aquarium_, path_in_work("cancelled.lmn").c_str(), 800, 600), 0);
    EXPECT_FALSE(fs::exists(path_in_work("cancelled.lmn")));
    pictures_->policy().cancel_progress = 0;

    // A template missing from the engine's file: nothing is made, nothing is left.
    fixtures::EngineRezOptions no_heater;
    no_heater.omit = "HtrI";
    unregister_engine();
    write_rez(no_heater);
    ASSERT_NE(register_engine(), 0);
    pictures_->clear_messages();
    EXPECT_EQ(api_.New(aquarium_, path.c_str(), 640, 480), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_FALSE(fs::exists(path_in_work("fresh.lmn")));
    EXPECT_EQ(api_.New(aquarium_, path_in_work("fresh.lmn").c_str(), 640, 480), 0);
    EXPECT_FALSE(fs::exists(path_in_work("fresh.lmn")));
    EXPECT_TRUE(stray_files().empty());
}

TEST_F(LifecycleTest, New_ReplacesAnExistingAquarium) {
    const std::string path = make_aquarium("replace.lmn", 640, 480);
    ASSERT_EQ(api_.New(aquarium_, path.c_str(), 800, 600), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    EXPECT_EQ(driver::read_tank_info(path)->aquarium->tank, (disk::Rect16Disk{0, 0, 600, 800}));
    EXPECT_TRUE(stray_files().empty());
}

// A file of several names (hard links) is never replaced by a new tank: the other names would keep
// the old content. The New is refused with the alert, told as refused, and every name keeps its
// bytes.
TEST_F(LifecycleTest, NewAtAFileOfSeveralNames_IsRefusedAndEveryNameKeepsItsContent) {
    const std::string path = make_aquarium("linked.lmn", 640, 480);
    const std::string other = path_in_work("other_name.lmn");
    fs::create_hard_link(path, other);
    const std::string before = file_bytes(path);
    pictures_->clear_messages();
    EXPECT_EQ(api_.New(aquarium_, path.c_str(), 800, 600), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop)) << "the New was not said to have failed";
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(file_bytes(other), before);
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_TRUE(stray_files().empty());
}

// A New whose path leads through a file where a folder should be cannot make a tank: refused
// with the alert and told as refused, whatever the reason carries no message code of its own.
TEST_F(LifecycleTest, NewUnderAFileInsteadOfAFolder_IsRefused) {
    const std::string file = make_aquarium("plain.lmn", 640, 480);
    const std::string before = file_bytes(file);
    pictures_->clear_messages();
    EXPECT_EQ(api_.New(aquarium_, (file + "/t.lmn").c_str(), 800, 600), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop)) << "the New was not said to have failed";
    EXPECT_EQ(file_bytes(file), before);
    EXPECT_TRUE(stray_files().empty());
}

TEST_F(LifecycleTest, PathsThatDoNotFit_AreRefusedWithoutCutting) {
    // 255 bytes fit the files' length-prefixed strings; 256 do not.
    const std::string folder = work_.string() + "/";
    const std::string fits = folder + std::string(255 - folder.size() - 4, 'a') + ".lmn";
    const std::string too_long = folder + std::string(256 - folder.size() - 4, 'b') + ".lmn";
    ASSERT_EQ(fits.size(), 255u);
    ASSERT_EQ(too_long.size(), 256u);
    pictures_->clear_messages();
    EXPECT_EQ(api_.New(aquarium_, too_long.c_str(), 640, 480), 0);
    EXPECT_EQ(api_.Open(aquarium_, too_long.c_str()), 0);
    // An empty path names nothing: refused as quietly.
    EXPECT_EQ(api_.New(aquarium_, "", 640, 480), 0);
    EXPECT_EQ(api_.Open(aquarium_, ""), 0);
    EXPECT_TRUE(pictures_->messages().empty());
    EXPECT_FALSE(fs::exists(too_long));
    EXPECT_EQ(api_.New(aquarium_, fits.c_str(), 640, 480), 1);
    EXPECT_EQ(api_.Close(aquarium_), 1);
    EXPECT_EQ(api_.Open(aquarium_, fits.c_str()), 1);
    EXPECT_EQ(api_.Close(aquarium_), 1);
}

// Counts the resources of a type in a file, with the test's own resource manager.
i16 count_in_file(const std::string& path, Res_Type type) {
    Init_Res_Manager();
    const i16 file = Open_Res_File(std::string_view(path));
    const i16 count = file >= 0 ? Count_Cur_File_Res(type) : -1;
    Get_Res_Error();
    Close_Res_Manager();
    return count;
}

TEST_F(LifecycleTest, EnglishEdition_StartsWithTwoFoodsAndFourMedicines) {
    const std::string japanese = make_aquarium("japanese.lmn");
    EXPECT_EQ(count_in_file(japanese, Four_CC("Fd_I")), 0);
    EXPECT_EQ(count_in_file(japanese, Four_CC("DrgI")), 0);
    unregister_engine();
    ASSERT_NE(register_engine("1.1", 32, 1), 0);
    const std::string english = make_aquarium("english.lmn");
    EXPECT_EQ(count_in_file(english, Four_CC("Fd_I")), 2);
    EXPECT_EQ(count_in_file(english, Four_CC("DrgI")), 4);
    // They load without a question and come back unchanged.
    pictures_->clear_messages();
    ASSERT_EQ(api_.Open(aquarium_, english.c_str()), 1);
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxQuestion));
    ASSERT_EQ(api_.Close(aquarium_), 1);
    EXPECT_EQ(count_in_file(english, Four_CC("Fd_I")), 2);
}

// Each refusal of Open names its reason: only a file marked read-only is called locked or
// read-only; a folder and a damaged or foreign file are files that cannot be opened.
TEST_F(LifecycleTest, OpenRefusals) {
    unregister_engine();
    write_rez_naming_codes();
    ASSERT_NE(register_engine(), 0);

    const std::string garbage = path_in_work("garbage.lmn");
    std::ofstream(garbage) << "not a resource file";
    const std::string whole = make_aquarium("whole.lmn");
    const std::string bytes = file_bytes(whole);
    const std::string truncated = path_in_work("truncated.lmn");
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::string folder = path_in_work("folder.lmn");
    fs::create_directory(folder);
    const std::string read_only = make_aquarium("locked.lmn");
    chmod(read_only.c_str(), 0444);
    const std::string engine_rez = (engine_dir_ / "lumarind.rez").string();
    const struct {
        std::string path;
        const char* code;  // the text the alert starts with
    } cases[] = {
        {path_in_work("missing.lmn"), "code 51  "},
        {read_only, "code 75  "},
        {garbage, "code 29  "},
        {truncated, "code 29  "},
        {folder, "code 29  "},
        {engine_rez, "code "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        pictures_->clear_messages();
        EXPECT_EQ(api_.Open(aquarium_, c.path.c_str()), 0);
        std::string alert;
        for (const auto& m : pictures_->messages()) {
            if (m.message == HOST_MSG_ALERT && m.code == kAlertBoxStop) alert = m.text;
        }
        EXPECT_EQ(alert.rfind(c.code, 0), 0u) << alert;
    }
    // Neither the ledger file nor the global data file opens as a tank.
    const std::string ledger = (root_ / "system" / "lumarind.ljn").string();
    const std::string global = (root_ / "system" / "windows" / "lumarind.bin").string();
    for (const std::string& own : {ledger, global}) {
        SCOPED_TRACE(own);
        EXPECT_EQ(api_.Open(aquarium_, own.c_str()), 0);
    }
    // The engine's own files are still open and serve a new tank; none is replaced by one.
    EXPECT_EQ(api_.New(aquarium_, path_in_work("after.lmn").c_str(), 640, 480), 1);
    for (const std::string& own : {engine_rez, ledger, global}) {
        SCOPED_TRACE(own);
        const std::string before = file_bytes(own);
        EXPECT_EQ(api_.New(aquarium_, own.c_str(), 640, 480), 0);
        EXPECT_EQ(file_bytes(own), before);
    }
    EXPECT_EQ(api_.Close(aquarium_), 1);
    pictures_->clear_messages();
    unregister_engine();
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop));  // the ledgers were written at the end
}

TEST_F(LifecycleTest, ExportAndCloseImport_NeverTouchTheEnginesOrTheTanksFile) {
    auto* export_item = api_.Export;
    auto* close_import = api_.CloseImport;
    ASSERT_TRUE(export_item && close_import);
    const std::string tank = path_in_work("open.lmn");
    ASSERT_EQ(api_.New(aquarium_, tank.c_str(), 640, 480), 1);
    const std::string item = path_in_work("fish.fsh");
    EXPECT_EQ(export_item(aquarium_, 1, 2, 0, item.c_str()), 0);  // only the open tank exports
    EXPECT_EQ(export_item(aquarium_, 0, 2, 0, nullptr), 0);
    // The engine's file, the global data file, the ledger file and the tank's file are opened in
    // this order (numbers 0 to 3): none of them is an import source.
    pictures_->clear_messages();
    for (int32_t handle : {1, 2, 3, 4, 999}) EXPECT_EQ(close_import(aquarium_, handle), 1);
    EXPECT_EQ(api_.Close(aquarium_), 1);
    EXPECT_TRUE(driver::read_tank_info(tank).has_value());
    EXPECT_EQ(api_.New(aquarium_, path_in_work("again.lmn").c_str(), 640, 480), 1);
    EXPECT_EQ(api_.Close(aquarium_), 1);
    // The ledgers are still there to be written at the end.
    unregister_engine();
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop));
}

// Every file of a folder with a hash of its bytes and its modification time (in ticks).
std::map<std::string, std::pair<size_t, int64_t>> folder_state(const fs::path& dir) {
    std::map<std::string, std::pair<size_t, int64_t>> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        out[entry.path().filename().string()] = {
            std::hash<std::string>()(file_bytes(entry.path().string())),
            fs::last_write_time(entry.path()).time_since_epoch().count()};
    }
    return out;
}

// An installed engine's folder is read-only: a whole session writes nothing there.
TEST_F(LifecycleTest, EngineFolder_IsNeverWritten) {
    const auto before = folder_state(engine_dir_);
    fs::permissions(engine_dir_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string tank = make_aquarium("session.lmn");
    pictures_->clear_messages();
    const uint64_t presents = window_host_->presents();
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    ASSERT_TRUE(pump_until_presented(presents)) << "the open tank was never drawn";
    EXPECT_EQ(api_.Close(aquarium_), 1);
    unregister_engine();
    fs::permissions(engine_dir_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    EXPECT_EQ(folder_state(engine_dir_), before);
    EXPECT_TRUE(fs::exists(root_ / "system" / "lumarind.ljn"));
}

}  // namespace
}  // namespace host_test
