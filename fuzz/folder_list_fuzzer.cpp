// libFuzzer target: a ';'-separated folder list written as the settings that name the engine's and
// "Updater.rez"'s folders, and both searched.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/folder_list_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<fuzz::FolderLists> lists = [] {
        // The scratch folder lies in TMPDIR (a memory file system makes the settings' syncs free).
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lumarind-fuzz-lists-XXXXXX").string();
        std::string error;
        auto started = fuzz::FolderLists::start(mkdtemp(tmpl.data()), error);
        if (!started) {
            std::fprintf(stderr, "fuzz_folder_list: %s\n", error.c_str());
            std::abort();
        }
        return started;
    }();
    if (!lists->check({data, size})) std::abort();
    return 0;
}
