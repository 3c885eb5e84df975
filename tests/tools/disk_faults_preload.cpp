// Preloaded (LD_PRELOAD) into a tool by a shell test: the platform's injected file faults taken
// from the environment, so that the tool and the engine it loads meet a full disk.
//   LUMARIND_TEST_FREE_SPACE=N          the volume reports N free bytes
//   LUMARIND_TEST_FAIL_RENAMES_FROM=N   every rename from the N-th on (0 the first) fails
//   LUMARIND_TEST_DISK_FULL_FROM=N      from the N-th write on (0 the first) no file can grow
//   LUMARIND_TEST_SIGNAL_AT_RENAME=S    signal S comes to the process just before its first rename
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

#include "platform/file.h"

namespace {

__attribute__((constructor)) void install_disk_faults() {
    plat::FileFaults faults;
    if (const char* free_space = std::getenv("LUMARIND_TEST_FREE_SPACE"))
        faults.free_space = std::strtoull(free_space, nullptr, 10);
    if (const char* renames = std::getenv("LUMARIND_TEST_FAIL_RENAMES_FROM"))
        faults.fail_renames_from = std::strtoll(renames, nullptr, 10);
    if (const char* full = std::getenv("LUMARIND_TEST_DISK_FULL_FROM"))
        faults.disk_full_from = std::strtoll(full, nullptr, 10);
    plat::set_file_faults(faults);
}

}  // namespace

// Stands in for the C library's rename, so that a stop signal comes while the tool is mid-work.
extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    static bool signalled = false;
    const char* signal_number = std::getenv("LUMARIND_TEST_SIGNAL_AT_RENAME");
    if (signal_number != nullptr && !signalled) {
        signalled = true;
        std::raise(std::atoi(signal_number));
    }
    using Rename = int (*)(const char*, const char*);
    static const auto real_rename = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return real_rename(from, to);
}
