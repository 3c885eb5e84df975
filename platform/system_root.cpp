// The system root from the environment, following the XDG base directory rules.
#include "platform/system_root.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace plat {
namespace {

std::optional<std::filesystem::path> home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home);
    }
    // No $HOME (a service environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> system_root() {
    if (const char* root = std::getenv("LUMARIND_SYSTEM_ROOT");
        root != nullptr && root[0] != '\0') {
        return std::filesystem::path(root);
    }
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return std::filesystem::path(data) / "lumarind" / "system";
    }
    const auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / ".local" / "share" / "lumarind" / "system";
}

std::optional<std::filesystem::path> windows_folder() {
    const auto root = system_root();
    if (!root) return std::nullopt;
    return *root / "windows";
}

}  // namespace plat
