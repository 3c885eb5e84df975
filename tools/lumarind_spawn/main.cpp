// lumarind-spawn: stands in for the set-up program that loads Spawnel.so.
// The usage text below lists its commands.
// A generated fish file is named after the fish-type file ("0200-neon-tetra.fty" gives
// OUT_FOLDER/0200-neon-tetra.fsh); with --save-as the generation asks Save As for its file and
// PATH answers it. The copy's Save As dialog is answered with --save-as PATH or DESTINATION;
// with neither, the desktop's own dialog asks (a script gives one and never needs a dialog).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_save_dialog.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/file_copy.h"
#include "platform/module.h"
#include "toolbox/deliverables.h"
#include "toolbox/res/res_file.h"
#include "tools/common/write_failure.h"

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
    "named after it in OUT_FOLDER (or PATH with --save-as). COUNT 21 makes 20 fish and also "
    "copies\n"
    "the species' egg records, which only a fish-type file holding them has.\n"
    "copy copies SOURCE to DESTINATION (a file, or a folder to copy into under SOURCE's name).\n"
    "An existing fish file or DESTINATION is replaced only with --replace, and never when it is\n"
    "write-protected.\n"
    "japanese tells whether the user's language (LC_ALL, LC_MESSAGES or LANG) is Japanese.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Answers the libraries' Save As with the path given on the command line, or asks the desktop's
