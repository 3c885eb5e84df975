// The install procedure: checks, the disk-space rule and the file-by-file copy of the table.
#include "upgrade/install.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file.h"
#include "platform/file_copy.h"
#include "toolbox/deliverables.h"
#include "upgrade/install_lookup.h"
#include "upgrade/interrupted_upgrade.h"

namespace upgrade {

namespace {

constexpr Install_File_Entry kSystemFiles[] = {
    {"lmdsound.dll", 17}, {"lumarind.dll", 8}, {"lumarind.rez", 18}, {"updater.dll", 8}};
constexpr Install_File_Entry kPatternFiles[] = {{"GP15000.rez", 19},
                                                {"GP17000.rez", 20},
                                                {"GP19000.rez", 21},
                                                {"GP21000.rez", 22},
                                                {"GP23000.rez", 23}};
constexpr Install_File_Entry kGrowthFiles[] = {
    {"aw1.rez", 24},   {"aw2.rez", 25},   {"aw3a.rez", 26},  {"aw3b.rez", 27},  {"aw3c.rez", 28},
    {"aw3d.rez", 29},  {"aw4aa.rez", 30}, {"aw4ab.rez", 31}, {"aw4ac.rez", 32}, {"aw4ad.rez", 33},
    {"aw4ba.rez", 34}, {"aw4bb.rez", 35}, {"aw4bc.rez", 36}, {"aw4bd.rez", 37}, {"kf.rez", 38}};
constexpr Install_File_Entry kProgramFiles[] = {{"lumarind.exe", 8}, {"updater.exe", 8}};

constexpr Install_Group kGroups[] = {{"LMSystem", kSystemFiles, false},
                                     {"VUDIDIva", kPatternFiles, false},
                                     {"ZUVIDIDAze", kGrowthFiles, false},
                                     {"LMMain", kProgramFiles, true}};

constexpr u64 kDiskMargin = 2097152;

u64 size_in(const std::string& folder, std::string_view name) {
    return plat::file_size(Install_Path(folder, name)).value_or(0);
}

u64 group_sizes(const std::string& folder, bool program_group) {
    u64 total = 0;
    for (const Install_Group& group : kGroups) {
        if (group.program_folder != program_group) continue;
        for (const Install_File_Entry& f : group.files) total += size_in(folder, f.name);
    }
    return total;
}

// The version number of a file as the comparison takes it: 0 without a stamp.
u32 comparable_version(const std::string& path) {
    u32 ms = 0, ls = 0;
    u32 version = File_Version(path, &ms, &ls);
    Reset_File_Version(&version);
    return version;
}

// A table file on its way in: the new copy waits beside its target under a name of its own until
// every copy of the upgrade is there; then the copies go into place, each replaced file kept
// under a name of its own until all are in, so that a failure can put every one back.
struct Pending_File {
    std::string target;
    std::string staged;    // the new copy
    std::string replaced;  // a second name of the replaced file while the copies go in
    bool had_target = false;
    bool kept = false;      // the replaced file has its second name
    bool in_place = false;  // the new copy is the target
    i32 failure_code = 0;
};

// The file an installed path stands for: a symbolic link's target, so that the upgrade replaces
// the file the link names and the link stays.
std::string followed(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const auto target = std::filesystem::canonical(path, ec);
    return ec ? path : target.string();
}

// What staging one file came to.
enum Install_File_Result { kFileCopied, kFileNewerStays, kFileCopyFailed };

// The copy of `name` from the source folder beside its target, unless the installed copy is newer.
Install_File_Result stage_newer_file(const std::string& source_folder, std::string_view name,
                                     const std::string& target_folder, Pending_File& pending) {
    const std::string source = Install_Path(source_folder, name);
    pending.target = followed(Install_Path(target_folder, name));
    if (comparable_version(source) < comparable_version(pending.target)) return kFileNewerStays;
    pending.staged = Name_Beside(pending.target, kStagedMark);
    if (plat::copy_file_new(source, pending.staged) != plat::FileError::None) {
        pending.staged.clear();
        return kFileCopyFailed;
    }
    return kFileCopied;
}

// Stages every file of `group`; the failing entry's code, or 0.
i32 stage_group(const Install_Group& group, const std::string& source, const std::string& folder,
                std::vector<Pending_File>& pending) {
    for (const Install_File_Entry& f : group.files) {
        Pending_File file;
        file.failure_code = f.failure_code;
        const Install_File_Result result = stage_newer_file(source, f.name, folder, file);
        if (result == kFileCopyFailed) return f.failure_code;
        if (result == kFileCopied) pending.push_back(std::move(file));
    }
    return 0;
}

// Puts the installation back as it was: new copies out, replaced files back, then staged ones
// removed (last, so that a run stopped meanwhile still reads as not put in and is undone by the
// next one). Adds to `not_put_back` each installed file that could not be put back: its new copy
// stays in place, or, when that could not be taken out either, the old copy is kept under its name
// beside the target (Name_Beside kReplacedMark).
void roll_back(std::vector<Pending_File>& pending, std::vector<std::string>& not_put_back) {
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        bool put_back = true;
        if (it->kept) {
            put_back = Put_Back(it->replaced, it->target);
        } else if (it->in_place) {
            put_back = plat::remove_file(it->target);
        }
        if (!put_back) not_put_back.push_back(it->target);
    }
    for (const Pending_File& file : pending) {
        if (!file.in_place && !file.staged.empty()) plat::remove_file(file.staged);
    }
    pending.clear();
}

// Moves every staged copy into place, keeping each replaced file beside its target; the failing
// entry's code (with everything put back as far as it goes), or 0.
i32 commit(std::vector<Pending_File>& pending, std::vector<std::string>& not_put_back) {
    for (Pending_File& file : pending) {
        const i32 failure_code = file.failure_code;  // `file` is gone once rolled back
        file.had_target = plat::file_exists(file.target);
        if (file.had_target) {
            // The installed file keeps a second name until every copy is in, and its own name
            // goes to the new copy in one step: whenever the upgrade stops, the file is there.
            file.replaced = Name_Beside(file.target, kReplacedMark);
            if (!plat::link_file(file.target, file.replaced)) {
                roll_back(pending, not_put_back);
                return failure_code;
            }
            file.kept = true;
        }
        if (plat::rename_file(file.staged, file.target) != plat::FileError::None) {
            roll_back(pending, not_put_back);
            return failure_code;
        }
        file.in_place = true;
    }
    return 0;
}

// After a commit: the replaced files go and the new copies are made writable by their owner.
void settle(std::vector<Pending_File>& pending) {
    for (Pending_File& file : pending) {
        if (file.kept) plat::remove_file(file.replaced);
        plat::make_owner_writable(file.target);
    }
    pending.clear();
}

}  // namespace

