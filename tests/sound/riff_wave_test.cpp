// The walk over a wave image's chunks: order, padding, the RIFF size, and images that lie about
// their sizes; plus bounded random mutation of valid images.
#include <gtest/gtest.h>

#include <random>

#include "fuzz/wave_targets.h"
#include "sound/riff_wave.h"
#include "sound_fixture.h"
#include "toolbox/bytes.h"

namespace soundtest {
namespace {

// A wave image assembled from chunks (id, data); the RIFF size covers them unless given.
Bytes image(const std::vector<std::pair<std::string, Bytes>>& chunks,
            std::optional<u32> riff_size = std::nullopt) {
    // The two size fields start as zero and are patched in place: a chunk's as soon as its id is
    // written, the RIFF size once the total length is known.
    Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, data] : chunks) {
        out.insert(out.end(), id.begin(), id.end());
        const size_t at = out.size();
        out.resize(at + 4);
        bytes::store_u32_le(&out[at], static_cast<u32>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        // Data of odd length gets a pad byte that the chunk's own size leaves out: 3 bytes of LIST
        // data are stored as size 3 followed by 4 bytes.
        if (data.size() & 1) out.push_back(0);
    }
    // The RIFF size leaves out the id and the size field itself, hence the 8: an image of 50 bytes
    // records 42.
    bytes::store_u32_le(&out[4], riff_size.value_or(static_cast<u32>(out.size() - 8)));
    return out;
}

// Every field of this format is nonsense, yet images with it are expected to parse: the walk has
// to find the chunks, not to judge what they hold.
const Bytes kFmt(16, 1);
const Bytes kSamples = {1, 2, 3, 4, 5, 6};

struct Case {
    const char* what;
    Bytes image;
    bool parses;
    Bytes samples = kSamples;
    size_t format_size = 16;
};

Bytes with_size_at(Bytes b, size_t at, u32 size) {
    bytes::store_u32_le(&b[at], size);
    return b;
}

// The patched offsets follow from the layout of `plain`: the fmt size is at 16, its data at 20 to
// 35, the data size at 40 and the 6 samples at 44 to 49. A data size of 7 is therefore one byte
// too many. The RIFF size 4 + 24 + 8 covers WAVE, the fmt chunk and the empty JUNK header, and so
// ends just before the data chunk.
TEST(RiffWave, ChunksAreFoundWithinTheImageOnly) {
    const Bytes plain = image({{"fmt ", kFmt}, {"data", kSamples}});
    const std::vector<Case> cases = {
        {"fmt then data", plain, true},
        {"data then fmt", image({{"data", kSamples}, {"fmt ", kFmt}}), true},
        {"odd chunk and pad byte",
         image({{"fmt ", kFmt}, {"LIST", Bytes(3, 9)}, {"data", kSamples}}), true},
        {"an empty data chunk gives way to a later one",
         image({{"data", {}}, {"fmt ", kFmt}, {"data", kSamples}}), true},
        {"the first fmt is final",
         image({{"fmt ", Bytes(18, 2)}, {"fmt ", kFmt}, {"data", kSamples}}), true, kSamples, 18},
        {"a 14-byte fmt", image({{"fmt ", Bytes(14, 1)}, {"data", kSamples}}), true, kSamples, 14},
        {"a 12-byte fmt fails even before a longer one",
         image({{"fmt ", Bytes(12, 1)}, {"fmt ", kFmt}, {"data", kSamples}}), false},
        {"no data", image({{"fmt ", kFmt}}), false},
        {"no fmt", image({{"data", kSamples}}), false},
        {"not RIFF", with_size_at(plain, 0, 0x46464952u + 1), false},
        {"not WAVE", with_size_at(plain, 8, 0x45564157u + 1), false},
        {"chunks past the RIFF size are not looked at",
         image({{"fmt ", kFmt}, {"JUNK", {}}, {"data", kSamples}}, 4 + 24 + 8), false},
        {"a RIFF size past the image", image({{"fmt ", kFmt}, {"data", kSamples}}, 1000), false},
        {"a data size past the image", with_size_at(plain, 40, 7), false},
        {"a data size of 4 GB", with_size_at(plain, 40, 0xFFFFFFFFu), false},
        {"a fmt size past the image", with_size_at(plain, 16, 0xFFFFFFF0u), false},
        {"a cut chunk header", Bytes(plain.begin(), plain.end() - 10), false},
        {"too short for a header", Bytes(plain.begin(), plain.begin() + 11), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly the image's bytes, so that the address sanitizer sees any read past them.
        const std::vector<u8> exact = c.image;
        const auto wave = sound::Parse_Riff_Wave(exact);
        ASSERT_EQ(wave.has_value(), c.parses);
        if (!wave) continue;
        EXPECT_EQ(Bytes(wave->samples.begin(), wave->samples.end()), c.samples);
        EXPECT_EQ(wave->format.size(), c.format_size);
    }
}

// A copy of `seed` with a few random changes: bytes, 32-bit fields set to edge values, or a cut.
Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    Bytes b = seed;
    static constexpr u32 kEdges[] = {0, 1, 13, 14, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const int changes = 1 + static_cast<int>(rng() % 4);
    // A 32-bit store needs 4 bytes, so shorter images are left alone and the last offset taken is
    // the size less 4: 46 for 50 bytes.
    for (int i = 0; i < changes && b.size() >= 4; ++i) {
        const size_t at = rng() % (b.size() - 3);
        switch (rng() % 3) {
            case 0:
                b[at] = static_cast<u8>(rng());
                break;
            case 1:
                bytes::store_u32_le(&b[at], kEdges[rng() % std::size(kEdges)]);
                break;
            case 2:
                // Writes a value within 4 of the image's size, 46 to 54 for 50 bytes, to hit
                // bounds that are off by a little. Rounding the offset down to a multiple of 4
                // makes real size fields, such as the RIFF size at 4, likelier targets.
                bytes::store_u32_le(&b[at & ~size_t{3}],
                                    static_cast<u32>(b.size() + rng() % 9 - 4));
                break;
        }
    }
    // About one image in eight is cut to a random length, which may be zero or the full size.
    if (rng() % 8 == 0) b.resize(rng() % (b.size() + 1));
    return b;
}

TEST(RiffWave, MutatedImages_AreRefusedOrReadWithinTheirBytes) {
    const Bytes seeds[] = {tone(1), tone(2, 2, 44100, 8, 33),
                           image({{"LIST", Bytes(5, 1)}, {"data", kSamples}, {"fmt ", kFmt}})};
    // The fixed seed gives the same images on each run, so the run number in a failure can be
    // reproduced.
    std::mt19937 rng(9000);
    for (const Bytes& seed : seeds) {
        for (int i = 0; i < 3000; ++i) {
            const Bytes mutated = mutate(seed, rng);
            // A crash or an out-of-bounds read fails the test (the asan preset sees every one).
            EXPECT_LE(fuzz::parse_wave(mutated), mutated.size()) << "run " << i;
        }
    }
}

}  // namespace
}  // namespace soundtest
