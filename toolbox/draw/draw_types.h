// The drawing layer's value types: rectangles, points, colours, regions, pixel maps, ports and
// packed sprites; and reading a pixel map.
#pragma once

#include <memory>

#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "toolbox/types.h"

namespace toolbox {

// Passed by value as one u32 with v in the low half (Pack_Point / Unpack_Point).
struct Point16 {
    i16 v = 0;
    i16 h = 0;
    bool operator==(const Point16&) const = default;
};

inline u32 Pack_Point(Point16 p) {
    return static_cast<u16>(p.v) | (static_cast<u32>(static_cast<u16>(p.h)) << 16);
}
inline Point16 Unpack_Point(u32 packed) {
    return {static_cast<i16>(packed & 0xFFFF), static_cast<i16>(packed >> 16)};
}

struct Rgb48 {
    u16 red = 0;
    u16 green = 0;
    u16 blue = 0;
    bool operator==(const Rgb48&) const = default;
};

// Palette-relative colour value 0x02BBGGRR.
using Color_Value = u32;
constexpr Color_Value kBlackColor = 0x02000000;
constexpr Color_Value kWhiteColor = 0x02FFFFFF;

// The block a `Region` points at; a null handle means "no region".
struct Region_Block {
    std::unique_ptr<plat::Region> handle;
};
using Region = Region_Block*;

// Where a pixel map's pixels live.
enum Pixel_Map_Kind : u32 {
    kPixelMapDib = 0,      // a packed bottom-up DIB in memory
    kPixelMapTopDown = 1,  // a top-down section of its own, the DIB a header-and-colours copy
    kPixelMapWindow = 2,   // a window's backing surface
};

// The pixels behind a port. The DIB is a packed bitmap: 40-byte header, 256 colours (blue,
// green, red, 0), then (kind 0) the rows.
struct Pixel_Map {
    u32 kind = kPixelMapDib;
    u8* section = nullptr;                  // kind 1: the rows (owned, a pool block)
    plat::SurfaceTarget* window = nullptr;  // kind 2: the window's pixels (not owned)
    u8* dib = nullptr;
    u8* bits = nullptr;
    Rect16 bounds;
    // Counts the drawings into the pixels, so that a copy made from them knows when it is stale.
    u32 changes = 0;
};

// Transfer modes of shape drawing.
constexpr u16 kModeNormal = 8;
constexpr u16 kModeBlend = 32;

struct Drawing_Port {
    u32 pen_style = 0;
    i32 pen_width_h = 0;
    i32 pen_width_v = 1;
    Color_Value pen_colour = kBlackColor;
    u32 brush_style = 0;
    Color_Value brush_colour = kBlackColor;
    u32 brush_hatch = 0;
    Color_Value foreground = kBlackColor;
    Color_Value background = kWhiteColor;
    Color_Value highlight = 0;
    u16 transfer_mode = kModeNormal;
    i32 origin_h = 0;
    i32 origin_v = 0;
    i32 pen_h = 0;
    i32 pen_v = 0;
    i32 brush_origin_h = 0;
    i32 brush_origin_v = 0;
    Mem_Handle pixel_map = nullptr;  // holds one Pixel_Map
    Rect16 port_rect;
    Region visible_region = nullptr;
    Region clip_region = nullptr;
};

// A port with its own 8-bit pixel map; owns the map, its pixels and both region blocks.
struct Offscreen_Port : Drawing_Port {};

// The pixel map a port's handle holds (null when the port or handle is).
Pixel_Map* Port_Pixel_Map(const Drawing_Port* port);
Pixel_Map* Handle_Pixel_Map(Mem_Handle handle);

// A view of a pixel map's pixels (kinds 0 and 1); empty for a window's map, whose pixels are
// reached by locking the window.
plat::Surface Pixel_Map_Surface(const Pixel_Map& map);
// Row bytes of an 8-bit row of `width` pixels.
u32 Dib_Row_Bytes(i32 width);
// Fields of a packed DIB header.
i32 Dib_Width(const u8* dib);
i32 Dib_Height(const u8* dib);

// A run-length coded 8-bit frame: runs of i16 count (> 0 literal bytes follow, < 0 one byte
// repeated, 0 ends), pixels row-major through the frame.
struct Packed_Sprite {
    Rect16 frame;
    i16 run_count = 0;  // the most runs read; 0 or less: up to the end mark
    Mem_Handle stream = nullptr;
    // The stream's bytes, set with the stream: drawing reads no further, and needs no lookup
    // of the handle's size.
    u32 stream_size = 0;
};

}  // namespace toolbox
