// Close tells the program whether the aquarium was closed: a tank whose save failed and whose
// keeper chose not to go on stays open, and Close says so. New makes tanks from 250 to 32767
// pixels a side, fits the tank window, and names the failure of a file it cannot replace, write
// or read back, leaving nothing behind; a closed tank leaves the window; an opened or new tank's
// periodic write-back counts its five minutes from the opening. Export names the file it cannot
// make and the fish it could not export, and takes the exported fish's name label out of the
// window. The engine is linked in, so that the test can make the disk fail, hold the clock and read
// the tank window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/lumarind_api.h"
#include "fishgen/entry_points.h"
#include "model/files/install_folder.h"
#include "model/world.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/window/window.h"
#include "presentation/tank_redraw.h"
#include "presentation/tank_world.h"
#include "tank/aquarium_state.h"
#include "tests/host/linked_engine_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/engine_values.h"
#include "toolbox/message_text.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace {

namespace fs = std::filesystem;

class CloseExport : public host_test::LinkedEngineTest {
  protected:
    CloseExport() : LinkedEngineTest("lumarind-close-") {}

    // A new tank, and a fish file of two generated fish opened as an import source: its handle.
    void new_tank_and_fish_source(int32_t& source) {
        const std::string tank = (root_ / "tank.lmn").string();
        ASSERT_EQ(New(aquarium_, tank.c_str(), 640, 480), 1);
        const fs::path fish = root_ / "corydoras.fsh";
        const fs::path type = fs::path(LUMARIND_DATA_DIR) / "fish-types" / "1400-corydoras.fty";
        ASSERT_EQ(fishgen::Generate_Fish_Entry(type.string(), fish.string(), "TRUE", "FALSE", "2"),
                  fishgen::rcGenerate_was_successful);
        source = OpenImport(aquarium_, fish.c_str());
        ASSERT_GT(source, 0);
        ASSERT_NE(source, 999);
    }
    // A new tank with one generated fish, brought in through an import as a keeper brings one.
    void new_tank_with_a_fish() {
        int32_t source = 0;
        ASSERT_NO_FATAL_FAILURE(new_tank_and_fish_source(source));
        ASSERT_EQ(Import(0, source, lumarind_api::kListFish, 0), 1);
        ASSERT_EQ(CloseImport(aquarium_, source), 1);
        ASSERT_EQ(model::world().fish.count(), 1);
    }
    static std::string file_bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names of the files in the test's folder.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The texts of the stop alerts shown since the messages were last cleared.
    std::vector<std::string> stop_alerts() const {
        std::vector<std::string> texts;
        for (const driver::HostMessage& m : pictures_->messages()) {
            if (m.message == lumarind_api::HOST_MSG_ALERT && m.code == lumarind_api::kAlertBoxStop)
                texts.push_back(m.text);
        }
        return texts;
    }
    // The start of stop alert `alert`'s text about message code `code`: the code's text, then
    // the alert's own.
    static std::string stop_alert(int alert, int code) {
        return plat::cp932_to_utf8_lossy(
            toolbox::string_list_item(6100, static_cast<i16>(code)) + "  " +
            toolbox::string_list_item(6000, static_cast<i16>(alert - 1000)));
    }
    // Whether the tank window shows the tank picture with nothing drawn over it.
    static bool window_shows_only_the_tank() {
        const plat::Surface tank =
            toolbox::Pixel_Map_Surface(*toolbox::Port_Pixel_Map(presentation::Tank_Offscreen()));
        bool same = true;
        plat::read_surface(
            toolbox::Get_Tank_Window(), [&](const plat::Surface& shown, const plat::Palette&) {
                for (int32_t y = 0; y < std::min(shown.height(), tank.height()); ++y)
                    for (int32_t x = 0; x < std::min(shown.width(), tank.width()); ++x)
                        if (shown.at(x, y) != tank.at(x, y)) same = false;
            });
        return same;
    }
};

TEST_F(CloseExport, ATankWhoseSaveFailedAndWasNotGivenUp_StaysOpenAndCloseSaysSo) {
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    clock_.advance_ms(290000);  // ten seconds before the first write-back
    plat::FileFaults full;
    full.fail_writes_from = 0;
    plat::set_file_faults(full);
    pictures_->policy().yes = false;  // question 2012: do not go on without the save
    const int32_t refused = Close(aquarium_);
    plat::clear_file_faults();
    EXPECT_EQ(refused, 0);
    EXPECT_GT(tank::Aquarium_File(), 0) << "the tank was closed without its save";

    // The save the close tried counts as a write-back: the next comes five minutes after it, not
    // at the time the opening set.
    clock_.advance_ms(20000);
    plat::set_file_faults(plat::FileFaults{});  // counts the writes from here on
    ApplLoop_LM();
    EXPECT_EQ(plat::file_writes_counted(), 0) << "written back again just after the refused close";
    plat::clear_file_faults();

    pictures_->policy().yes = true;
    EXPECT_EQ(Close(aquarium_), 1);
    EXPECT_LE(tank::Aquarium_File(), 0);
}

