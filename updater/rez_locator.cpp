// Locating "Updater.rez" on the hard disk or the release CD.
#include "updater/rez_locator.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/settings.h"
#include "updater/updater_texts.h"

namespace updater {

namespace {

// A field of the mount table with its escapes (\040 for a space, \011, \012, \134) undone.
std::string mount_field(std::string_view field) {
    std::string text;
    const auto octal = [&](size_t at) { return field[at] >= '0' && field[at] <= '7'; };
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

}  // namespace

MachineCdDrives::MachineCdDrives(std::string mount_table, std::string drive_list)
    : mount_table_(std::move(mount_table)), drive_list_(std::move(drive_list)) {}

std::vector<std::string> MachineCdDrives::roots() {
    std::vector<std::string> roots;
    std::ifstream mounts(mount_table_);
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, folder, type;
        if (!(fields >> device >> folder >> type)) continue;
        if (type == "iso9660" || type == "udf") roots.push_back(mount_field(folder));
    }
    return roots;
}

bool MachineCdDrives::has_drive() {
    std::ifstream drives(drive_list_);
    std::string line;
    while (std::getline(drives, line)) {
        constexpr std::string_view kNames = "drive name:";
        if (!line.starts_with(kNames)) continue;
        std::istringstream names(line.substr(kNames.size()));
        std::string name;
        if (names >> name) return true;
    }
    return !roots().empty();
}

namespace {

MachineCdDrives g_machine_drives;
CdDrives* g_drives = &g_machine_drives;

// `name` inside `folder` when it exists, can be read and its path fits.
std::optional<std::string> readable(const std::string& folder, const std::string& name) {
    const auto path = plat::resolve_in_folder(folder, name);
    if (!path || path->size() > kMaxRezPath) return std::nullopt;
    if (!plat::File::open(*path, plat::OpenMode::Read)) return std::nullopt;
    return path;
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
    if (!root && !cd_drives().has_drive()) return std::nullopt;
    if (root) {
        if (auto path = readable(*root, kCdRezPath)) return path;
    }
    // An answer that brings nothing new leads to the prompt again, but only so often: a caller
    // that answers OK without anyone at the machine must not keep the updater asking for ever.
    for (int prompts = 0; prompts < kMostCdPrompts; ++prompts) {
        const auto answer = plat::message_box(
            kCaption, kInsertCdText, plat::MessageBoxButtons::OkCancel, plat::MessageBoxIcon::None);
        if (answer != plat::DialogAnswer::Ok) return std::nullopt;
        // The disc is looked for wherever it is mounted now, not only where the first one was.
        const auto discs = cd_drives().roots();
        if (discs.empty()) continue;  // no disc in the drive yet
        for (const std::string& disc : discs) {
            if (auto path = readable(disc, kCdRezPath)) return path;
        }
        plat::message_box(kCaption, kWrongCdText, plat::MessageBoxButtons::Ok,
                          plat::MessageBoxIcon::None);
    }
    return std::nullopt;
}

}  // namespace updater
