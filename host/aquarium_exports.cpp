// Open, New, Close, Export and CloseImport: checked entries into the aquarium file operations.
#include "host/aquarium_exports.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "host/engine.h"
#include "host/engine_lock.h"
#include "host/file_locks.h"
#include "host/list_kinds.h"
#include "host/registration.h"
#include "host/water_change.h"
#include "model/disk/tank_records.h"
#include "model/files/install_folder.h"
#include "model/files/ledger_files.h"
#include "model/world.h"
#include "platform/file.h"
#include "presentation/old_egg_pictures.h"
#include "presentation/tank_window_port.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/export_relations.h"
#include "tank/import_picture.h"
#include "tank/item_export.h"
#include "tank/sibling_path.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Close_Res_File;
using toolbox::Create_Res_File;
using toolbox::Get_Res_Error;
using toolbox::kCodeCannotOpenFile;
using toolbox::kCodeStopped;
using toolbox::kNoteSoundFailed;
using toolbox::kPStringMaxLength;
using toolbox::Map_Os_Error;
using toolbox::Open_Res_File;
using toolbox::OsErr;
using toolbox::Play_Sound;
using toolbox::Report_Error;
using toolbox::Res_Write_Error_Of;
using toolbox::Reset_Palette_Settings;
using toolbox::Set_Import_Path;
using toolbox::Set_Res_Write_Mode;

using model::world;
using toolbox::Point16;

using tank::Aquarium_File;
using tank::Break_Egg_Relations;
using tank::Break_Fish_Relations;
using tank::Close_Aquarium_File;
using tank::Close_Tank_File;
using tank::Confirm_Remove_Egg;
using tank::Confirm_Remove_Fish;
using tank::Create_Aquarium_File;
using tank::Export_Outcome;
using tank::Export_To_Item_File;
using tank::Forget_Import_Picture;
using tank::Fresh_Sibling_Path;
using tank::Get_Engine_Data_File;
using tank::Get_Tank_Name;
using tank::Hold_Tank_File_Lock;
using tank::Item_File_Export;
using tank::Item_File_Problem;
using tank::kAlertNewFailed;
using tank::Open_Aquarium_File;
using tank::Reset_Aquarium_File_Record;

using presentation::Copy_Egg_Pictures;
using presentation::Fit_Tank_Window;
using presentation::Invalidate_Tank;
using presentation::Redraw_Whole_Tank;

namespace fs = std::filesystem;

