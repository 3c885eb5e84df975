// libFuzzer target: opening a resource file.
#include <cstdlib>
#include <string>

#include "fuzz/res_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and reused by later ones. mkdtemp writes the final name into its
    // argument, hence the writable array.
    static const std::string folder = [] {
        char tmpl[] = "/tmp/lumarind-fuzz-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    fuzz::open_res_file({data, size}, folder);
    return 0;
}
