// Where Lumarind is installed, from the user's "Path" setting, and the default ledger file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// The program's per-user setting that lists the folders (';'-separated) the program and the engine
// look for the engine in; the program reads it under the same names.
constexpr std::string_view kProgramSettingsKey =
    "Software\\VB and VBA Program Settings\\Lumarind\\Lumarind.exe";
constexpr std::string_view kPathSettingName = "Path";
constexpr std::string_view kLedgerFileName = "lumarind.ljn";

// The first folder of the "Path" setting (folders separated by ';', the text after the last ';'
// included; empty pieces are skipped) that holds a readable file of the deliverable or data file
// `windows_name` ("Lumarind.dll", "Lumarind.exe", ...: its file name here comes from
// deliverable_file_name); nothing when the setting is missing or empty or no folder holds it.
// File names are matched without regard to letter case; the folder is returned as written.
std::optional<std::string> Find_Folder_Holding(std::string_view windows_name);

// The ledger file "lumarind.ljn" in the data folder (platform/system_root.h), not in the install
// folder, which is read-only once installed. Nothing without a home folder.
std::optional<std::string> Default_Ledger_Path();

// Whether the file can be opened for reading.
bool File_Exists(const std::string& path);

}  // namespace files
