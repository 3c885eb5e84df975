// RIFF WAVE images of PCM samples, as the sound file stores them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace soundgen {

// A complete RIFF WAVE image: a 16-byte 'fmt ' chunk (PCM) and a 'data' chunk holding `samples`
// as they are (8-bit unsigned or 16-bit signed little-endian, frames interleaved).
std::vector<uint8_t> wave_image(uint16_t channels, uint32_t sample_rate, uint16_t bits,
                                std::span<const uint8_t> samples);

// The same for 16-bit samples.
std::vector<uint8_t> wave_image_16(uint16_t channels, uint32_t sample_rate,
                                   std::span<const int16_t> samples);

// The 16-bit samples of a 16-bit PCM image made by wave_image (the test's reading of generated
// sounds); empty when the image is not one.
std::vector<int16_t> samples_16(std::span<const uint8_t> image);

}  // namespace soundgen