std::span<const Install_Group> Install_File_Table() {
    return kGroups;
}

std::string Install_Path(const std::string& folder, std::string_view name) {
    const std::string file = toolbox::deliverable_file_name(name);
    if (auto existing = plat::resolve_in_folder(folder, file)) return *existing;
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + file;
}

bool SufficientDiskSpaceAvailable(const std::string& engine_folder,
                                  const std::string& source_folder) {
    const u64 free = plat::free_disk_space(engine_folder).value_or(0);
    return Staged_Bytes(engine_folder, source_folder) + kDiskMargin <= free;
}

u64 Staged_Bytes(const std::string& engine_folder, const std::string& source_folder) {
    u64 staged = group_sizes(source_folder, true);
    for (const Install_Group& group : kGroups) {
        if (group.program_folder) continue;
        for (const Install_File_Entry& f : group.files) {
            const std::string source = Install_Path(source_folder, f.name);
            if (comparable_version(source) >= comparable_version(Install_Path(engine_folder, f.name)))
                staged += plat::file_size(source).value_or(0);
        }
    }
    return staged;
}

i32 Upgrade_Version(std::string_view source_folder, std::string_view version_text,
                    std::vector<std::string>* not_put_back) {
    std::vector<std::string> unrestored;
    std::vector<std::string>& left = not_put_back != nullptr ? *not_put_back : unrestored;
    if (version_text != kUpgradeVersionText) return kUpgradeWrongVersion;
    // An upgrade stopped half-way (its process killed) is finished or undone first, so that this
    // one starts from an installation that is whole.
    Recover_Interrupted_Upgrades(Installation_Folders(), kUpgradeVersion, left);
    const auto engine_folder = Find_Engine_Dir();
    if (!engine_folder) return kUpgradeNotInstalled;
    if (Read_Installed_Version().value_or(kVersionBeforeUpgrade) > kUpgradeVersion)
        return kUpgradeNewerInstalled;
    const std::string source(source_folder);
    if (!SufficientDiskSpaceAvailable(*engine_folder, source)) return kUpgradeNoDiskSpace;
    // Every new copy is made before any installed file is touched, so that a file that cannot be
    // copied, or a missing program folder, leaves the installation as it was.
    std::vector<Pending_File> pending;
    for (const Install_Group& group : kGroups) {
        if (group.program_folder) continue;
        if (const i32 code = stage_group(group, source, *engine_folder, pending); code != 0) {
            roll_back(pending, left);
            return code;
        }
    }
    const auto program_folder = Find_Program_Dir();
    if (!program_folder) {
        roll_back(pending, left);
        return kUpgradeNotInstalled;
    }
    for (const Install_Group& group : kGroups) {
        if (!group.program_folder) continue;
        if (const i32 code = stage_group(group, source, *program_folder, pending); code != 0) {
            roll_back(pending, left);
            return code;
        }
    }
    if (const i32 code = commit(pending, left); code != 0) return code;
    // The version is recorded before the replaced files go: an upgrade stopped in between is
    // then found all in (no copy waits) by the next run, which records it again.
    const bool recorded = Write_Installed_Version(kUpgradeVersion);
    settle(pending);
    return recorded ? kUpgradeDone : kUpgradeVersionNotSaved;
}

}  // namespace upgrade