// New makes tanks from 250 to 32767 pixels a side; one pixel beyond is refused.
TEST_F(CloseExport, New_MakesTanksFrom250To32767PixelsASide) {
    const struct {
        int32_t width, height, made;
    } cases[] = {{249, 250, 0},   {250, 249, 0},   {250, 250, 1},  {32768, 250, 0},
                 {32767, 250, 1}, {250, 32768, 0}, {250, 32767, 1}};
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const std::string path = (root_ / (size + ".lmn")).string();
        EXPECT_EQ(New(aquarium_, path.c_str(), c.width, c.height), c.made);
        EXPECT_EQ(std::filesystem::exists(path), c.made == 1);
    }
    EXPECT_EQ(Close(aquarium_), 1);
}

// New fits the tank window to the program's picture it lies in, whatever size that has taken.
TEST_F(CloseExport, New_FitsTheTankWindowToThePictureItLiesIn) {
    const plat::Window parent = pictures_->tank_picture();
    const auto tank = plat::children_of(parent);
    ASSERT_EQ(tank.size(), 1u);
    ASSERT_TRUE(plat::set_bounds(parent, plat::Bounds{0, 0, 700, 500}));
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    EXPECT_EQ(plat::bounds_of(tank[0]), (plat::Bounds{0, 0, 700, 500}));
    EXPECT_EQ(Close(aquarium_), 1);
}

// A New at a path naming a folder is refused with its alert: the folder stays as it was and no
// file of the New is left beside it.
TEST_F(CloseExport, ANewOverAFolder_LeavesNothingBehind) {
    const std::filesystem::path folder = root_ / "tank.lmn";
    std::filesystem::create_directory(folder);
    const std::set<std::string> before = listing();
    pictures_->clear_messages();
    EXPECT_EQ(New(aquarium_, folder.c_str(), 640, 480), 0);
    const auto& shown = pictures_->messages();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const driver::HostMessage& m) {
        return m.message == lumarind_api::HOST_MSG_ALERT && m.code == lumarind_api::kAlertBoxStop;
    })) << "the New was not said to have failed";
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A New whose file fails says why and leaves no file behind: a failed write of the empty file
// gives "cannot be created" (44), a failed write of the aquarium's records into it the full disk's
// code (47) even when the close after it writes the file in full, a file that cannot be read back
// "cannot be opened" (5), a file that cannot take the old one's place 44 with the old one kept;
// the ledger file's path is refused (44) and the ledger kept.
TEST_F(CloseExport, ANewWhoseFileFails_SaysWhyAndLeavesNothingBehind) {
    // The writes that make an empty resource file, before the aquarium's records.
    plat::set_file_faults(plat::FileFaults{});
    toolbox::Create_Res_File(std::string_view((root_ / "empty.rsrc").string()));
    ASSERT_EQ(toolbox::Get_Res_Error(), 0);
    const int64_t empty_file_writes = plat::file_writes_counted();
    plat::clear_file_faults();
    fs::remove(root_ / "empty.rsrc");
    ASSERT_GT(empty_file_writes, 0);
    const auto write_fails_at = [](int64_t index) {
        plat::FileFaults faults;
        faults.fail_write_at = index;
        return faults;
    };
    plat::FileFaults unreadable;
    unreadable.fail_reads = true;
    const std::string ledger = files::Default_Ledger_Path().value_or("");
    ASSERT_TRUE(fs::exists(ledger));

    // The second rename fails: the first puts the records in place inside the new file, the
    // second would put the new file in the old one's place.
    plat::FileFaults no_rename;
    no_rename.fail_rename_at = 1;
    // A file the New would replace.
    const std::string existing = (root_ / "existing.lmn").string();
    std::ofstream(existing, std::ios::binary) << "kept";

    const std::string path = (root_ / "tank.lmn").string();
    const struct {
        const char* what;
        std::string path;
        plat::FileFaults faults;
        int code;
    } cases[] = {
        {"empty file", path, write_fails_at(0), 44},
        {"records", path, write_fails_at(empty_file_writes), 47},
        {"read back", path, unreadable, 5},
        {"ledger", ledger, plat::FileFaults{}, 44},
        {"rename over a file", existing, no_rename, 44},
    };
    const std::set<std::string> before = listing();
    const std::string ledger_before = file_bytes(ledger);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::set_file_faults(c.faults);
        pictures_->clear_messages();
        const int32_t made = New(aquarium_, c.path.c_str(), 640, 480);
        plat::clear_file_faults();
        EXPECT_EQ(made, 0);
        const std::vector<std::string> alerts = stop_alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].rfind(stop_alert(1053, c.code), 0), 0u) << alerts[0];
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(file_bytes(ledger), ledger_before);
        EXPECT_EQ(file_bytes(existing), "kept");
    }
}

