// lumarind-upgrade: stands in for the installer that loads Velomend.so.
//   lumarind-upgrade [--library PATH] [--version TEXT] NEW_RELEASE_FOLDER
//   lumarind-upgrade [--library PATH] --find
// What was done goes to standard output, every refusal and its reason to standard error.
#include <pthread.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/module.h"
#include "toolbox/deliverables.h"
#include "upgrade/install.h"
#include "upgrade/install_lookup.h"
#include "upgrade/interrupted_upgrade.h"

namespace {

using Upgrade_Fn = int32_t(const char*, const char*);
using Installed_Fn = int32_t(int32_t);
using FindLm_Fn = int32_t(char*);

constexpr const char* kUsage =
    "usage: lumarind-upgrade [--library PATH] [--version TEXT] NEW_RELEASE_FOLDER\n"
    "       lumarind-upgrade [--library PATH] --find\n"
    "       lumarind-upgrade --help | --version\n"
    "\n"
    "Brings this user's installed Lumarind up to version 1700, as an installer does through\n"
    "Velomend.so: every file of the install table is copied from NEW_RELEASE_FOLDER (the folder\n"
    "of the new release's files, not the installation) into the installation unless the\n"
    "installed copy is newer, and version 1700 is recorded. A failed upgrade puts every replaced\n"
    "file back and says so, or names each file it could not put back.\n"
    "--find tells whether an installation is found and where its engine and program are.\n"
    "--version TEXT passes another version text (only \"1700\" is accepted) to the library.\n";

// A command line that is not understood: what is wrong, then the usage, on standard error.
int usage(const std::string& problem) {
    std::fprintf(stderr, "lumarind-upgrade: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

std::string meaning(int32_t result, const std::string& source_folder) {
    switch (result) {
        case upgrade::kUpgradeDone:
            return "done: every file is installed or was newer, version 1700 recorded";
        case upgrade::kUpgradeNotInstalled:
            if (!upgrade::Find_Engine_Dir()) {
                return "no installation found: no folder of this user's Path setting holds the "
                       "engine (" + toolbox::deliverable_file_name("Lumarind.dll") +
                       "); set it up with lumarind-system-setup; nothing copied";
            }
            return "the installation has no program folder: no folder of this user's Path "
                   "setting holds the program (" +
                   toolbox::deliverable_file_name("Lumarind.exe") +
                   "); run lumarind-system-setup " + *upgrade::Find_Engine_Dir() +
                   " to record it; nothing copied";
        case upgrade::kUpgradeWrongVersion:
            return "the version text is not \"1700\"";
        case upgrade::kUpgradeNewerInstalled:
            return "a version above 1700 is installed; nothing copied";
        case upgrade::kUpgradeVersionNotSaved:
            return "every file is installed, but the version could not be recorded";
        case upgrade::kUpgradeNoDiskSpace:
            return "not enough free space on the installation's disk for the new copies (their "
                   "size and 2 MB more); make room and try again; nothing copied";
        default:
            break;
    }
    // Code 8 is shared by four files; the others name one. A file missing from the new release
    // is the usual cause, so say so when it is.
    std::error_code ec;
    if (!std::filesystem::is_directory(source_folder, ec))
        return "the new release folder " + source_folder +
               " does not exist";
    std::vector<std::string> missing, failed;
    for (const auto& group : upgrade::Install_File_Table()) {
        for (const auto& f : group.files) {
            if (f.failure_code != result) continue;
            const std::string name = toolbox::deliverable_file_name(f.name);
            const bool there = plat::resolve_in_folder(source_folder, name).has_value();
            (there ? failed : missing).push_back(name);
        }
    }
    if (missing.empty() && failed.empty()) return "unknown result";
    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
        return text;
    };
    return missing.empty()
               ? "copying failed: " + std::string(failed.size() > 1 ? "one of " : "") + joined(failed)
               : "missing from the new release folder " + source_folder + ": " + joined(missing);
}

// What an installed table file is like, to see afterwards whether a failed upgrade left it so.
struct FileState {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const FileState&) const = default;
};
using InstallationState = std::map<std::string, FileState>;

// The installed table files, and every old copy that a roll-back kept beside its target.
InstallationState installation_state() {
    InstallationState state;
    const auto engine = upgrade::Find_Engine_Dir();
    const auto program = upgrade::Find_Program_Dir();
    for (const auto& group : upgrade::Install_File_Table()) {
        const auto& folder = group.program_folder ? program : engine;
        if (!folder) continue;
        for (const auto& f : group.files) {
            const std::string path = upgrade::Install_Path(*folder, f.name);
            std::error_code ec;
            FileState file;
            file.exists = std::filesystem::is_regular_file(path, ec);
            if (file.exists) {
                file.size = std::filesystem::file_size(path, ec);
                file.written = std::filesystem::last_write_time(path, ec);
            }
            state[path] = file;
        }
    }
    for (const auto& folder : {engine, program}) {
        std::error_code ec;
        if (!folder) continue;
        for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
            if (entry.path().filename().string().find(".replaced.") != std::string::npos)
                state[entry.path().string()] = FileState{true, 0, {}};
        }
    }
    return state;
}

