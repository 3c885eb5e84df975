// BMP file images to and from 8-bit packed DIBs; every header field is checked against the image.
#include "toolbox/res/picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/file.h"
#include "platform/sanitizer_build.h"
#include "toolbox/bytes.h"
#include "toolbox/context.h"
// Sanitizer builds keep the portable loop (masked loads and stores are not checked by them).
#if defined(__x86_64__) && !defined(LUMARIND_SANITIZER_BUILD)
#define LUMARIND_VECTOR_REMAP 1
#include <immintrin.h>
#endif

namespace toolbox {

using bytes::fits;
using bytes::load_u16_le;
using bytes::load_u32_le;
using bytes::store_u16_le;
using bytes::store_u32_le;

namespace {

constexpr u32 kStandardColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr i32 kMaxSide = 32767;  // frames are 16-bit rectangles

void remap_bytes_plain(u8* p, u64 n, const u8* map) {
    for (u64 i = 0; i < n; ++i) p[i] = map[p[i]];
}

#ifdef LUMARIND_VECTOR_REMAP
// 64 pixels at a time: two 128-entry byte permutes, the pixel's top bit choosing between them.
__attribute__((target("avx512bw,avx512vbmi"))) void remap_bytes_vbmi(u8* p, u64 n,
                                                                    const u8* map) {
    const __m512i t0 = _mm512_loadu_si512(map);
    const __m512i t1 = _mm512_loadu_si512(map + 64);
    const __m512i t2 = _mm512_loadu_si512(map + 128);
    const __m512i t3 = _mm512_loadu_si512(map + 192);
    for (u64 i = 0; i < n; i += 64) {
        const __mmask64 part = n - i >= 64 ? ~__mmask64{0} : (__mmask64{1} << (n - i)) - 1;
        const __m512i v = _mm512_maskz_loadu_epi8(part, p + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
        _mm512_mask_storeu_epi8(p + i, part,
                                _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
    }
}
#endif

// Replaces every byte of p[0..n) by its entry in the 256-byte `map`.
void remap_bytes(u8* p, u64 n, const u8* map) {
#ifdef LUMARIND_VECTOR_REMAP
    static const bool vbmi =
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    if (vbmi) return remap_bytes_vbmi(p, n, map);
#endif
    remap_bytes_plain(p, n, map);
}

// Where each entry of a picture's colour table goes in a palette.
struct ColourMap {
    std::array<u8, 256> map{};
    bool identity = false;  // every entry keeps its index: the pixels stay as they are
};

// The colour map of `table` (4 bytes an entry: blue, green, red, unused) into `palette` (0xRRGGBB).
// Colours found exactly take the palette's first entry of that colour; the others the nearest
// (squared distance, lowest index on ties).
ColourMap make_colour_map(std::span<const u8> table, std::span<const u32> palette) {
    const u32 c = static_cast<u32>(table.size() / 4);
    const u32 n = static_cast<u32>(palette.size());
    std::array<std::pair<u32, u32>, 256> exact;  // colour, index; sorted, lowest index first
    for (u32 p = 0; p < n; ++p) exact[p] = {palette[p] & 0xFFFFFF, p};
    std::sort(exact.begin(), exact.begin() + n);
    ColourMap result;
    result.identity = n == 256 && c == 256;  // every pixel value then has its own entry
    for (u32 i = 0; i < c; ++i) {
        const u8* e = table.data() + 4 * i;
        const u32 colour = (u32{e[2]} << 16) | (u32{e[1]} << 8) | e[0];
        const auto found =
            std::lower_bound(exact.begin(), exact.begin() + n, std::pair<u32, u32>{colour, 0});
        if (found != exact.begin() + n && found->first == colour) {
            result.map[i] = static_cast<u8>(found->second);
            result.identity = result.identity && found->second == i;
            continue;
        }
        result.identity = false;
        u32 best = 0;
        u32 best_distance = std::numeric_limits<u32>::max();
        for (u32 p = 0; p < n; ++p) {
            const int dr = static_cast<int>((palette[p] >> 16) & 0xFF) - e[2];
            const int dg = static_cast<int>((palette[p] >> 8) & 0xFF) - e[1];
            const int db = static_cast<int>(palette[p] & 0xFF) - e[0];
            const u32 d = static_cast<u32>(dr * dr + dg * dg + db * db);
            if (d < best_distance) {
                best_distance = d;
                best = p;
            }
        }
        result.map[i] = static_cast<u8>(best);
    }
    return result;
}

// The colour maps made last, by their whole inputs: a tank's pictures (gravel, heater, filter)
// come with the same colour tables at every open, and the nearest-colour search for a table
// costs far more than remapping its pixels. A table or palette that differs in any byte is a
// different key, so a map is never served for changed input.
class ColourMapCache {
  public:
    const ColourMap& get(std::span<const u8> table, std::span<const u32> palette) {
        for (Entry& entry : entries_) {
            if (std::ranges::equal(entry.table, table) &&
                std::ranges::equal(entry.palette, palette)) {
                entry.used = ++clock_;
                return entry.map;
            }
        }
        Entry& slot = entries_.size() < kEntries
                          ? entries_.emplace_back()
                          : *std::ranges::min_element(entries_, {}, &Entry::used);
        slot.table.assign(table.begin(), table.end());
        slot.palette.assign(palette.begin(), palette.end());
        slot.map = make_colour_map(table, palette);
        slot.used = ++clock_;
        return slot.map;
    }

  private:
    static constexpr size_t kEntries = 16;
    struct Entry {
        std::vector<u8> table;
        std::vector<u32> palette;
        ColourMap map;
        u64 used = 0;
    };
    std::vector<Entry> entries_;
    u64 clock_ = 0;
};

const ColourMap& colour_map(std::span<const u8> table, std::span<const u32> palette) {
    thread_local ColourMapCache cache;
    return cache.get(table, palette);
}

// Bytes of one row of `width` pixels at `bits` per pixel, padded to 4 bytes.
u64 row_bytes(u32 bits, u32 width) {
    return (u64{bits} * width + 31) / 32 * 4;
}

// |value| without overflow: a stored height of INT_MIN must give 2^31, not wrap.
u64 magnitude(i32 value) {
    return value < 0 ? u64{0} - static_cast<u64>(value) : static_cast<u64>(value);
}

// DIB header fields as read (all positions within the block).
struct DibHeader {
    u32 size = 0;
    i32 width = 0;
    i32 height = 0;
    u16 bits = 0;
    u32 compression = 0;
};

DibHeader read_header(const u8* h) {
    return {load_u32_le(h), bytes::load_i32_le(h + 4), bytes::load_i32_le(h + 8),
            load_u16_le(h + 14), load_u32_le(h + 16)};
}

// Bytes of the pixel rows a header describes (either row order).
u64 image_bytes(const DibHeader& h) {
    return row_bytes(h.bits, static_cast<u32>(magnitude(h.width))) * magnitude(h.height);
}

// Pixel value `x` of a source row of 1, 4 or 8 bits per pixel.
u8 source_pixel(const u8* row, u32 bits, u32 x) {
    switch (bits) {
        case 8:
            return row[x];
        case 4:
            return (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
        default:
            return (row[x / 8] >> (7 - (x & 7))) & 1;
    }
}

// A new 8-bit DIB of the given size holding `colours` table entries (4-byte, or 3-byte when
// `rgb_triples`) and bottom-up rows converted from `bits` per pixel; `top_down` source rows are
// flipped. Null when memory runs out.
u8* build_dib8(i32 width, i32 height, const u8* table, u32 colours, bool rgb_triples,
               const u8* pixels, u32 bits, bool top_down) {
    // Every byte of the rows is written below, their padding too.
    u8* dib = Alloc_Dib_Unfilled(8, width, height);
    if (dib == nullptr) return nullptr;
    u8* out_table = dib + kDibHeaderSize;
    std::memset(out_table, 0, kDibPaletteBytes);
    for (u32 i = 0; i < colours; ++i) {
        const u8* entry = table + i * (rgb_triples ? 3 : 4);
        out_table[i * 4] = entry[0];
        out_table[i * 4 + 1] = entry[1];
        out_table[i * 4 + 2] = entry[2];
    }
    const u64 src_row = row_bytes(bits, static_cast<u32>(width));
    const u64 dst_row = row_bytes(8, static_cast<u32>(width));
    u8* out = out_table + kDibPaletteBytes;
    for (i32 y = 0; y < height; ++y) {
        const i32 src_y = top_down ? height - 1 - y : y;
        const u8* src = pixels + src_row * static_cast<u64>(src_y);
        u8* dst = out + dst_row * static_cast<u64>(y);
        if (bits == 8) {
            std::memcpy(dst, src, static_cast<size_t>(width));
        } else {
            for (i32 x = 0; x < width; ++x) dst[x] = source_pixel(src, bits, static_cast<u32>(x));
        }
        std::memset(dst + width, 0, static_cast<size_t>(dst_row) - static_cast<size_t>(width));
    }
    return dib;
}

bool supported_depth(u32 bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

}  // namespace

u8 Is_Picture_Res_Type(Res_Type type) {
    const auto& types = context().res.config->picture_types;
    return std::find(types.begin(), types.end(), type) != types.end() ? 1 : 0;
}

namespace {

// A packed DIB whose header and colour table are written, its rows zeroed when `clear`.
u8* new_dib(u16 depth, i32 width, i32 height, bool clear) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    const u64 row = (u64{depth} * static_cast<u64>(width) / 8 + 3) / 4 * 4;
    const u64 image = row * static_cast<u64>(height);
    if (image > std::numeric_limits<u32>::max() - 2048) return nullptr;
    const auto size = static_cast<u32>(kDibHeaderSize + kDibPaletteBytes + image);
    auto* dib = static_cast<u8*>(clear ? New_Ptr(size) : New_Ptr_Unfilled(size));
    if (dib == nullptr) return nullptr;
    if (!clear) std::memset(dib, 0, kDibHeaderSize + kDibPaletteBytes);
    store_u32_le(dib, kDibHeaderSize);
    store_u32_le(dib + 4, static_cast<u32>(width));
    store_u32_le(dib + 8, static_cast<u32>(height));
    store_u16_le(dib + 12, 1);
    store_u16_le(dib + 14, depth);
    store_u32_le(dib + 20, static_cast<u32>(image));
    const u32 used = depth == 4 ? 16 : depth == 8 ? 256 : 0;
    store_u32_le(dib + 32, used);
    for (u32 i = 0; i < used; ++i)
        store_u32_le(dib + kDibHeaderSize + 4 * i, kStandardColours[i % 16]);
    return dib;
}

}  // namespace

u8* Alloc_Dib(u16 depth, i32 width, i32 height) {
    return new_dib(depth, width, height, true);
}

u8* Alloc_Dib_Unfilled(u16 depth, i32 width, i32 height) {
    return new_dib(depth, width, height, false);
}

void Free_Dib(u8* dib) {
    Dispose_Ptr(dib);
}

u32 Dib_Block_Size(const u8* dib) {
    const DibHeader h = read_header(dib);
    const u32 colours =
        load_u32_le(dib + 32) != 0 ? load_u32_le(dib + 32) : (h.bits <= 8 ? 1u << h.bits : 0);
    const u64 image = image_bytes(h);
    return static_cast<u32>(h.size + 4 * colours + image);
}

i16 Load_Picture_Data(std::span<const u8> image, Mem_Handle picture) {
    if (picture == nullptr || *picture == nullptr || Get_Handle_Size(picture) < sizeof(Picture_Rec))
        return 1;
    if (image.size() < kBmpFileHeaderSize + kDibHeaderSize || image[0] != 'B' || image[1] != 'M')
        return 99;
    const u8* info = image.data() + kBmpFileHeaderSize;
    const DibHeader h = read_header(info);
    if (h.size != kDibHeaderSize || !supported_depth(h.bits) || h.compression != 0) return 99;
    if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide) return 99;
    const u32 colours = 1u << h.bits;
    const u64 pixels_size =
        row_bytes(h.bits, static_cast<u32>(h.width)) * static_cast<u64>(h.height);
    const u64 table_at = kBmpFileHeaderSize + kDibHeaderSize;
    const u64 pixels_at = table_at + 4 * u64{colours};
    if (pixels_at > image.size() || pixels_size > image.size() - pixels_at) return 99;

    u8* dib = build_dib8(h.width, h.height, image.data() + table_at, colours, false,
                         image.data() + pixels_at, h.bits, false);
    if (dib == nullptr) return 1;
    // Keep the stored resolution and important-colours fields (an 8 there marks an old
    // edition's picture); the rest describes the 8-bit copy.
    std::memcpy(dib + 24, info + 24, 8);
    std::memcpy(dib + 36, info + 36, 4);
    auto* rec = reinterpret_cast<Picture_Rec*>(*picture);
    rec->frame = {0, 0, static_cast<i16>(h.height), static_cast<i16>(h.width)};
    rec->dib = dib;
    rec->bits = dib + kDibHeaderSize + kDibPaletteBytes;
    return 0;
}

u32 Picture_Image_Size(const Picture_Rec& picture) {
    return picture.dib == nullptr ? 0 : kBmpFileHeaderSize + Dib_Block_Size(picture.dib);
}

std::vector<u8> Picture_To_Bmp_Image(const Picture_Rec& picture) {
    if (picture.dib == nullptr) return {};
    u8* dib = picture.dib;
    const DibHeader h = read_header(dib);
    const u32 colours = h.bits <= 8 ? 1u << h.bits : 0;
    const u64 image = image_bytes(h);
    store_u32_le(dib + 20, static_cast<u32>(image));
    store_u32_le(dib + 32, colours);
    const u64 n = u64{h.size} + 4 * u64{colours} + image;
    std::vector<u8> out(static_cast<size_t>(n + kBmpFileHeaderSize));
    out[0] = 'B';
    out[1] = 'M';
    store_u32_le(out.data() + 2, static_cast<u32>(out.size()));
    store_u32_le(out.data() + 10, kBmpFileHeaderSize + kDibHeaderSize + kDibPaletteBytes);
    std::memcpy(out.data() + kBmpFileHeaderSize, dib, static_cast<size_t>(n));
    return out;
}

u32 Get_Picture_Data_Size(std::span<const u8> image, u32 kind) {
    if (kind == 0) return bytes::read_u32_le(image, 2).value_or(0);
    if (kind != 1) return kind;
    if (image.size() < kBmpFileHeaderSize + kDibHeaderSize) return 0;
    const DibHeader h = read_header(image.data() + kBmpFileHeaderSize);
    const u64 table = h.bits >= 24 ? 0 : (u64{4} << std::min<u32>(h.bits, 16));
    const u64 total = kBmpFileHeaderSize + u64{h.size} + table + image_bytes(h);
    return total > std::numeric_limits<u32>::max() ? 0 : static_cast<u32>(total);
}

u32 Get_Res_Data_Size(Res_Type type, Mem_Handle handle, u32 kind) {
    const u32 size = Get_Handle_Size(handle);
    if (!Is_Picture_Res_Type(type)) return size;
    if (handle == nullptr || *handle == nullptr) return 0;
    return Get_Picture_Data_Size({*handle, size}, kind);
}

void Dispose_Picture(Mem_Handle picture) {
    if (picture != nullptr && *picture != nullptr &&
        Get_Handle_Size(picture) >= sizeof(Picture_Rec)) {
        auto* rec = reinterpret_cast<Picture_Rec*>(*picture);
        if (rec->dib != nullptr) Dispose_Ptr(rec->dib);
        rec->dib = nullptr;
        rec->bits = nullptr;
    }
    Dispose_Handle(picture);
}

u8* Read_Dib_Image(std::span<const u8> file) {
    u64 pos = 0;
    std::optional<u64> pixel_offset;
    if (file.size() >= kBmpFileHeaderSize && file[0] == 'B' && file[1] == 'M') {
        pixel_offset = load_u32_le(file.data() + 10);
        pos = kBmpFileHeaderSize;
    }
    const auto header_size = bytes::read_u32_le(file, pos);
    if (!header_size) return nullptr;
    const bool old_style = *header_size == 12;
    if (!old_style && (*header_size < kDibHeaderSize || *header_size > 256)) return nullptr;
    if (!fits(file.size(), pos, *header_size)) return nullptr;
    const u8* info = file.data() + pos;
    // The information header in its 40-byte form; an old-style one is widened.
    std::array<u8, kDibHeaderSize> header{};
    if (old_style) {
        store_u32_le(header.data(), kDibHeaderSize);
        store_u32_le(header.data() + 4, load_u16_le(info + 4));
        store_u32_le(header.data() + 8, static_cast<u32>(bytes::load_i16_le(info + 6)));
        std::memcpy(header.data() + 12, info + 8, 4);  // planes and bits
    } else {
        std::memcpy(header.data(), info, kDibHeaderSize);
        store_u32_le(header.data(), kDibHeaderSize);
    }
    const DibHeader h = read_header(header.data());
    if (h.bits == 0 || h.bits > 32) return nullptr;
    if (h.width <= 0 || h.width > kMaxSide || h.height == 0 || magnitude(h.height) > kMaxSide)
        return nullptr;
    u32 colours = load_u32_le(header.data() + 32);
    if (colours == 0 && h.bits <= 8) colours = 1u << h.bits;
    if (colours > 256 || (h.bits <= 8 && colours > (1u << h.bits))) return nullptr;
    store_u32_le(header.data() + 32, colours);
    // Plain rows need all their bytes; compressed data is as long as its header says.
    const u64 rows = image_bytes(h);
    u64 image = load_u32_le(header.data() + 20);
    if (image == 0 || (h.compression == 0 && image < rows)) image = rows;
    store_u32_le(header.data() + 20, static_cast<u32>(image));
    const u64 entry = old_style ? 3 : 4;
    const u64 table_at = pos + *header_size;
    if (!fits(file.size(), table_at, colours * entry)) return nullptr;
    const u64 pixels_at = pixel_offset ? *pixel_offset : table_at + colours * entry;
    if (!fits(file.size(), pixels_at, image)) return nullptr;

    auto* dib = static_cast<u8*>(New_Ptr(static_cast<u32>(kDibHeaderSize + 4 * colours + image)));
    if (dib == nullptr) return nullptr;
    std::memcpy(dib, header.data(), kDibHeaderSize);
    for (u32 i = 0; i < colours; ++i) {
        std::memcpy(dib + kDibHeaderSize + 4 * i, file.data() + table_at + entry * i, 3);
        dib[kDibHeaderSize + 4 * i + 3] = 0;
    }
    std::memcpy(dib + kDibHeaderSize + 4 * colours, file.data() + pixels_at,
                static_cast<size_t>(image));
    return dib;
}

u8* Load_Dib(const std::string& path) {
    const auto file = plat::read_file_bytes(path);
    if (!file) return nullptr;
    return Read_Dib_Image(*file);
}

u8* Widen_Dib_To_8_Bits(const u8* dib) {
    if (dib == nullptr) return nullptr;
    const DibHeader h = read_header(dib);
    if (h.compression != 0 || !supported_depth(h.bits)) return nullptr;
    const u32 colours = load_u32_le(dib + 32);
    const u8* table = dib + h.size;
    return build_dib8(h.width, static_cast<i32>(magnitude(h.height)), table, colours, false,
                      table + 4 * colours, h.bits, h.height < 0);
}

u8* Load_Dib_From_Memory(std::span<const u8> file) {
    u8* read = Read_Dib_Image(file);
    u8* widened = Widen_Dib_To_8_Bits(read);
    if (read != nullptr) Free_Dib(read);
    return widened;
}

u8* Remap_Dib_To_Palette(u8* dib, std::span<const u32> palette) {
    if (dib == nullptr || palette.empty() || palette.size() > 256) return dib;
    const DibHeader h = read_header(dib);
    if (h.bits != 8 || h.compression != 0) return dib;
    const u32 c = load_u32_le(dib + 32) != 0 ? std::min<u32>(load_u32_le(dib + 32), 256) : 256;
    const u32 n = static_cast<u32>(palette.size());
    const u64 s = image_bytes(h);  // 8 bits per pixel, checked above
    const ColourMap& mapped = colour_map({dib + h.size, 4 * size_t{c}}, palette);
    const u8* map = mapped.map.data();
    const bool identity = mapped.identity;
    const u32 old_size = static_cast<u32>(h.size + 4 * c + s);
    const u32 new_size = static_cast<u32>(h.size + 4 * n + s);
    if (n > c) {  // grow first so that a failure leaves the DIB as it was
        u8* grown = static_cast<u8*>(Resize_Ptr(dib, old_size, new_size));
        if (grown == nullptr) return nullptr;
        dib = grown;
    }
    u8* pixels = dib + h.size + 4 * c;
    if (!identity) remap_bytes(pixels, s, map);
    if (n != c) {
        if (n > c) {
            std::memmove(dib + h.size + 4 * n, dib + h.size + 4 * c, static_cast<size_t>(s));
        } else {
            std::memmove(dib + h.size + 4 * n, dib + h.size + 4 * c, static_cast<size_t>(s));
            u8* shrunk = static_cast<u8*>(Resize_Ptr(dib, old_size, new_size));
            if (shrunk != nullptr) dib = shrunk;
        }
    }
    store_u32_le(dib + 32, n);
    for (u32 i = 0; i < n; ++i) {
        u8* e = dib + h.size + 4 * i;
        e[0] = static_cast<u8>(palette[i]);
        e[1] = static_cast<u8>(palette[i] >> 8);
        e[2] = static_cast<u8>(palette[i] >> 16);
        e[3] = 0;
    }
    return dib;
}

}  // namespace toolbox