// own dialog when none was given; the libraries ask nothing else.
class SaveAsAnswer : public plat::DialogHook {
  public:
    explicit SaveAsAnswer(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    plat::DialogAnswer message_box(std::string_view, std::string_view, plat::MessageBoxButtons,
                                   plat::MessageBoxIcon) override {
        return plat::DialogAnswer::Cancel;
    }
    std::optional<std::string> save_as(const plat::SaveAsRequest& request) override {
        if (answer_) return answer_;
        std::optional<plat::DesktopDialogError> error;
        auto chosen = plat::desktop_save_as(request, error);
        if (error) {
            std::fprintf(stderr, "lumarind-spawn: no Save As dialog can be shown: %s; give the "
                                 "destination with --save-as PATH\n",
                         error->reason.c_str());
        }
        return chosen;
    }
    bool insert_disk(std::string_view) override { return false; }

  private:
    std::optional<std::string> answer_;
};

// The file the generation writes for a Save As answer: the fish files' extension is added to a
// name typed without one, as the Save As dialog does.
std::filesystem::path generated_file(const std::string& answer) {
    std::filesystem::path path(answer);
    if (path.filename().string().find('.') == std::string::npos) path += ".fsh";
    return path;
}

// A count is a whole number written in digits; the range is the library's to judge.
bool is_count_text(const std::string& text) {
    return !text.empty() && text.size() < 16 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// Why `path` cannot be the fish-type file of a generation, when it can be told before the library
// is asked: it is an item or aquarium file of another kind. Empty otherwise (a file that is no
// resource file at all is the library's to refuse).
std::string fish_type_problem(const std::string& path) {
    struct Kind {
        toolbox::Res_Type type;
        const char* what;
    };
    static constexpr Kind kKinds[] = {
        {toolbox::Four_CC("Fd_I"), "a food file"},
        {toolbox::Four_CC("DrgI"), "a medicine file"},
        {toolbox::Four_CC("PlTI"), "a plant file"},
        {toolbox::Four_CC("AccI"), "an accessory file"},
        {toolbox::Four_CC("LuVe"), "an aquarium file"},
    };
    toolbox::Init_Res_Manager();
    const i16 file = toolbox::Open_Res_File(std::string_view(path));
    toolbox::Get_Res_Error();
    std::string problem;
    if (file >= 0 && toolbox::Count_Cur_File_Res(toolbox::Four_CC("FsTI")) == 0) {
        problem = "it holds no fish type";
        for (const Kind& kind : kKinds) {
            if (toolbox::Count_Cur_File_Res(kind.type) > 0) {
                problem = std::string("it is ") + kind.what + ", not a fish-type file";
                break;
            }
        }
    }
    toolbox::Get_Res_Error();
    toolbox::Close_Res_Manager();  // forgets the file without writing anything back
    return problem;
}

// The species' egg records, which a count of 21 copies along with the fish.
struct Egg_Record {
    toolbox::Res_Type type;
    const char* name;
};
constexpr Egg_Record kEggRecords[] = {{toolbox::Four_CC("EggI"), "EggI"},
                                      {toolbox::Four_CC("EggH"), "EggH"},
                                      {toolbox::Four_CC("EGPP"), "EGPP"}};
constexpr const char* kCountWithEggs = "21";

// The egg records of kEggRecords that the fish-type file at `path` lacks for its species.
std::string missing_egg_records(const std::string& path) {
    toolbox::Init_Res_Manager();
    std::string missing;
    const i16 file = toolbox::Open_Res_File(std::string_view(path));
    toolbox::Get_Res_Error();
    toolbox::Mem_Handle type =
        file >= 0 ? toolbox::Get_Cur_File_Res_By_Index(toolbox::Four_CC("FsTI"), 1) : nullptr;
    toolbox::Get_Res_Error();
    if (type != nullptr) {
        u16 species = 0;
        toolbox::Res_Type ignored = 0;
        u8 name[256];
        toolbox::Get_Res_Info(type, &species, &ignored, name);
        for (const Egg_Record& record : kEggRecords) {
            if (toolbox::Get_Cur_File_Res(record.type, species) == nullptr)
                missing += std::string(missing.empty() ? "" : ", ") + record.name;
            toolbox::Get_Res_Error();
        }
    }
    toolbox::Close_Res_Manager();  // forgets the file without writing anything back
    return missing;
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

// Why `path` cannot be the source of a copy: missing, a folder or unreadable; empty when it can.
std::string source_problem(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return "no such file";
    if (!std::filesystem::is_regular_file(status)) return "not a file";
    if (access(path.c_str(), R_OK) != 0) return "cannot be read";
    return {};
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
        const int32_t result = is_japanese(0);
        std::printf("japanese: %d: the user's language (LC_ALL, LC_MESSAGES or LANG) is %s\n",
                    result, result == 1 ? "Japanese" : "not Japanese");
        return 0;
    }
    if (copy) {
        auto* copy_file = bind<Copy_Fn>(spawnel, "File_Copy_Entry_Point");
        if (copy_file == nullptr) return 1;
        // Without an answer given here, the desktop's own Save As dialog asks (and asks before
        // replacing a file).
        const std::string& source = args[1];
        std::string destination = save_as ? *save_as : args.size() == 3 ? args[2] : "";
        if (const std::string problem = source_problem(source); !problem.empty()) {
            std::fprintf(stderr, "lumarind-spawn: %s: not copied: %s\n", source.c_str(),
                         problem.c_str());
            return 1;
        }
        std::error_code ec;
        if (!destination.empty() && std::filesystem::is_directory(destination, ec))
            destination =
                (std::filesystem::path(destination) / std::filesystem::path(source).filename())
                    .string();
        if (!destination.empty()) {
            if (const std::string problem =
                    driver_files::folder_problem(plat::folder_of(destination));
                !problem.empty()) {
                std::fprintf(stderr, "lumarind-spawn: %s: not copied: %s\n", destination.c_str(),
                             problem.c_str());
                return 1;
            }
            if (!may_write(destination, replace)) return 1;
        }
        SaveAsAnswer answer(destination.empty() ? std::nullopt
                                                : std::optional<std::string>(destination));
        plat::set_dialog_hook(&answer);
        const std::string proposed =
            std::filesystem::path(destination.empty() ? source : destination).filename().string();
        const int32_t result = copy_file(source.c_str(), proposed.c_str(), "", "", "", "");
        plat::set_dialog_hook(nullptr);
        if (result == 1) {
            std::printf("result %d: copied\n", result);
            return 0;
        }
        const std::string why =
            destination.empty() ? std::string()
                                : driver_files::write_failure(plat::folder_of(destination),
                                                              plat::file_size(source).value_or(0));
        std::fprintf(stderr, "lumarind-spawn: result %d: not copied%s\n", result,
                     why.empty() ? "" : (": " + why).c_str());
        return 1;
    }
    auto* generate = bind<Generate_Fn>(spawnel, "Generate_Fish_Entry_Point");
    if (generate == nullptr) return 1;
    if (!is_count_text(args[1])) {
        std::fprintf(stderr,
                     "lumarind-spawn: COUNT must be a whole number from 2 to 21, not '%s'\n",
                     args[1].c_str());
        return 2;
    }
    if (const std::string problem = fish_type_problem(args[0]); !problem.empty()) {
        std::fprintf(stderr,
                     "lumarind-spawn: %s cannot be the fish type: %s; give a fish-type file "
                     "(*.fty)\n",
                     args[0].c_str(), problem.c_str());
        return 1;
    }
    if (args[1] == kCountWithEggs) {
        if (const std::string missing = missing_egg_records(args[0]); !missing.empty()) {
            std::fprintf(stderr,
                         "lumarind-spawn: COUNT 21 also copies the species' egg records, and %s "
                         "has no %s; give a count from 2 to 20\n",
                         args[0].c_str(), missing.c_str());
            return 1;
        }
    }
    const std::filesystem::path out =
        std::filesystem::path(args[2]) /
        std::filesystem::path(args[0]).filename().replace_extension(".fsh");
    const std::filesystem::path written = save_as ? generated_file(*save_as) : out;
    if (!may_write(written, replace)) return 1;
    SaveAsAnswer answer(save_as ? std::optional<std::string>(written.string()) : std::nullopt);
    plat::set_dialog_hook(&answer);
    const int32_t result = generate(args[0].c_str(), out.c_str(), "TRUE", "",
                                    save_as ? "TRUE" : "FALSE", args[1].c_str());
    plat::set_dialog_hook(nullptr);
    if (result == 1) {
        std::printf("result %d: %s\nwritten: %s\n", result, meaning(result), written.c_str());
        return 0;
    }
    // A file that could not be written is told by what its folder and disk show.
    const std::string why = result == 2 || result == 6
                                ? driver_files::write_failure(plat::folder_of(written.string()),
                                                              plat::file_size(args[0]).value_or(0))
                                : std::string();
    std::printf("result %d: %s%s\n", result, meaning(result),
                why.empty() ? "" : ("; " + why).c_str());
    return 1;
}
