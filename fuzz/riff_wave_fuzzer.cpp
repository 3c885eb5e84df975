// libFuzzer target: the RIFF WAVE walk of the sound library.
#include "fuzz/wave_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::parse_wave({data, size});
    return 0;
}