namespace host {
namespace {

// The path when it fits the 255-byte strings the files and records hold; a longer one is refused,
// never cut.
std::optional<std::string> checked_path(const char* path) {
    if (path == nullptr) return std::nullopt;
    const size_t length = std::strlen(path);
    if (length == 0 || length > kPStringMaxLength) return std::nullopt;
    return std::string(path, length);
}

void restart_write_back_clock() {
    if (Engine* engine = current_engine()) engine->restart_write_back_clock();
}

// Closes the open aquarium the way Close does; false when it stays open (its save was refused).
bool close_open_aquarium() {
    if (Aquarium_File() <= 0) return true;
    Set_Res_Write_Mode(1);
    Close_Aquarium_File();
    Set_Res_Write_Mode(2);
    // A water change belongs to its tank: medicine dosed later must not go into it.
    End_Water_Change();
    Invalidate_Tank();
    restart_write_back_clock();
    return Aquarium_File() <= 0;
}

// Whether `path` names one of the files the engine keeps open: its resource file, the global
// data file or the ledger file.
bool is_engine_own_path(const std::string& path) {
    std::error_code ec;
    for (const std::optional<std::string>& own :
         {std::optional<std::string>(engine_res_path()), files::Global_Data_File_Path(),
          files::Default_Ledger_Path()}) {
        if (own && !own->empty() && fs::equivalent(path, *own, ec)) return true;
    }
    return false;
}

disk::File_Record record_for(const std::string& path, i16 file) {
    disk::File_Record record = disk::Reset_File_Record();
    record.path = *disk::Name256::from(path);
    record.file_ref = file;
    return record;
}

i16 open_aquarium_path(const std::string& path) {
    Reset_Aquarium_File_Record();
    plat::FileLock lock;
    if (!Lock_Data_File(path, kAlertOpenFailed, lock)) return -1;
    Hold_Tank_File_Lock(std::move(lock));
    const i16 file = Open_Res_File(std::string_view(path));
    Get_Res_Error();
    // The engine's own files are already open and must never be taken for (and closed as) a tank.
    if (file <= 0 || is_engine_own_file(file)) {
        Reset_Aquarium_File_Record();
        Report_Error(kAlertOpenFailed, kCodeNotResourceFile, 0);
        return -1;
    }
    Copy_Egg_Pictures(file, Get_Engine_Data_File());
    const i16 status = Open_Aquarium_File(record_for(path, file));
    if (status != 0) Close_Tank_File();
    restart_write_back_clock();
    return status;
}

void remove_quietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Creates and fills the new aquarium in a file of its own: 0 and that file's path, or the
// status of the step that failed (the half-made file is removed).
i16 build_new_file(const std::string& target, Point16 top_left, Point16 bottom_right,
                   std::string& built) {
    const auto temp = Fresh_Sibling_Path(target, "NEW");
    if (!temp) return kCodeCannotCreate;
    Create_Res_File(std::string_view(*temp));
    if (Get_Res_Error() != 0) return kCodeCannotCreate;
    const i16 file = Open_Res_File(std::string_view(*temp));
    Get_Res_Error();
    if (file <= 0) {
        remove_quietly(*temp);
        return kCodeCannotOpen;
    }
    const i16 status = Create_Aquarium_File(file, top_left, bottom_right);
    Close_Res_File(file);
    const OsErr closed = Get_Res_Error();
    if (status != 0 || closed != 0) {
        remove_quietly(*temp);
        return status != 0 ? status : Map_Os_Error(closed);
    }
    built = *temp;
    return 0;
}

// Puts the built file in the target's place, keeping the old file (when there was one) under a
// second name until the new aquarium has loaded. The target always names a whole file.
struct Replacement {
    std::string target;
    std::optional<std::string> old_copy;

