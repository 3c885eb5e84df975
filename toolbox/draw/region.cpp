// Region blocks of the drawing port and the shapes drawn from them.
#include "toolbox/draw/region.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/gfx/draw.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/draw_state.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/port_canvas.h"
#include "toolbox/memory.h"
#include "toolbox/result_codes.h"

namespace toolbox {

namespace {

// The region's pixels, empty for a null region or handle.
const plat::Region& pixels_of(Region region) {
    static const plat::Region kEmpty;
    return region != nullptr && region->handle ? *region->handle : kEmpty;
}

// Replaces the region's contents; records `point` when memory runs out.
void store(Region region, plat::Region value, i32 point) {
    if (region == nullptr) return;
    // A block that already has a handle keeps it and only its contents change; just a block
    // without one needs memory here.
    if (region->handle) {
        *region->handle = std::move(value);
        return;
    }
    region->handle.reset(new (std::nothrow) plat::Region(std::move(value)));
    if (!region->handle) Set_Draw_Failure(point);
}

// The path shared by the painting calls below: it takes the current port's canvas, hands `draw`
// the region in device coordinates, marks its bounds and releases the canvas. When there is no
// canvas, `no_dc_point` is reported after the failure Get_Port_DC has set, and `draw` is not
// called.
template <typename Draw>
void paint(Region region, i32 no_dc_point, Draw draw) {
    auto canvas = Get_Port_DC(draw_state().current_port);
    if (!canvas) {
        Set_Draw_Failure(no_dc_point);
        return;
    }
    // A copy, because offset() works in place and the caller's region must stay in logical
    // coordinates.
    plat::Region area = pixels_of(region);
    area.offset(-canvas->shift_h, -canvas->shift_v);
    draw(*canvas, area);
    canvas->mark(area.bounds());
    Release_Port_DC(*canvas);
}

// Writes the lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0. The
// unsigned copy keeps the shifts well defined for negative values.
void write_i32(u8* at, i32 v) {
    const auto u = static_cast<u32>(v);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<u8>(u >> (8 * i));
}

}  // namespace

Region New_Region() {
    // The block is held by a unique_ptr until its handle exists, so a failed second allocation
    // frees it on return. After release() the caller owns it.
    std::unique_ptr<Region_Block> block(new (std::nothrow) Region_Block);
    if (!block) {
        Set_Draw_Failure(76);
        return nullptr;
    }
    block->handle.reset(new (std::nothrow) plat::Region);
    if (!block->handle) {
        Set_Draw_Failure(14);
        return nullptr;
    }
    return block.release();
}

void Dispose_Region(Region region) {
    delete region;
}

void Set_Empty_Region(Region region) {
    store(region, plat::Region(), 14);
}

// `rect` is read unchecked and must not be null.
void Set_Rect_Region(Region region, const Rect16* rect) {
    store(region, plat::Region(To_Plat_Rect(*rect)), 14);
}

void Offset_Region(Region region, i16 dh, i16 dv) {
    if (region != nullptr && region->handle) region->handle->offset(dh, dv);
}

// The union is complete before store() touches `result`, which is why `result` may be an operand.
// A null operand counts as empty, so the outcome is then the other one's pixels.
void Union_Region(Region a, Region b, Region result) {
    store(result, plat::unite(pixels_of(a), pixels_of(b)), 16);
}

void Sect_Region(Region a, Region b, Region result) {
    store(result, plat::intersect(pixels_of(a), pixels_of(b)), 16);
}

// The order matters: b is taken out of a.
void Diff_Region(Region a, Region b, Region result) {
    store(result, plat::subtract(pixels_of(a), pixels_of(b)), 16);
}

i16 Rect_In_Region(const Rect16* rect, Region region) {
    return pixels_of(region).intersects(To_Plat_Rect(*rect)) ? 1 : 0;
}

// In blend mode the work goes to Fill_Region_Pattern with the region's bounding box, and paint()
// is not used. Otherwise the region is filled with the port's brush colour, where Fill_Region
// takes the foreground.
void Paint_Region(Region region) {
    Drawing_Port* port = draw_state().current_port;
    if (port != nullptr && port->transfer_mode == kModeBlend) {
        const plat::Rect b = pixels_of(region).bounds();
        Fill_Region_Pattern({b.left, b.top, b.right, b.bottom}, region, kBlendAreaRegion);
        return;
    }
    paint(region, 98, [](PortCanvas& canvas, const plat::Region& area) {
        plat::fill_region(canvas.surface, area, Color_To_Index(canvas.port->brush_colour),
                          canvas.clip_ptr());
    });
}

void Erase_Region(Region region) {
    paint(region, 99, [](PortCanvas& canvas, const plat::Region& area) {
        plat::fill_region(canvas.surface, area, Color_To_Index(canvas.port->background),
                          canvas.clip_ptr());
    });
}

// Fills only what border() gives, in the brush colour rather than the foreground.
void Region_Frame(Region region) {
    paint(region, 102, [](PortCanvas& canvas, const plat::Region& area) {
        plat::fill_region(canvas.surface, area.border(), Color_To_Index(canvas.port->brush_colour),
                          canvas.clip_ptr());
    });
}

void Fill_Region(Region region) {
    paint(region, 104, [](PortCanvas& canvas, const plat::Region& area) {
        plat::fill_region(canvas.surface, area, Color_To_Index(canvas.port->foreground),
                          canvas.clip_ptr());
    });
}

// The header holds, at offsets 0, 4, 8 and 12, its own size, the constant 1, the rect count and
// the byte size of the rects, then the bounds from 16 to 31. Three rects make a block of 32 + 48 =
// 80 bytes.
u8* Get_Region_Rects(Region region) {
    if (region == nullptr || !region->handle) return nullptr;
    const auto& rects = region->handle->rects();
    const u32 count = static_cast<u32>(rects.size());
    auto* block = static_cast<u8*>(New_Ptr(kRegionDataHeader + 16 * count));
    if (block == nullptr) {
        draw_state().draw_error = kCodeStopped;
        return nullptr;
    }
    const plat::Rect b = region->handle->bounds();
    write_i32(block, static_cast<i32>(kRegionDataHeader));
    write_i32(block + 4, 1);  // rectangles
    write_i32(block + 8, static_cast<i32>(count));
    write_i32(block + 12, static_cast<i32>(16 * count));
    const i32 bounds[4] = {b.left, b.top, b.right, b.bottom};
    for (int i = 0; i < 4; ++i) write_i32(block + 16 + 4 * i, bounds[i]);
    u8* at = block + kRegionDataHeader;
    // Each pass writes 16 bytes, so `at` ends exactly at the block's end.
    for (const plat::Rect& r : rects) {
        for (i32 v : {r.left, r.top, r.right, r.bottom}) {
            write_i32(at, v);
            at += 4;
        }
    }
    return block;
}

}  // namespace toolbox
