// Every size read from the image is checked against the image before it is used.
#include "sound/riff_wave.h"

#include <cstring>

#include "toolbox/bytes.h"

namespace sound {

namespace {

bool has_tag(std::span<const u8> image, size_t at, const char (&tag)[5]) {
    return std::memcmp(image.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<Riff_Wave> Parse_Riff_Wave(std::span<const u8> image) {
    if (image.size() < 12 || !has_tag(image, 0, "RIFF") || !has_tag(image, 8, "WAVE"))
        return std::nullopt;
    const u64 end = 8 + u64{bytes::load_u32_le(image.data() + 4)};
    if (end > image.size()) return std::nullopt;

    std::optional<std::span<const u8>> format;
    std::optional<std::span<const u8>> samples;
    u64 at = 12;
    while (at < end) {
        if (end - at < 8) return std::nullopt;  // a chunk header cut off by the end
        const u32 size = bytes::load_u32_le(image.data() + at + 4);
        const u64 data = at + 8;
        if (size > end - data) return std::nullopt;  // a chunk reaching past the end
        const std::span<const u8> chunk = image.subspan(data, size);
        if (has_tag(image, at, "fmt ") && !format) {
            if (size < 14) return std::nullopt;
            format = chunk;
            if (samples && !samples->empty()) return Riff_Wave{*format, *samples};
        } else if (has_tag(image, at, "data") && (!samples || samples->empty())) {
            samples = chunk;
            if (format) return Riff_Wave{*format, *samples};
        }
        at = data + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace sound
