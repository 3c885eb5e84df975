// The installation fixture: folders, settings and stamped files under a temporary system root.
#include "upgrade_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "elf_stamp.h"
#include "model/files/install_folder.h"
#include "platform/settings.h"
#include "toolbox/deliverables.h"
#include "upgrade/install.h"

namespace upgrade_test {

// Gives each test a private installation root by pointing LUMARIND_SYSTEM_ROOT at a new temporary
// folder, then restores the variable and deletes the folder. At first the folders are empty and no
// settings exist; the helpers add the path list, the version and stamped files as a test needs
// them. A derived fixture has to run this SetUp before its own work and this TearDown after it.
void InstallationTest::SetUp() {
    // Saved before the first check that can fail: TearDown runs even after a failed SetUp and
    // would otherwise unset the caller's variable.
    if (const char* old = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_root_ = old;
    std::string pattern = (fs::temp_directory_path() / "lumarind-upgrade-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has replaced the X's in place, so the pattern now holds the real folder name.
    root_ = pattern;
    setenv("LUMARIND_SYSTEM_ROOT", (root_ / "system").c_str(), 1);
    engine_ = root_ / "lumarind" / "engine";
    program_ = root_ / "lumarind" / "program";
    source_ = root_ / "release";
    for (const auto& f : {root_ / "system" / "windows", engine_, program_, source_})
        fs::create_directories(f);
}

void InstallationTest::TearDown() {
    if (saved_root_) {
        setenv("LUMARIND_SYSTEM_ROOT", saved_root_->c_str(), 1);
    } else {
        unsetenv("LUMARIND_SYSTEM_ROOT");
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void InstallationTest::set_path_list(const std::string& folders) {
    const auto key =
        plat::SettingsKey::create(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
    // A failed ASSERT returns only from this helper; the test body goes on.
    ASSERT_TRUE(key && key->write_text(files::kPathSettingName, folders));
}

void InstallationTest::set_installed_version(uint32_t version) {
    const auto key =
        plat::SettingsKey::create(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
    ASSERT_TRUE(key && key->write_number("Version", version));
}

std::optional<uint32_t> InstallationTest::installed_version() const {
    // Opens rather than creates, so that asking for the version does not make the key whose
    // absence a test may rely on.
    const auto key =
        plat::SettingsKey::open(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
    return key ? key->read_number("Version") : std::nullopt;
}

void InstallationTest::write_old_settings(const std::string& text) {
    std::ofstream(root_ / "system" / "windows" / "lumarind.ini") << text;
}

void InstallationTest::install_old_release() {
    const auto old = elf_with_version({1, 5, 0, 0});
    write_file(engine_ / toolbox::deliverable_file_name("Lumarind.dll"), old);
    write_file(program_ / toolbox::deliverable_file_name("Lumarind.exe"), old);
    set_path_list(engine_.string() + ";" + program_.string());
}

void InstallationTest::write_new_release(const plat::FileVersion& version, size_t size,
                                         uint8_t fill) {
    for (const auto& group : upgrade::Install_File_Table()) {
        for (const auto& f : group.files) {
            const fs::path path = source_ / toolbox::deliverable_file_name(f.name);
            // Every file but a .rez becomes a stamped ELF file, for which size and fill have no
            // effect.
            const bool program = path.extension() != ".rez";
            write_file(path,
                       program ? elf_with_version(version) : std::vector<uint8_t>(size, fill));
        }
    }
}

std::vector<uint8_t> InstallationTest::contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as empty, so two missing files compare equal.
    return {std::istreambuf_iterator<char>(in), {}};
}

void InstallationTest::write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    write_bytes(path.string(), bytes);
}

std::vector<std::string> InstallationTest::names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // directory_iterator gives no fixed order; the sort is by byte, so "LMDSOUND.so" comes before
    // "Lumarind.so".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace upgrade_test
