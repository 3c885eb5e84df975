// The updater's commands: registration, examining a user file, its state and preview, and its
// conversion through a work copy that replaces the file only when the conversion succeeded.
#include "updater/updater_commands.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/instance_lock.h"
#include "toolbox/context.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "updater/conversion.h"
#include "updater/convert_file.h"
#include "updater/preview.h"
#include "updater/rez_locator.h"
#include "updater/updater_texts.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Count_Cur_File_Res;
using toolbox::Destroy_Memory_Pool;
using toolbox::Dispose_Picture;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_File_Res_By_Index;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_File_Type;
using toolbox::Get_Res_Info;
using toolbox::Init_Res_Manager;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Set_Res_Compaction;
using toolbox::Use_Res_File;

namespace updater {

namespace {

constexpr Res_Type kDefaultPictureType = Four_CC("PICT");
constexpr i16 kDefaultPictureId = 264;

struct UpdaterState {
    bool registered = false;
    plat::InstanceLock lock;
    PreviewPalette palette{};
    std::string rez_path;
    std::string file_path;
    std::string status;  // UTF-8
    i32 kind = -1;
    i32 current = 0;
    i32 has_picture = 0;
    Mem_Handle file_picture = nullptr;
    i16 index_id = 0;
    Mem_Handle default_picture = nullptr;
    bool user_file_open = false;
};

UpdaterState& state() {
    static UpdaterState s;
    return s;
}

void stop_box(const char* text) {
    plat::message_box(kCaption, text, plat::MessageBoxButtons::Ok, plat::MessageBoxIcon::Error);
}

// Copies UTF-8 `text` into `buffer` as code page 932 with its terminator.
void copy_text(const std::string& text, char* buffer) {
    const std::string cp932 = plat::utf8_to_cp932(text).value_or(std::string());
    std::memcpy(buffer, cp932.c_str(), cp932.size() + 1);
}

void reset() {
    auto& s = state();
    s.file_path.clear();
    s.status.clear();
    s.kind = -1;
    s.index_id = 0;
    s.has_picture = 0;
    s.current = 0;
    s.file_picture = nullptr;
    Use_Res_File(kSourceFile);
    s.default_picture = Get_Cur_File_Res(kDefaultPictureType, kDefaultPictureId);
    Get_Res_Error();
}

// The preview of the examined file (its index record's picture), when it has one.
void find_file_picture() {
    auto& s = state();
    const FileKind& kind = kKinds[static_cast<size_t>(s.kind)];
    Use_Res_File(kUserFile);
    Mem_Handle index = Get_Cur_File_Res_By_Index(kind.index_type, 1);
    if (index != nullptr) {
        u16 id = 0;
        Res_Type type = 0;
        u8 name[256];
        Get_Res_Info(index, &id, &type, name);
        s.index_id = static_cast<i16>(id);
        Release_Res(index);
    }
    s.file_picture = Get_Cur_File_Res(kind.picture_type, static_cast<u16>(s.index_id));
    Get_Res_Error();
    if (s.file_picture != nullptr) s.has_picture = 1;
}

i32 examine(const char* path) {
    auto& s = state();
    s.file_path = path;
    Use_Res_File(kUserFile);
    s.current = 0;
    for (size_t row = 0; row < kKinds.size(); ++row) {
        const FileKind& kind = kKinds[row];
        if (Count_Cur_File_Res(kind.version_type) > 0 &&
            Needs_Update(kind.index_type, kind.version_type) == 0) {
            s.kind = static_cast<i32>(row);
            s.current = 1;
            s.status = kStatusCurrent;
            break;
        }
    }
    if (s.current == 0) {
        s.status = kStatusNeedsUpdate;
        const u32 file_type = Get_Res_File_Type(s.file_path);
        if (file_type == 0) return 0;
        for (size_t row = 0; row < kKinds.size(); ++row) {
            if (kKinds[row].file_type == file_type) s.kind = static_cast<i32>(row);
        }
        if (s.kind < 0) return 0;
    }
    if (kKinds[static_cast<size_t>(s.kind)].picture_type == 0) return 1;
    find_file_picture();
    return 1;
}

// Closes the user's file and frees its preview, which no map holds afterwards.
void close_user_file() {
    auto& s = state();
    if (!s.user_file_open) return;
    Close_Res_File(kUserFile);
    Get_Res_Error();
    s.user_file_open = false;
    if (s.file_picture != nullptr) Dispose_Picture(s.file_picture);
    s.file_picture = nullptr;
}

// The name of the n-th candidate for the work copy of this process.
std::string work_copy_name(int n) {
    return kWorkCopyPrefix + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
}

// A copy of `path` (from plat::replace_target) beside it, with its owner, group and permissions
// where they may be kept (plat::keep_access), under the first work-copy name that no file has yet
// (a file of that name that the updater did not make is never touched); its path, or nothing when
// it cannot be made.
std::optional<std::string> make_work_copy(const std::string& path) {
    const auto bytes = plat::read_file_bytes(path);
    if (!bytes) return std::nullopt;
    for (int n = 0; n < kWorkCopyNames; ++n) {
        const std::string copy_path = plat::folder_of(path) + work_copy_name(n);
        plat::FileError error = plat::FileError::None;
        auto copy = plat::File::create_new(copy_path, &error);
        if (!copy) {
            if (error == plat::FileError::Exists) continue;
            return std::nullopt;
        }
        if (!copy->write_at(0, *bytes) || plat::keep_access(*copy, path) != plat::FileError::None ||
            !copy->close()) {
            plat::remove_file(copy_path);
            return std::nullopt;
        }
        return copy_path;
    }
    return std::nullopt;
}

// Converts the examined file: the user's file is closed, a work copy beside it is converted
// and written back, and only a finished copy replaces the file. The user's file is open again
// afterwards. True when converted.
bool convert_through_work_copy(Res_Type file_type) {
    auto& s = state();
    const std::string path = s.file_path;
    close_user_file();
    // A link stays a link: the file it leads to is the one replaced.
    const auto target = plat::replace_target(path);
    const auto copy_path = target ? make_work_copy(*target) : std::nullopt;
    bool ok = copy_path.has_value();
    if (ok) {
        const i16 copy = Open_Res_File(*copy_path);
        if (copy >= 0) {
            ok = copy == kUserFile && Convert_File(file_type, copy, *copy_path) == 1;
            // The write-back packs the file, giving back the space of replaced records.
            if (ok) Set_Res_Compaction(3);
            Close_Res_File(copy);
            ok = Get_Res_Error() == 0 && ok;
        } else {
            ok = false;
        }
        if (ok) {
            auto finished = plat::File::open(*copy_path, plat::OpenMode::ReadWrite);
            ok = finished &&
                 plat::commit_replace(*finished, *copy_path, *target) == plat::FileError::None;
        }
        if (!ok) plat::remove_file(*copy_path);
    }
    if (Open_Res_File(path) == kUserFile) {
        s.user_file_open = true;
        if (s.has_picture != 0) find_file_picture();
    }
    Get_Res_Error();
    return ok;
}

i32 convert() {
    auto& s = state();
    if (s.current == 1) return 0;
    if (s.kind < 0 || !s.user_file_open) return 0;  // nothing examined
    if (!convert_through_work_copy(kKinds[static_cast<size_t>(s.kind)].file_type)) {
        stop_box(kConversionFailedText);
        return 0;
    }
    plat::message_box(kCaption, kConversionDoneText, plat::MessageBoxButtons::Ok,
                      plat::MessageBoxIcon::None);
    return 1;
}

void free_everything() {
    Close_Res_Manager();
    Destroy_Memory_Pool();
}

}  // namespace

i32 Updater_Command(i32 command, i32 sub_code, char* text, Mem_Handle* picture_out) {
    auto& s = state();
    switch (command) {
        case 0:
            if (sub_code == 7 && text != nullptr) {
                s.rez_path = std::string(text).substr(0, kPathBufferSize - 1);
                return 1;
            }
            if (sub_code == 6 && text != nullptr) {
                std::memcpy(text, s.rez_path.c_str(), s.rez_path.size() + 1);
                return 1;
            }
            return 0;
        case 1:
            reset();
            return 1;
        case 2:
            return text != nullptr ? examine(text) : 0;
        case 3:
            if (sub_code == 100 && text != nullptr) {
                copy_text(s.status, text);
                return 1;
            }
            if (sub_code == 200) return s.has_picture;
            if (sub_code == 300 && text != nullptr) {
                std::strcpy(text, s.current == 1 ? "NO" : "YES");
                return 1;
            }
            return 0;
        case 4:
            if (sub_code != 200 || picture_out == nullptr) return 0;
            *picture_out = s.has_picture == 1 ? s.file_picture : s.default_picture;
            return 1;
        case 5:
            return convert();
        default:
            return 0;
    }
}

i32 Register_Updater(uintptr_t) {
    auto& s = state();
    auto lock = plat::InstanceLock::try_acquire(kInstanceLockName);
    if (lock.status() != plat::InstanceLock::Status::Acquired) return 0;
    const auto rez_path = Find_Updater_Rez();
    if (!rez_path) return 0;
    // The library's own pool: everything the updater and its resource-file manager allocate.
    Destroy_Memory_Pool();
    auto pool = std::unique_ptr<toolbox::MemoryPool>(new (std::nothrow) toolbox::MemoryPool);
    if (pool == nullptr) return 0;
    toolbox::context().memory.pool = std::move(pool);
    toolbox::context().memory.rules = toolbox::kSmallLibraryMemoryRules;
    s.palette = Load_Pict_Palette();
    std::string path = *rez_path;
    Updater_Command(0, 7, path.data(), nullptr);
    Init_Res_Manager(toolbox::kSmallLibraryResConfig);
    if (Open_Res_File(*rez_path) != kSourceFile) {
        plat::message_box(kInsertCdCaption, "", plat::MessageBoxButtons::Ok,
                          plat::MessageBoxIcon::None);
        stop_box(kRezNotOpenedText);
        free_everything();
        return 0;
    }
    s.lock = std::move(lock);
    s.registered = true;
    reset();
    return 1;
}

i32 Unregister_Updater() {
    auto& s = state();
    if (!s.registered) return 1;
    free_everything();
    s = UpdaterState{};
    return 1;
}

i32 Open_User_File(const char* path) {
    auto& s = state();
    if (!s.registered || path == nullptr) return 0;
    close_user_file();
    reset();
    if (!plat::File::open(path, plat::OpenMode::ReadWrite)) {
        stop_box(kWriteProtectedText);
        return 0;
    }
    // A path that does not fit the manager's PString, or "Updater.rez" itself, is no user file.
    const i16 file =
        std::strlen(path) <= kPathBufferSize - 1 ? Open_Res_File(std::string_view(path)) : -1;
    Get_Res_Error();
    if (file != kUserFile) {
        if (file > kUserFile) Close_Res_File(file);
        stop_box(kNotResourceFileText);
        return 0;
    }
    s.user_file_open = true;
    reset();
    return examine(path);
}

i32 Close_User_File() {
    if (!state().registered) return 1;
    close_user_file();
    reset();
    return 1;
}

i32 Update_User_File() {
    return state().registered ? Updater_Command(5, 0, nullptr, nullptr) : 0;
}

i32 List_User_File(i32 code, char* buffer) {
    if (!state().registered || (code != 100 && code != 200 && code != 300)) return 0;
    return Updater_Command(3, code, buffer, nullptr);
}

i32 List_User_Picture(i32 code, const Updater_Picture_Target* target) {
    auto& s = state();
    if (!s.registered) return 0;
    Mem_Handle picture = nullptr;
    if (Updater_Command(4, code, nullptr, &picture) != 1) return 0;
    if (picture != nullptr) return Draw_Picture(target, picture, s.palette);
    return Fill_Grey(target);
}

}  // namespace updater
