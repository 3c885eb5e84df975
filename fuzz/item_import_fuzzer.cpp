// libFuzzer target: an item file opened as an import source, listed, imported and closed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/item_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Thread-local, so that at exit the engine stops before this thread's window queue ends:
    // the end of the queue closes the tank's windows, which the engine's worker may be drawing.
    static thread_local const std::unique_ptr<fuzz::ItemImporter> importer = [] {
        // The scratch folder lies in TMPDIR (a memory file system makes the syncs free).
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lumarind-fuzz-items-XXXXXX").string();
        const char* engine = std::getenv("LUMARIND_FUZZ_ENGINE");
        std::string error;
        const char* data = std::getenv("LUMARIND_FUZZ_DATA");
        auto started =
            fuzz::ItemImporter::start(engine ? engine : FUZZ_ENGINE_LIBRARY,
                                      data ? data : FUZZ_DATA_DIR, mkdtemp(tmpl.data()), error);
        if (!started) {
            std::fprintf(stderr, "fuzz_item_import: %s\n", error.c_str());
            std::abort();
        }
        return started;
    }();
    importer->import_file({data, size}, ".fsh");
    return 0;
}
