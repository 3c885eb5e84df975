// OpenImport, VersionCheck and Import: bringing items into the open tank from item files, and a
// backdrop from a plain bitmap file.
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "engine/lumarind_api.h"
#include "host/aquarium_exports.h"
#include "host/engine_lock.h"
#include "host/file_locks.h"
#include "host/list_kinds.h"
#include "host/list_protocol.h"
#include "host/registration.h"
#include "model/files/res_scope.h"
#include "model/files/version_files.h"
#include "presentation/decor_import.h"
#include "presentation/old_egg_pictures.h"
#include "presentation/tank_window_port.h"
#include "presentation/tank_world.h"
#include "tank/aquarium_state.h"
#include "tank/import_picture.h"
#include "tank/item_adding.h"
#include "tank/item_import.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Res_Error;
using toolbox::kCodeCannotOpenFile;
using toolbox::kCodeStopped;
using toolbox::kMsgResMissing;
using toolbox::kPStringMaxLength;
using toolbox::Open_Res_File;
using toolbox::Report_Error;
using toolbox::Res_Presence;
using toolbox::Set_Import_Path;

using tank::Add_Plant_From_Resource;
using tank::Aquarium_File;
using tank::Check_Import_Picture_File;
using tank::Get_Engine_Data_File;
using tank::Get_Import_Picture_Path;
using tank::Import_Accessory;
using tank::Import_Drug;
using tank::Import_Egg;
using tank::Import_Fish_From_File;
using tank::Import_Food;
using tank::Set_Import_Picture_Path;

using presentation::Copy_Egg_Pictures;
using presentation::Import_Background_Bitmap;
using presentation::Redraw_Whole_Tank;
using presentation::Replace_Background;
using presentation::Tank_Offscreen;

using namespace lumarind_api;

