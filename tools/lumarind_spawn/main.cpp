// lumarind-spawn: stands in for the set-up program that loads Spawnel.so.
//   lumarind-spawn [--library PATH] [--save-as PATH] FISH_TYPE_FILE COUNT OUT_FOLDER
//   lumarind-spawn [--library PATH] [--save-as PATH] copy SOURCE [DESTINATION]
//   lumarind-spawn [--library PATH] japanese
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

int usage() {
    std::fprintf(stderr,
                 "usage: lumarind-spawn [--library PATH] [--save-as PATH] FISH_TYPE_FILE COUNT "
                 "OUT_FOLDER\n"
                 "       lumarind-spawn [--library PATH] [--save-as PATH] copy SOURCE "
                 "[DESTINATION]\n"
                 "       lumarind-spawn [--library PATH] japanese\n");
    return 2;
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
    while (args.size() >= 2 && (args[0] == "--library" || args[0] == "--save-as")) {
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
    if (save_as) plat::scripted_dialogs().save_answers = {*save_as};
    const int32_t result = generate(args[0].c_str(), out.c_str(), "TRUE", "",
                                    save_as ? "TRUE" : "FALSE", args[1].c_str());
    std::printf("result %d: %s\n", result, meaning(result));
    if (result == 1) std::printf("written: %s\n", save_as ? save_as->c_str() : out.c_str());
    return result == 1 ? 0 : 1;
}