// A new tank holds its own file open and no other; once it is closed, none is left open.
TEST_F(CloseExport, ANewTank_KeepsOnlyItsOwnFileOpen) {
    const auto open_files = [] {
        int count = 0;
        for (i16 file = 0; file < 64; ++file) count += toolbox::Is_Res_File_Open(file) ? 1 : 0;
        return count;
    };
    const int before = open_files();
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    EXPECT_EQ(open_files(), before + 1);
    ASSERT_EQ(Close(aquarium_), 1);
    EXPECT_EQ(open_files(), before);
}

// An Open brings an old edition's egg picture of fish type 600 up to date before the tank loads:
// the tank's picture no longer carries the old mark (important colours 8) afterwards.
TEST_F(CloseExport, AnOpen_BringsAnOldEggPictureUpToDate) {
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    const fs::path fish = root_ / "angelfish.fsh";
    const fs::path type = fs::path(LUMARIND_DATA_DIR) / "fish-types" / "0600-angelfish.fty";
    ASSERT_EQ(fishgen::Generate_Fish_Entry(type.string(), fish.string(), "TRUE", "FALSE", "2"),
              fishgen::rcGenerate_was_successful);
    const int32_t source = OpenImport(aquarium_, fish.c_str());
    ASSERT_GT(source, 0);
    ASSERT_EQ(Import(0, source, lumarind_api::kListFish, 0), 1);
    ASSERT_EQ(CloseImport(aquarium_, source), 1);
    ASSERT_EQ(Close(aquarium_), 1);

    // The egg picture's important colours, stored as `mark` when given.
    constexpr u32 kOldMark = 8;
    const auto egg_picture_mark = [&](std::optional<u32> mark) {
        const i16 file = toolbox::Open_Res_File(std::string_view(path));
        EXPECT_GT(file, 0);
        u32 found = 0;
        {
            const toolbox::CurrentResFile current(file);
            toolbox::Mem_Handle h = nullptr;
            EXPECT_EQ(toolbox::Load_Cur_File_Res_By_Id(&h, toolbox::Four_CC("EGPC"), 600), 0);
            if (h != nullptr) {
                u8* dib = reinterpret_cast<toolbox::Picture_Rec*>(*h)->dib;
                if (mark) {
                    bytes::store_u32_le(dib + 36, *mark);
                    EXPECT_EQ(toolbox::Mark_And_Write_Res(h), 0);
                }
                found = bytes::load_u32_le(dib + 36);
                toolbox::Release_Res(h);
            }
        }
        toolbox::Close_Res_File(file);
        EXPECT_EQ(toolbox::Get_Res_Error(), 0);
        return found;
    };
    ASSERT_NE(egg_picture_mark(std::nullopt), kOldMark);
    ASSERT_EQ(egg_picture_mark(kOldMark), kOldMark);
    ASSERT_EQ(egg_picture_mark(std::nullopt), kOldMark) << "the old mark was not stored";

    ASSERT_EQ(Open(aquarium_, path.c_str()), 1);
    ASSERT_EQ(Close(aquarium_), 1);
    EXPECT_NE(egg_picture_mark(std::nullopt), kOldMark);
}

// A closed tank leaves the window: once its paint is served, the window shows the background
// alone.
TEST_F(CloseExport, AClosedTank_LeavesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(new_tank_with_a_fish());
    const auto one_colour = [] {
        bool same = true;
        plat::read_surface(toolbox::Get_Tank_Window(),
                           [&](const plat::Surface& shown, const plat::Palette&) {
                               for (int32_t y = 0; y < shown.height(); ++y)
                                   for (int32_t x = 0; x < shown.width(); ++x)
                                       if (shown.at(x, y) != shown.at(0, 0)) same = false;
                           });
        return same;
    };
    plat::pump_messages();
    ASSERT_FALSE(one_colour()) << "the tank is not shown";
    ASSERT_EQ(Close(aquarium_), 1);
    plat::pump_messages();
    EXPECT_TRUE(one_colour()) << "the closed tank is still shown";
}

