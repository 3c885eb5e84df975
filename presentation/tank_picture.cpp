// Composing the tank picture and converting the old backdrop format.
#include "presentation/tank_picture.h"

#include <cmath>
#include <utility>

#include "model/aquarium_file_source.h"
#include "presentation/scene_objects.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/errors.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Copy_Res_By_Id;
using toolbox::Copy_Res_By_Id_As;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::kCodeOutOfMemory;
using toolbox::kCodeStopped;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Remove_Res_By_Id;
using toolbox::Report_Error;
using toolbox::Res_Exists;
using toolbox::Res_Type;

using model::OffscreenRef;
using model::Open_Aquarium_File;
using model::TankDisplayState;
using model::world;
using toolbox::Clear_Offscreen_Black;
using toolbox::Copy_Offscreen;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Get_Draw_Error;
using toolbox::kCopyBlit;
using toolbox::kCopyTransparent;
using toolbox::kMsgEmptyPicture;
using toolbox::kMsgPictureMissing;
using toolbox::Load_Picture_Offscreen;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::OwnedOffscreen;
using toolbox::Save_Offscreen_As_Picture;
using toolbox::Spin_Busy_Cursor;

namespace presentation {

namespace {

// Pictures of every kind here have this type: backdrops, gravel, heater and filter differ by their
// ids.
constexpr Res_Type kBackdropType = Four_CC("BAPC");
constexpr Res_Type kBackdropViewType = Four_CC("BADP");
constexpr Res_Type kGravelType = Four_CC("Grvl");
constexpr Res_Type kHeaterType = Four_CC("HtrI");
constexpr Res_Type kFilterType = Four_CC("FltI");
constexpr Res_Type kFoodHeaderType = Four_CC("FdHd");
// Load_Background_Picture tries this id first, then the default one, and saves a backdrop it had
// to make under the default id.
constexpr i16 kUserBackdrop = 4011;
constexpr i16 kDefaultBackdrop = 4010;
// The gravel's picture and its 'Grvl' record share one id, and so do those of the fallback.
constexpr i16 kGravel = 4020;
constexpr i16 kFallbackGravel = 4002;
// A picture with this id marks a file in the old format; Build_Tank_Picture then offers the
// conversion.
constexpr i16 kOldBackdrop = 4000;
// The id in the engine file from which the conversion copies the gravel's picture, view and
// record.
constexpr i16 kEngineDefaults = 3900;
// Shared by the heater, filter and food header records, which differ in type.
constexpr i16 kEquipmentRecord = 400;
constexpr u32 kEquipmentPictureOffset = 14;
constexpr i16 kStripWidth = 8;

constexpr i16 kAlertConversionFailed = 1002;
constexpr i16 kAlertNoBackdrop = 1006;
constexpr i16 kAlertGravelLoad = 1007;
constexpr i16 kAlertGravelPaste = 1008;
constexpr i16 kAlertFilterRead = 1009;
constexpr i16 kAlertFilterDraw = 1010;
constexpr i16 kAlertHeaterRead = 1011;
constexpr i16 kAlertHeaterDraw = 1012;
constexpr i16 kQuestionConvert = 2029;
constexpr i16 kConvertMessage = 2;

// Loads backdrop picture `id` into `picture`, which owns what the loader made: 0 or its error.
i16 load_owned_picture(i16 id, OwnedOffscreen& picture) {
    Offscreen_Port* loaded = nullptr;
    const i16 e = Load_Picture_Offscreen(id, kBackdropType, &loaded, nullptr);
    picture.reset(loaded);
    return e;
}

i16 width_of(const Rect16& r) {
    return static_cast<i16>(r.right - r.left);
}
i16 height_of(const Rect16& r) {
    return static_cast<i16>(r.bottom - r.top);
}

// The i16 at the equipment record's picture offset: its 'BAPC' id.
i16 equipment_picture_id(Res_Type type, i16* id) {
    // `id` is set on success alone. The record is released on both outcomes once it has been
    // loaded.
    Mem_Handle record = nullptr;
    if (const i16 e = Load_Res_By_Id(&record, type, kEquipmentRecord); e != 0) return e;
    // The id takes bytes 14 and 15, so a usable record has at least 16.
    const bool fits = Get_Handle_Size(record) >= kEquipmentPictureOffset + 2;
    if (fits) *id = static_cast<i16>(bytes::load_u16_le(*record + kEquipmentPictureOffset));
    Release_Res(record);
    return fits ? 0 : kMsgEmptyPicture;
}

// The drawing error that `draw` alone leaves. The slot keeps a failure until someone reads it,
// and drawing that failed earlier unread (an offscreen not made while memory ran out) must not
// fail this picture.
template <class Draw>
i16 draw_failure_of(Draw draw) {
    Get_Draw_Error();
    draw();
    return Get_Draw_Error();
}

// Reads the equipment's record and picture, places it and draws it transparently.
i16 draw_equipment(Offscreen_Port* target, Res_Type type, i16 read_alert, i16 draw_alert,
                   Rect16 (*place)(i16 width, i16 height, Offscreen_Port* target), Rect16* placed) {
    // The shared path of heater and filter; they differ in record type, alerts and the `place`
    // function, which turns the picture's size into a rectangle on the target. Each failure is
    // reported here once, so callers just pass the code on.
    i16 id = 0;
    if (const i16 e = equipment_picture_id(type, &id); e != 0) {
        Report_Error(read_alert, e, 0);
        return e;
    }
    OwnedOffscreen picture;
    if (const i16 e = load_owned_picture(id, picture); e != 0) {
        Report_Error(read_alert, e, 0);
        return e;
    }
    const Rect16 frame = picture->port_rect;
    const Rect16 rect = place(width_of(frame), height_of(frame), target);
    // Stored before the drawing, so the rectangle is up to date even when the drawing then fails.
    if (placed != nullptr) *placed = rect;
    const i16 e = draw_failure_of(
        [&] { Copy_Offscreen(rect, picture.get(), target, kCopyTransparent, nullptr); });
    if (e != 0) {
        Report_Error(draw_alert, e, 0);
        return e;
    }
    return 0;
}

}  // namespace

// Reads two little-endian 16-bit values, then the kept bytes from offset 4. `info` must hold 4 +
// kept.size() bytes; nothing is checked here. Heater and filter are placed by these values, so
// they have to be taken first.
void Take_Gravel_Info(const u8* info) {
    TankDisplayState::GravelInfo& band = world().display.gravel;
    band.height = static_cast<i16>(bytes::load_u16_le(info));
    band.band = static_cast<i16>(bytes::load_u16_le(info + 2));
    for (size_t i = 0; i < band.kept.size(); ++i) band.kept[i] = info[4 + i];
}

// Keeps the gravel's height, rests it on the tank's bottom and spans the tank's full width
// whatever the picture's own width. Gravel 100 high in a tank of 640 by 480 gets top 380, bottom
// 480, left 0 and right 640.
Rect16 Calc_Gravel_Position(const Rect16& gravel, const Rect16& tank) {
    return {static_cast<i16>(tank.bottom - height_of(gravel)), tank.left, tank.bottom, tank.right};
}

Rect16 Place_Heater_Picture(i16 width, i16 height, i16 tank_right, i16 tank_bottom, i16 gravel,
                            i16 band) {
    Rect16 r{0, 0, height, width};
    // The heater keeps 10 pixels free at the right, shrinking by as much in both directions.
    const i32 excess = width - (tank_right - 10);
    if (excess > 0) {
        r.right = static_cast<i16>(r.right - excess);
        r.bottom = static_cast<i16>(r.bottom - excess);
    }
    // Ten pixels below the top of the band. With a tank bottom of 480, gravel 80 and band 20 the
    // line is 390.
    const i32 line = tank_bottom - gravel - band + 10;
    const i32 over = r.bottom - line;
    // Both branches end with the bottom on the line. A picture 500 high moves up by 110, to top
    // -110 and bottom 390; one 200 high keeps its top at 0 and has its bottom lowered to 390.
    if (over > 0) {
        r.top = static_cast<i16>(r.top - over);
        r.bottom = static_cast<i16>(r.bottom - over);
    } else {
        r.bottom = static_cast<i16>(line);
    }
    return r;
}

Rect16 Place_Filter_Picture(i16 width, i16 height, const Rect16& tank, i16 gravel, i16 band) {
    Rect16 r{0, 0, height, width};
    // Guards the division below; a picture without width stays at the left edge.
    if (width > 0) {
        // For a tank 640 wide and a picture 100 wide: 540 - 320 = 220, so the filter spans columns
        // 220 to 320. The fraction is cut off towards zero.
        const auto x = static_cast<i16>(
            std::trunc((tank.right - width) - 50.0 * tank.right / static_cast<double>(width)));
        r.left = static_cast<i16>(r.left + x);
        r.right = static_cast<i16>(r.right + x);
    }
    // The filter reaches from the tank's top down to the top of the band.
    r.bottom = static_cast<i16>(tank.bottom - tank.top - gravel - band);
    return r;
}

// Takes over `source` and frees it. The result is 0 whatever happens; a drawing failure shows in
// the draw error alone, which is why Draw_Gravel calls this through draw_failure_of.
i16 Paste_Offscreen(Offscreen_Port* source, Offscreen_Port* target, Rect16 rect) {
    Copy_Offscreen(rect, source, target, kCopyTransparent, nullptr);
    Dispose_Offscreen(source);
    return 0;
}

// Fills the picture with black by laying a narrow strip side by side. `picture` stays the
// caller's, also on failure. Running out of memory is reported here, and kCodeStopped tells the
// caller not to report it again.
i16 Make_Default_Background(Offscreen_Port* picture) {
    const Rect16 tank = picture->port_rect;
    const Rect16 strip_rect{0, 0, height_of(tank), kStripWidth};
    Offscreen_Port* strip = nullptr;
    {
        // Making the strip changes the current port; the scope puts the former one back before any
        // drawing.
        const CurrentPortScope keep;
        if (New_Offscreen(&strip, 8, &strip_rect) != 0 || strip == nullptr) {
            Report_Error(kAlertNoBackdrop, kCodeOutOfMemory, 0);
            return kCodeStopped;
        }
    }
    Clear_Offscreen_Black(strip);
    const i16 width = width_of(tank);
    // Rounds up, so that a rest narrower than a strip is covered too: a width of 644 takes 80 + 1
    // strips, the last reaching 4 pixels past the right edge.
    const i16 copies = static_cast<i16>(width / kStripWidth + (width % kStripWidth != 0 ? 1 : 0));
    for (i16 i = 0; i < copies; ++i) {
        const auto left = static_cast<i16>(tank.left + i * kStripWidth);
        const Rect16 at{tank.top, left, tank.bottom, static_cast<i16>(left + kStripWidth)};
        Copy_Offscreen(at, strip, picture, kCopyBlit, nullptr);
        Spin_Busy_Cursor();
    }
    Dispose_Offscreen(strip);
    return 0;
}

// Tries the user's backdrop, then the default, then makes a black one of the tank's size. A
// missing picture alone leads on to the next step; other errors end the search. On success the
// caller owns the picture, on failure it gets null.
i16 Load_Background_Picture(Offscreen_Port** picture) {
    *picture = nullptr;
    i16 e = Load_Picture_Offscreen(kUserBackdrop, kBackdropType, picture, nullptr);
    if (e == kMsgPictureMissing)
        e = Load_Picture_Offscreen(kDefaultBackdrop, kBackdropType, picture, nullptr);
    if (e == kMsgPictureMissing) {
        const CurrentPortScope keep;
        const Rect16 tank = world().aquarium.tank_rect;
        e = New_Offscreen(picture, 8, &tank) == 0 && *picture != nullptr ? 0 : kCodeOutOfMemory;
        if (e == 0) e = Make_Default_Background(*picture);
        // Saved so that the next load finds it under the default id. The outcome does not change
        // `e`: the picture just made is used even if it could not be written.
        if (e == 0 && Open_Aquarium_File() >= 0) {
            const CurrentResFile file(Open_Aquarium_File());
            Save_Offscreen_As_Picture(*picture, kBackdropType, kDefaultBackdrop, nullptr);
        }
    }
    if (e != 0) {
        if (*picture != nullptr) Dispose_Offscreen(std::exchange(*picture, nullptr));
        // kCodeStopped means that Make_Default_Background has already shown the alert.
        if (e != kCodeStopped) Report_Error(kAlertNoBackdrop, e, 0);
    }
    return e;
}

// Draws the gravel and, on the way, stores its height and band in world().display.gravel, from
// which the heater and filter are then placed.
i16 Draw_Gravel(Offscreen_Port* picture) {
    Spin_Busy_Cursor();
    OwnedOffscreen gravel;
    i16 id = kGravel;
    i16 e = load_owned_picture(id, gravel);
    // The id changes along with the picture, so that the record read below belongs to the gravel
    // drawn.
    if (e == kMsgPictureMissing) {
        id = kFallbackGravel;
        e = load_owned_picture(id, gravel);
    }
    if (e == 0) {
        Mem_Handle record = nullptr;
        e = Load_Res_By_Id(&record, kGravelType, id);
        if (e == 0 && Get_Handle_Size(record) < 8) e = kMsgEmptyPicture;
        if (e == 0) Take_Gravel_Info(*record);
        // Also reached with a record that was too short, hence the test of the pointer instead of
        // the error.
        if (record != nullptr) Release_Res(record);
    }
    if (e != 0) {
        Report_Error(kAlertGravelLoad, e, 0);
        return e;
    }
    Spin_Busy_Cursor();
    const Rect16 at = Calc_Gravel_Position(gravel->port_rect, picture->port_rect);
    // Paste_Offscreen frees the picture, so ownership is given up first; otherwise it would be
    // freed twice.
    e = draw_failure_of([&] { Paste_Offscreen(gravel.release(), picture, at); });
    if (e != 0) {
        Report_Error(kAlertGravelPaste, e, 0);
        return e;
    }
    Spin_Busy_Cursor();
    return 0;
}

i16 Draw_Heater_Picture(Offscreen_Port* picture) {
    return draw_equipment(
        picture, kHeaterType, kAlertHeaterRead, kAlertHeaterDraw,
        [](i16 width, i16 height, Offscreen_Port* target) {
            const auto& band = world().display.gravel;
            return Place_Heater_Picture(width, height, target->port_rect.right,
                                        target->port_rect.bottom, band.height, band.band);
        },
        &world().heater.picture_rect);
}

i16 Draw_Filter_Picture(Offscreen_Port* picture) {
    return draw_equipment(
        picture, kFilterType, kAlertFilterRead, kAlertFilterDraw,
        [](i16 width, i16 height, Offscreen_Port* target) {
            const auto& band = world().display.gravel;
            return Place_Filter_Picture(width, height, target->port_rect, band.height, band.band);
        },
        &world().filter.picture_rect);
}

// Builds the whole picture aside and hands it over at the end, so `picture` is unchanged after a
// failure. The steps report their own errors, and the caller gets kCodeStopped for each of them.
i16 Compose_Tank_Picture(OffscreenRef& picture) {
    const CurrentPortScope keep;
    Offscreen_Port* composed = nullptr;
    if (Load_Background_Picture(&composed) != 0) return kCodeStopped;
    OffscreenRef held(composed, &Dispose_Offscreen);
    // The filter goes last, over the heater.
    for (auto layer : {&Draw_Gravel, &Draw_Heater_Picture, &Draw_Filter_Picture}) {
        // Gravel has to come first: the two other steps read the band it stores.
        if (layer(composed) != 0) return kCodeStopped;
    }
    picture = held;
    return 0;
}

// Gives an old file the engine's food header and gravel, the latter under the id that Draw_Gravel
// looks for first. Later failures take back the gravel resources already copied.
i16 Convert_Old_Background(i16 engine_file) {
    const i16 file = Open_Aquarium_File();
    Remove_Res_By_Id(kEquipmentRecord, kFoodHeaderType, file);
    if (const i16 e = Copy_Res_By_Id(kEquipmentRecord, kFoodHeaderType, engine_file, file); e)
        return e;
    if (const i16 e = Copy_Res_By_Id_As(kEngineDefaults, kGravel, kBackdropType, engine_file, file);
        e) {
        return e;
    }
    if (const i16 e =
            Copy_Res_By_Id_As(kEngineDefaults, kGravel, kBackdropViewType, engine_file, file);
        e) {
        Remove_Res_By_Id(kGravel, kBackdropType, file);
        return e;
    }
    if (const i16 e = Copy_Res_By_Id_As(kEngineDefaults, kGravel, kGravelType, engine_file, file);
        e) {
        Remove_Res_By_Id(kGravel, kBackdropType, file);
        Remove_Res_By_Id(kGravel, kBackdropViewType, file);
        return e;
    }
    // Removed last, since its presence marks the file as old: after a failed copy it is still
    // there, and the next build offers the conversion again.
    Remove_Res_By_Id(kOldBackdrop, kBackdropType, file);
    return 0;
}

i16 Build_Tank_Picture(i16 engine_file) {
    if (Res_Exists(kOldBackdrop, kBackdropType) != 0) {
        // Declining ends the build before anything in the file has changed.
        if (Report_Error(kQuestionConvert, kConvertMessage, 0) == kCodeStopped) return kCodeStopped;
        if (const i16 e = Convert_Old_Background(engine_file); e != 0) {
            Report_Error(kAlertConversionFailed, e, 0);
            return e;
        }
    }
    OffscreenRef picture;
    const i16 e = Compose_Tank_Picture(picture);
    if (e != 0) return e;
    // The scene takes the picture first; if that fails, world().tank_picture keeps its former one.
    if (const i16 inserted = New_Background_Scene_Object(picture); inserted != 0) return inserted;
    world().tank_picture = picture;
    return 0;
}

}  // namespace presentation
