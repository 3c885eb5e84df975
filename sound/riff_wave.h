// The walk over the chunks of a RIFF WAVE image.
#pragma once

#include <optional>
#include <span>

#include "toolbox/types.h"

namespace sound {

// The two chunks a sound is made of, both inside the image.
struct Riff_Wave {
    std::span<const u8> format;   // the first 'fmt ' chunk's data (at least 14 bytes)
    std::span<const u8> samples;  // the 'data' chunk's data
};

// The 'fmt ' and 'data' chunks of a RIFF WAVE image, or nothing. Chunks may come in any order;
// the first 'fmt ' is final (shorter than 14 bytes: nothing), a later 'data' replaces an empty
// one, other chunks are skipped, an odd-sized chunk is followed by a pad byte, and nothing past
// 8 + the RIFF size is looked at. An image whose RIFF size, or any chunk within it, reaches past
// the image's end gives nothing.
std::optional<Riff_Wave> Parse_Riff_Wave(std::span<const u8> image);

}  // namespace sound