// After a failed upgrade: whether the installation is as it was, or which of its files differ.
std::string installation_after_failure(const InstallationState& before) {
    const InstallationState after = installation_state();
    std::string changed;
    for (const auto& [path, state] : after) {
        const auto was = before.find(path);
        if (was != before.end() && was->second == state) continue;
        changed += (changed.empty() ? "" : ", ") + path;
    }
    if (changed.empty()) return "the installation is as it was";
    return "NOT put back as they were: " + changed +
           " (an old copy kept as NAME.replaced.* is the installed file; rename it back)";
}

// Why `folder` cannot be a new release: it is the installation's own engine or program folder.
std::string release_folder_problem(const std::string& folder) {
    for (const auto& installed : {upgrade::Find_Engine_Dir(), upgrade::Find_Program_Dir()}) {
        std::error_code ec;
        if (installed && std::filesystem::equivalent(folder, *installed, ec)) {
            return folder + " is a folder of the installation itself; give the folder that holds "
                            "the new release's files";
        }
    }
    return {};
}

// Holds back the termination signals (SIGTERM, SIGINT, SIGHUP) while the library upgrades: one
// that stopped it half-way would leave new and old files mixed until the next run. One that came
// meanwhile is told and then ends the process when this goes, after the result was said.
class Stops_Deferred {
  public:
    Stops_Deferred() {
        sigemptyset(&stops_);
        for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops_, signal_number);
        pthread_sigmask(SIG_BLOCK, &stops_, &previous_);
    }
    ~Stops_Deferred() {
        sigset_t pending;
        sigpending(&pending);
        for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
            if (sigismember(&pending, signal_number) == 1) {
                std::fprintf(stderr,
                             "lumarind-upgrade: stopped by signal %d, held back until the "
                             "upgrade had ended\n",
                             signal_number);
            }
        }
        std::fflush(nullptr);
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    Stops_Deferred(const Stops_Deferred&) = delete;
    Stops_Deferred& operator=(const Stops_Deferred&) = delete;

  private:
    sigset_t stops_;
    sigset_t previous_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto here = plat::module_folder_of(reinterpret_cast<const void*>(&meaning));
    std::string library = here ? (*here / toolbox::deliverable_file_name("Velomend.dll")).string()
                               : toolbox::deliverable_file_name("Velomend.dll");
    std::string version(upgrade::kUpgradeVersionText);
    bool find = false;
    std::vector<std::string> rest;
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("lumarind-upgrade %s\n", LUMARIND_VERSION);
        return 0;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--library" || args[i] == "--version") && i + 1 < args.size()) {
            (args[i] == "--library" ? library : version) = args[i + 1];
            ++i;
        } else if (args[i] == "--find") {
            find = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return usage(args[i] == "--library" || args[i] == "--version"
                             ? args[i] + " needs a value"
                             : "unknown option " + args[i]);
        } else {
            rest.push_back(args[i]);
        }
    }
    if (find ? !rest.empty() : rest.size() != 1) {
        return usage(find ? "--find takes no folder"
                          : rest.empty() ? "no release folder given" : "one release folder only");
    }

    plat::Module velomend = plat::Module::open(library);
    if (!velomend.is_open()) {
        std::fprintf(stderr, "lumarind-upgrade: cannot load %s: %s\n", library.c_str(),
                     velomend.error().c_str());
        return 1;
    }
    if (find) {
        auto* installed = velomend.function<Installed_Fn>("Is_LUMARIND_Installed");
        auto* find_lm = velomend.function<FindLm_Fn>("FindLm");
        if (installed == nullptr || find_lm == nullptr) {
            std::fprintf(stderr, "lumarind-upgrade: %s\n", velomend.error().c_str());
            return 1;
        }
        char folder[260] = {};
        const auto engine = upgrade::Find_Engine_Dir();
        std::printf("installed: %d\n", installed(0));
        std::printf("engine folder: %s\n", engine ? engine->c_str() : "(none)");
        const int32_t found = find_lm(folder);
        std::printf("program folder: %s\n", found == 1 ? folder : "(none)");
        if (engine) {
            std::printf("upgrade with: lumarind-upgrade NEW_RELEASE_FOLDER (the new release's "
                        "files, not these folders)\n");
        }
        return 0;
    }
    auto* upgrade_fn = velomend.function<Upgrade_Fn>("Upgrade_Version_Entry_Point");
    if (upgrade_fn == nullptr) {
        std::fprintf(stderr, "lumarind-upgrade: %s\n", velomend.error().c_str());
        return 1;
    }
    if (const std::string problem = release_folder_problem(rest[0]); !problem.empty()) {
        std::fprintf(stderr, "lumarind-upgrade: %s\n", problem.c_str());
        return 1;
    }
    const Stops_Deferred stops;
    // An upgrade stopped half-way earlier is put right first (the library would do it too), so
    // that what this one changes is told apart from what that one left.
    std::vector<std::string> not_put_back;
    const auto recovered =
        upgrade::Recover_Interrupted_Upgrades(upgrade::Installation_Folders(),
                                              upgrade::kUpgradeVersion, not_put_back);
    if (recovered.finished + recovered.undone > 0) {
        std::printf("an upgrade stopped half-way earlier was %s\n",
                    recovered.undone > 0 ? "undone: its files are as they were before it"
                                         : "finished: all its files were in");
    }
    for (const std::string& path : not_put_back) {
        std::fprintf(stderr,
                     "lumarind-upgrade: %s NOT put back as it was by the earlier upgrade's "
                     "undoing (an old copy kept as NAME.replaced.* is the installed file; "
                     "rename it back)\n",
                     path.c_str());
    }
    // Done goes to standard output; a refusal and its reason to standard error.
    const InstallationState before = installation_state();
    const int32_t result = upgrade_fn(rest[0].c_str(), version.c_str());
    const std::string said = meaning(result, rest[0]);
    if (result == upgrade::kUpgradeDone) {
        std::printf("result %d: %s\n", result, said.c_str());
        return 0;
    }
    // A file that failed, or no program folder after the engine's files were staged: what was
    // replaced has been put back, or is named. The other results touch no installed file.
    const bool staged = result == 8 || (result >= 17 && result <= 38) ||
                        (result == upgrade::kUpgradeNotInstalled && upgrade::Find_Engine_Dir());
    const std::string installation =
        staged ? "; " + installation_after_failure(before) : std::string();
    std::fprintf(stderr, "lumarind-upgrade: result %d: %s%s\n", result, said.c_str(),
                 installation.c_str());
    return 1;
}
