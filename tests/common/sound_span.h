// What a wave writer's file holds of sound: the writer writes silence while the device starts and
// after the sources stop (the longer the slower the machine), so only the span from the first to
// the last non-zero byte after the header counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

struct SoundSpan {
    size_t played = 0;    // bytes from the first sound to the last
    size_t non_zero = 0;  // non-zero bytes in that span
};

inline SoundSpan sound_span(const std::vector<uint8_t>& bytes) {
    if (bytes.size() <= 200) return {};
    const auto sounding = [](uint8_t b) { return b != 0; };
    const auto first = std::find_if(bytes.begin() + 200, bytes.end(), sounding);
    if (first == bytes.end()) return {};
    const auto last = std::find_if(bytes.rbegin(), bytes.rend(), sounding).base();
    return {static_cast<size_t>(last - first),
            static_cast<size_t>(std::count_if(first, last, sounding))};
}

}  // namespace test_support
