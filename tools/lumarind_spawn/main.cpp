// lumarind-spawn: stands in for the set-up program that loads Spawnel.so.
// The usage text below lists its commands.
// A generated fish file is named after the fish-type file ("0200-neon-tetra.fty" gives
// OUT_FOLDER/0200-neon-tetra.fsh); with --save-as the generation asks Save As for its file and
// PATH answers it. The copy's Save As dialog is answered with --save-as PATH or DESTINATION;
// with neither, the desktop's own dialog asks (a script gives one and never needs a dialog).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/module.h"
#include "toolbox/deliverables.h"

namespace {

using Generate_Fn = int32_t(const char*, const char*, const char*, const char*, const char*,
                            const char*);
using Copy_Fn = int32_t(const char*, const char*, const char*, const char*, const char*,
                        const char*);
using Japanese_Fn = int32_t(int32_t);

constexpr const char* kUsage =
    "usage: lumarind-spawn [--library PATH] [--save-as PATH] [--replace] FISH_TYPE_FILE COUNT\n"
    "                      OUT_FOLDER\n"
    "       lumarind-spawn [--library PATH] [--save-as PATH] copy SOURCE [DESTINATION]\n"
    "       lumarind-spawn [--library PATH] japanese\n"
    "       lumarind-spawn --help | --version\n"
    "\n"
    "The first form writes a fish file of COUNT (2 to 21) new fish of the type in FISH_TYPE_FILE,\n"
    "named after it in OUT_FOLDER (or PATH with --save-as). An existing fish file is replaced only\n"
    "with --replace, and never when it is write-protected.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Whether the generated file may be written to `path`: a missing file, or with `replace` a file
// that is not write-protected. Says why not.
bool may_write(const std::filesystem::path& path, bool replace) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return true;
    if (!replace) {
        std::fprintf(stderr, "lumarind-spawn: %s already exists; give --replace to replace it\n",
                     path.c_str());
        return false;
    }
    if (!std::filesystem::is_regular_file(status) ||
        (status.permissions() & std::filesystem::perms::owner_write) ==
            std::filesystem::perms::none) {
        std::fprintf(stderr, "lumarind-spawn: %s is write-protected or not a file; not replaced\n",
                     path.c_str());
        return false;
    }
    return true;
}

const char* meaning(int32_t result) {
    switch (result) {
        case 1:
            return "the fish file was written";
        case 2:
            return "the fish file cannot be created or opened";
        case 3:
            return "the fish-type file cannot be opened";
        case 4:
            return "Save As was cancelled";
        case 6:
            return "the species or its fish could not be written; no file is left";
        case 8:
            return "the count is not a number from 2 to 21";
        default:
            return "unknown result";
    }
}

template <class F>
F* bind(plat::Module& library, const char* name) {
    F* f = library.function<F>(name);
    if (f == nullptr) std::fprintf(stderr, "lumarind-spawn: %s\n", library.error().c_str());
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto here = plat::module_folder_of(reinterpret_cast<const void*>(&usage));
    const std::string name = toolbox::deliverable_file_name("Spawnel.dll");
    std::string library_path = here ? (*here / name).string() : name;
    std::optional<std::string> save_as;
    bool replace = false;
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("lumarind-spawn %s\n", LUMARIND_VERSION);
        return 0;
    }
    while (!args.empty() && (args[0] == "--replace" ||
                             (args.size() >= 2 && (args[0] == "--library" || args[0] == "--save-as")))) {
        if (args[0] == "--replace") {
            replace = true;
            args.erase(args.begin());
            continue;
        }
        (args[0] == "--library" ? library_path : save_as.emplace()) = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool copy = (args.size() == 2 || args.size() == 3) && args[0] == "copy";
    const bool japanese = args.size() == 1 && args[0] == "japanese";
    if (!copy && !japanese && args.size() != 3) return usage();

    plat::Module spawnel = plat::Module::open(library_path);
    if (!spawnel.is_open()) {
        std::fprintf(stderr, "lumarind-spawn: cannot load %s: %s\n", library_path.c_str(),
                     spawnel.error().c_str());
        return 1;
    }
    if (japanese) {
        auto* is_japanese = bind<Japanese_Fn>(spawnel, "Is_Japanese_Operating_System");
        if (is_japanese == nullptr) return 1;
        std::printf("japanese: %d\n", is_japanese(0));
        return 0;
    }
    if (copy) {
        auto* copy_file = bind<Copy_Fn>(spawnel, "File_Copy_Entry_Point");
        if (copy_file == nullptr) return 1;
        // Without an answer given here, the desktop's own Save As dialog asks.
        const std::string destination = save_as ? *save_as : args.size() == 3 ? args[2] : "";
        if (!destination.empty()) plat::scripted_dialogs().save_answers = {destination};
        const std::string proposed =
            std::filesystem::path(destination.empty() ? args[1] : destination).filename().string();
        const int32_t result = copy_file(args[1].c_str(), proposed.c_str(), "", "", "", "");
        std::printf("result %d: %s\n", result, result == 1 ? "copied" : "not copied");
        return result == 1 ? 0 : 1;
    }
    auto* generate = bind<Generate_Fn>(spawnel, "Generate_Fish_Entry_Point");
    if (generate == nullptr) return 1;
    const std::filesystem::path out =
        std::filesystem::path(args[2]) /
        std::filesystem::path(args[0]).filename().replace_extension(".fsh");
    if (!may_write(save_as ? std::filesystem::path(*save_as) : out, replace)) return 1;
    if (save_as) plat::scripted_dialogs().save_answers = {*save_as};
    const int32_t result = generate(args[0].c_str(), out.c_str(), "TRUE", "",
                                    save_as ? "TRUE" : "FALSE", args[1].c_str());
    std::printf("result %d: %s\n", result, meaning(result));
    if (result == 1) std::printf("written: %s\n", save_as ? save_as->c_str() : out.c_str());
    return result == 1 ? 0 : 1;
}
