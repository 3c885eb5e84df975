// Reading a pixel map: the map a port holds, its pixels as a surface and its DIB's fields.
#include "toolbox/draw/draw_types.h"

#include <cstddef>

#include "toolbox/bytes.h"

namespace toolbox {

// Leads from a port through its handle to the pixel map, and from the map's DIB header to a
// surface that drawing can use. Null ports and handles yield null, and a map without DIB or bits,
// or of the window kind, yields an empty surface.
Pixel_Map* Handle_Pixel_Map(Mem_Handle handle) {
    return handle != nullptr && *handle != nullptr ? reinterpret_cast<Pixel_Map*>(*handle)
                                                   : nullptr;
}

Pixel_Map* Port_Pixel_Map(const Drawing_Port* port) {
    return port != nullptr ? Handle_Pixel_Map(port->pixel_map) : nullptr;
}

u32 Dib_Row_Bytes(i32 width) {
    return static_cast<u32>(plat::row_bytes_8bit(width));
}
i32 Dib_Width(const u8* dib) {
    return static_cast<i32>(bytes::load_u32_le(dib + 4));
}
// The cast to i32 keeps the sign, which Pixel_Map_Surface needs.
i32 Dib_Height(const u8* dib) {
    return static_cast<i32>(bytes::load_u32_le(dib + 8));
}

plat::Surface Pixel_Map_Surface(const Pixel_Map& map) {
    if (map.dib == nullptr || map.bits == nullptr) return {};
    if (map.kind != kPixelMapDib && map.kind != kPixelMapTopDown) return {};
    const i32 width = Dib_Width(map.dib);
    const i32 height = Dib_Height(map.dib);
    const u32 row_bytes = Dib_Row_Bytes(width);
    // A negative height marks rows stored top first: -100 gives 100 rows running forward from
    // bits.
    if (height < 0) return {map.bits, width, -height, static_cast<ptrdiff_t>(row_bytes)};
    return plat::Surface::bottom_up(map.bits, width, height, row_bytes);
}

}  // namespace toolbox
