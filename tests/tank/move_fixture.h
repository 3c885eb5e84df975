// The fixture of the moves between the tank and item files: a linked tank with the ledgers'
// files, kept in three states (before an export into a new item file, before one into an
// existing item file, and before an import), with helpers that move the fish or a clutch and that
// read where it is on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/lumarind_api.h"
#include "host/program_messages.h"
#include "model/disk/fish_records.h"
#include "model/files/ledger_files.h"
#include "model/files/res_scope.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/item_adding.h"
#include "tank/item_export.h"
#include "tank/item_import.h"
#include "tank/res_records.h"
#include "tests/tank/linked_tank.h"
#include "toolbox/engine_values.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace move_fixture {

using namespace model;
using namespace tank;
using namespace linked_tank;
using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::Create_Res_File;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Res_Error;
using toolbox::Open_Res_File;
using toolbox::Res_Type;
using toolbox::Set_Import_Path;
using toolbox::Use_Res_File;
namespace fs = std::filesystem;

inline const char* const kAnn = "Ann";

// Answers every question by going on.
class GoOnHost : public host::ProgramMessages {
  public:
    intptr_t send_host_message(plat::Window, u32 message, uintptr_t, intptr_t) override {
        return message == lumarind_api::HOST_MSG_ALERT ? lumarind_api::kHostAnswerGoOn : 0;
    }
};

// What a file holds on disk: whether the moving fish is among its fish (and its id), and its
// clutches.
struct ItemOnDisk {
    i16 fish_id = 0;  // the moving fish's id, 0 when it is not there
    i16 clutches = 0;
    i16 last_clutch_id = 0;
};

// The laid clutch 601's own id.
inline constexpr u32 kLaidClutch = 22;

// The fixture's states, each kept as copies of the files: the tank with Ann, who carries clutch
// 600, before an export into a new item file; the same with out.fsh already holding clutch 601,
// for an export into an existing one; and Ann exported into ann.fsh, for an import.
class InterruptedMove : public LinkedTankTest {
  protected:
    void SetUp() override {
        // Every opening at the same moment: a catch-up of the time a run takes would let the
        // pair breed and the clutches hatch.
        clock_.set_local(plat::LocalTime{2026, 100, 4, 10, 10, 0, 0});
        plat::set_clock_source(&clock_);
        LinkedTankTest::SetUp();
        fill_tank();
        add_type_family();
        reopen();
        for (const char* name : {"global.bin", "ledger.ljn"}) {
            Create_Res_File(std::string_view((root_ / name).string()));
            ASSERT_EQ(Get_Res_Error(), 0);
        }
        toolbox::set_host_services(&host_);
        close_all();
        keep("export-new");
        ASSERT_EQ(open_all(), 0);
        ASSERT_EQ(export_to("out.fsh", false), 0);
        close_all();
        keep("export-existing");
        ASSERT_EQ(open_all(), 0);
        ASSERT_EQ(export_to("ann.fsh", true), 0);
        close_all();
        keep("import");
    }
    void TearDown() override {
        plat::clear_file_faults();
        close_all();
        toolbox::set_host_services(nullptr);
        LinkedTankTest::TearDown();
        plat::set_clock_source(nullptr);
    }

