// Remapping and drawing of preview pictures into 32-bit pixels.
#include "updater/preview.h"

#include <cstring>
#include <limits>

#include "toolbox/bytes.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/res/picture.h"

using toolbox::Get_Handle_Size;
using toolbox::kDibHeaderSize;
using toolbox::kDibPaletteBytes;
using toolbox::Make_Engine_Colour_Table;
using toolbox::Mem_Handle;
using toolbox::Picture_Rec;

namespace updater {

namespace {

// Draws a palette-based DIB, scaled, into a block of 32-bit pixels, after matching its colours to
// a given palette. read_dib checks the layout against the size of the block, and both the
// remapping and the drawing work from its result. The remapping changes the picture in place and
// may move its pixels, so Draw_Picture reads the layout a second time and updates the record's
// pixel pointer before it samples. Fill_Grey covers the same kind of target with one plain colour
// and needs no picture.
constexpr u32 kRgb = 0;
constexpr u32 kRle8 = 1;
constexpr u32 kBitFields = 3;
constexpr u32 kGrey = 0x808080;  // the system's grey brush

struct DibInfo {
    u32 header = 0;
    i32 width = 0;
    i32 height = 0;
    u16 bits = 0;
    u32 compression = 0;
    u32 colours = 0;  // entries of the colour table
    u64 image = 0;    // bytes of pixel data
    u64 pixels_at = 0;
};

u64 row_bytes(u32 bits, u32 width) {
    // Rows are padded to whole 32-bit units: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
    return (u64{bits} * width + 31) / 32 * 4;
}

u64 magnitude(i32 v) {
    // Widened before the sign is turned, because the lowest i32 has no positive counterpart in 32
    // bits.
    return v < 0 ? static_cast<u64>(-static_cast<i64>(v)) : static_cast<u64>(v);
}

// The DIB's layout when it lies within `capacity` bytes, has at most 256 colours and 1, 4 or 8
// bits per pixel.
std::optional<DibInfo> read_dib(const u8* dib, size_t capacity) {
    if (dib == nullptr || capacity < kDibHeaderSize) return std::nullopt;
    DibInfo d;
    d.header = bytes::load_u32_le(dib);
    d.width = bytes::load_i32_le(dib + 4);
    d.height = bytes::load_i32_le(dib + 8);
    d.bits = bytes::load_u16_le(dib + 14);
    d.compression = bytes::load_u32_le(dib + 16);
    const u32 size_image = bytes::load_u32_le(dib + 20);
    const u32 used = bytes::load_u32_le(dib + 32);
    if (d.header < kDibHeaderSize || d.header > capacity) return std::nullopt;
    if (d.bits != 1 && d.bits != 4 && d.bits != 8) return std::nullopt;
    // A stored count of 0 stands for a full table: 2, 16 or 256 entries for 1, 4 or 8 bits.
    d.colours = used != 0 ? used : 1u << d.bits;
    if (d.colours > 256 || d.width <= 0 || d.height == 0) return std::nullopt;
    const u64 computed = row_bytes(d.bits, static_cast<u32>(d.width)) * magnitude(d.height);
    d.image = size_image != 0 ? size_image : computed;
    // Uncompressed data must cover all its rows. Run-length data has no fixed size, so there the
    // stored size is taken as it is.
    if (d.compression == kRgb && d.image < computed) return std::nullopt;
    // With a 40-byte header and 16 colours the pixels start at 40 + 64 = 104. Bit-field DIBs have
    // three 4-byte masks in place of the table.
    d.pixels_at = u64{d.header} + (d.compression == kBitFields ? 12 : 4u * d.colours);
    if (d.pixels_at + d.image > capacity) return std::nullopt;
    return d;
}

ColourMap nearest_colours(const u8* table, u32 colours, const PreviewPalette& palette) {
    ColourMap map{};
    for (u32 i = 0; i < colours; ++i) {
        const u8* e = table + 4 * i;  // blue, green, red, 0
        u32 best = 0;
        u32 best_distance = std::numeric_limits<u32>::max();
        for (u32 p = 0; p < palette.size(); ++p) {
            const int dr = palette[p].r - e[2];
            const int dg = palette[p].g - e[1];
            const int db = palette[p].b - e[0];
            const u32 d = static_cast<u32>(dr * dr + dg * dg + db * db);
            // The strict comparison gives a tie to the lowest palette index. Entries of the map
            // beyond `colours` stay 0.
            if (d < best_distance) {
                best_distance = d;
                best = p;
            }
        }
        map[i] = static_cast<u8>(best);
    }
    return map;
}

// The colour of pixel (x, y) of an uncompressed DIB, y from the top.
u32 pixel_colour(const u8* dib, const DibInfo& d, u32 x, u32 y) {
    // A positive height means the rows are stored bottom up: with height 10, the top line is row
    // 9. A negative height means top down.
    const u32 row = d.height > 0 ? static_cast<u32>(d.height) - 1 - y : y;
    const u8* line = dib + d.pixels_at + row_bytes(d.bits, static_cast<u32>(d.width)) * row;
    u32 index;
    if (d.bits == 8) {
        index = line[x];
    } else if (d.bits == 4) {
        // The left pixel of a pair sits in the high four bits.
        index = (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
    } else {
        // The leftmost pixel is the highest bit: x = 10 is found in byte 1, shifted down by 5.
        index = (line[x / 8] >> (7 - x % 8)) & 1;
    }
    // An index behind the end of a short table gives black and does not read pixel data as a
    // colour.
    if (index >= d.colours) return 0;
    const u8* e = dib + d.header + 4 * index;
    return (u32{e[2]} << 16) | (u32{e[1]} << 8) | e[0];
}

}  // namespace

PreviewPalette Load_Pict_Palette() {
    return Make_Engine_Colour_Table();
}

void Remap_Pixels_8(std::span<u8> pixels, const ColourMap& map) {
    for (u8& p : pixels) p = map[p];
}

// Walks the stream in byte pairs and changes just the bytes that are colour indexes; counts and
// marks stay. True means the end-of-bitmap mark was reached, false that the stream ended or broke
// off before it.
bool Remap_Pixels_Rle8(std::span<u8> stream, const ColourMap& map) {
    size_t at = 0;
    while (at + 2 <= stream.size()) {
        const u8 count = stream[at];
        const u8 value = stream[at + 1];
        at += 2;
        if (count != 0) {
            // `at` has already moved past the pair, so the run's colour is one byte back. The pair
            // 5, 3 becomes 5, map[3].
            stream[at - 1] = map[value];
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            // The two bytes after this mark are a move to the right and down, not colours.
            at += 2;
        } else if (value >= 3) {
            if (at + value > stream.size()) return false;
            Remap_Pixels_8(stream.subspan(at, value), map);
            // Literal runs are padded to an even length, so 3 pixels take up 4 bytes.
            at += value + (value % 2);
        }
    }
    return false;
}

bool Remap_Dib_To_Palette(u8* dib, size_t capacity, const PreviewPalette& palette) {
    const auto d = read_dib(dib, capacity);
    if (!d || d->bits != 8 || (d->compression != kRgb && d->compression != kRle8)) return false;
    // The pixels move up behind a table of 256 entries; the block must hold them there.
    const u64 new_pixels_at = u64{d->header} + 4 * palette.size();
    // A 40-byte header with 16 colours has its pixels moved from 104 to 40 + 1024 = 1064, so the
    // block needs 960 bytes to spare.
    if (new_pixels_at + d->image > capacity) return false;
    // Worked out while the old colour table is still there; the loop at the end overwrites it.
    const ColourMap map = nearest_colours(dib + d->header, d->colours, palette);
    if (d->colours < palette.size()) {
        // The old and new places can overlap, which memmove allows. The move also has to come
        // before the new table is written, as that table covers the old start of the pixels.
        std::memmove(dib + new_pixels_at, dib + d->pixels_at, static_cast<size_t>(d->image));
    }
    std::span<u8> pixels(dib + new_pixels_at, static_cast<size_t>(d->image));
    if (d->compression == kRgb) {
        Remap_Pixels_8(pixels, map);
    } else {
        Remap_Pixels_Rle8(pixels, map);
    }
    // From now on read_dib derives the new pixel position from this count.
    bytes::store_u32_le(dib + 32, static_cast<u32>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        u8* e = dib + d->header + 4 * i;
        e[0] = palette[i].b;
        e[1] = palette[i].g;
        e[2] = palette[i].r;
        e[3] = 0;
    }
    return true;
}

i32 Fill_Grey(const Updater_Picture_Target* target) {
    if (target == nullptr || target->pixels == nullptr || target->width <= 0 ||
        target->height <= 0 || target->stride < target->width)
        return 0;
    for (i32 y = 0; y < target->height; ++y) {
        // The stride counts pixels, not bytes, as it is added to a u32 pointer.
        u32* row = target->pixels + static_cast<size_t>(y) * static_cast<size_t>(target->stride);
        std::fill(row, row + target->width, kGrey);
    }
    return 1;
}

i32 Draw_Picture(const Updater_Picture_Target* target, Mem_Handle picture,
                 const PreviewPalette& palette) {
    if (target == nullptr || target->pixels == nullptr || target->width <= 0 ||
        target->height <= 0 || target->stride < target->width)
        return 0;
    if (picture == nullptr || *picture == nullptr || Get_Handle_Size(picture) < sizeof(Picture_Rec))
        return 0;
    auto& rec = *reinterpret_cast<Picture_Rec*>(*picture);
    if (rec.dib == nullptr) return 0;
    // The manager's picture block holds 8-bit rows behind room for 256 colours.
    const i32 width = bytes::load_i32_le(rec.dib + 4);
    const i32 height = bytes::load_i32_le(rec.dib + 8);
    if (width <= 0 || height == 0) return 0;
    const size_t capacity =
        kDibHeaderSize + kDibPaletteBytes +
        static_cast<size_t>(row_bytes(8, static_cast<u32>(width)) * magnitude(height));
    // When the remapping declines, as for a 4-bit DIB, it has changed nothing, and the picture is
    // drawn in its own colours.
    Remap_Dib_To_Palette(rec.dib, capacity, palette);
    const auto d = read_dib(rec.dib, capacity);
    // pixel_colour finds a pixel by its row and column, which run-length data does not allow.
    if (!d || d->compression != kRgb) return 0;
    rec.bits = rec.dib + d->pixels_at;  // the pixels may have moved behind the new table
    const u64 src_h = magnitude(d->height);
    for (i32 y = 0; y < target->height; ++y) {
        u32* row = target->pixels + static_cast<size_t>(y) * static_cast<size_t>(target->stride);
        // Picks the nearest source row at or before the exact place: from 100 rows to 50, y = 10
        // reads row 20. As y stays below the target height, the result stays below src_h, and the
        // 64-bit product cannot overflow.
        const u32 sy = static_cast<u32>(u64(y) * src_h / static_cast<u64>(target->height));
        for (i32 x = 0; x < target->width; ++x) {
            const u32 sx = static_cast<u32>(u64(x) * static_cast<u64>(d->width) /
                                            static_cast<u64>(target->width));
            row[x] = pixel_colour(rec.dib, *d, sx, sy);
        }
    }
    return 1;
}

}  // namespace updater
