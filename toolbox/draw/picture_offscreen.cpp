// Pictures drawn into offscreens and offscreens turned into pictures.
#include "toolbox/draw/picture_offscreen.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/port.h"
#include "toolbox/os_error.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

namespace toolbox {

namespace {

// Carries pixels from picture handles into offscreen ports and back. On the way in, the loaders
// choose or make an offscreen, make it current and call Draw_Picture_Transparent, which draws into
// whatever port is current; a CurrentPortScope in the callers then restores the earlier port. On
// the way out, Offscreen_To_Picture copies the rows into a new DIB, and Save_Offscreen_As_Picture
// hands the result to the current resource file. The functions with a result return 0 for success,
// but a failure inside the drawing itself is recorded through Set_Draw_Failure and not returned.
Picture_Rec* picture_of(Mem_Handle picture) {
    // The size is asked last, once the handle is known to hold a block; anything smaller than the
    // record is refused before its fields are read.
    if (picture == nullptr || *picture == nullptr || Get_Handle_Size(picture) < sizeof(Picture_Rec))
        return nullptr;
    return reinterpret_cast<Picture_Rec*>(*picture);
}

u32 get_u32(const u8* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<u32>(at[3]) << 24);
}

// Makes `port` current with a black foreground and a white background.
void enter(Drawing_Port* port) {
    // The port must be current before the colours are set, because those calls write into the
    // current port.
    Set_Cur_Offscreen(port, 0);
    const Rgb48 black{0, 0, 0};
    const Rgb48 white{65535, 65535, 65535};
    Set_Fore_Color(&black);
    Set_Back_Color(&white);
}

}  // namespace

void Draw_Picture_Transparent(Mem_Handle picture, const Rect16* destination_rect) {
    Picture_Rec* rec = picture_of(picture);
    if (rec == nullptr || rec->dib == nullptr) {
        Set_Draw_Failure(85);
        return;
    }
    // Pictures are remapped where they are drawn; a second remap changes nothing.
    std::vector<u32> palette(256);
    const plat::Palette& colours = Engine_Colours();
    // Each entry is packed with red highest: red 1, green 2, blue 3 become 0x010203.
    for (int i = 0; i < 256; ++i)
        palette[i] = (u32{colours[i].r} << 16) | (u32{colours[i].g} << 8) | colours[i].b;
    // The remap may hand back a different block, so the record is updated and later draws use the
    // new one. On null the old DIB stays in use.
    if (u8* moved = Remap_Dib_To_Palette(rec->dib, palette)) {
        rec->dib = moved;
        // The pixels follow the header and the colour table: a 40-byte header with 256 colours
        // puts them at 40 + 4 * 256 = 1064.
        rec->bits = moved + get_u32(moved) + 4 * get_u32(moved + 32);
    }
    // A temporary map that borrows the picture's DIB for the copy; the picture keeps ownership.
    Pixel_Map source;
    source.kind = kPixelMapDib;
    source.dib = rec->dib;
    source.bits = rec->bits;
    source.bounds = rec->frame;
    Drawing_Port* port = nullptr;
    Get_Port(&port);
    Copy_Pixel_Maps(&source, Port_Pixel_Map(port), &rec->frame, destination_rect, kCopyTransparent,
                    nullptr);
}

i16 Offscreen_To_Picture(Offscreen_Port* offscreen, Mem_Handle* picture) {
    *picture = nullptr;
    const Pixel_Map* map = Port_Pixel_Map(offscreen);
    // A port without a pixel map gives the same code as a lack of memory.
    if (map == nullptr) return kCodeOutOfMemory;
    const i32 width = std::abs(map->bounds.right - map->bounds.left);
    const i32 height = std::abs(map->bounds.bottom - map->bounds.top);
    OwnedHandle handle(New_Handle(sizeof(Picture_Rec)));
    if (!handle) return kCodeOutOfMemory;
    // This is the last step that can fail. The DIB has no owner of its own, so an early return
    // added below would have to free it.
    u8* dib = Alloc_Dib(8, width, height);
    if (dib == nullptr) return kCodeOutOfMemory;
    auto* rec = new (*handle) Picture_Rec;
    rec->frame = map->bounds;
    rec->dib = dib;
    rec->bits = dib + kDibHeaderSize + kDibPaletteBytes;
    // The colour table: the offscreen's own, or the engine colours for a window.
    if (map->dib != nullptr) {
        std::memcpy(dib + kDibHeaderSize, map->dib + kDibHeaderSize, kDibPaletteBytes);
    } else {
        const plat::Palette& colours = Engine_Colours();
        for (int i = 0; i < 256; ++i) {
            dib[kDibHeaderSize + 4 * i] = colours[i].b;
            dib[kDibHeaderSize + 4 * i + 1] = colours[i].g;
            dib[kDibHeaderSize + 4 * i + 2] = colours[i].r;
        }
    }
    // Rows are stored bottom-up whatever order the offscreen keeps, so the picture stays
    // loadable as a stored resource.
    plat::Surface from = Pixel_Map_Surface(*map);
    const bool window = map->kind == kPixelMapWindow && map->window != nullptr;
    // `from` points into the locked surface, so the lock has to last until the rows are copied.
    if (window) from = map->window->lock();
    const plat::Surface to =
        plat::Surface::bottom_up(rec->bits, width, height, Dib_Row_Bytes(width));
    // Copies the overlap of the two sizes. If the source surface is not valid, the picture keeps
    // the pixels Alloc_Dib gave it and the result is still 0.
    if (from.valid() && to.valid())
        for (i32 y = 0; y < std::min(height, from.height()); ++y)
            std::memcpy(to.row(y), from.row(y), static_cast<size_t>(std::min(width, from.width())));
    if (window) map->window->unlock({});
    *picture = handle.release();
    return 0;
}