namespace {

constexpr i16 kAlertImportFish = 1036;
constexpr i16 kAlertImportPlant = 1038;
constexpr i16 kAlertImportAccessory = 1043;
constexpr i16 kAlertImportFood = 1057;
constexpr i16 kAlertImportDrug = 1056;
constexpr i16 kAlertNotImportable = 1047;
constexpr i16 kAlertNoSuchItem = 1072;
constexpr i16 kAlertPlantHeader = 1035;
constexpr i16 kAlertPlantId = 1034;
constexpr i16 kCodeNoGravel = 80;
constexpr i16 kAskReplaceBackdrop = 2026;
constexpr i16 kCodeQuestion = 2;
constexpr u16 kSoundFishArrived = 17232;
constexpr u16 kSoundItemPlaced = 2203;
constexpr u16 kSoundStockAdded = 24413;
constexpr i16 kGravelId = 4020;
constexpr i16 kCustomBackdropId = 4011;

// Invalidates the whole window; a null window is skipped, so callers may pass one.
void repaint(plat::Window window) {
    if (window) plat::invalidate(window, std::nullopt, true);
}

// The version of the item file for that kind of item: 0, or the check's code (83, 84, 66).
i16 check_version(i16 file, i32 kind) {
    // Fish and eggs share one pair of resource types, so one check serves both.
    switch (kind) {
        case kListFish:
        case kListEgg:
            return files::Check_Item_File_Version(file, Four_CC("FsTI"), Four_CC("FiVe"));
        case kListPlant:
            return files::Check_Item_File_Version(file, Four_CC("PlTI"), Four_CC("PlVe"));
        case kListAccessory:
            return files::Check_Item_File_Version(file, Four_CC("AccI"), Four_CC("AcVe"));
        case kListFood:
            return files::Check_Item_File_Version(file, Four_CC("Fd_I"), Four_CC("FdVe"));
        case kListDrug:
            return files::Check_Item_File_Version(file, Four_CC("DrgI"), Four_CC("DrVe"));
        // A kind without a version check, such as gravel, passes as usable.
        default:
            return 0;
    }
}

// Groups the kinds as check_version does. The 0 for other kinds isn't shown to anyone, because
// check_version can't fail for them. A kind that gets a check there needs its alert here.
i16 alert_of(i32 kind) {
    switch (kind) {
        case kListFish:
        case kListEgg:
            return kAlertImportFish;
        case kListPlant:
            return kAlertImportPlant;
        case kListAccessory:
            return kAlertImportAccessory;
        case kListFood:
            return kAlertImportFood;
        case kListDrug:
            return kAlertImportDrug;
        default:
            return 0;
    }
}

i32 import_fish_or_egg(i16 file, i32 kind, i32 index) {
    const bool fish = kind == kListFish;
    // The list index is turned into the item's id first; without an id nothing is imported.
    const auto id = host::Import_Item_Id(kind, index, kAlertNoSuchItem);
    if (!id) {
        Report_Error(kAlertNoSuchItem, 0, 0);
        return 0;
    }
    i16 new_id = 0;
    // The call needs a place for the new id, but nothing here uses it afterwards.
    const i16 e = fish ? Import_Fish_From_File(*id, file, new_id) : Import_Egg(*id, file, new_id);
    if (e != 0) {
        Report_Error(kAlertImportFish, e, 0);
        return 0;
    }
    host::Play_List_Sound(kSoundFishArrived);
    return 1;
}

i32 import_plant(i16 file, i32 index) {
    // A plant needs the tank's gravel, so this is tested before the file is asked for an id.
    // Missing gravel is shown as code 80; any other failure keeps its own code.
    if (const i16 gravel = Res_Presence(kGravelId, Four_CC("BAPC")); gravel != 0) {
        Report_Error(kAlertImportPlant, gravel == kMsgResMissing ? kCodeNoGravel : gravel, 0);
        return 0;
    }
    const auto id = host::Import_Item_Id(kListPlant, index, kAlertPlantHeader);
    if (!id) {
        Report_Error(kAlertPlantId, host::kCodeMissing, 0);
        return 0;
    }
    const i16 e = Add_Plant_From_Resource(*id, file);
    if (e != 0) Report_Error(kAlertImportPlant, e, 0);
    if (e == 0) host::Play_List_Sound(kSoundItemPlaced);
    // The tank is redrawn after a failed import too, while the sound is played only after a
    // successful one.
    Redraw_Whole_Tank();
    return e == 0 ? 1 : 0;
}

// One item of an import file by list kind (the file current): 1 when imported.
i32 import_item(i16 file, i32 kind, i32 index) {
    // The version is checked before anything is copied from the file, so a file that fails leaves
    // the tank unchanged.
    if (const i16 e = check_version(file, kind); e != 0) {
        Report_Error(alert_of(kind), e, 0);
        return 0;
    }
    switch (kind) {
        case kListFish:
        case kListEgg: {
            // The pictures go into the engine's data file before the fish or egg is added. The
            // redraw below follows whether or not the adding worked.
            Copy_Egg_Pictures(file, Get_Engine_Data_File());
            const i32 done = import_fish_or_egg(file, kind, index);
            Redraw_Whole_Tank();
            return done;
        }
        case kListPlant:
            return import_plant(file, index);
        case kListAccessory: {
            // Accessories, foods and drugs are imported by file alone; the index has no effect on
            // them.
            const i16 e = Import_Accessory(file);
            if (e != 0) {
                Report_Error(kAlertImportAccessory, e, 0);
                return 0;
            }
            // Without an offscreen picture of the tank there is nothing to redraw and no sound,
            // but the accessory is in and the result is still 1.
            if (Tank_Offscreen() != nullptr) {
                Redraw_Whole_Tank();
                host::Play_List_Sound(kSoundItemPlaced);
            }
            return 1;
        }
        case kListFood:
        case kListDrug: {
            const i16 e = kind == kListFood ? Import_Food(file) : Import_Drug(file);
            if (e != 0) {
                Report_Error(alert_of(kind), e, 0);
                return 0;
            }
            host::Play_List_Sound(kSoundStockAdded);
            return 1;
        }
        case kListGravel: {
            // The gravel import tells of its own failures; a keeper's "no" imports nothing either.
            const i16 e = Replace_Background(file);
            Redraw_Whole_Tank();
            return e == 0 ? 1 : 0;
        }
        default:
            return 0;
    }
}

// Works from the picture path that OpenImport remembered, and gives 0 when there is none.
i32 import_backdrop() {
    const std::string& path = Get_Import_Picture_Path();
    if (path.empty()) return 0;
    // A backdrop that is stored but cannot be read now is the keeper's too: asked about alike.
    if (Res_Presence(kCustomBackdropId, Four_CC("BAPC")) != kMsgResMissing &&
        Report_Error(kAskReplaceBackdrop, kCodeQuestion, 0) == kCodeStopped) {
        return 0;
    }
    // The backdrop import tells of its own failures.
    const i16 e = Import_Background_Bitmap(path);
    Redraw_Whole_Tank();
    return e == 0 ? 1 : 0;
}

}  // namespace

