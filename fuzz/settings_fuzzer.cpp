// libFuzzer target: a settings file read, written out and read again.
#include <cstdlib>

#include "fuzz/settings_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::settings_round_trip({data, size})) std::abort();
    return 0;
}
