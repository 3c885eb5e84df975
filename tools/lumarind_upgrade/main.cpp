// lumarind-upgrade: stands in for the installer that loads Velomend.so.
//   lumarind-upgrade [--library PATH] [--version TEXT] NEW_RELEASE_FOLDER
//   lumarind-upgrade [--library PATH] --find
// What was done goes to standard output, every refusal and its reason to standard error.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/module.h"
#include "toolbox/deliverables.h"
#include "upgrade/install.h"

namespace {

using Upgrade_Fn = int32_t(const char*, const char*);
using Installed_Fn = int32_t(int32_t);
using FindLm_Fn = int32_t(char*);

constexpr const char* kUsage =
    "usage: lumarind-upgrade [--library PATH] [--version TEXT] NEW_RELEASE_FOLDER\n"
    "       lumarind-upgrade [--library PATH] --find\n"
    "       lumarind-upgrade --help | --version\n";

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
            return "no installation found (engine or program folder missing); nothing copied";
        case upgrade::kUpgradeWrongVersion:
            return "the version text is not \"1700\"";
        case upgrade::kUpgradeNewerInstalled:
            return "a version above 1700 is installed; nothing copied";
        case upgrade::kUpgradeVersionNotSaved:
            return "every file is installed, but the version could not be recorded";
        case upgrade::kUpgradeNoDiskSpace:
            return "not enough disk space; nothing copied";
        default:
            break;
    }
    // Code 8 is shared by four files; the others name one. A file missing from the new release
    // is the usual cause, so say so when it is.
    std::error_code ec;
    if (!std::filesystem::is_directory(source_folder, ec))
        return "the new release folder " + source_folder +
               " does not exist; the installation is as it was";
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
    const std::string text =
        missing.empty()
            ? "copying failed: " + std::string(failed.size() > 1 ? "one of " : "") + joined(failed)
            : "missing from the new release folder " + source_folder + ": " + joined(missing);
    return text + "; the installation is as it was";
}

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
        std::printf("installed: %d\n", installed(0));
        const int32_t found = find_lm(folder);
        std::printf("program folder: %s\n", found == 1 ? folder : "(none)");
        return 0;
    }
    auto* upgrade_fn = velomend.function<Upgrade_Fn>("Upgrade_Version_Entry_Point");
    if (upgrade_fn == nullptr) {
        std::fprintf(stderr, "lumarind-upgrade: %s\n", velomend.error().c_str());
        return 1;
    }
    // Done goes to standard output; a refusal and its reason to standard error.
    const int32_t result = upgrade_fn(rest[0].c_str(), version.c_str());
    const std::string said = meaning(result, rest[0]);
    if (result == upgrade::kUpgradeDone) {
        std::printf("result %d: %s\n", result, said.c_str());
        return 0;
    }
    std::fprintf(stderr, "lumarind-upgrade: result %d: %s\n", result, said.c_str());
    return 1;
}
