// Feeding old data files through the updater's exported routines.
#include "fuzz/updater_targets.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fuzz/quiet_dialogs.h"
#include "platform/file.h"
#include "platform/settings.h"
#include "updater/rez_locator.h"
#include "updater/updater_commands.h"

using updater::Updater_Picture_Target;

namespace fuzz {

namespace {

// It lives at namespace scope because set_dialog_hook receives its address and the hook stays
// installed from start_updater until stop_updater.
QuietDialogs g_dialogs;
// Set by start_updater and read by update_old_file, so the start has to come first.
std::string g_folder;

}  // namespace

bool start_updater(const std::string& rez, const std::string& work, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    g_folder = work + "/files";
    fs::create_directories(g_folder, ec);
    fs::create_directories(work + "/rez", ec);
    fs::create_directories(work + "/system", ec);
    // Set before the settings key is created, so that the folder setting lands under the scratch
    // folder.
    setenv("LUMARIND_SYSTEM_ROOT", (work + "/system").c_str(), 1);
    fs::copy_file(rez, work + "/rez/Updater.rez", fs::copy_options::overwrite_existing, ec);
    // copy_file resets ec, so this test reports the copy alone and not the folder creation before
    // it.
    if (ec) {
        error = "cannot copy " + rez + ": " + ec.message();
        return false;
    }
    const auto key =
        plat::SettingsKey::create(plat::SettingsHive::LocalMachine, updater::kUpdaterKey);
    if (!key || !key->write_text(updater::kHardDiskFolders, work + "/rez")) {
        error = "cannot write the updater's settings";
        return false;
    }
    // Installed before registration, so that a dialog raised while registering already reaches the
    // hook.
    plat::set_dialog_hook(&g_dialogs);
    if (updater::Register_Updater(0) != 1) {
        error = "Register refused";
        return false;
    }
    return true;
}

int update_old_file(std::span<const uint8_t> data, const std::string& name) {
    const std::string path = g_folder + "/" + name;
    plat::remove_file(path);
    {
        // The file object ends with this block, before the updater opens the same path by name.
        auto file = plat::File::create_new(path);
        if (!file || !file->write_at(0, data)) return -1;
    }
    int result = -1;
    if (updater::Open_User_File(path.c_str()) == 1) {
        char text[updater::kListBufferSize] = {};
        // All three listings go into the same buffer and their text is dropped; only the reading
        // of the file matters.
        for (const int32_t code : {100, 200, 300}) updater::List_User_File(code, text);
        // 32 * 24 = 768 pixels, matching the sizes given to the target; the vector must outlive
        // both picture calls.
        std::vector<uint32_t> pixels(32 * 24);
        const Updater_Picture_Target target{pixels.data(), 32, 24, 32};
        updater::List_User_Picture(200, &target);
        result = updater::Update_User_File();
        // A converted file is examined again, as the updater program does with the next file.
        if (result == 1) {
            updater::Close_User_File();
            updater::Open_User_File(path.c_str());
            updater::List_User_Picture(200, &target);
        }
    }
    // Reached after a refused open too, and after the second open, whose result is not looked at.
    updater::Close_User_File();
    plat::remove_file(path);
    return result;
}

// The hook is cleared last, so it is still installed while the updater unregisters.
void stop_updater() {
    updater::Unregister_Updater();
    plat::set_dialog_hook(nullptr);
}

}  // namespace fuzz