// An Export into a folder that does not exist names the file it could not make (1059), then the
// fish it could not export (1040), both with "cannot be created" (44); the fish stays.
TEST_F(CloseExport, AnExportIntoAMissingFolder_NamesTheFileThenTheFish) {
    new_tank_with_a_fish();
    pictures_->clear_messages();
    const std::string path = (root_ / "missing" / "fish.fsh").string();
    EXPECT_EQ(Export(aquarium_, 0, lumarind_api::kListFish, 0, path.c_str()), 0);
    const std::vector<std::string> alerts = stop_alerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].rfind(stop_alert(1059, 44), 0), 0u) << alerts[0];
    EXPECT_EQ(alerts[1].rfind(stop_alert(1040, 44), 0), 0u) << alerts[1];
    EXPECT_EQ(model::world().fish.count(), 1);

    // A list index before the first fish or past the last names none: nothing is exported, made
    // or shown.
    const std::string none = (root_ / "none.fsh").string();
    for (const int32_t index : {-1, 1}) {
        SCOPED_TRACE(index);
        pictures_->clear_messages();
        EXPECT_EQ(Export(aquarium_, 0, lumarind_api::kListFish, index, none.c_str()), 0);
        EXPECT_TRUE(stop_alerts().empty());
        EXPECT_FALSE(fs::exists(none));
        EXPECT_EQ(model::world().fish.count(), 1);
    }
    EXPECT_EQ(Close(aquarium_), 1);
}

// CloseImport closes the import source it is handed; the tank's own file it leaves open.
TEST_F(CloseExport, CloseImport_ClosesTheImportSourceButNeverTheTank) {
    int32_t source = 0;
    ASSERT_NO_FATAL_FAILURE(new_tank_and_fish_source(source));
    const i16 file = static_cast<i16>(source - 1);
    ASSERT_TRUE(toolbox::Is_Res_File_Open(file));
    EXPECT_EQ(CloseImport(aquarium_, source), 1);
    EXPECT_FALSE(toolbox::Is_Res_File_Open(file)) << "the import source stayed open";
    const i16 tank = tank::Aquarium_File();
    EXPECT_EQ(CloseImport(aquarium_, tank + 1), 1);
    EXPECT_TRUE(toolbox::Is_Res_File_Open(tank));
    EXPECT_EQ(Close(aquarium_), 1);
}

// With the names shown, the exported fish's name label leaves the window with the fish.
TEST_F(CloseExport, AnExportedFish_TakesItsNameLabelOutOfTheWindow) {
    new_tank_with_a_fish();
    ASSERT_EQ(ShowNames(aquarium_, lumarind_api::kShowNamesOn), 1);
    presentation::Redraw_Tank_Region(nullptr);
    ASSERT_FALSE(window_shows_only_the_tank()) << "no name label in the window";
    const std::string path = (root_ / "exported.fsh").string();
    ASSERT_EQ(Export(aquarium_, 0, lumarind_api::kListFish, 0, path.c_str()), 1);
    EXPECT_EQ(model::world().fish.count(), 0);
    EXPECT_TRUE(window_shows_only_the_tank()) << "the exported fish's label stayed in the window";
    EXPECT_EQ(ShowNames(aquarium_, lumarind_api::kShowNamesOff), 1);
    EXPECT_EQ(Close(aquarium_), 1);
}

// Ten minutes with no tank open, then an Open or a New: the first turn writes nothing, the
// write-back comes once five minutes have passed since the tank was opened or made.
TEST_F(CloseExport, AnOpenedOrNewTank_IsWrittenBackFiveMinutesAfterwards) {
    const std::string path = (root_ / "tank.lmn").string();
    ASSERT_EQ(New(aquarium_, path.c_str(), 640, 480), 1);
    ASSERT_EQ(Close(aquarium_), 1);
    const std::string fresh = (root_ / "fresh.lmn").string();
    const struct {
        const char* how;
        std::function<int32_t()> open;
    } ways[] = {
        {"Open", [&] { return Open(aquarium_, path.c_str()); }},
        {"New", [&] { return New(aquarium_, fresh.c_str(), 640, 480); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        clock_.advance_ms(600000);
        ASSERT_EQ(way.open(), 1);
        plat::set_file_faults(plat::FileFaults{});  // counts the writes from here on
        ApplLoop_LM();
        EXPECT_EQ(plat::file_writes_counted(), 0) << "written back in the first turn";
        clock_.advance_ms(300017);
        ApplLoop_LM();
        EXPECT_GT(plat::file_writes_counted(), 0) << "no write-back five minutes afterwards";
        plat::clear_file_faults();
        EXPECT_EQ(Close(aquarium_), 1);
    }
}

}  // namespace
