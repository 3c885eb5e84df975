// Bitmap files into 8-bit pictures: RLE images are expanded to plain ones first, then read by the
// picture layer's bitmap parser and mapped to the engine palette.
#include "presentation/bitmap_file.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "platform/file.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/host_services.h"
#include "toolbox/res/picture.h"

using toolbox::Dib_Height;
using toolbox::Dib_Row_Bytes;
using toolbox::Dib_Width;
using toolbox::Engine_Colours;
using toolbox::Free_Dib;
using toolbox::Get_Language;
using toolbox::kBmpFileHeaderSize;
using toolbox::kDibHeaderSize;
using toolbox::Load_Dib_From_Memory;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Picture_Rec;
using toolbox::Remap_Dib_To_Palette;

namespace presentation {

namespace {

constexpr std::string_view kNotSupportedJapanese =
    "256色以外のファイル、RLE形式のファイルは取り込めません。";
constexpr std::string_view kNotSupportedEnglish =
    "This application accepts bitmaps with 256 colours or less.\nRLE format is not supported";

constexpr u32 kCompressionNone = 0;
constexpr u32 kCompressionRle8 = 1;
constexpr u32 kCompressionRle4 = 2;
constexpr i32 kMaxSide = 32767;

struct BitmapInfo {
    u32 header_at = 0;  // where the information header starts (after a file header, if any)
    u32 header_size = 0;
    i32 width = 0;
    i32 height = 0;
    u32 bits = 0;
    u32 compression = 0;
    u32 colours = 0;               // entries of the colour table
    std::optional<u32> pixels_at;  // from the file header
};

std::optional<BitmapInfo> read_info(std::span<const u8> file) {
    BitmapInfo info;
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
        if (file.size() < kBmpFileHeaderSize) return std::nullopt;
        info.header_at = kBmpFileHeaderSize;
        info.pixels_at = bytes::load_u32_le(file.data() + 10);
    }
    if (file.size() - info.header_at < 4) return std::nullopt;
    const u8* h = file.data() + info.header_at;
    info.header_size = bytes::load_u32_le(h);
    if (info.header_size == 12) {
        // The old header has neither compression nor a colour count.
        if (file.size() - info.header_at < 12) return std::nullopt;
        info.bits = bytes::load_u16_le(h + 10);
        return info;
    }
    if (info.header_size < kDibHeaderSize || file.size() - info.header_at < info.header_size)
        return std::nullopt;
    info.width = bytes::load_i32_le(h + 4);
    info.height = bytes::load_i32_le(h + 8);
    info.bits = bytes::load_u16_le(h + 14);
    info.compression = bytes::load_u32_le(h + 16);
    info.colours = bytes::load_u32_le(h + 32);
    if (info.bits <= 8 && info.colours == 0) info.colours = 1u << info.bits;
    return info;
}

// Expands the RLE pixel data into bottom-up 8-bit rows: nothing when a run leaves the picture
// or the data ends inside a run.
std::optional<std::vector<u8>> expand_rle(std::span<const u8> data, i32 width, i32 height,
                                          bool four_bits) {
    const size_t row = Dib_Row_Bytes(width);
    std::vector<u8> pixels(row * static_cast<size_t>(height), 0);
    i32 x = 0, y = 0;
    size_t at = 0;
    auto put = [&](u8 value) {
        if (x >= width || y >= height) return false;
        pixels[static_cast<size_t>(y) * row + static_cast<size_t>(x)] = value;
        ++x;
        return true;
    };
    while (true) {
        if (data.size() - at < 2) return std::nullopt;
        const u8 count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (u32 i = 0; i < count; ++i) {
                const u8 pixel = four_bits ? (i % 2 == 0 ? value >> 4 : value & 15) : value;
                if (!put(pixel)) return std::nullopt;
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return pixels;
        } else if (value == 2) {  // move right and up
            if (data.size() - at < 2) return std::nullopt;
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > width || y > height) return std::nullopt;
        } else {  // `value` literal pixels, their bytes padded to a whole word
            const size_t used = four_bits ? (value + 1u) / 2 : value;
            const size_t padded = (used + 1) & ~size_t{1};
            if (data.size() - at < padded) return std::nullopt;
            for (u32 i = 0; i < value; ++i) {
                const u8 byte = data[at + (four_bits ? i / 2 : i)];
                const u8 pixel = four_bits ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte;
                if (!put(pixel)) return std::nullopt;
            }
            at += padded;
        }
        if (y > height) return std::nullopt;
    }
}

