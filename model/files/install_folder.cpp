// Where Lumarind is installed, from the user's "Path" setting, and where its ledger file is.
#include "model/files/install_folder.h"

#include "platform/file.h"
#include "platform/settings.h"
#include "platform/system_root.h"
#include "toolbox/deliverables.h"

namespace files {

namespace {

// `folder` joined with `name`, with one separator between them.
std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder gets no separator, since "/" would turn the name into a path from the root;
    // "data/" keeps its single one.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += name;
    return path;
}

}  // namespace

bool File_Exists(const std::string& path) {
    // A file that is there but cannot be opened for reading counts as missing too.
    return plat::File::open(path, plat::OpenMode::Read).has_value();
}

std::optional<std::string> Find_Folder_Holding(std::string_view windows_name) {
    const auto key = plat::SettingsKey::open(plat::SettingsHive::CurrentUser, kProgramSettingsKey);
    if (!key) return std::nullopt;
    const auto folders = key->read_text(kPathSettingName);
    if (!folders || folders->empty()) return std::nullopt;
    const std::string file_name = toolbox::deliverable_file_name(windows_name);
    for (const std::string_view folder : plat::folder_list(*folders)) {
        const auto file = plat::resolve_in_folder(folder, file_name);
        // A name match alone is not enough: with "A;B" and an unreadable match in A, the search
        // goes on and returns B.
        if (file && File_Exists(*file)) return std::string(folder);
    }
    return std::nullopt;
}

std::optional<std::string> Default_Ledger_Path() {
    const auto root = plat::system_root();
    if (!root) return std::nullopt;
    // Only builds the path, without looking at the disk; open_default_ledger creates the file when
    // there is none.
    return joined(root->string(), kLedgerFileName);
}

}  // namespace files
