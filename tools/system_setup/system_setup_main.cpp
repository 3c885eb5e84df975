// lumarind-system-setup [install-folder]: creates the empty global data file in the Windows folder
// of the system root when it is missing and, given a folder, records it as the user's "Path" and
// as the machine's application path, where the sound library looks for its sound file, and as the
// folder where the data updater finds "Updater.rez".
#include <cstdio>
#include <string>

#include "model/files/install_folder.h"
#include "model/files/ledger_files.h"
#include "platform/settings.h"
#include "sound/wave_source.h"
#include "toolbox/res/res_file.h"
#include "updater/rez_locator.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [install-folder]\n", argv[0]);
        return 2;
    }
    Init_Res_Manager();
    const i16 created = files::Create_Global_Data_File();
    Close_Res_Manager();
    if (created != 0) {
        std::fprintf(stderr, "cannot create the global data file (%d)\n", created);
        return 1;
    }
    if (argc == 2) {
        const auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
        if (!key || !key->write_text(files::kPathSettingName, argv[1])) {
            std::fprintf(stderr, "cannot write the \"Path\" setting\n");
            return 1;
        }
        const auto app_path =
            plat::SettingsKey::create(plat::SettingsHive::LocalMachine, kAppPathKey);
        if (!app_path || !app_path->write_text(kAppPathValue, argv[1])) {
            std::fprintf(stderr, "cannot write the application path\n");
            return 1;
        }
        const auto updater_key =
            plat::SettingsKey::create(plat::SettingsHive::LocalMachine, updater::kUpdaterKey);
        if (!updater_key || !updater_key->write_text(updater::kHardDiskFolders, argv[1])) {
            std::fprintf(stderr, "cannot write the updater's folder\n");
            return 1;
        }
    }
    return 0;
}
