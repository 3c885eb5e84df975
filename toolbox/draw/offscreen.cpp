// Offscreen ports: making, attaching, disposing and whole-surface operations.
#include "toolbox/draw/offscreen.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/gfx/png_writer.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/draw_state.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/region.h"

namespace toolbox {

namespace {

// Builds, converts and frees drawing ports whose pixel map owns its own memory. A map starts as a
// DIB, with its bits pointing into that block, and may later become a top-down section or a
// window's surface; its kind decides what has to be freed. New_Offscreen leaves the new port
// current in draw_state(), Dispose_Offscreen clears that entry when it names the port being freed,
// and CurrentPortScope puts back the port that was current before. When memory for a port or
// section runs out, failure 60 is recorded and the resulting draw_error returned.
void put_u32(u8* at, u32 v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<u8>(v >> (8 * i));
}
// Reading byte by byte means `at` needs no alignment. The top byte is widened first, because
// shifting it as a signed int could reach the sign bit.
u32 get_u32(const u8* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<u32>(at[3]) << 24);
}

Rgb48 rgb(u16 v) {
    return {v, v, v};
}

// Frees what the map owns (a section's rows, a DIB) and leaves it without pixels.
void free_pixels(Pixel_Map& map) {
    // The kind is read here but left as it is, so a caller that keeps the map must set the new
    // kind afterwards.
    if (map.kind == kPixelMapTopDown && map.section != nullptr) Dispose_Ptr(map.section);
    if (map.kind != kPixelMapWindow && map.dib != nullptr) Dispose_Ptr(map.dib);
    map.section = nullptr;
    map.dib = nullptr;
    map.bits = nullptr;
}

}  // namespace

// Success is judged by the memory error and not by the pointer, so the error has to be read
// straight after the allocation.
void* New_Ptr_Or_Null(u32 size) {
    void* p = New_Ptr(size);
    return Get_Mem_Error() != 0 ? nullptr : p;
}

void Free_Ptr(void* ptr) {
    Dispose_Ptr(ptr);
}

// The edges may come in either order: left 10 and right 4 give a width of 6.
OsErr New_Offscreen(Offscreen_Port** offscreen, i16 /*depth*/, const Rect16* rect) {
    const i32 width = std::abs(rect->right - rect->left);
    const i32 height = std::abs(rect->bottom - rect->top);
    *offscreen = nullptr;
    // Each piece is owned until the port takes it; a piece that cannot be had frees the others.
    OwnedPtr<void> port_block(New_Ptr_Or_Null(sizeof(Offscreen_Port)));
    // Each allocation is tried only if the one before it succeeded, so the single test of `dib`
    // below covers the whole chain.
    OwnedHandle map_handle(port_block ? New_Handle(sizeof(Pixel_Map)) : nullptr);
    OwnedRegion visible(map_handle ? new (std::nothrow) Region_Block : nullptr);
    OwnedRegion clip(visible ? new (std::nothrow) Region_Block : nullptr);
    // Init_Offscreen_Port fills the picture.
    u8* dib = clip ? Alloc_Dib_Unfilled(8, width, height) : nullptr;
    if (dib == nullptr) {
        Set_Draw_Failure(60);
        return draw_state().draw_error;
    }
    // The block is raw memory, so the port is constructed in place; Dispose_Offscreen must
    // therefore call the destructor itself.
    auto* port = new (port_block.release()) Offscreen_Port;
    auto* map = new (*map_handle) Pixel_Map;
    map->dib = dib;
    port->pixel_map = map_handle.release();
    port->visible_region = visible.release();
    port->clip_region = clip.release();
    // The DIB must be in the map by now: without it Init_Offscreen_Port returns before it sets
    // `bits`.
    Init_Offscreen_Port(port, rect->left, rect->top, rect->right, rect->bottom);
    Set_Port(port);
    *offscreen = port;
    return 0;
}

