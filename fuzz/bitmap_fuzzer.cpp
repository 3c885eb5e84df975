// libFuzzer target: reading a bitmap file chosen as a tank backdrop.
#include "fuzz/bitmap_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_bitmap({data, size});
    return 0;
}
