// Locating "Updater.rez" on the hard disk or the release CD.
#include "updater/rez_locator.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/settings.h"
#include "updater/updater_texts.h"

namespace updater {

// Mount points of CD and DVD file systems, from the kernel's mount table.
std::vector<std::string> CdDrives::roots() {
    std::vector<std::string> roots;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, folder, type;
        if (!(fields >> device >> folder >> type)) continue;
        if (type == "iso9660" || type == "udf") roots.push_back(folder);
    }
    return roots;
}

namespace {

CdDrives g_machine_drives;
CdDrives* g_drives = &g_machine_drives;

// `name` inside `folder` when it exists, can be read and its path fits.
std::optional<std::string> readable(const std::string& folder, const std::string& name) {
    const auto path = plat::resolve_in_folder(folder, name);
    if (!path || path->size() > kMaxRezPath) return std::nullopt;
    if (!plat::File::open(*path, plat::OpenMode::Read)) return std::nullopt;
    return path;
}

bool is_cd_root(const std::string& root) {
    const auto roots = cd_drives().roots();
    return std::find(roots.begin(), roots.end(), root) != roots.end();
}

// The CD drive the installation named: the CD root that holds the "PathForRez" path.
std::optional<std::string> named_cd_root(const std::string& value) {
    for (const std::string& root : cd_drives().roots()) {
        const std::string prefix = root.ends_with('/') ? root : root + "/";
        if (value == root || value.starts_with(prefix)) return root;
    }
    return std::nullopt;
}

}  // namespace

void Set_Cd_Drives(CdDrives* drives) {
    g_drives = drives != nullptr ? drives : &g_machine_drives;
}

CdDrives& cd_drives() {
    return *g_drives;
}

std::optional<std::string> Find_CD_Drive() {
    const auto roots = cd_drives().roots();
    if (roots.empty()) return std::nullopt;
    return roots.front();
}

std::optional<std::string> Find_Updater_Rez() {
    const auto key = plat::SettingsKey::open(plat::SettingsHive::LocalMachine, kUpdaterKey);
    if (key) {
        const std::string folders = key->read_text(kHardDiskFolders).value_or("");
        for (const std::string_view folder : plat::folder_list(folders)) {
            if (auto path = readable(std::string(folder), kRezName)) return path;
        }
    }
    std::optional<std::string> root;
    if (key) {
        if (const auto value = key->read_text(kCdPath); value && !value->empty())
            root = named_cd_root(*value);
    }
    if (!root) root = Find_CD_Drive();
    if (!root) return std::nullopt;
    if (auto path = readable(*root, kCdRezPath)) return path;
    // An answer that brings nothing new leads to the prompt again, but only so often: a caller
    // that answers OK without anyone at the machine must not keep the updater asking for ever.
    for (int prompts = 0; prompts < kMostCdPrompts; ++prompts) {
        const auto answer = plat::message_box(
            kCaption, kInsertCdText, plat::MessageBoxButtons::OkCancel, plat::MessageBoxIcon::None);
        if (answer != plat::DialogAnswer::Ok) return std::nullopt;
        if (!is_cd_root(*root)) continue;  // no disk in the drive yet
        if (auto path = readable(*root, kCdRezPath)) return path;
        plat::message_box(kCaption, kWrongCdText, plat::MessageBoxButtons::Ok,
                          plat::MessageBoxIcon::None);
    }
    return std::nullopt;
}

}  // namespace updater
