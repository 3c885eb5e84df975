// Copies between pixel maps: proportional clipping, nearest-neighbour scaling, copy modes.
#include "toolbox/draw/copy_bits.h"

#include <cstdlib>
#include <vector>

#include "platform/gfx/blit.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"

namespace toolbox {

namespace {

// A rect of a pixel map in the coordinates of its surface (which start at the bounds' corner).
plat::Rect on_surface(const Rect16& r, const Rect16& bounds) {
    // With bounds starting at left -10, a rect from 5 to 25 becomes 15 to 35 on the surface.
    return {r.left - bounds.left, r.top - bounds.top, r.right - bounds.left, r.bottom - bounds.top};
}

// The rects a copy may write (surface coordinates): the mask's rects or the whole destination.
std::vector<plat::Rect> clip_rects(Region mask, const Rect16& bounds, const plat::Rect& whole) {
    // A missing mask, or one without a handle, means no restriction. A mask that has a handle but
    // no rects yields an empty list instead, and then nothing is drawn.
    if (mask == nullptr || !mask->handle) return {whole};
    std::vector<plat::Rect> rects;
    for (const plat::Rect& r : mask->handle->rects()) {
        plat::Rect c = r;
        // Mask rects share the destination's coordinates, so they are shifted by the corner of its
        // bounds before being cut to the area being written.
        c.left -= bounds.left;
        c.right -= bounds.left;
        c.top -= bounds.top;
        c.bottom -= bounds.top;
        c = plat::intersect(c, whole);
        if (!c.empty()) rects.push_back(c);
    }
    return rects;
}

// Translates a copy mode to a raster operation. On false, *op is left unset and the caller falls
// back to a plain or transparent blit, which is how kCopyTransparent is handled.
bool rop_of(i16 mode, plat::RasterOp* op) {
    switch (mode) {
        case kCopyOr:
            *op = plat::RasterOp::Or;
            return true;
        case kCopyXor:
            *op = plat::RasterOp::Xor;
            return true;
        case kCopyNotSource:
            *op = plat::RasterOp::NotSource;
            return true;
        case kCopyNor:
            *op = plat::RasterOp::Nor;
            return true;
        case kCopyXnor:
            *op = plat::RasterOp::Xnor;
            return true;
        case kCopyBlit:
            *op = plat::RasterOp::Copy;
            return true;
        default:
            return false;
    }
}

// Clips `clip` to `bounds` and cuts `other` in proportion; false when nothing of `clip` is left.
bool clip_in_proportion(Rect16& clip, Rect16& other, const Rect16& bounds) {
    Rect16 clipped;
    if (Intersect_Rect(&clip, &bounds, &clipped) == 0) return false;
    // A rect already inside the bounds leaves both rects untouched, so an unclipped copy keeps its
    // exact scale.
    if (!(clipped == clip)) {
        Rect16 cut = clipped;
        // The cut is mapped from the frame of the old clip to that of other, so clip may be
        // replaced only afterwards. For example, a clip of 0 to 100 cut to 0 to 50 reduces an
        // other of 0 to 200 to 0 to 100.
        Map_Rect(&cut, &clip, &other);
        other = cut;
        clip = clipped;
    }
    return true;
}

// Copies into a window's surface between lock and unlock. The copy mode is not a parameter, so
// raster operations and transparency do not apply to windows. A source without a valid surface, or
// a map without a window, gives 23 before anything is locked.
OsErr copy_into_window(Pixel_Map* source, Pixel_Map* destination, const Rect16& source_rect,
                       const Rect16& destination_rect, Region mask) {
    const plat::Surface src = Pixel_Map_Surface(*source);
    if (!src.valid() || destination->window == nullptr) return 23;
    const plat::Surface dst = destination->window->lock();
    const plat::Rect d = on_surface(destination_rect, destination->bounds);
    const plat::Rect s = plat::intersect(on_surface(source_rect, source->bounds), src.bounds());
    plat::Rect changed;
    // The source rect is not trimmed in proportion here: if any part of it lies outside the source
    // surface, nothing is drawn and the result is still 0.
    if (s == on_surface(source_rect, source->bounds))
        for (const plat::Rect& clip : clip_rects(mask, destination->bounds, d))
            if (plat::blit(dst, d, src, s, clip)) changed = plat::intersect(d, dst.bounds());
    // The unlock is reached whether or not anything was drawn. The area reported is the whole
    // destination rect cut to the surface, even when the mask let only part of it through.
    destination->window->unlock(changed);
    return 0;
}

}  // namespace

namespace {

// Copy_Pixel_Maps; with a mark of 0..255 the pixels a transparent copy would write take the mark.
OsErr copy_pixel_maps(Pixel_Map* source, Pixel_Map* destination, const Rect16* source_rect,
                      const Rect16* destination_rect, i16 mode, Region mask, int mark) {
    // Only the pixel maps are tested for null; both rect pointers are dereferenced below and must
    // be valid.
    if (source == nullptr || destination == nullptr) return 24;
    // Marks can be written to offscreen maps only, so this test has to precede the window path,
    // which would ignore the mark and copy the pixels.
    if (destination->kind == kPixelMapWindow && mark >= 0) return 26;
    if (destination->kind == kPixelMapWindow)
        return copy_into_window(source, destination, *source_rect, *destination_rect, mask);

    // Clip the destination, cutting the source in proportion, then the other way round.
    Rect16 d = *destination_rect;
    Rect16 s = *source_rect;
    // The first call trims the destination to its bounds and the second trims the source to its
    // own, each adjusting the other rect to keep the scale. When either rect is left with nothing,
    // the copy counts as done and returns 0.
    if (!clip_in_proportion(d, s, destination->bounds) || !clip_in_proportion(s, d, source->bounds))
        return 0;
    // Cutting in proportion may leave a thin rect with no width or height, and there is then
    // nothing to scale.
    if (d.right == d.left || d.bottom == d.top || s.right == s.left || s.bottom == s.top) return 0;

    const plat::Surface src = Pixel_Map_Surface(*source);
    const plat::Surface dst = Pixel_Map_Surface(*destination);
    if (!dst.valid() || !src.valid()) return 24;
    const plat::Rect dr = on_surface(d, destination->bounds);
    const plat::Rect sr = on_surface(s, source->bounds);
    // The mask only limits where pixels land. The scale still comes from the full dr and sr, so a
    // copy through many mask rects lines up across them.
    const auto clips = clip_rects(mask, destination->bounds, plat::intersect(dr, dst.bounds()));
    // Counted once per copy, ahead of the drawing and even when the mask leaves no clip rects.
    // Early returns and window copies do not reach it.
    ++destination->changes;

    if (mark >= 0) {
        // The mode plays no part in this branch: source pixels equal to the transparent index are
        // the ones left out.
        for (const plat::Rect& clip : clips)
            plat::blit_mark(dst, dr, src, sr, clip, Get_Transparent_Index(), static_cast<u8>(mark));
        return 0;
    }
    plat::RasterOp op;
    if (rop_of(mode, &op)) {
        for (const plat::Rect& clip : clips) plat::blit_rop(dst, dr, src, sr, clip, op);
        return 0;
    }
    // Modes that rop_of does not know end up here, and all of them except kCopyTransparent copy
    // every pixel.
    const int key = mode == kCopyTransparent ? Get_Transparent_Index() : plat::kNoTransparency;
    for (const plat::Rect& clip : clips) plat::blit(dst, dr, src, sr, clip, key);
    return 0;
}

}  // namespace

OsErr Copy_Pixel_Maps(Pixel_Map* source, Pixel_Map* destination, const Rect16* source_rect,
                      const Rect16* destination_rect, i16 mode, Region mask) {
    // A mark of -1 selects ordinary copying.
    return copy_pixel_maps(source, destination, source_rect, destination_rect, mode, mask, -1);
}

OsErr Mark_Pixel_Maps(Pixel_Map* source, Pixel_Map* destination, const Rect16* source_rect,
                      const Rect16* destination_rect, u8 mark) {
    // Any u8 is at least 0, so this takes the marking branch, and a window destination gives 26.
    return copy_pixel_maps(source, destination, source_rect, destination_rect, kCopyTransparent,
                           nullptr, mark);
}

void Copy_Offscreen_Bits(Mem_Handle source, Mem_Handle destination, const Rect16* source_rect,
                         const Rect16* destination_rect, i16 mode, Region mask) {
    // The result code is not passed on; Copy_Offscreen_Stepped asks Get_Draw_Error after the call
    // instead.
    Copy_Pixel_Maps(Handle_Pixel_Map(source), Handle_Pixel_Map(destination), source_rect,
                    destination_rect, mode, mask);
}

OsErr Copy_Offscreen(Rect16 destination_rect, Offscreen_Port* source, Drawing_Port* destination,
                     i16 mode, Region mask) {
    // Both scopes are named so that they last until the return; unnamed temporaries would end
    // before the copy.
    const CurrentPortScope port(destination);
    const BlackOnWhiteScope colours;
    Copy_Offscreen_Bits(source->pixel_map, destination->pixel_map, &source->port_rect,
                        &destination_rect, mode, mask);
    return 0;
}

OsErr Copy_Offscreen_Stepped(Rect16 destination_rect, Offscreen_Port* source,
                             Drawing_Port* destination, i16 mode, Region mask) {
    const BlackOnWhiteScope colours;
    Copy_Offscreen_Bits(source->pixel_map, destination->pixel_map, &source->port_rect,
                        &destination_rect, mode, mask);
    // The costlier two-stage copy is tried only after the direct one leaves a draw error.
    if (Get_Draw_Error() == 0) return 0;
    // The port's bottom and right are used as its height and width, which holds for a port rect
    // starting at 0, 0. A source 200 wide going to 120 gives a dx of 80.
    const auto dy = static_cast<i16>(
        std::abs(source->port_rect.bottom - (destination_rect.bottom - destination_rect.top)));
    const auto dx = static_cast<i16>(
        std::abs(source->port_rect.right - (destination_rect.right - destination_rect.left)));
    return Copy_Offscreen_Halving(destination_rect, source, destination, mode, mask, dx, dy);
}

// Copies through a temporary port in two stages, source to temporary and temporary to destination,
// and varies the intermediate size by ever smaller steps until both stages pass or the steps run
// out.
OsErr Copy_Offscreen_Halving(Rect16 destination_rect, Offscreen_Port* source,
                             Drawing_Port* destination, i16 mode, Region mask, i16 dx, i16 dy) {
    Rect16 s = source->port_rect;
    Rect16 t = s;
    Drawing_Port* saved = nullptr;
    Get_Cur_Offscreen(&saved, nullptr);
    Offscreen_Port* made_port = nullptr;
    const OsErr made = New_Offscreen(&made_port, 8, &s);
    // The current port is put back before the result is checked, so it is restored whether or not
    // the temporary could be made.
    Set_Cur_Offscreen(saved, 0);
    if (made != 0) return made;
    const OwnedOffscreen temporary(made_port);
    // The difference is halved here and again for the first intermediate size: with a width of 200
    // and a dx of 80, dx becomes 40 and t.right starts at 180.
    dx = static_cast<i16>(dx / 2);
    dy = static_cast<i16>(dy / 2);
    t.right = static_cast<i16>(s.right - dx / 2);
    t.bottom = static_cast<i16>(s.bottom - dy / 2);
    OsErr result = 0;
    for (;;) {
        Copy_Offscreen_Bits(source->pixel_map, temporary->pixel_map, &s, &t, mode, nullptr);
        const OsErr e1 = Get_Draw_Error();
        if (e1 == 0) {
            Copy_Offscreen_Bits(temporary->pixel_map, destination->pixel_map, &t, &destination_rect,
                                mode, mask);
            if (Get_Draw_Error() == 0) break;
            s.right = t.right;
            s.bottom = t.bottom;
        }
        dx = static_cast<i16>(dx / 2);
        dy = static_cast<i16>(dy / 2);
        // Halving bounds the loop: a dx of 40 goes to 20, 10, 5, 2 and then 1, which ends it.
        // Either axis can end it, so equal heights (dy of 0) allow just one round.
        if (std::abs(dx) <= 1 || std::abs(dy) <= 1) {
            result = e1;
            break;
        }
        // A failed first stage enlarges the intermediate rect, back towards the source's size; a
        // failed second stage shrinks it further.
        const i16 sign = e1 != 0 ? 1 : -1;
        t.right = static_cast<i16>(t.right + sign * dx);
        t.bottom = static_cast<i16>(t.bottom + sign * dy);
    }
    return result;
}

}  // namespace toolbox
