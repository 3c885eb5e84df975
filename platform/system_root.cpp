// The system's folders from the environment, following the XDG base directory rules, and the
// one-time move out of the former single-folder layout.
#include "platform/system_root.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "lumarind";
// The former layout kept everything in this folder of the data folder.
constexpr const char* kFormerRootName = "system";

std::optional<fs::path> home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return fs::path(home);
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
    return fs::path(found->pw_dir);
}

std::optional<fs::path> explicit_root() {
    if (const char* root = std::getenv("LUMARIND_SYSTEM_ROOT"); root != nullptr && root[0] != '\0')
        return fs::path(root);
    return std::nullopt;
}

// An XDG folder variable when it is an absolute path (the rules say a relative one is invalid
// and is ignored), else `under_home` in the home folder; our folder inside it.
std::optional<fs::path> xdg_folder(const char* variable, const char* under_home) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return fs::path(value) / kFolderName;
    const auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / under_home / kFolderName;
}

std::optional<fs::path> data_folder() {
    return xdg_folder("XDG_DATA_HOME", ".local/share");
}
std::optional<fs::path> config_folder() {
    return xdg_folder("XDG_CONFIG_HOME", ".config");
}

// The first use of any folder moves the former layout, once per process.
void move_former_layout_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string problem;
        if (!move_former_layout(problem)) {
            std::fprintf(stderr,
                         "lumarind: the settings were not all moved to their new folders (%s); "
                         "what was not moved stays in its old place and is moved next time\n",
                         problem.c_str());
        }
    });
}

}  // namespace

std::optional<fs::path> system_root() {
    if (auto root = explicit_root()) return root;
    move_former_layout_once();
    return data_folder();
}

std::optional<fs::path> item_stock_folder(bool english) {
    const auto root = system_root();
    if (!root) return std::nullopt;
    return english ? *root / "en" / "items" : *root / "items";
}

std::optional<fs::path> settings_folder() {
    if (const auto root = explicit_root()) return *root / "settings";
    move_former_layout_once();
    return config_folder();
}

std::optional<fs::path> run_folder() {
    if (const auto root = explicit_root()) return *root / "run";
    move_former_layout_once();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
        return fs::path(runtime) / kFolderName;
    const auto data = data_folder();
    if (!data) return std::nullopt;
    return *data / "run";
}

std::optional<fs::path> windows_folder() {
    if (const auto root = explicit_root()) return *root / "windows";
    move_former_layout_once();
    return data_folder();
}

bool move_former_layout(std::string& problem) {
    problem.clear();
    if (explicit_root()) return true;
    const auto data = data_folder();
    const auto config = config_folder();
    if (!data || !config) return true;
    const fs::path former = *data / kFormerRootName;
    std::error_code ec;
    if (!fs::is_directory(former, ec)) return true;

    // Where each file goes: settings/ to the settings folder, windows/ and the rest to the data
    // folder; run locks and the hives' lock files are left behind with the former folder.
    std::vector<std::pair<fs::path, fs::path>> moves;
    for (auto it = fs::recursive_directory_iterator(former, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path inside = it->path().lexically_relative(former);
        const std::string top = inside.begin()->string();
        if (top == "run" || inside.extension() == ".lock") continue;
        if (top == "settings") {
            moves.emplace_back(it->path(), *config / inside.lexically_relative(top));
        } else if (top == "windows") {
            moves.emplace_back(it->path(), *data / inside.lexically_relative(top));
        } else {
            moves.emplace_back(it->path(), *data / inside);
        }
    }
    if (ec) {
        problem = former.string() + ": " + ec.message();
        return false;
    }
    for (const auto& [from, to] : moves) {
        if (fs::exists(to, ec)) continue;  // arrived on an earlier try, or made since
        fs::create_directories(to.parent_path(), ec);
        fs::path part = to;
        part += ".moving";
        if (!ec) fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(part, to, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(part, ignored);
            problem = from.string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
    }
    fs::remove_all(former, ec);
    if (ec) {
        problem = "removing " + former.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace plat
