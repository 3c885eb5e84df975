// libFuzzer target: an old data file opened, examined and converted by the data updater.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/updater_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        // The scratch folder lies in TMPDIR (a memory file system makes the syncs free).
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lumarind-fuzz-updater-XXXXXX").string();
        const char* rez = std::getenv("LUMARIND_FUZZ_UPDATER_REZ");
        std::string error;
        if (!fuzz::start_updater(rez ? rez : FUZZ_UPDATER_REZ, mkdtemp(tmpl.data()), error)) {
            std::fprintf(stderr, "fuzz_old_file: %s\n", error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)started;
    fuzz::update_old_file({data, size}, "old.lmn");
    return 0;
}
