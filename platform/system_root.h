// Where the system keeps its shared files: the settings hives, run locks and the Windows folder.
#pragma once

#include <filesystem>
#include <optional>

namespace plat {

// The system root: $LUMARIND_SYSTEM_ROOT when set and not empty, else
// $XDG_DATA_HOME/lumarind/system when that is an absolute path, else
// <home>/.local/share/lumarind/system. Nothing when no home folder can be found.
// The folder is not created here.
std::optional<std::filesystem::path> system_root();

// The folder that stands for the Windows folder (global data file, old settings file):
// <root>/windows. Nothing when there is no system root. Not created here.
std::optional<std::filesystem::path> windows_folder();

}  // namespace plat
