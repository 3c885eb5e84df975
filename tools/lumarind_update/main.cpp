// lumarind-update: stands in for the updater program that loads updater.so.
//   lumarind-update [--library PATH] FILE...
// Registers, then for each file opens it, converts it when it needs it and closes it; what was
// done goes to standard output, every refusal (the library's own messages in English) to
// standard error.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/file_copy.h"
#include "platform/module.h"
#include "toolbox/deliverables.h"
#include "tools/common/write_failure.h"
#include "tools/lumarind_update/library_messages.h"
#include "tools/lumarind_update/person_dialogs.h"
#include "updater/updater_api.h"

using updater::Updater_List_Fn;
using updater::Updater_Open_Fn;
using updater::Updater_Register_Fn;
using updater::Updater_Void_Fn;

namespace {

constexpr const char* kUsage =
    "usage: lumarind-update [--library PATH] FILE...\n"
    "       lumarind-update --help | --version\n"
    "Converts each aquarium or item FILE of an older version in place. What was done goes to\n"
    "standard output, each refusal and its reason to standard error.\n"
    "When Updater.rez is not on the disk, the updater asks for the LUMARIND 1.5 CD: on the\n"
    "terminal when standard input is one, else in a desktop message box (zenity or kdialog),\n"
    "else the request is cancelled.\n";

// A command line that is not understood: what is wrong, then the usage, on standard error.
int usage(const std::string& problem) {
    std::fprintf(stderr, "lumarind-update: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

struct Updater {
    Updater_Register_Fn* register_fn = nullptr;
    Updater_Void_Fn* unregister = nullptr;
    Updater_Open_Fn* open = nullptr;
    Updater_Void_Fn* close = nullptr;
    Updater_Void_Fn* update = nullptr;
    Updater_List_Fn* list = nullptr;
};

// Why `path` cannot be converted before the library is asked: missing, a folder or unreadable.
// Empty when the library may try it.
std::string file_problem(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return "no such file";
    if (std::filesystem::is_directory(status)) return "a folder, not a file";
    if (access(path.c_str(), R_OK) != 0) return "cannot be read";
    return {};
}

void refuse(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "lumarind-update: %s: not converted: %s\n", path.c_str(), reason.c_str());
}

// The words for a write that the system refused during the library's last call (a full disk,
// no permission, a write-protected volume): the library runs on this thread over the same
// platform, and its message boxes tell such a refusal as a file it cannot open or convert. Empty
// when no write was refused.
std::string refused_write() {
    switch (const plat::FileError error = plat::last_file_failure()) {
        case plat::FileError::NoSpace:
        case plat::FileError::Access:
        case plat::FileError::FolderAccess:
        case plat::FileError::Locked:
        case plat::FileError::ReadOnlyVolume:
        case plat::FileError::Linked:
            return plat::describe_file_error(error);
        default:
            return {};
    }
}

// What a failed run left on disk, told from the file's bytes before the opening: the opening
// converts a file of an older resource format in place, even when the conversion of its data
// then fails.
std::string left_on_disk(const std::string& path,
                         const std::optional<std::vector<uint8_t>>& before) {
    if (before && plat::read_file_bytes(path) == before) return "the file is unchanged";
    return "the file is in the current resource format now (the opening converted it in place), "
           "its data still of the older version";
}

// The library's questions go to the person at the machine.
plat::DialogHook& person() {
    static update_driver::PersonDialogs dialogs;
    return dialogs;
}

// Opens, examines and (when it needs it) converts one file; true unless something failed. What
// was done goes to standard output, a refusal and its reason to standard error.
bool convert_one(const Updater& u, const std::string& path) {
    if (const std::string problem = file_problem(path); !problem.empty()) {
        refuse(path, problem);
        return false;
    }
    const std::optional<std::vector<uint8_t>> before = plat::read_file_bytes(path);
    std::vector<std::string> said;
    plat::clear_last_file_failure();
    if (update_driver::gather_messages([&] { return u.open(path.c_str()); }, said, person()) != 1) {
        // The opening converts a file of an older format in place: a refused write there is the
        // reason, whatever the library took the file for.
        const std::string refused = refused_write();
        u.close();
        const std::string why = update_driver::reasons_in_english(said);
        if (!refused.empty()) {
            refuse(path, "it could not be opened: " + refused + "; " + left_on_disk(path, before));
        } else {
            refuse(path, why.empty() ? "the updater cannot open it" : why);
        }
        return false;
    }
    char status[32] = {};
    char needs[8] = {};
    u.list(100, 0, status);
    u.list(300, 0, needs);
    const std::string state =
        update_driver::status_in_english(plat::cp932_to_utf8_lossy(status));
    bool ok = true;
    if (std::string(needs) == "YES") {
        said.clear();
        plat::clear_last_file_failure();
        ok = update_driver::gather_messages([&] { return u.update(); }, said, person()) == 1;
        if (ok) {
            std::printf("%s: %s: converted\n", path.c_str(), state.c_str());
        } else {
            std::string why = update_driver::reasons_in_english(said);
            if (why.empty()) why = "the conversion failed";
            // The work copy is made beside the file: a folder or disk that refuses it is told,
            // from what can be seen of it, else from the write the system refused.
            std::string disk = driver_files::write_failure(plat::folder_of(path),
                                                           plat::file_size(path).value_or(0));
            if (disk.empty()) disk = refused_write();
            if (!disk.empty()) why += ": " + disk;
            refuse(path, state + ", " + why + "; " + left_on_disk(path, before));
        }
    } else {
        std::printf("%s: %s: nothing to do\n", path.c_str(), state.c_str());
    }
    u.close();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto here = plat::module_folder_of(reinterpret_cast<const void*>(&convert_one));
    std::string library = here ? (*here / toolbox::deliverable_file_name("updater.dll")).string()
                               : toolbox::deliverable_file_name("updater.dll");
    std::vector<std::string> files;
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("lumarind-update %s\n", LUMARIND_VERSION);
        return 0;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--library" && i + 1 < args.size()) {
            library = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return usage(args[i] == "--library" ? "--library needs a value"
                                                : "unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) return usage("no file given");

    plat::Module module = plat::Module::open(library);
    if (!module.is_open()) {
        std::fprintf(stderr, "lumarind-update: cannot load %s: %s\n", library.c_str(),
                     module.error().c_str());
        return 1;
    }
    Updater u;
    u.register_fn = module.function<Updater_Register_Fn>("Register");
    u.unregister = module.function<Updater_Void_Fn>("UnRegister");
    u.open = module.function<Updater_Open_Fn>("Open");
    u.close = module.function<Updater_Void_Fn>("Close");
    u.update = module.function<Updater_Void_Fn>("Update");
    u.list = module.function<Updater_List_Fn>("List");
    if (!u.register_fn || !u.unregister || !u.open || !u.close || !u.update || !u.list) {
        std::fprintf(stderr, "lumarind-update: %s\n", module.error().c_str());
        return 1;
    }
    std::vector<std::string> said;
    if (update_driver::gather_messages([&] { return u.register_fn(0); }, said, person()) != 1) {
        const std::string why = update_driver::reasons_in_english(said);
        std::fprintf(stderr, "lumarind-update: cannot start: %s\n",
                     why.empty() ? "Updater.rez was not found, or another updater is running"
                                 : why.c_str());
        return 1;
    }
    bool all = true;
    for (const std::string& f : files) all = convert_one(u, f) && all;
    u.unregister();
    return all ? 0 : 1;
}
