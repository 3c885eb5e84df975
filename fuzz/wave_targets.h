// Entry point that feeds outside bytes to the RIFF WAVE walk of the sound library; shared by the
// libFuzzer target and the bounded mutation test.
#pragma once

#include <cstddef>
#include <span>

#include "toolbox/types.h"

namespace fuzz {

// Walks `data` as a wave image and, when it yields a sound, copies its format (at most the 18
// bytes of a format record) and its samples the way a buffer is filled. Returns the number of
// bytes copied (0 when the image is refused).
size_t parse_wave(std::span<const u8> data);

}  // namespace fuzz
