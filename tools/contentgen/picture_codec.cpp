// BMP images, packed sprites and move tables.
#include "tools/contentgen/picture_codec.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include "toolbox/draw/engine_palette.h"
#include "toolbox/res/picture.h"

using toolbox::Alloc_Dib;
using toolbox::Free_Dib;
using toolbox::kBmpFileHeaderSize;
using toolbox::kDibHeaderSize;
using toolbox::kDibPaletteBytes;
using toolbox::Make_Mac_Colour_Table;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Rect16;

namespace contentgen {

namespace {

// Engine index -> the second-order index of the same colour (both orders hold the same colours).
const std::array<u8, 256>& engine_to_second_order() {
    // Built on the first call and kept; a local static is initialised once even when several
    // threads arrive together. As both palettes hold the same colours, the nearest colour is an
    // exact match.
    static const std::array<u8, 256> map = [] {
        const plat::Palette second(Make_Mac_Colour_Table());
        std::array<u8, 256> m{};
        for (int i = 0; i < 256; ++i) m[i] = second.nearest(engine_palette()[i]);
        return m;
    }();
    return map;
}

const std::array<u8, 256>& second_order_to_engine() {
    static const std::array<u8, 256> map = [] {
        const plat::Palette second(Make_Mac_Colour_Table());
        std::array<u8, 256> m{};
        // The search goes the other way here: a second-order colour is looked up in the engine
        // palette, as decoding needs.
        for (int i = 0; i < 256; ++i) m[i] = engine_palette().nearest(second[i]);
        return m;
    }();
    return map;
}

// Stores the low byte first: 0x1170 becomes 70 11.
void put_u16(std::vector<u8>& out, u16 v) {
    out.push_back(static_cast<u8>(v));
    out.push_back(static_cast<u8>(v >> 8));
}

// Reads the low byte first and extends the sign, so FD FF gives -3. decode_frame_set relies on the
// throw to notice bytes that end early.
int get_i16(const std::vector<u8>& b, std::size_t at) {
    if (at + 2 > b.size()) throw std::out_of_range("cut short");
    return static_cast<i16>(b[at] | (b[at + 1] << 8));
}

}  // namespace

// Pixels 5 5 5 5 7 8 become a count of -4 and the byte 5, a count of 2 and the bytes 7 8, then the
// zero count. That returns 3, since the closing zero is counted as a run; empty input gives the
// zero count alone and returns 1.
int pack_runs(const std::vector<u8>& pixels, std::vector<u8>& out) {
    int runs = 0;
    std::size_t i = 0;
    std::size_t literal_start = 0;
    // Writes the pixels waiting from literal_start up to `end`, split so that a count fits in a
    // positive 16-bit number.
    auto flush_literal = [&](std::size_t end) {
        while (literal_start < end) {
            const std::size_t n = std::min<std::size_t>(end - literal_start, 32767);
            put_u16(out, static_cast<u16>(n));
            out.insert(out.end(), pixels.begin() + static_cast<long>(literal_start),
                       pixels.begin() + static_cast<long>(literal_start + n));
            literal_start += n;
            ++runs;
        }
    };
    while (i < pixels.size()) {
        // The scan stops at 32767 equal pixels so that the negated count fits in 16 bits; the rest
        // of a longer run starts over at j.
        std::size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i] && j - i < 32767) ++j;
        // A repeated run takes three bytes, so two equal pixels are cheaper inside a literal run.
        // Shorter runs leave literal_start alone and so join the waiting literal.
        if (j - i >= 3) {
            // The waiting pixels lie before this run and must be written first, or the frame would
            // unpack out of order.
            flush_literal(i);
            put_u16(out, static_cast<u16>(-static_cast<i16>(j - i)));
            out.push_back(pixels[i]);
            ++runs;
            literal_start = j;
        }
        i = j;
    }
    flush_literal(pixels.size());
    put_u16(out, 0);
    return runs + 1;
}

std::vector<u8> bmp_image(const Indexed& picture) {
    Picture_Rec rec;
    rec.dib = Alloc_Dib(8, picture.width, picture.height);
    if (rec.dib == nullptr) throw std::runtime_error("no memory for a picture");
    u8* table = rec.dib + kDibHeaderSize;
    const auto& colours = engine_palette().colours();
    for (int i = 0; i < 256; ++i) {
        // DIB palette entries are stored as blue, green, red and a zero byte.
        table[i * 4] = colours[i].b;
        table[i * 4 + 1] = colours[i].g;
        table[i * 4 + 2] = colours[i].r;
        table[i * 4 + 3] = 0;
    }
    rec.bits = table + kDibPaletteBytes;
    // DIB rows are padded to a multiple of four bytes: a width of 121 gives 124.
    const int row = (picture.width + 3) / 4 * 4;
    for (int y = 0; y < picture.height; ++y) {
        // The DIB holds its bottom row first, so picture row 0 goes to the last row of the block.
        std::memcpy(rec.bits + static_cast<std::size_t>(picture.height - 1 - y) * row,
                    &picture.pixels[static_cast<std::size_t>(y) * picture.width],
                    static_cast<std::size_t>(picture.width));
    }
    rec.frame = Rect16{0, 0, static_cast<i16>(picture.height), static_cast<i16>(picture.width)};
    std::vector<u8> image = Picture_To_Bmp_Image(rec);
    Free_Dib(rec.dib);
    return image;
}