    bool commit(const std::string& built) {
        std::error_code ec;
        if (fs::exists(target, ec)) {
            old_copy = Fresh_Sibling_Path(target, "OLD");
            if (!old_copy) return false;
            fs::create_hard_link(target, *old_copy, ec);
            if (ec) {
                old_copy.reset();
                return false;
            }
        }
        // The new file keeps what the keeper gave the old one; the rename reaches the disk with
        // the folder synced, as a write-back's does.
        auto file = plat::File::open(built, plat::OpenMode::ReadWrite);
        if (!file || plat::keep_access(*file, target) != plat::FileError::None ||
            plat::finish_replace(built, target) != plat::FileError::None) {
            drop_old_copy();
            return false;
        }
        return true;
    }
    // The new aquarium did not load: the old file comes back (or the new one goes).
    void roll_back() {
        std::error_code ec;
        if (old_copy) {
            fs::rename(*old_copy, target, ec);
            old_copy.reset();
        } else {
            fs::remove(target, ec);
        }
    }
    void drop_old_copy() {
        if (old_copy) remove_quietly(*old_copy);
        old_copy.reset();
    }
};

i16 create_new_aquarium(const std::string& path, i32 width, i32 height) {
    if (width < kTankSideMin || height < kTankSideMin || width > kTankSideMax ||
        height > kTankSideMax) {
        Report_Error(kAlertNewFailed, kCodeTankTooSmall, 0);
        return kCodeCannotCreate;
    }
    // The engine's own files are open under their paths: none is ever replaced by a tank.
    if (is_engine_own_path(path)) {
        Report_Error(kAlertNewFailed, kCodeCannotCreate, 0);
        return kCodeCannotCreate;
    }
    // A link stays a link: the file it leads to is the one replaced. A file of several names
    // (hard links) is refused: replaced, the other names would keep the old content.
    plat::FileError refused = plat::FileError::None;
    const std::optional<std::string> target = plat::replace_target(path, &refused);
    if (!target) {
        const OsErr why = Res_Write_Error_Of(refused);
        const i16 code = why != 0 ? Map_Os_Error(why) : kCodeCannotCreate;
        Report_Error(kAlertNewFailed, code, 0);
        return code;
    }
    if (!close_open_aquarium()) return kCodeStopped;
    // A tank that another opener has is not replaced; the lock goes over to the new file.
    std::error_code ec;
    const bool replacing = fs::exists(path, ec);
    plat::FileLock lock;
    if (replacing && !Lock_Data_File(path, kAlertNewFailed, lock)) return kCodeFileInUse;
    const Point16 top_left{0, 0};
    const Point16 bottom_right{static_cast<i16>(height), static_cast<i16>(width)};
    std::string built;
    i16 status = build_new_file(*target, top_left, bottom_right, built);
    if (status != 0) {
        Report_Error(kAlertNewFailed, status, 0);
        return status;
    }
    if (!lock.held()) lock = plat::FileLock::lock(built);
    Replacement replacement{*target, std::nullopt};
    if (!replacement.commit(built)) {
        remove_quietly(built);
        Report_Error(kAlertNewFailed, kCodeCannotCreate, 0);
        return kCodeCannotCreate;
    }
    Reset_Aquarium_File_Record();
    Hold_Tank_File_Lock(std::move(lock));
    const i16 file = Open_Res_File(std::string_view(path));
    Get_Res_Error();
    status = file > 0 ? Open_Aquarium_File(record_for(path, file)) : kCodeCannotOpen;
    restart_write_back_clock();
    if (status != 0) {
        if (file > 0) Close_Tank_File();
        Reset_Aquarium_File_Record();
        replacement.roll_back();
        Report_Error(kAlertNewFailed, status, 0);
        return status;
    }
    replacement.drop_old_copy();
    return 0;
}

// Exports the fish or clutch (a table index) into the item file at `path` after undoing the
// relations the user agreed to give up. A file the engine or the tank holds open is refused.
// The status, and whether the item left the tank for the file.
Export_Outcome export_into(const std::string& path, i32 kind, i16 item) {
    const bool fish = kind == lumarind_api::kListFish;
    std::error_code ec;
    const bool existing = fs::exists(path, ec);
    const std::string tank = Get_Tank_Name();
    if (is_engine_own_path(path) || (!tank.empty() && fs::equivalent(path, tank, ec))) {
        Report_Error(existing ? kAlertExportExistingFile : kAlertExportNewFile, kCodeCannotOpenFile,
                     0);
        return {kCodeCannotOpenFile, false};
    }
    // A fish file that another opener has is not written meanwhile.
    plat::FileLock lock;
    if (existing && !Lock_Data_File(path, kAlertExportExistingFile, lock))
        return {kCodeFileInUse, false};
    const Item_File_Export done = Export_To_Item_File(
        fish, item, path, [&] { fish ? Break_Fish_Relations(item) : Break_Egg_Relations(item); });
    switch (done.problem) {
        case Item_File_Problem::CannotCreate:
            Report_Error(kAlertExportNewFile, kCodeCannotCreate, 0);
            return {kCodeCannotCreate, false};
        case Item_File_Problem::CannotOpen:
            Report_Error(done.existing ? kAlertExportExistingFile : kAlertExportNewFile,
                         done.outcome.status, 0);
            return {done.outcome.status, false};
        case Item_File_Problem::None:
            break;
    }
    return done.outcome;
}

// Shows how an export ended: nothing when the user cancelled (4001), the fish's (1040) or
// clutch's (1041) alert with any other failure, else the export sound (a sound that cannot be
// played is noted).
void report_export(i16 status, i16 alert) {
    if (status == kCodeStopped) return;
    if (status != 0) {
        Report_Error(alert, status, 0);
        return;
    }
    if (const i16 sound = Play_Sound(kSoundExported); sound != 0)
        Report_Error(kNoteSoundFailed, sound, 0);
}

}  // namespace

bool Is_Read_Only_File(const char* path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Attributes that cannot be read count as read-only. A folder or a damaged file is not
    // read-only: opening it as a resource file fails, and says so.
    if (ec) return true;
    // The read-only attribute: nobody may write the file.
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & kWrite) == fs::perms::none || access(path, R_OK) != 0;
}

}  // namespace host

