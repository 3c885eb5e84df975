// Pictures: BMP file images in resource files, packed DIBs in memory and BMP files on disk.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "toolbox/memory.h"
#include "toolbox/types.h"

namespace toolbox {

// A loaded picture (the data of a picture handle): its frame and an 8-bit packed DIB (40-byte
// information header, colour table, bottom-up rows) from the pool, with a pointer to its pixels.
struct Picture_Rec {
    Rect16 frame;
    u8* dib = nullptr;
    u8* bits = nullptr;
};

constexpr u32 kBmpFileHeaderSize = 14;
constexpr u32 kDibHeaderSize = 40;
constexpr u32 kDibPaletteBytes = 1024;

// 1 for the picture types of the running manager's configuration, else 0.
u8 Is_Picture_Res_Type(Res_Type type);

// Fills the Picture_Rec held by `picture` from a stored BMP file image: 0, 99 (not a BMP image,
// or one this system cannot hold: compressed, more than 8 bits, not bottom-up, sizes that do not
// fit the image), 1 (no memory). Pictures of fewer than 8 bits are widened to 8 bits.
i16 Load_Picture_Data(std::span<const u8> image, Mem_Handle picture);
// The BMP file image of a loaded picture (pixel offset 1078); empty on failure.
std::vector<u8> Picture_To_Bmp_Image(const Picture_Rec& picture);
// Bytes of the BMP file image the picture is stored as (14 + header + colour table + pixels).
u32 Picture_Image_Size(const Picture_Rec& picture);
// Kind 0: the file-size field of a BMP file image; kind 1: its size computed from its headers;
// any other kind is returned unchanged. 0 when the image is too short.
u32 Get_Picture_Data_Size(std::span<const u8> image, u32 kind);
// For a picture type the stored size of its BMP image, else the handle's registered size.
u32 Get_Res_Data_Size(Res_Type type, Mem_Handle handle, u32 kind);
// Frees the picture's DIB, then the handle.
void Dispose_Picture(Mem_Handle picture);

// A zeroed packed DIB of 1064 + rows bytes with the 16-colour table repeated; null on failure.
u8* Alloc_Dib(u16 depth, i32 width, i32 height);
// As Alloc_Dib, the rows left as they come: for a caller that writes every byte of them.
u8* Alloc_Dib_Unfilled(u16 depth, i32 width, i32 height);
inline u8* New_Empty_Dib(u16 depth, i32 width, i32 height) {
    return Alloc_Dib(depth, width, height);
}
void Free_Dib(u8* dib);
// Bytes of a packed DIB: header + colour table + image, from its header.
u32 Dib_Block_Size(const u8* dib);

// Reads a BMP file (with or without its 14-byte file header; 40- or 12-byte information header)
// into a packed DIB as it is stored, whatever its depth and compression: the header in its 40-byte
// form (colours used and image size filled in), the colour table in 4-byte entries, the pixel data.
// Null when the file cannot be read or its headers do not fit it.
u8* Load_Dib(const std::string& path);
// The same from a BMP file image in memory.
u8* Read_Dib_Image(std::span<const u8> file);
// A new 8-bit DIB (bottom-up rows) of an uncompressed DIB of 1, 4 or 8 bits as Load_Dib reads
// it, with its colour table; null for another depth, a compressed DIB or no memory.
u8* Widen_Dib_To_8_Bits(const u8* dib);
// Reads a BMP file image of 1, 4 or 8 bits, uncompressed, into an 8-bit DIB; null otherwise.
u8* Load_Dib_From_Memory(std::span<const u8> file);

// Re-indexes an 8-bit (uncompressed or RLE8) or 4-bit DIB to the nearest colours of `palette`
// (0x00RRGGBB entries) and replaces its colour table by the palette. May move the block:
// returns the DIB's new address (null, DIB unchanged and still valid, when memory runs out).
u8* Remap_Dib_To_Palette(u8* dib, std::span<const u32> palette);

}  // namespace toolbox
