// Where Lumarind is installed, from the user's "Path" setting.
#include "model/files/install_folder.h"

#include "platform/file.h"
#include "platform/settings.h"
#include "toolbox/deliverables.h"

namespace files {

namespace {

// `folder` joined with `name`, with one separator between them.
std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += name;
    return path;
}

}  // namespace

bool File_Exists(const std::string& path) {
    return plat::File::open(path, plat::OpenMode::Read).has_value();
}

std::optional<std::string> Find_Install_Folder() {
    const auto key = plat::SettingsKey::open(plat::SettingsHive::CurrentUser, kProgramSettingsKey);
    if (!key) return std::nullopt;
    const auto folders = key->read_text(kPathSettingName);
    if (!folders || folders->empty()) return std::nullopt;
    // The engine library, whose folder is the install folder.
    const std::string engine_library = toolbox::deliverable_file_name("Lumarind.dll");
    std::string_view rest(*folders);
    while (true) {
        const std::size_t end = rest.find(';');
        const std::string_view folder = rest.substr(0, end);
        if (!folder.empty()) {
            const auto library = plat::resolve_in_folder(folder, engine_library);
            if (library && File_Exists(*library)) return std::string(folder);
        }
        if (end == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(end + 1);
    }
}

std::optional<std::string> Default_Ledger_Path() {
    const auto folder = Find_Install_Folder();
    if (!folder) return std::nullopt;
    return joined(*folder, kLedgerFileName);
}

}  // namespace files
