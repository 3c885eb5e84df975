// The wave walk as a fuzz target.
#include "fuzz/wave_targets.h"

#include <algorithm>
#include <vector>

#include "sound/riff_wave.h"

namespace fuzz {

size_t parse_wave(std::span<const u8> data) {
    // A copy of exactly the input, so that a read past it is seen by the address sanitizer.
    const std::vector<u8> image(data.begin(), data.end());
    const auto wave = sound::Parse_Riff_Wave(image);
    if (!wave) return 0;
    u8 format[18] = {};
    const size_t format_bytes = std::min(wave->format.size(), sizeof format);
    std::copy_n(wave->format.begin(), format_bytes, format);
    const std::vector<u8> buffer(wave->samples.begin(), wave->samples.end());
    return format_bytes + buffer.size();
}

}  // namespace fuzz
