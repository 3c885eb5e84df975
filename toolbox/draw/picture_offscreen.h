// Pictures and offscreens: drawing a picture record, turning an offscreen into one, and loading
// picture resources into offscreens of their own.
#pragma once

#include <algorithm>

#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/draw/offscreen.h"

namespace toolbox {

// Message codes of the picture loaders.
constexpr i16 kMsgPictureMissing = 3;
constexpr i16 kMsgEmptyPicture = 26;
constexpr i16 kMsgEmptyPictureList = 23;
constexpr i16 kPictureListCapacity = 32;

// Draws the picture (a handle holding a Picture_Rec) into the current port's pixel map, scaled to
// `destination_rect`, its white pixels skipped; its DIB is first remapped to the engine palette.
void Draw_Picture_Transparent(Mem_Handle picture, const Rect16* destination_rect);

// A new picture holding a bottom-up copy of the offscreen's pixels: 0 or 18 (no memory).
i16 Offscreen_To_Picture(Offscreen_Port* offscreen, Mem_Handle* picture);
// A new offscreen of `rect` with the picture drawn into it: 0 or 18.
i16 Picture_To_New_Offscreen(Mem_Handle picture, void* pixels, const Rect16* rect,
                             Offscreen_Port** offscreen);
// Stores the offscreen as a picture resource of the current resource file, replacing one of the
// same type and id, and writes it: 0 or the error (a failed write leaves it marked changed).
i16 Save_Offscreen_As_Picture(Offscreen_Port* offscreen, Res_Type type, i16 id, const u8* name);

// The centre of the port rect (integer halves).
Point16 Get_Offscreen_Center(const Drawing_Port* port);
// Draws the picture into `*offscreen`, erased first, or into a new offscreen of the picture's
// size when it is null: 0, 26 (no picture data) or 18.
i16 Draw_Picture_Offscreen(Mem_Handle picture, Offscreen_Port** offscreen, void* pixels);
i16 Draw_Picture_Into_Offscreen(Mem_Handle picture, Offscreen_Port** offscreen, const Rect16* rect);
// Loads picture resource `id` of `type` into a new offscreen: 0, 3, 24, 26, 18 or the mapped
// resource error. The resource is released whatever happens.
i16 Load_Picture_Offscreen(i16 id, Res_Type type, Offscreen_Port** offscreen, void* pixels);
// One entry: the offscreen and its centre.
i16 Load_Picture_Entry(i16 id, Res_Type type, Offscreen_Port** offscreen, Point16* centre);

// Loads pictures of ids first_id, first_id + 1, ... into the list's entries (count 0 means 32,
// never more than 32); the first missing id ends the list. 0, 23 when not even the first picture
// exists, or another loader's code (the list then freed with its Free_Picture_List, count 0).
// `List` is the data model's picture list: entries[i].picture takes ownership of an offscreen
// pointer with Dispose_Offscreen as its disposer; entries[i].centre; count.
template <typename List>
i16 Load_Picture_List(i16 first_id, i16 count, Res_Type type, List* list) {
    Spin_Busy_Cursor();
    if (count <= 0 || count > kPictureListCapacity) count = kPictureListCapacity;
    i16 loaded = 0;
    for (; loaded < count; ++loaded) {
        Offscreen_Port* offscreen = nullptr;
        Point16 centre;
        const i16 code =
            Load_Picture_Entry(static_cast<i16>(first_id + loaded), type, &offscreen, &centre);
        if (code == kMsgPictureMissing) break;
        if (code != 0) {
            list->count = loaded;
            Free_Picture_List(*list);
            list->count = 0;
            return code;
        }
        auto& entry = list->entries[static_cast<size_t>(loaded)];
        entry.picture = decltype(entry.picture)(offscreen, &Dispose_Offscreen);
        entry.centre = centre;
    }
    list->count = loaded;
    return loaded == 0 ? kMsgEmptyPictureList : 0;
}

}  // namespace toolbox
