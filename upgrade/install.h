// Bringing an installation up to version 1700: the install table and the install procedure.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/types.h"

namespace upgrade {

// Results of Upgrade_Version.
enum Upgrade_Result : i32 {
    kUpgradeDone = 1,            // every file installed or already newer, "Version" is 1700
    kUpgradeNotInstalled = 2,    // no engine folder or no program folder (nothing copied)
    kUpgradeWrongVersion = 3,    // the version text is not "1700"
    kUpgradeNewerInstalled = 6,  // the installed version is above 1700
    kUpgradeVersionNotSaved = 7,
    kUpgradeNoDiskSpace = 40,
    // 8 and 17-38: the failure code of the first table entry whose copy failed.
};

constexpr u32 kUpgradeVersion = 1700;
constexpr u32 kVersionBeforeUpgrade = 1500;  // assumed when none is recorded
constexpr std::string_view kUpgradeVersionText = "1700";

// One file of the install table: its name as the installer knows it (the file here comes from
// deliverable_file_name) and the result returned when it cannot be copied.
struct Install_File_Entry {
    std::string_view name;
    i32 failure_code;
};

// The four groups in install order; the first three go into the engine folder, the last into the
// program folder.
struct Install_Group {
    std::string_view name;
    std::span<const Install_File_Entry> files;
    bool program_folder;
};
std::span<const Install_Group> Install_File_Table();

// The disk-space rule: the bytes staged beside the installed files (Staged_Bytes) + 2 MB must not
// exceed the free bytes of the engine folder's volume (all in 64 bits). Every new copy is made
// before any installed file is replaced, so the installed files free nothing meanwhile.
bool SufficientDiskSpaceAvailable(const std::string& engine_folder,
                                  const std::string& source_folder);
// What an upgrade stages: the engine groups' files of the source folder that are not older than
// the installed copies, and the whole program group.
u64 Staged_Bytes(const std::string& engine_folder, const std::string& source_folder);

// The whole upgrade; one of the results above. Every file is copied beside its target before any
// goes into place, so a failure (a copy that cannot be made or put in, no program folder) leaves
// the installation as it was, except for the installed files named in `not_put_back` (when given):
// those the roll-back could not put back. An old copy that could not go back keeps the name it was
// given beside its target (Name_Beside). An earlier upgrade whose process ended half-way is
// finished or undone first (Recover_Interrupted_Upgrades). A symbolic link among the installed
// files stays: the file it names is replaced.
i32 Upgrade_Version(std::string_view source_folder, std::string_view version_text,
                    std::vector<std::string>* not_put_back = nullptr);

// The file of table name `name` in `folder` (matched without regard to letter case when it exists).
std::string Install_Path(const std::string& folder, std::string_view name);

}  // namespace upgrade
