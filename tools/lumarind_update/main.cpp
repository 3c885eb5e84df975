// lumarind-update: stands in for the updater program that loads updater.so.
//   lumarind-update [--library PATH] FILE...
// Registers, then for each file opens it, prints its state, converts it when it needs it and
// closes it; the library's messages go to standard error.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/module.h"
#include "toolbox/deliverables.h"
#include "updater/updater_api.h"

namespace {

constexpr const char* kUsage =
    "usage: lumarind-update [--library PATH] FILE...\n"
    "       lumarind-update --help | --version\n"
    "Converts each aquarium or item FILE of an older version in place, printing its state.\n";

int usage() {
    std::fputs(kUsage, stderr);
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

// Opens, examines and (when it needs it) converts one file; true unless something failed.
bool convert_one(const Updater& u, const std::string& path) {
    if (u.open(path.c_str()) != 1) {
        u.close();
        std::printf("%s: not converted (the file cannot be opened or is of no kind converted)\n",
                    path.c_str());
        return false;
    }
    char status[32] = {};
    char needs[8] = {};
    u.list(100, 0, status);
    u.list(300, 0, needs);
    const std::string state = plat::cp932_to_utf8_lossy(status);
    bool ok = true;
    if (std::string(needs) == "YES") {
        ok = u.update() == 1;
        std::printf("%s: %s: %s\n", path.c_str(), state.c_str(),
                    ok ? "converted" : "conversion failed, file unchanged");
    } else {
        std::printf("%s: %s: nothing to do\n", path.c_str(), state.c_str());
    }
    u.close();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto here = plat::module_folder_of(reinterpret_cast<const void*>(&usage));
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
            return usage();
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) return usage();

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
    if (u.register_fn(0) != 1) {
        std::fprintf(stderr,
                     "lumarind-update: cannot start: Updater.rez not found or not readable, or "
                     "another updater is running\n");
        return 1;
    }
    bool all = true;
    for (const std::string& f : files) all = convert_one(u, f) && all;
    u.unregister();
    return all ? 0 : 1;
}