// Gives the file number + 1 for an item file, a fixed handle for a picture, or -1. The text is
// tried as an item file first and as a picture only when that fails.
int32_t OpenImport(int32_t, const char* path) {
    // A path that does not fit the import path's field is refused, never cut.
    if (path == nullptr || std::strlen(path) == 0 || std::strlen(path) > kPStringMaxLength)
        return -1;
    const std::string text(path);
    // The bitmap check draws and the remembered paths are the engine's: all under the lock.
    const host::WriteLockGuard lock;
    // This refusal shows no alert, unlike the one at the end for a file of neither sort.
    if (!lock.held()) return -1;
    if (Set_Import_Path(text)) {
        // An item file that another opener has is neither read nor moved from meanwhile.
        plat::FileLock item_lock;
        // Lock_Data_File has already shown the alert, so this returns without a second one and
        // doesn't try the picture.
        if (!host::Lock_Data_File(text, kAlertNotImportable, item_lock)) return -1;
        const CurrentResFile current(Get_Cur_Res_File());
        const i16 file = Open_Res_File(std::string_view(text));
        Get_Res_Error();
        // Import_File_Of takes the handle, not the file number: file 7 is looked up, and returned,
        // as 8.
        if (file > 0 && host::Import_File_Of(file + 1)) {
            // The lock moves into the table kept by file number; left in item_lock it would end
            // with this block while the file stays open.
            host::Keep_Import_Lock(file, std::move(item_lock));
            return file + 1;
        }
    }
    if (Check_Import_Picture_File(text)) {
        // The handle for a picture is the same whatever the file, so the path is stored for Import
        // to find later.
        Set_Import_Picture_Path(text);
        return host::kImportPictureHandle;
    }
    Report_Error(kAlertNotImportable, kCodeCannotOpenFile, 0);
    return -1;
}

// Gives 1 when the file's version can be used. Only fish, eggs and plants are checked; for any
// other kind the answer is 0 without an alert, though Import may still take it.
int32_t VersionCheck(plat::Window window, int32_t import_handle, int32_t list_kind) {
    if (import_handle < 1) return 0;
    i32 usable = 0;
    {
        // Nothing is changed here, so a read lock is enough. The inner block ends it before the
        // window is repainted.
        const host::ReadLockGuard lock;
        // A lock that wasn't got is treated like an unknown handle: no file, and 0 as the answer.
        const auto file = lock.held() ? host::Import_File_Of(import_handle) : std::nullopt;
        if (file && (list_kind == kListFish || list_kind == kListEgg || list_kind == kListPlant)) {
            const i16 e = check_version(*file, list_kind);
            if (e != 0) Report_Error(alert_of(list_kind), e, 0);
            usable = e == 0 ? 1 : 0;
        }
    }
    repaint(window);
    return usable;
}

// Gives 1 when the item was imported, else 0. A handle below 1 is refused before the lock is
// taken, and the window isn't repainted then.
int32_t Import(plat::Window window, int32_t import_handle, int32_t list_kind, int32_t item_index) {
    if (import_handle < 1) return 0;
    i32 done = 0;
    {
        const host::WriteLockGuard lock;
        // An import changes the tank, so it needs the write lock and an open aquarium file.
        if (lock.held() && Aquarium_File() > 0) {
            // A backdrop comes from the remembered picture path, so its handle isn't looked up as
            // a file.
            if (list_kind == kListBackdrop) {
                done = import_backdrop();
            } else if (const auto file = host::Import_File_Of(import_handle)) {
                // The item file has to be the current one while import_item runs.
                const CurrentResFile current(*file);
                done = import_item(*file, list_kind, item_index);
            }
        }
    }
    // Runs after the lock's block has ended, and also when nothing was imported.
    repaint(window);
    return done;
}
