// The installation lookups over the settings store, the old settings file and version stamps.
#include "upgrade/install_lookup.h"

#include "model/files/install_folder.h"
#include "platform/file_version.h"
#include "platform/ini.h"
#include "platform/settings.h"
#include "platform/system_root.h"

namespace upgrade {

namespace {

// The text the old settings file gives for a missing value.
constexpr std::string_view kMissingValue = "FAIL";

std::optional<std::string> old_settings_value(const char* section, const char* key) {
    const auto folder = plat::windows_folder();
    if (!folder) return std::nullopt;
    return plat::read_ini_value(*folder / kOldSettingsFile, section, key);
}

std::optional<plat::SettingsKey> program_key() {
    return plat::SettingsKey::open(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
}

}  // namespace

std::optional<std::string> Find_Engine_Dir() {
    // An empty optional never equals the text, so a missing Windows folder or value falls through
    // to the folder search below.
    if (old_settings_value("application", "version") == kOldInstallKind) {
        const auto folder = old_settings_value("lumarind.exe", "path");
        // Once the kind matches, the recorded path decides alone: if it is absent or "FAIL" the
        // result is nothing, and the folder search is not tried.
        if (!folder || *folder == kMissingValue) return std::nullopt;
        return folder;
    }
    return files::Find_Folder_Holding("Lumarind.dll");
}

std::optional<std::string> Find_Program_Dir() {
    return files::Find_Folder_Holding("Lumarind.exe");
}

std::optional<u32> Read_Installed_Version() {
    const auto key = program_key();
    if (!key) return std::nullopt;
    return key->read_number(kVersionSettingName);
}

bool Write_Installed_Version(u32 version) {
    const auto key = program_key();
    // The key test short-circuits, so without a key nothing is written and the result is false.
    return key && key->write_number(kVersionSettingName, version);
}

u32 File_Version(const std::string& path, u32* most_significant, u32* least_significant) {
    const auto stamp = plat::read_file_version(path);
    if (!stamp) return 0;
    *most_significant = (u32{stamp->major} << 16) | stamp->minor;
    *least_significant = (u32{stamp->build} << 16) | stamp->revision;
    return u32{stamp->major} * 1000000u + u32{stamp->minor} * 10000u + u32{stamp->build} * 100u +
           u32{stamp->revision};
}

void Reset_File_Version(u32* version) {
    if (*version == 1500000) *version = 1050000;
    if (*version == 1507000) *version = 1050700;
}

}  // namespace upgrade
