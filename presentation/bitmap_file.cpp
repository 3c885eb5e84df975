// Bitmap files into 8-bit pictures: read by the picture layer as they are stored, widened to 8 bits
// and mapped to the engine palette.
#include "presentation/bitmap_file.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "platform/file.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/host_services.h"
#include "toolbox/res/picture.h"

using toolbox::Dib_Height;
using toolbox::Dib_Width;
using toolbox::Engine_Colours;
using toolbox::Free_Dib;
using toolbox::Get_Language;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Picture_Rec;
using toolbox::Read_Dib_Image;
using toolbox::Remap_Dib_To_Palette;
using toolbox::Widen_Dib_To_8_Bits;

namespace presentation {

namespace {

constexpr std::string_view kNotSupportedJapanese =
    "256色以外のファイル、RLE形式のファイルは取り込めません。";
constexpr std::string_view kNotSupportedEnglish =
    "This application accepts bitmaps with 256 colours or less.\nRLE format is not supported";

i16 clamp16(i32 v) {
    return static_cast<i16>(
        std::clamp<i32>(v, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max()));
}

}  // namespace

i16 Load_Bitmap_Image(std::span<const u8> file, Mem_Handle* picture) {
    *picture = nullptr;
    u8* read = Read_Dib_Image(file);
    if (read == nullptr) return kErrBitmapUnreadable;
    // More than 8 bits per pixel, and every compression, are refused as the user is told.
    const u16 bits = bytes::load_u16_le(read + 14);
    const u32 compression = bytes::load_u32_le(read + 16);
    u8* dib = bits <= 8 && compression == 0 ? Widen_Dib_To_8_Bits(read) : nullptr;
    Free_Dib(read);
    if (dib == nullptr) return kErrBitmapNotSupported;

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
