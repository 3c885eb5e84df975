// libFuzzer target: reading a stored picture or a BMP file.
#include "fuzz/res_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_picture({data, size});
    return 0;
}
