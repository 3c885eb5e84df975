// Storing the imported backdrop and gravel in the aquarium file.
#include "presentation/decor_store.h"

#include <array>
#include <utility>

#include "model/aquarium_file_source.h"
#include "platform/gfx/region.h"
#include "presentation/layout_presets.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/region.h"
#include "toolbox/os_error.h"
#include "toolbox/pstring.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_Cur_File;
using toolbox::Copy_C_To_PString;
using toolbox::CurrentResFile;
using toolbox::Detach_Res;
using toolbox::Four_CC;
using toolbox::Get_Res_Error;
using toolbox::kCodeOutOfMemory;
using toolbox::kMsgResMissing;
using toolbox::kPStringBufferSize;
using toolbox::Map_Os_Error;
using toolbox::Mem_Handle;
using toolbox::Rect16;
using toolbox::Remove_Res_By_Id;
using toolbox::Res_Presence_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResTransaction;

using model::Open_Aquarium_File;
using toolbox::BlackOnWhiteScope;
using toolbox::Copy_Offscreen_Stepped;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Dispose_Region;
using toolbox::Erase_Rect;
using toolbox::kCopyBlit;
using toolbox::New_Offscreen;
using toolbox::New_Region;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect;
using toolbox::Region;
using toolbox::Save_Offscreen_As_Picture;
using toolbox::Set_Cur_Offscreen;

