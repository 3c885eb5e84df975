// Feeding a laid-out installation through the upgrade's lookups and install procedure.
#include "fuzz/upgrade_targets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "model/files/install_folder.h"
#include "platform/file.h"
#include "platform/settings.h"
#include "platform/system_root.h"
#include "toolbox/deliverables.h"
#include "upgrade/install.h"
#include "upgrade/install_lookup.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Replaces the file at `path`. A failure is not reported: the lookups then meet a missing or
// incomplete file.
void write(const fs::path& path, std::span<const uint8_t> bytes) {
    plat::remove_file(path.string());
    if (auto file = plat::File::create_new(path.string())) file->write_at(0, bytes);
}

// True when `folder` names `work` or a place inside it.
bool inside(const std::string& folder, const fs::path& work) {
    std::error_code ec;
    // Resolves links and ".." first, so a path such as work/../other is judged by where it leads.
    const fs::path resolved = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Paths are compared component by component, not by character: for the work folder /tmp/a,
    // /tmp/a/engine is inside, while /tmp/ab is not. `work` must already be canonical.
    return std::mismatch(work.begin(), work.end(), resolved.begin(), resolved.end()).first ==
           work.end();
}

}  // namespace

int32_t upgrade_installation(std::span<const uint8_t> data, const std::string& work) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(work, ec);
    // Deletes everything in the scratch folder so that no run sees files of the one before; the
    // caller must keep nothing else there.
    fs::remove_all(root, ec);
    const fs::path engine = root / "engine", program = root / "program", source = root / "new";
    for (const fs::path& folder : {engine, program, source, root / "system"})
        fs::create_directories(folder, ec);
    // Has to precede the Windows folder lookup and the settings key, which are both meant to fall
    // under this root.
    setenv("LUMARIND_SYSTEM_ROOT", (root / "system").c_str(), 1);

    // The bytes 41 42 00 4D 5A give the settings text 41 42 and the program file 4D 5A. Without a
    // zero byte all of the input is settings text and the program file is empty, since cut + 1
    // would lie past the end.
    const auto cut = std::find(data.begin(), data.end(), uint8_t{0});
    const std::span<const uint8_t> ini(data.begin(), cut);
    const std::span<const uint8_t> program_file =
        cut == data.end() ? std::span<const uint8_t>()
                          : std::span<const uint8_t>(cut + 1, data.end());
    if (const auto windows = plat::windows_folder()) {
        fs::create_directories(*windows, ec);
        write(*windows / upgrade::kOldSettingsFile, ini);
    }
    if (auto key = plat::SettingsKey::create(plat::SettingsHive::CurrentUser,
                                             files::kProgramSettingsKey)) {
        key->write_text(files::kPathSettingName, engine.string() + ";" + program.string());
    }
    write(engine / toolbox::deliverable_file_name("Lumarind.dll"), program_file);
    write(program / toolbox::deliverable_file_name("Lumarind.exe"), program_file);
    const uint8_t data_file[] = {'r', 'e', 'z'};
    for (const auto& group : upgrade::Install_File_Table()) {
        for (const auto& f : group.files) {
            const std::string name = toolbox::deliverable_file_name(f.name);
            const bool rez = name.ends_with(".rez");
            // Every new file but the .rez ones holds the same bytes as the installed library and
            // program.
            write(source / name, rez ? std::span<const uint8_t>(data_file) : program_file);
        }
    }

    // The two numbers are not used afterwards; the call is there to run the version reader over
    // the input bytes.
    u32 ms = 0, ls = 0;
    upgrade::File_Version((engine / toolbox::deliverable_file_name("Lumarind.dll")).string(), &ms,
                          &ls);
    upgrade::Find_Program_Dir();
    upgrade::Read_Installed_Version();
    // An old settings file may name any folder as the engine folder: the upgrade runs only on one
    // inside the scratch folder.
    const auto engine_folder = upgrade::Find_Engine_Dir();
    // An engine folder that is not found and one outside the scratch folder both give 0.
    if (!engine_folder || !inside(*engine_folder, root)) return 0;
    return upgrade::Upgrade_Version(source.string(), "1700");
}

}  // namespace fuzz
