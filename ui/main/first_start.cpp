/*
 * Finds the engine folder beside an installed program and, when the user's settings or the global
 * data file are not in place, runs the set-up program from that folder. The caller first gets the
 * folder from InstalledEngineFolder, then hands it to PerformFirstStartSetUp, which waits for the
 * child process.
 */
#include "ui/main/first_start.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <system_error>

#include "platform/file.h"
#include "platform/settings.h"
#include "platform/system_root.h"
#include "ui/core/engine_library.h"

namespace ui {
namespace {

constexpr const char* kSetUpProgram = "lumarind-system-setup";
constexpr int kSetUpTimeoutMs = 30000;

// A missing settings key or value gives an empty folder list, so the engine counts as not found
// and the set-up runs.
bool EngineFoundThroughPathSetting() {
    const auto key = plat::SettingsKey::open(plat::SettingsHive::CurrentUser, kProgramSettingsKey);
    const std::string folders = key ? key->read_text(kPathSettingName).value_or("") : "";
    return FindInFolders(folders, kEngineFileName).has_value();
}

bool GlobalDataFileExists() {
    const auto windows = plat::windows_folder();
    return windows && plat::resolve_in_folder(windows->string(), lumarind_api::kGlobalDataFileName)
                          .has_value();
}

}  // namespace

std::optional<std::filesystem::path> InstalledEngineFolder(const std::filesystem::path& program) {
    std::error_code ec;
    // Resolves the ".." step: a program at /opt/x/bin/p gives /opt/x/lib/lumarind. Errors come
    // back in `ec` instead of being thrown.
    const auto folder =
        std::filesystem::weakly_canonical(program.parent_path() / ".." / "lib" / "lumarind", ec);
    if (ec || !std::filesystem::is_regular_file(folder / kEngineFileName, ec)) return std::nullopt;
    return folder;
}

bool PerformFirstStartSetUp(const std::filesystem::path& engine_folder, std::string& error) {
    error.clear();
    if (EngineFoundThroughPathSetting() && GlobalDataFileExists()) return false;
    // The set-up program of the same installation, given its engine folder as its only argument.
    const QString program = QString::fromStdString((engine_folder / kSetUpProgram).string());
    const QStringList arguments{QString::fromStdString(engine_folder.string())};
    QProcess setup;
    setup.setProcessChannelMode(QProcess::ForwardedChannels);
    setup.start(program, arguments);
    // The wait also fails when the program could not be started or still runs after 30 seconds; a
    // crash or a non-zero exit code counts as failure too.
    if (!setup.waitForFinished(kSetUpTimeoutMs) || setup.exitStatus() != QProcess::NormalExit ||
        setup.exitCode() != 0) {
        error = "the per-user set-up (" + program.toStdString() + ") failed";
        return false;
    }
    return true;
}

}  // namespace ui