    // Opens the ledgers from their files, as registration does.
    void open_ledgers() {
        ledgers_ = {};
        ledgers_.global_file = Open_Res_File(std::string_view((root_ / "global.bin").string()));
        ledgers_.ledger_file = Open_Res_File(std::string_view((root_ / "ledger.ljn").string()));
        files::Load_Fish_Ledger(ledgers_);
        files::Load_Egg_Ledger(ledgers_);
        Set_Tank_Ledgers(&ledgers_);
    }
    // Opens the ledgers and then the tank, as the engine does: the opening's code.
    i16 open_all() {
        open_ledgers();
        const i16 file = Open_Res_File(std::string_view(tank_));
        return Open_Aquarium_File(record_of(file));
    }
    // open_all() with the allocation after `after` more failing: the opening's code, and whether
    // the failure was reached.
    std::pair<i16, bool> open_all_failing_after(long after) {
        open_ledgers();
        const i16 file = Open_Res_File(std::string_view(tank_));
        toolbox::pool().fail_after(after);
        const i16 e = Open_Aquarium_File(record_of(file));
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        return {e, failed};
    }
    // Closes the tank and the ledgers' files, writing them back.
    void close_all() {
        if (Aquarium_File() > 0) Close_Tank_File();
        Dispose_World();
        Reset_Simulation();
        Set_Tank_Ledgers(nullptr);
        for (i16 file : {ledgers_.global_file, ledgers_.ledger_file})
            if (file > 0) Close_Res_File(file);
        ledgers_ = {};
        Get_Res_Error();
        Use_Res_File(engine_);
    }
    void keep(const std::string& state) {
        fs::create_directories(root_ / state);
        for (const char* name : {"tank.lmn", "global.bin", "ledger.ljn", "out.fsh", "ann.fsh"}) {
            if (fs::exists(root_ / name)) fs::copy_file(root_ / name, root_ / state / name);
        }
    }
    void restore(const std::string& state) {
        for (const char* name : {"out.fsh", "ann.fsh"}) fs::remove(root_ / name);
        for (const auto& entry : fs::directory_iterator(root_ / state))
            fs::copy_file(entry.path(), root_ / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }

    static i16 fish_named(const std::string& name) {
        for (i16 i = 0; i < world().fish.count(); ++i) {
            const auto& n = world().fish[i].name;
            if (std::string_view(reinterpret_cast<const char*>(n.data() + 1), n[0]) == name)
                return i;
        }
        return -1;
    }
    // Exports the moving fish (Ann with her clutch) or the laid clutch 601 into the item file
    // `name`.
    i16 export_to(const std::string& name, bool ann) {
        const std::string path = (root_ / name).string();
        Set_Import_Path(path);
        i16 item = fish_named(moving_);
        if (!ann) {
            for (i16 i = 0; i < world().eggs.count(); ++i)
                if (world().eggs[i].id == 601) item = i;
        }
        const Item_File_Export out = Export_To_Item_File(ann, item, path, {});
        toolbox::Reset_Palette_Settings();
        return out.outcome.status;
    }
    // Imports the moving fish, or the item file's clutch, from the item file `name`: the import's
    // code (-1 when it is not there).
    i16 import_from(const std::string& name, bool clutch) {
        const std::string path = (root_ / name).string();
        const ItemOnDisk held = on_disk(name);
        const i16 previous = Get_Cur_Res_File();
        const i16 item = Open_Res_File(std::string_view(path));
        Use_Res_File(previous);
        i16 new_id = 0;
        i16 e = -1;
        if (clutch && held.last_clutch_id != 0) {
            e = Import_Egg(held.last_clutch_id, item, new_id);
        } else if (!clutch && held.fish_id != 0) {
            e = Import_Fish_From_File(held.fish_id, item, new_id);
        }
        Close_Res_File(item);
        Get_Res_Error();
        return e;
    }
    // Ann's record and the record of the clutch she carries in the item file `name`.
    std::pair<std::optional<disk::Fish_Info_Record>, std::optional<disk::Egg_Info_Record>>
    ann_and_clutch_in(const std::string& name) {
        const i16 previous = Get_Cur_Res_File();
        const i16 file = Open_Res_File(std::string_view((root_ / name).string()));
        Use_Res_File(file);
        auto ann = tank::read_by_id<disk::Fish_Info_Record>(on_disk(name).fish_id);
        auto clutch =
            ann ? tank::read_by_id<disk::Egg_Info_Record>(ann->carried_egg_id) : std::nullopt;
        Close_Res_File(file);
        Get_Res_Error();
        Use_Res_File(previous);
        return {ann, clutch};
    }
    // The record of clutch `id` in the item file `name`.
    std::optional<disk::Egg_Info_Record> clutch_in(const std::string& name, i16 id) {
        const i16 previous = Get_Cur_Res_File();
        const i16 file = Open_Res_File(std::string_view((root_ / name).string()));
        Use_Res_File(file);
        auto clutch = tank::read_by_id<disk::Egg_Info_Record>(id);
        Close_Res_File(file);
        Get_Res_Error();
        Use_Res_File(previous);
        return clutch;
    }
    static bool laid_clutch_in_tank() {
        for (i16 i = 0; i < world().eggs.count(); ++i)
            if (world().eggs[i].own_id == kLaidClutch) return true;
        return false;
    }
    // The item file paths that the records of moves in the file at `path` hold, as stored.
    std::vector<std::string> moves_recorded_in(const std::string& path) {
        std::vector<std::string> out;
        const fs::path copy = root_ / "copy-moves";
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        const i16 previous = Get_Cur_Res_File();
        const i16 file = Open_Res_File(std::string_view(copy.string()));
        if (file > 0) {
            const Res_Type type = Four_CC("MvPd");
            for (i16 i = 1; i <= Count_Cur_File_Res(type); ++i) {
                files::LoadedRes res;
                if (toolbox::Load_Cur_File_Res_By_Index(res.out(), type, i) != 0) continue;
                const auto bytes = res.bytes();
                // The fixed part, and the token in a record of this version (directions 3, 4).
                const std::size_t path_at = bytes.size() > 0 && bytes[0] >= 3 ? 48 + 16 : 48;
                if (bytes.size() > path_at) out.emplace_back(bytes.begin() + path_at, bytes.end());
            }
            Close_Res_File(file);
        }
        Get_Res_Error();
        Use_Res_File(previous);
        fs::remove(copy);
        return out;
    }
    ItemOnDisk on_disk(const std::string& name) {
        ItemOnDisk out;
        if (!fs::exists(root_ / name)) return out;
        const fs::path copy = root_ / ("copy-" + fs::path(name).filename().string());
        fs::copy_file(root_ / name, copy, fs::copy_options::overwrite_existing);
        const i16 previous = Get_Cur_Res_File();
        const i16 file = Open_Res_File(std::string_view(copy.string()));
        EXPECT_GT(file, 0) << name << " does not open";
        if (file > 0) {
            const Res_Type fish = disk::Fish_Info_Record::kType;
            for (i16 i = 1; i <= Count_Cur_File_Res(fish); ++i) {
                files::LoadedRes res;
                i16 id = 0;
                if (toolbox::Load_Cur_File_Res_By_Index(res.out(), fish, i) != 0) continue;
                toolbox::Get_Res_Id(&id, res.get());
                const auto info = disk::unpack<disk::Fish_Info_Record>(res.bytes());
                if (info && info->name.view() == moving_) out.fish_id = id;
            }
            const Res_Type clutch = disk::Egg_Info_Record::kType;
            out.clutches = Count_Cur_File_Res(clutch);
            for (i16 i = 1; i <= out.clutches; ++i) {
                files::LoadedRes res;
                if (toolbox::Load_Cur_File_Res_By_Index(res.out(), clutch, i) == 0)
                    toolbox::Get_Res_Id(&out.last_clutch_id, res.get());
            }
            Close_Res_File(file);
        }
        Get_Res_Error();
        Use_Res_File(previous);
        fs::remove(copy);
        return out;
    }

    plat::ManualClock clock_;
    files::Ledgers ledgers_;
    std::string moving_ = kAnn;  // the fish that moves
    GoOnHost host_;
};

}  // namespace move_fixture