// Resets the drawing state and repaints the existing DIB without reallocating it. The number of
// bytes filled comes from the DIB header, not from the rectangle passed in, and
// New_Top_Down_Offscreen relies on that.
void Init_Offscreen_Port(Offscreen_Port* offscreen, i16 left, i16 top, i16 right, i16 bottom) {
    Pixel_Map* map = Port_Pixel_Map(offscreen);
    const Rect16 rect{top, left, bottom, right};
    offscreen->port_rect = rect;
    offscreen->transfer_mode = kModeNormal;
    // The region blocks stay with the port and lose just their shapes, the same state
    // Set_Clip_Region leaves for a null region.
    for (Region r : {offscreen->visible_region, offscreen->clip_region})
        if (r != nullptr) r->handle.reset();
    offscreen->foreground = kBlackColor;
    offscreen->background = kWhiteColor;
    offscreen->origin_h = offscreen->origin_v = 0;
    offscreen->pen_h = offscreen->pen_v = 0;
    offscreen->brush_origin_h = offscreen->brush_origin_v = 0;
    offscreen->pen_style = 0;
    offscreen->pen_width_h = 0;
    offscreen->pen_width_v = 1;
    offscreen->pen_colour = kBlackColor;
    offscreen->brush_style = 0;
    offscreen->brush_colour = kBlackColor;
    if (map == nullptr) return;
    map->bounds = rect;
    map->kind = kPixelMapDib;
    map->window = nullptr;
    ++map->changes;
    if (map->dib == nullptr) return;
    // A DIB whose compression field is 3 has three 4-byte masks after its header, so its pixels
    // begin 12 bytes on instead of after a full palette.
    const bool bit_fields = get_u32(map->dib + 16) == 3;
    map->bits = map->dib + kDibHeaderSize + (bit_fields ? 12 : kDibPaletteBytes);
    const plat::Palette& colours = Engine_Colours();
    u8* table = map->dib + kDibHeaderSize;
    for (int i = 0; i < 256; ++i) {
        // DIB colour entries are stored blue, green, red and a zero byte.
        table[4 * i] = colours[i].b;
        table[4 * i + 1] = colours[i].g;
        table[4 * i + 2] = colours[i].r;
        table[4 * i + 3] = 0;
    }
    // The product is taken in 64 bits so that it cannot wrap, and the height's sign is dropped
    // because a negative height marks top-down rows.
    const u64 size = u64{Dib_Row_Bytes(Dib_Width(map->dib))} * std::abs(Dib_Height(map->dib));
    std::memset(map->bits, Get_Transparent_Index(), size);
}

void Dispose_Offscreen(Offscreen_Port* offscreen) {
    if (offscreen == nullptr) return;
    // Cleared before anything is freed, so later drawing calls find no port instead of a dead one.
    if (draw_state().current_port == offscreen) draw_state().current_port = nullptr;
    // The map lives inside the handle, so its pixels have to go while the handle still exists.
    if (Pixel_Map* map = Port_Pixel_Map(offscreen)) free_pixels(*map);
    // Back into owners in the order New_Offscreen made them; they free the pieces in reverse.
    const OwnedPtr<void> port_block(offscreen);
    const OwnedHandle map_handle(offscreen->pixel_map);
    const OwnedRegion visible(offscreen->visible_region);
    const OwnedRegion clip(offscreen->clip_region);
    // The owners above took copies of the pointers, so they can still free the pieces after the
    // port is destroyed; the port's own block goes last.
    offscreen->~Offscreen_Port();
}

void Get_Cur_Offscreen(Drawing_Port** port, u32* device) {
    *port = draw_state().current_port;
    if (device != nullptr) *device = 0;
}

void Set_Cur_Offscreen(Drawing_Port* port, u32 /*device*/) {
    Set_Port(port);
}

CurrentPortScope::CurrentPortScope() {
    Get_Cur_Offscreen(&saved_, nullptr);
}

// The delegated constructor saves the old port before the body replaces it.
CurrentPortScope::CurrentPortScope(Drawing_Port* port) : CurrentPortScope() {
    Set_Cur_Offscreen(port, 0);
}

// The remembered port must still exist when the scope ends. A null one is restored as well.
CurrentPortScope::~CurrentPortScope() {
    Set_Cur_Offscreen(saved_, 0);
}

void Attach_Port_To_Window(Drawing_Port* port, plat::SurfaceTarget* window) {
    Pixel_Map* map = Port_Pixel_Map(port);
    if (map == nullptr) return;
    // This must run before the kind changes, since free_pixels chooses by the old kind. The window
    // is borrowed: free_pixels does not touch it.
    free_pixels(*map);
    map->window = window;
    map->kind = kPixelMapWindow;
}

