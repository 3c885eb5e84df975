// Entry point that feeds outside bytes to the backdrop bitmap reader; shared by the libFuzzer
// target and the bounded mutation test.
#pragma once

#include <cstddef>
#include <span>

#include "toolbox/types.h"

namespace fuzz {

// Reads `data` as a backdrop bitmap and frees the picture. Returns how many more pool blocks are
// held afterwards than before (a leak when not 0).
size_t read_bitmap(std::span<const u8> data);

}  // namespace fuzz
