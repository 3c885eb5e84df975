// libFuzzer target: an installation (old settings file and program files) read and upgraded.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/upgrade_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string work = [] {
        // The scratch folder lies in TMPDIR (a memory file system makes the syncs free).
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lumarind-fuzz-upgrade-XXXXXX").string();
        return std::string(mkdtemp(tmpl.data())) + "/installation";
    }();
    fuzz::upgrade_installation({data, size}, work);
    return 0;
}