using namespace host;

i32 Open(i32, const char* path) {
    const auto checked = checked_path(path);
    if (!checked) return 0;
    WriteLockGuard lock;
    if (!lock.held()) return 0;
    // A missing file is told apart from a read-only one, so the user looks for the right fault.
    std::error_code ec;
    if (!fs::exists(*checked, ec)) {
        Report_Error(kAlertOpenFailed, kCodeFileNotFound, 0);
        return 0;
    }
    if (Is_Read_Only_File(checked->c_str())) {
        Report_Error(kAlertOpenFailed, kCodeReadOnly, 0);
        return 0;
    }
    if (!close_open_aquarium()) return 0;
    return open_aquarium_path(*checked) == 0 ? 1 : 0;
}

i32 New(i32, const char* path, i32 width, i32 height) {
    const auto checked = checked_path(path);
    if (!checked) return 0;
    WriteLockGuard lock;
    if (!lock.held()) return 0;
    if (create_new_aquarium(*checked, width, height) != 0) return 0;
    Fit_Tank_Window();
    return 1;
}

i32 Close(i32) {
    WriteLockGuard lock;
    if (!lock.held()) return 0;
    // A tank whose save the user refused stays open: 0 tells the program so.
    if (!close_open_aquarium()) return 0;
    if (Engine* engine = current_engine()) engine->clear_tank_failure();
    return 1;
}

i32 Export(i32, i32 source, i32 list_kind, i32 item_index, const char* path) {
    const auto checked = checked_path(path);
    if (!checked || source != 0) return 0;
    WriteLockGuard lock;
    if (!lock.held()) return 0;
    Set_Import_Path(*checked);
    // 1 only when the item went into the file (a failure is shown by its alert and gives 0).
    bool exported = false;
    if (list_kind == lumarind_api::kListFish) {
        const auto fish = static_cast<i16>(item_index);
        if (item_index >= 0 && item_index < world().fish.count() && Confirm_Remove_Fish(fish)) {
            const Export_Outcome done = export_into(*checked, lumarind_api::kListFish, fish);
            report_export(done.status, kAlertFishExport);
            exported = done.moved;
        }
    } else if (list_kind == lumarind_api::kListEgg) {
        const i16 egg = Laid_Clutch_Index(item_index);
        if (egg >= 0 && Confirm_Remove_Egg(egg)) {
            const Export_Outcome done = export_into(*checked, lumarind_api::kListEgg, egg);
            report_export(done.status, kAlertEggExport);
            exported = done.moved;
        }
    }
    Redraw_Whole_Tank();
    Reset_Palette_Settings();
    return exported ? 1 : 0;
}

i32 CloseImport(i32, i32 import_handle) {
    WriteLockGuard lock;
    if (!lock.held()) return 0;
    if (import_handle == kImportPictureHandle) {
        Forget_Import_Picture();
    } else {
        // Only an import source may be closed here, never a file the engine or the tank holds.
        const i16 file = static_cast<i16>(import_handle - 1);
        if (file >= 0 && !is_engine_own_file(file) && file != Aquarium_File()) {
            Close_Res_File(file);
            Get_Res_Error();
            Release_Import_Lock(file);
        }
    }
    Reset_Palette_Settings();
    return 1;
}
