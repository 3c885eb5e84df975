// Where tests keep pictures and tanks for a look.
#pragma once

#include <filesystem>

// snapshots/ beside the running test program, so that it lies in the build folder wherever the
// program is started from; made when missing.
inline std::filesystem::path snapshot_folder() {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "snapshots";
    std::filesystem::create_directories(folder);
    return folder;
}