i16 Picture_To_New_Offscreen(Mem_Handle picture, void* /*pixels*/, const Rect16* rect,
                             Offscreen_Port** offscreen) {
    // Declared before New_Offscreen, which makes its port current, so the caller's port returns on
    // both paths.
    const CurrentPortScope keep;
    if (New_Offscreen(offscreen, 8, rect) != 0) return kCodeOutOfMemory;
    enter(*offscreen);
    // New_Offscreen filled the surface with the transparent index; erasing makes it white where
    // the picture's skipped pixels leave it uncovered.
    Erase_Rect(rect);
    Draw_Picture_Transparent(picture, &(*offscreen)->port_rect);
    return 0;
}

i16 Save_Offscreen_As_Picture(Offscreen_Port* offscreen, Res_Type type, i16 id, const u8* name) {
    Mem_Handle picture = nullptr;
    if (const i16 code = Offscreen_To_Picture(offscreen, &picture); code != 0) return code;
    const i16 code = Add_Res_To_Cur_File(picture, type, id, name);
    if (code != 0) {
        // The file has not taken the picture, so it is still this function's to dispose of; once
        // added, it is released as a resource instead.
        Dispose_Picture(picture);
        return code;
    }
    Write_Res(picture);
    // A failed write keeps the picture marked in the map: the next write-back stores it.
    const i16 written = Map_Os_Error(Get_Res_Error());
    Release_Res(picture);
    Get_Res_Error();
    return written;
}

// The vertical half comes first in the point. Halves are cut to whole numbers: top 10 and bottom
// 21 give 11 / 2 + 10 = 15.
Point16 Get_Offscreen_Center(const Drawing_Port* port) {
    const Rect16& r = port->port_rect;
    return {static_cast<i16>((r.bottom - r.top) / 2 + r.top),
            static_cast<i16>((r.right - r.left) / 2 + r.left)};
}

i16 Draw_Picture_Offscreen(Mem_Handle picture, Offscreen_Port** offscreen, void* /*pixels*/) {
    const Picture_Rec* rec = picture_of(picture);
    // Tested before `*offscreen` is used, so an empty picture neither erases an offscreen nor
    // makes one.
    if (rec == nullptr || rec->dib == nullptr) return kMsgEmptyPicture;
    const CurrentPortScope keep;
    const Rect16 size = Offset_Rect_To_Origin(rec->frame);
    if (*offscreen != nullptr) {
        // A reused offscreen keeps its size, and the picture is scaled to it. It is erased to
        // white, while a new one keeps the transparent index wherever the picture's pixels are
        // skipped.
        enter(*offscreen);
        Erase_Rect(&(*offscreen)->port_rect);
    } else if (New_Offscreen(offscreen, 8, &size) != 0) {
        return kCodeOutOfMemory;
    }
    Draw_Picture_Transparent(picture, &(*offscreen)->port_rect);
    return 0;
}

i16 Draw_Picture_Into_Offscreen(Mem_Handle picture, Offscreen_Port** offscreen,
                                const Rect16* rect) {
    const CurrentPortScope keep;
    // `*offscreen` must already exist. It is not erased, so its old pixels show where the
    // picture's are skipped.
    enter(*offscreen);
    Draw_Picture_Transparent(picture, rect);
    return 0;
}

i16 Load_Picture_Offscreen(i16 id, Res_Type type, Offscreen_Port** offscreen, void* pixels) {
    Mem_Handle picture = nullptr;
    if (const i16 code = Load_Res_By_Id(&picture, type, id); code != 0) return code;
    *offscreen = nullptr;
    // The pointer was just cleared, so this call makes a new offscreen. When loading fails above,
    // the caller's pointer is left untouched.
    const i16 code = Draw_Picture_Offscreen(picture, offscreen, pixels);
    // The pixels are in the offscreen by now, so the picture can go whether or not drawing
    // succeeded.
    Release_Res(picture);
    return code;
}

i16 Load_Picture_Entry(i16 id, Res_Type type, Offscreen_Port** offscreen, Point16* centre) {
    const i16 code = Load_Picture_Offscreen(id, type, offscreen, nullptr);
    // The centre is written on success alone; after a failure there may be no offscreen to
    // measure.
    if (code == 0) *centre = Get_Offscreen_Center(*offscreen);
    return code;
}

}  // namespace toolbox