namespace presentation {

namespace {

// Keeps the tank's imported backdrop and gravel in the aquarium file as groups of resources that
// share one id. A store makes that file current, opens a transaction on it and adds the group one
// resource at a time; the commit runs only when each of them succeeded, so an early error drops
// the whole group. Removal has no transaction: it goes type by type, and what was removed before
// an error stays removed. The backdrop's top view is drawn here from the backdrop itself, while
// the gravel's arrives ready made from the caller.
constexpr Res_Type kBackdropType = Four_CC("BAPC");
constexpr Res_Type kBackdropViewType = Four_CC("BADP");
constexpr Res_Type kGravelType = Four_CC("Grvl");

// Removes the types of `id` from the aquarium file in order, stopping at the first error.
i16 remove_all(i16 id, std::initializer_list<Res_Type> types) {
    for (Res_Type type : types) {
        if (const i16 e = Remove_Res_By_Id(id, type, Open_Aquarium_File()); e != 0) return e;
    }
    return 0;
}

// Returned by value, so the pointer from data() in a call's argument list is valid only until that
// call's statement ends; keep the array in a variable to use it longer.
std::array<u8, kPStringBufferSize> pstring(const char* text) {
    std::array<u8, kPStringBufferSize> out{};
    Copy_C_To_PString(text, out.data());
    return out;
}

}  // namespace

i16 Save_Background_Display(Offscreen_Port* backdrop, Offscreen_Port** display) {
    Rect16 strip, floor;
    Layout_Rect_Preset(kLayoutBackdropStrip, strip);
    Layout_Rect_Preset(kLayoutFloorArea, floor);
    // Strip and floor move by the same amount, so the strip starts at 0,0 and the floor keeps its
    // place relative to it. A strip at left 30, top 20 shifts both by -30 and -20, and a floor
    // corner at 50,60 becomes 20,40.
    const i16 dh = static_cast<i16>(-strip.left), dv = static_cast<i16>(-strip.top);
    Offset_Rect(&strip, dh, dv);
    Offset_Rect(&floor, dh, dv);
    // Taken before the new offscreen becomes current, so the caller's port comes back on each
    // return below.
    const CurrentPortScope keep;
    *display = nullptr;
    if (New_Offscreen(display, 8, &strip) != 0 || *display == nullptr) return kCodeOutOfMemory;
    Set_Cur_Offscreen(*display, 0);
    const BlackOnWhiteScope colours;
    // The masked copy leaves the pixels outside the outline alone, so the white there has to be
    // laid down first.
    Erase_Rect(&strip);
    // The back wall seen from above: the strip's top edge, narrowing to the floor's back edge.
    const std::array<plat::Point, 4> outline{{{strip.left, strip.top},
                                              {strip.right, strip.top},
                                              {floor.right, floor.top},
                                              {floor.left, floor.top}}};
    Region mask = New_Region();
    if (mask == nullptr) {
        // Cleared as it is disposed of: Save_Background_Picture disposes of a display that is not
        // null, even after an error, and would free this one twice.
        Dispose_Offscreen(std::exchange(*display, nullptr));
        return kCodeOutOfMemory;
    }
    mask->handle = std::make_unique<plat::Region>(plat::Region::from_polygon(outline));
    Copy_Offscreen_Stepped(strip, backdrop, *display, kCopyBlit, mask);
    Dispose_Region(mask);
    return 0;
}

i16 Save_Background_Picture(Offscreen_Port* backdrop, i16 id) {
    const i16 file = Open_Aquarium_File();
    const CurrentResFile current(file);
    const u8 no_name[1] = {0};
    // The backdrop and its top view reach the file together or not at all.
    ResTransaction stored(file);
    i16 e = Save_Offscreen_As_Picture(backdrop, kBackdropType, id, no_name);
    // Under another id the picture is committed alone, without a top view.
    if (e == 0 && id == kUserBackdropId) {
        Offscreen_Port* display = nullptr;
        e = Save_Background_Display(backdrop, &display);
        if (e == 0) e = Save_Offscreen_As_Picture(display, kBackdropViewType, id, no_name);
        if (display != nullptr) Dispose_Offscreen(display);
    }
    // The commit reports only success or failure, so the code is fetched from the resource layer
    // afterwards. An earlier error skips the commit and is returned unchanged.
    if (e == 0 && !stored.commit()) e = Map_Os_Error(Res_Write_Failure());
    return e;
}

i16 Save_Custom_Gravel(Offscreen_Port* gravel, Mem_Handle top_view, Mem_Handle info, i16 id) {
    const i16 file = Open_Aquarium_File();
    const CurrentResFile current(file);
    i16 e = 0;
    {
        // The three replace the tank's own gravel together or not at all: a failure leaves the
        // file and its map as they were, holding the old gravel (or none).
        ResTransaction stored(file);
        e = Add_Res_To_Cur_File(info, kGravelType, id, pstring("Custom Gravel Info").data());
        if (e == 0) {
            e = Save_Offscreen_As_Picture(gravel, kBackdropType, id,
                                          pstring("Custom Gravel").data());
        }
        if (e == 0) {
            e = Add_Res_To_Cur_File(top_view, kBackdropViewType, id,
                                    pstring("Custom Gravel Topview").data());
        }
        if (e == 0 && !stored.commit()) e = Map_Os_Error(Res_Write_Failure());
    }
    // Stored, they are let go so that the caller keeps them; not stored, no map holds them.
    if (e == 0) {
        // Done after the block above has closed the transaction, because the handles must still
        // belong to the file's map while it is being written. The gravel port needs no such step:
        // it was saved as a picture and stays the caller's throughout.
        Detach_Res(info);
        Detach_Res(top_view);
        // The result is dropped on purpose, so that an error from detaching does not turn a
        // committed store into a failed one.
        Get_Res_Error();
    }
    return e;
}

i16 Remove_Custom_Background() {
    return remove_all(kUserBackdropId, {kBackdropType, kBackdropViewType});
}

i16 Remove_Custom_Gravel() {
    return remove_all(kCustomGravelId, {kGravelType, kBackdropType, kBackdropViewType});
}

// Looks only in the current resource file, so the caller selects the aquarium file first, as
// Replace_Background does. Any answer other than "missing", an error code included, counts as
// present.
bool Custom_Gravel_Exists(i16 id, Res_Type type) {
    return Res_Presence_In_Cur_File(id, type) != kMsgResMissing;
}

}  // namespace presentation
