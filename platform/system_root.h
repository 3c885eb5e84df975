// Where the system keeps its own files: the settings hives, run locks, the ledger and the folder
// that stands for the Windows folder.
//
// With $LUMARIND_SYSTEM_ROOT set (and not empty) all of them live in that one folder: settings/,
// run/, windows/ and the ledger at its top. Otherwise they follow the XDG base directories:
//   settings:  $XDG_CONFIG_HOME/lumarind  (~/.config/lumarind)
//   data:      $XDG_DATA_HOME/lumarind    (~/.local/share/lumarind): the ledger, the global data
//              file, the old settings file and the user's own stock of the shipped items
//   run locks: $XDG_RUNTIME_DIR/lumarind, or <data>/run when there is no runtime folder
// A relative XDG variable is ignored, as the XDG rules say. The first use in a process moves the
// files of the former layout (everything in ~/.local/share/lumarind/system) into these folders
// (move_former_layout). Nothing is created here otherwise.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plat {

// The folder of the ledger and of other data files (the data folder, or the system root).
// Nothing when no home folder can be found.
std::optional<std::filesystem::path> system_root();

// The user's own stock of the item files shipped with the installation, for one edition: items/
// of the data folder (or the system root), en/items/ for the English edition, as the
// installation keeps them in share/lumarind. The user imports from here: the installed item
// files are templates that an import must not change (a fish moves out of its file).
std::optional<std::filesystem::path> item_stock_folder(bool english);

// The folder of the two settings hive files.
std::optional<std::filesystem::path> settings_folder();

// The folder of the run locks (the single-instance locks).
std::optional<std::filesystem::path> run_folder();

// The folder that stands for the Windows folder (global data file, old settings file): the data
// folder, or <root>/windows under a system root.
std::optional<std::filesystem::path> windows_folder();

// Moves the files of the former layout (<data home>/lumarind/system: settings/, windows/, the
// ledger) into the folders above, unless a system root is set. Each file is copied next to its
// new place and renamed into it; a file already at its new place is kept. The former folder is
// removed only once every file has arrived, so a move that fails halfway loses nothing and is
// tried again next time. True when there was nothing to move or everything moved; otherwise
// `problem` says what stopped it.
bool move_former_layout(std::string& problem);

}  // namespace plat
