// Bounded random mutation of a parser's input, for the suite's hostile-input tests (the fuzzers
// do the long runs): each copy differs from its seed by a few small changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace test_support {

// A copy of `seed` with one to four changes: a byte replaced, inserted or removed, or one of
// `pieces` inserted; a byte is one of `bytes` except for one in `any_byte_odds`, which is any
// byte; one copy in eight is then cut short.
inline std::vector<uint8_t> mutate_bytes(const std::vector<uint8_t>& seed, std::mt19937& rng,
                                         std::string_view bytes,
                                         std::span<const std::string_view> pieces,
                                         unsigned any_byte_odds) {
    std::vector<uint8_t> b = seed;
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes; ++i) {
        const auto at = static_cast<std::ptrdiff_t>(rng() % (b.size() + 1));
        const auto byte =
            static_cast<uint8_t>(rng() % any_byte_odds == 0 ? rng() : bytes[rng() % bytes.size()]);
        const bool inside = at < static_cast<std::ptrdiff_t>(b.size());
        switch (rng() % 4) {
            case 0:
                if (inside) b[static_cast<size_t>(at)] = byte;
                break;
            case 1:
                b.insert(b.begin() + at, byte);
                break;
            case 2:
                if (inside) b.erase(b.begin() + at);
                break;
            default: {
                const std::string_view piece = pieces[rng() % pieces.size()];
                b.insert(b.begin() + at, piece.begin(), piece.end());
            }
        }
    }
    if (rng() % 8 == 0) b.resize(rng() % (b.size() + 1));
    return b;
}

}  // namespace test_support