// The plain 8-bit BMP image of an RLE bitmap, or the error.
i16 plain_image(std::span<const u8> file, const BitmapInfo& info, std::vector<u8>& out) {
    if (info.width <= 0 || info.height <= 0 || info.width > kMaxSide || info.height > kMaxSide ||
        info.colours > (1u << info.bits))
        return kErrBitmapUnreadable;
    const u64 table_at = u64{info.header_at} + info.header_size;
    const u64 table_size = 4 * u64{info.colours};
    const u64 pixels_at = info.pixels_at.value_or(static_cast<u32>(table_at + table_size));
    if (table_at + table_size > file.size() || pixels_at > file.size()) return kErrBitmapUnreadable;
    const auto pixels = expand_rle(file.subspan(static_cast<size_t>(pixels_at)), info.width,
                                   info.height, info.compression == kCompressionRle4);
    if (!pixels) return kErrBitmapUnreadable;
    out.assign(kBmpFileHeaderSize + kDibHeaderSize, 0);
    u8* h = out.data() + kBmpFileHeaderSize;
    out[0] = 'B';
    out[1] = 'M';
    bytes::store_u32_le(h, kDibHeaderSize);
    bytes::store_u32_le(h + 4, static_cast<u32>(info.width));
    bytes::store_u32_le(h + 8, static_cast<u32>(info.height));
    bytes::store_u16_le(h + 12, 1);
    bytes::store_u16_le(h + 14, 8);
    bytes::store_u32_le(h + 20, static_cast<u32>(pixels->size()));
    bytes::store_u32_le(h + 32, info.colours);
    const u8* table = file.data() + table_at;
    out.insert(out.end(), table, table + table_size);
    bytes::store_u32_le(out.data() + 10, static_cast<u32>(out.size()));
    out.insert(out.end(), pixels->begin(), pixels->end());
    bytes::store_u32_le(out.data() + 2, static_cast<u32>(out.size()));
    return 0;
}

i16 clamp16(i32 v) {
    return static_cast<i16>(
        std::clamp<i32>(v, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max()));
}

}  // namespace

i16 Load_Bitmap_Image(std::span<const u8> file, Mem_Handle* picture) {
    *picture = nullptr;
    const auto info = read_info(file);
    if (!info) return kErrBitmapUnreadable;
    if (info->bits > 8) return kErrBitmapNotSupported;
    std::vector<u8> expanded;
    std::span<const u8> image = file;
    if (info->compression == kCompressionRle8 || info->compression == kCompressionRle4) {
        const u32 expected_bits = info->compression == kCompressionRle8 ? 8 : 4;
        if (info->bits != expected_bits) return kErrBitmapUnreadable;
        if (const i16 e = plain_image(file, *info, expanded)) return e;
        image = expanded;
    } else if (info->compression != kCompressionNone) {
        return kErrBitmapNotSupported;
    }
    u8* dib = Load_Dib_From_Memory(image);
    if (dib == nullptr) return kErrBitmapUnreadable;

    std::vector<u32> palette(256);
    const plat::Palette& colours = Engine_Colours();
    for (int i = 0; i < 256; ++i)
        palette[i] = (u32{colours[i].r} << 16) | (u32{colours[i].g} << 8) | colours[i].b;
    u8* remapped = Remap_Dib_To_Palette(dib, palette);
    Mem_Handle handle = remapped ? New_Handle(sizeof(Picture_Rec)) : nullptr;
    if (handle == nullptr) {
        Free_Dib(remapped ? remapped : dib);
        return kErrBitmapNotSupported;
    }
    auto* rec = new (*handle) Picture_Rec;
    rec->frame = {0, 0, clamp16(Dib_Height(remapped)), clamp16(Dib_Width(remapped))};
    rec->dib = remapped;
    // The remap may have moved the block: the pixels are found from the new one.
    const u32 table = bytes::load_u32_le(remapped + 32);
    rec->bits = remapped + bytes::load_u32_le(remapped) + 4 * (table != 0 ? table : 256);
    *picture = handle;
    return 0;
}

i16 Load_Bitmap_File(const std::string& path, Mem_Handle* picture) {
    *picture = nullptr;
    const auto file = plat::read_file_bytes(path);
    if (!file) return kErrBitmapUnreadable;
    return Load_Bitmap_Image(*file, picture);
}

std::string_view Bitmap_Not_Supported_Text() {
    return Get_Language() == 1 ? kNotSupportedEnglish : kNotSupportedJapanese;
}

}  // namespace presentation
