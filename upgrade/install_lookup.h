// Where an installation lives and which version it has: the engine and program folders, the
// installed-version setting, and the version number of a program file.
#pragma once

#include <optional>
#include <string>

#include "toolbox/types.h"

namespace upgrade {

// The old settings file in the Windows folder and what marks an installation recorded there.
constexpr const char* kOldSettingsFile = "lumarind.ini";
constexpr const char* kOldInstallKind = "win31";
// The value of the installed version in the per-user program settings key.
constexpr const char* kVersionSettingName = "Version";

// The engine folder: the "path" of the old settings file when its installation kind is "win31",
// else the first folder of the "Path" list that holds the engine library. Nothing when neither
// names one; a recorded folder of "FAIL" (the settings file's stand-in for a missing value) is
// no installation.
std::optional<std::string> Find_Engine_Dir();
// The program folder: the first folder of the "Path" list that holds the program.
std::optional<std::string> Find_Program_Dir();

// The stored installed version; nothing when it cannot be read (the caller keeps its default).
std::optional<u32> Read_Installed_Version();
// Sets the installed version in the existing per-user key (never created); false on failure.
bool Write_Installed_Version(u32 version);

// The version number major x 1,000,000 + minor x 10,000 + build x 100 + revision (wrapping in
// 32 bits) of a file's version stamp, with its two 32-bit words (major.minor, build.revision);
// 0 for a file without a stamp or that cannot be read (the words are then untouched).
u32 File_Version(const std::string& path, u32* most_significant, u32* least_significant);
// Remaps two historical stamps: 1,500,000 (1.50.0.0) to 1,050,000 and 1,507,000 (1.50.70.0) to
// 1,050,700, so that they compare as 1.5.0.0 and 1.5.7.0.
void Reset_File_Version(u32* version);

}  // namespace upgrade
