// The folder lists of the settings as a fuzz target, checked against a reading of their own.
#include "fuzz/folder_list_targets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "model/files/install_folder.h"
#include "platform/file.h"
#include "platform/settings.h"
#include "updater/rez_locator.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEngineName = "Lumarind.dll";  // as the program's search names it
constexpr std::string_view kEngineFile = "Lumarind.so";   // the file built for it

// The tree's files, relative to its folder; every folder named here is made. The tree's own
// folder holds both files, so that an empty entry taken for the current folder is seen.
constexpr std::string_view kTreeFiles[] = {
    "Lumarind.so",     "UpDater.Rez",         "a/Lumarind.so",   "b/lumarind.SO",   "d/Updater.rez",
    "e/UPDATER.REZ",   "e/Lumarind.so",       "f/g/updater.rez", "f/g/LUMARIND.so", "h",
    "x y/Updater.rez", "semi%3B/Updater.rez",
};
constexpr std::string_view kEmptyFolders[] = {"c", "f/g/empty"};
constexpr size_t kLongestRezFolder =
    updater::kMaxRezPath - 1 - std::string_view("Updater.rez").size();

// No CD drive: the updater's search ends with the hard-disk folders, asking nothing.
class NoCdDrives : public updater::CdDrives {
  public:
    std::vector<std::string> roots() override { return {}; }
    bool has_drive() override { return false; }
};
NoCdDrives g_no_cds;

// The entries of `list` between ';', empty ones left out.
std::vector<std::string> entries_of(std::string_view list) {
    std::vector<std::string> entries(1);
    for (const char c : list) {
        if (c == ';') {
            if (!entries.back().empty()) entries.emplace_back();
        } else {
            entries.back() += c;
        }
    }
    if (entries.back().empty()) entries.pop_back();
    return entries;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The name of the regular file in `folder` called `name` (case aside) when there is one: an exact
// match first, else the first in byte order. A path holding a zero byte names nothing.
std::optional<std::string> file_in(const std::string& folder, std::string_view name) {
    if (folder.find('\0') != std::string::npos) return std::nullopt;
    std::error_code ec;
    std::optional<std::string> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!same_ignoring_case(entry, name) || !it->is_regular_file(ec)) continue;
        if (entry == name) return entry;
        if (!found || entry < *found) found = entry;
    }
    return found;
}

// The current folder, set for the life of the object and then put back.
class InFolder {
  public:
    explicit InFolder(const std::string& folder)
        : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        entered_ = previous_ >= 0 && ::chdir(folder.c_str()) == 0;
    }
    ~InFolder() {
        if (previous_ < 0) return;
        if (::fchdir(previous_) != 0) std::abort();  // the caller's relative paths would be lost
        ::close(previous_);
    }
    bool entered() const { return entered_; }

  private:
    int previous_;
    bool entered_ = false;
};

}  // namespace

std::unique_ptr<FolderLists> FolderLists::start(const std::string& work, std::string& error) {
    const std::string tree = work + "/tree";
    std::error_code ec;
    fs::create_directories(work + "/system", ec);
    setenv("LUMARIND_SYSTEM_ROOT", (work + "/system").c_str(), 1);
    for (const std::string_view folder : kEmptyFolders)
        fs::create_directories(tree + "/" + std::string(folder), ec);
    std::vector<std::string> files(std::begin(kTreeFiles), std::end(kTreeFiles));
    // Named from the tree's folder, the path of the first "Updater.rez" is as long as the updater
    // keeps, that of the second one byte longer.
    for (const size_t length : {kLongestRezFolder, kLongestRezFolder + 1})
        files.push_back("edge/" + std::string(length - 5, 'l') + "/Updater.rez");
    for (const std::string& file : files) {
        const fs::path path = fs::path(tree) / file;
        fs::create_directories(path.parent_path(), ec);
        plat::remove_file(path.string());
        auto created = plat::File::create_new(path.string());
        const auto* text = reinterpret_cast<const uint8_t*>(file.data());
        if (!created || !created->write_at(0, {text, file.size()})) {
            error = "cannot write " + path.string();
            return nullptr;
        }
    }
    if (!plat::SettingsKey::create(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey) ||
        !plat::SettingsKey::create(plat::SettingsHive::LocalMachine, updater::kUpdaterKey)) {
        error = "cannot write the settings in " + work + "/system";
        return nullptr;
    }
    updater::Set_Cd_Drives(&g_no_cds);
    return std::unique_ptr<FolderLists>(new FolderLists(tree));
}

FolderLists::~FolderLists() {
    updater::Set_Cd_Drives(nullptr);
}

bool FolderLists::check(std::span<const uint8_t> data) const {
    const std::string_view list(reinterpret_cast<const char*>(data.data()), data.size());
    const auto program =
        plat::SettingsKey::open(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
    const auto updater_key =
        plat::SettingsKey::open(plat::SettingsHive::LocalMachine, updater::kUpdaterKey);
    if (!program || !program->write_text(files::kPathSettingName, list) || !updater_key ||
        !updater_key->write_text(updater::kHardDiskFolders, list)) {
        return false;
    }
    const InFolder in_tree(tree_);
    if (!in_tree.entered()) return false;

    std::optional<std::string> engine_folder, rez;
    for (const std::string& entry : entries_of(list)) {
        if (!engine_folder && file_in(entry, kEngineFile)) engine_folder = entry;
        if (const auto name = file_in(entry, updater::kRezName); name && !rez) {
            const std::string path = entry + (entry.ends_with('/') ? "" : "/") + *name;
            if (path.size() <= updater::kMaxRezPath) rez = path;
        }
    }
    return files::Find_Folder_Holding(kEngineName) == engine_folder &&
           updater::Find_Updater_Rez() == rez;
}

}  // namespace fuzz
