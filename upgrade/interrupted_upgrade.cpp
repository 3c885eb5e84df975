// Recognising an upgrade's files beside the installation by their names, and finishing or undoing
// the upgrades whose process has gone.
#include "upgrade/interrupted_upgrade.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <string_view>

#include "model/files/install_folder.h"
#include "platform/file.h"
#include "platform/file_copy.h"
#include "platform/ini.h"
#include "platform/settings.h"
#include "platform/system_root.h"
#include "upgrade/install_lookup.h"

namespace upgrade {

namespace {

// One file an upgrade left: where it is, the target it stands beside and which kind it is.
struct Left_File {
    std::string path;
    std::string target;
    bool replaced = false;
};

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id of an upgrade's file name "TARGET.MARK.PID.COUNT", with its target and kind;
// nothing for any other name.
std::optional<std::pair<pid_t, Left_File>> left_file(const std::string& folder,
                                                     std::string_view name) {
    const size_t count_dot = name.rfind('.');
    if (count_dot == std::string_view::npos || !all_digits(name.substr(count_dot + 1)))
        return std::nullopt;
    const size_t pid_dot = name.rfind('.', count_dot - 1);
    if (pid_dot == std::string_view::npos || count_dot - pid_dot - 1 > 9 ||
        !all_digits(name.substr(pid_dot + 1, count_dot - pid_dot - 1))) {
        return std::nullopt;
    }
    const size_t mark_dot = name.rfind('.', pid_dot - 1);
    if (mark_dot == std::string_view::npos || mark_dot == 0) return std::nullopt;
    const std::string_view mark = name.substr(mark_dot + 1, pid_dot - mark_dot - 1);
    if (mark != kStagedMark && mark != kReplacedMark) return std::nullopt;
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    Left_File file{base + std::string(name), base + std::string(name.substr(0, mark_dot)),
                   mark == kReplacedMark};
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(name.substr(pid_dot + 1))));
    return std::pair{pid, file};
}

bool process_runs(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The files of each upgrade whose process has gone, by process id.
std::map<pid_t, std::vector<Left_File>> abandoned_upgrades(
    const std::vector<std::string>& folders) {
    std::map<pid_t, std::vector<Left_File>> upgrades;
    std::vector<plat::FileIdentity> seen;  // a folder listed twice is looked at once
    for (const std::string& folder : folders) {
        const auto identity = plat::file_identity(folder.empty() ? "." : folder);
        if (!identity || std::find(seen.begin(), seen.end(), *identity) != seen.end()) continue;
        seen.push_back(*identity);
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = ::readdir(dir)) {
            auto left = left_file(folder, entry->d_name);
            if (left && left->first > 0 && left->first != ::getpid() && !process_runs(left->first))
                upgrades[left->first].push_back(std::move(left->second));
        }
        ::closedir(dir);
    }
    return upgrades;
}

}  // namespace

std::string Name_Beside(const std::string& target, const char* mark) {
    static unsigned count = 0;
    return target + "." + mark + "." + std::to_string(::getpid()) + "." + std::to_string(count++);
}

std::vector<std::string> Installation_Folders() {
    std::vector<std::string> folders;
    const auto key =
        plat::SettingsKey::open(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
    const std::string path =
        key ? key->read_text(files::kPathSettingName).value_or(std::string()) : std::string();
    for (const std::string_view folder : plat::folder_list(path)) {
        folders.emplace_back(folder);
    }
    if (auto engine = Find_Engine_Dir()) folders.push_back(std::move(*engine));
    return folders;
}

bool Put_Back(const std::string& kept, const std::string& target) {
    if (plat::same_file(kept, target)) return plat::remove_file(kept);
    return plat::rename_file(kept, target) == plat::FileError::None;
}

Recovered_Upgrades Recover_Interrupted_Upgrades(const std::vector<std::string>& folders,
                                                u32 version, std::vector<std::string>& not_put_back) {
    Recovered_Upgrades recovered;
    for (const auto& [pid, left] : abandoned_upgrades(folders)) {
        bool all_in = true;
        for (const Left_File& file : left) all_in = all_in && file.replaced;
        if (all_in) Write_Installed_Version(version);
        ++(all_in ? recovered.finished : recovered.undone);
        // Undoing, the waiting copies go last: until they are gone the upgrade still reads as
        // not put in, should this be stopped too.
        for (const Left_File& file : left) {
            if (!file.replaced) continue;
            if (all_in) {
                plat::remove_file(file.path);
            } else if (!Put_Back(file.path, file.target)) {
                not_put_back.push_back(file.target);
            }
        }
        for (const Left_File& file : left) {
            if (!file.replaced) plat::remove_file(file.path);
        }
    }
    return recovered;
}

}  // namespace upgrade