namespace {

// Gives the map a zero-filled top-down section of width x height pixels and a header of its own
// (the DIB's, its sizes those of the section); the DIB is freed. False, the map untouched, when
// memory runs out.
bool attach_section(Pixel_Map& map, i32 width, i32 height) {
    // Held by an owner, so the header is freed if the section cannot be had.
    OwnedPtr<u8> header(static_cast<u8*>(New_Ptr_Or_Null(kDibHeaderSize + kDibPaletteBytes)));
    if (!header) return false;
    const u64 size = u64{Dib_Row_Bytes(width)} * static_cast<u64>(height);
    // An empty section asks for one byte, so that it still has a block of its own.
    auto* section = static_cast<u8*>(New_Ptr_Or_Null(static_cast<u32>(size > 0 ? size : 1)));
    if (section == nullptr) return false;
    std::memcpy(header.get(), map.dib, kDibHeaderSize + kDibPaletteBytes);
    put_u32(header.get() + 4, static_cast<u32>(width));
    // A negative height is the DIB mark for rows stored from the top: 480 is written as -480.
    put_u32(header.get() + 8, static_cast<u32>(-height));
    put_u32(header.get() + 20, static_cast<u32>(size));
    // The old DIB goes only after the last step that can fail and after its header and palette
    // were copied.
    Dispose_Ptr(map.dib);
    map.dib = header.release();
    map.section = section;
    map.bits = section;
    map.kind = kPixelMapTopDown;
    ++map.changes;
    return true;
}

}  // namespace

OsErr Attach_Port_To_Dib(Drawing_Port* port) {
    Pixel_Map* map = Port_Pixel_Map(port);
    // A port that already has a section or a window is left alone, so a second call changes
    // nothing.
    if (map == nullptr || map->kind != kPixelMapDib || map->dib == nullptr) return 0;
    if (!attach_section(*map, Dib_Width(map->dib), std::abs(Dib_Height(map->dib)))) {
        Set_Draw_Failure(60);
        return draw_state().draw_error;
    }
    return 0;
}

OsErr New_Top_Down_Offscreen(Offscreen_Port** offscreen, const Rect16* rect) {
    // The offscreen is made with an empty picture, which the section then replaces: a picture of
    // the full size would be filled only to be freed.
    const Rect16 empty{rect->top, rect->left, rect->top, rect->left};
    if (const OsErr e = New_Offscreen(offscreen, 8, &empty); e != 0) return e;
    Offscreen_Port* made = *offscreen;
    // Sets the real bounds while the DIB is still empty, so the fill writes no pixels.
    Init_Offscreen_Port(made, rect->left, rect->top, rect->right, rect->bottom);
    // The size must come from `rect`, because the DIB header still says 0 by 0.
    if (!attach_section(*Port_Pixel_Map(made), std::abs(rect->right - rect->left),
                        std::abs(rect->bottom - rect->top))) {
        // New_Offscreen made this port current, so disposing of it leaves no current port.
        Dispose_Offscreen(made);
        *offscreen = nullptr;
        Set_Draw_Failure(60);
        return draw_state().draw_error;
    }
    return 0;
}

// The scope restores the current port but not the colours, so the offscreen stays black on white.
// Paint_Rect blends instead of painting plain black if the port is in kModeBlend.
void Clear_Offscreen_Black(Offscreen_Port* offscreen) {
    const CurrentPortScope port(offscreen);
    const Rgb48 black = rgb(0);
    const Rgb48 white = rgb(65535);
    Set_Back_Color(&white);
    Set_Fore_Color(&black);
    Paint_Rect(&offscreen->port_rect);
}

void Fill_Offscreen(Offscreen_Port* offscreen, Region region) {
    const CurrentPortScope port(offscreen);
    const Rgb48 black = rgb(0);
    const Rgb48 white = rgb(65535);
    // As a colour byte this is 30000 * 255 / 65535 = 116.
    const Rgb48 shade = rgb(30000);
    Set_Fore_Color(&black);
    Set_Back_Color(&white);
    // Blend mode sends Paint_Rect through Fill_Region_Pattern instead of a plain fill.
    Set_Pen_Mode(kModeBlend);
    Set_Highlight_Color(&shade);
    if (region != nullptr)
        Paint_Region(region);
    else
        Paint_Rect(&offscreen->port_rect);
    // The mode belongs to the port and outlasts the scope, so it is set to normal here, whatever
    // it was on entry.
    Set_Pen_Mode(kModeNormal);
}

bool Write_Port_Png(const Drawing_Port* port, const std::string& path) {
    const Pixel_Map* map = Port_Pixel_Map(port);
    return map != nullptr && plat::write_png(path, Pixel_Map_Surface(*map), Engine_Colours());
}

}  // namespace toolbox