std::vector<u8> picture_image(const Surface& s) {
    return bmp_image(quantise(s));
}

// After the sequence count, each sequence has its frame count, and each frame a 14-byte head
// followed by its stream: top, left, bottom and right, the run count, then the stream's length as
// two words, low word first. A length of 70000 is stored as 4464 and 1.
std::vector<u8> frame_set_bytes(const std::vector<Sequence>& sequences) {
    std::vector<u8> out;
    put_u16(out, static_cast<u16>(sequences.size()));
    for (const Sequence& sequence : sequences) {
        put_u16(out, static_cast<u16>(sequence.size()));
        for (const Indexed& frame : sequence) {
            std::vector<u8> pixels(frame.pixels.size());
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = engine_to_second_order()[frame.pixels[i]];
            std::vector<u8> stream;
            // Packed into a buffer of its own, because the run count and length are written ahead
            // of the stream.
            const int runs = pack_runs(pixels, stream);
            for (int v : {0, 0, frame.height, frame.width}) put_u16(out, static_cast<u16>(v));
            put_u16(out, static_cast<u16>(runs));
            const auto length = static_cast<u32>(stream.size());
            put_u16(out, static_cast<u16>(length));
            put_u16(out, static_cast<u16>(length >> 16));
            out.insert(out.end(), stream.begin(), stream.end());
        }
    }
    return out;
}

// `cycle` must not be empty, as its size is a divisor. With six frames, entry 63 shows cycle[63 %
// 6], which is cycle[3]. The result is 130 bytes long.
std::vector<u8> move_table_bytes(const std::vector<int>& cycle) {
    // 16-bit words stored most significant byte first; the reader takes only the low bytes.
    std::vector<u8> out{0, 64};
    for (std::size_t i = 0; i < 64; ++i) {
        out.push_back(0);
        out.push_back(static_cast<u8>(cycle[i % cycle.size()]));
    }
    return out;
}

Indexed decode_bmp_image(const std::vector<u8>& image) {
    constexpr std::size_t kPixels = kBmpFileHeaderSize + kDibHeaderSize + kDibPaletteBytes;
    if (image.size() < kPixels) return {};
    auto i32_at = [&](std::size_t at) {
        return static_cast<int>(image[at] | (image[at + 1] << 8) | (image[at + 2] << 16) |
                                (image[at + 3] << 24));
    };
    Indexed out;
    out.width = i32_at(kBmpFileHeaderSize + 4);
    out.height = i32_at(kBmpFileHeaderSize + 8);
    const std::size_t row = static_cast<std::size_t>(out.width + 3) / 4 * 4;
    // The signs are tested before the size, so a row length worked out from a negative width is
    // not used. A negative height, which marks a top-down BMP, is refused too.
    if (out.width <= 0 || out.height <= 0 || image.size() < kPixels + row * out.height) return {};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.at(0, y), &image[kPixels + row * (out.height - 1 - y)],
                    static_cast<std::size_t>(out.width));
    return out;
}

std::vector<Sequence> decode_frame_set(const std::vector<u8>& bytes) {
    std::vector<Sequence> out;
    try {
        std::size_t at = 0;
        const int sequences = get_i16(bytes, at);
        at += 2;
        for (int s = 0; s < sequences; ++s) {
            const int frames = get_i16(bytes, at);
            at += 2;
            out.emplace_back();
            for (int f = 0; f < frames; ++f) {
                Indexed frame;
                frame.height = get_i16(bytes, at + 4) - get_i16(bytes, at);
                frame.width = get_i16(bytes, at + 6) - get_i16(bytes, at + 2);
                // The low word must be made unsigned: from 32768 up it would otherwise extend its
                // sign and overwrite the high word with ones.
                const auto length = static_cast<std::size_t>(
                    static_cast<u16>(get_i16(bytes, at + 10)) | (get_i16(bytes, at + 12) << 16));
                std::size_t p = at + 14;
                // The next frame is found from the stored length, not from where the runs end. The
                // run count at offset 8 is not read.
                at = p + length;
                for (;;) {
                    const int count = get_i16(bytes, p);
                    p += 2;
                    if (count == 0) break;
                    if (count > 0) {
                        for (int k = 0; k < count; ++k)
                            frame.pixels.push_back(second_order_to_engine()[bytes.at(p + k)]);
                        p += static_cast<std::size_t>(count);
                    } else {
                        frame.pixels.insert(frame.pixels.end(), static_cast<std::size_t>(-count),
                                            second_order_to_engine()[bytes.at(p)]);
                        p += 1;
                    }
                }
                out.back().push_back(std::move(frame));
            }
        }
    } catch (const std::out_of_range&) {
        // Sequences decoded before the break are dropped as well, so a caller sees the whole set
        // or nothing.
        return {};
    }
    return out;
}

}  // namespace contentgen
