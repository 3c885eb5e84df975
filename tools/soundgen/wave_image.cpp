// Writing (and, for checks, reading back) the simple PCM images the generator makes.
#include "tools/soundgen/wave_image.h"

#include <cstring>

#include "toolbox/bytes.h"

namespace soundgen {

namespace {

// Builds a 44-byte RIFF WAVE header followed by the samples, by appending little-endian fields to
// one vector. wave_image_16 turns its samples into bytes and hands them to wave_image. samples_16
// reads that same fixed layout back, so the order of the put_ calls and its offsets must change
// together.
void put_tag(std::vector<uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 misreads a ranged insert after reserve() as an overflow.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
void put_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, static_cast<uint16_t>(v));
    put_u16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::vector<uint8_t> wave_image(uint16_t channels, uint32_t sample_rate, uint16_t bits,
                                std::span<const uint8_t> samples) {
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t padded = static_cast<uint32_t>(samples.size() + (samples.size() & 1));
    std::vector<uint8_t> out;
    out.reserve(44 + padded);
    put_tag(out, "RIFF");
    // Counts what follows this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data header,
    // then the padded samples; 10 sample bytes give 46.
    put_u32(out, 4 + 24 + 8 + padded);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, channels);
    put_u32(out, sample_rate);
    put_u32(out, sample_rate * block);
    put_u16(out, block);
    put_u16(out, bits);
    put_tag(out, "data");
    // The size leaves out the pad byte: 5 sample bytes are stored as 6 but given as 5.
    put_u32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() & 1) out.push_back(0);
    return out;
}

std::vector<uint8_t> wave_image_16(uint16_t channels, uint32_t sample_rate,
                                   std::span<const int16_t> samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        bytes::store_u16_le(&bytes[2 * i], static_cast<uint16_t>(samples[i]));
    return wave_image(channels, sample_rate, 16, bytes);
}

std::vector<int16_t> samples_16(std::span<const uint8_t> image) {
    // The length is tested first, so the reads at 34, 36 and 40 stay inside the image.
    if (image.size() < 44 || std::memcmp(image.data() + 36, "data", 4) != 0 ||
        bytes::load_u16_le(image.data() + 34) != 16)
        return {};
    const uint32_t size = bytes::load_u32_le(image.data() + 40);
    // The subtraction cannot wrap, as the image has at least 44 bytes here.
    if (size > image.size() - 44) return {};
    std::vector<int16_t> out(size / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(bytes::load_u16_le(image.data() + 44 + 2 * i));
    return out;
}

}  // namespace soundgen
