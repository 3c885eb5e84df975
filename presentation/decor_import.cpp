// Backdrop and gravel imports.
#include "presentation/decor_import.h"

#include <array>
#include <string_view>
#include <utility>

#include "model/aquarium_file_source.h"
#include "model/food_lists.h"
#include "model/scene_list.h"
#include "platform/dialogs.h"
#include "presentation/bitmap_file.h"
#include "presentation/decor_store.h"
#include "presentation/placed_objects.h"
#include "presentation/tank_picture.h"
#include "presentation/tank_redraw.h"
#include "simulation/water_change.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::CurrentResFile;
using toolbox::Detach_Res;
using toolbox::Dispose_Picture;
using toolbox::Four_CC;
using toolbox::Free_Res_Data;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::kCodeStopped;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Picture_Rec;
using toolbox::Play_Sound;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Remove_Res_By_Id;
using toolbox::Report_Error;
using toolbox::Res_Type;

using sim::Stop_All_Food_Chases;

using model::Any_Egg_In_Tank;
using model::FoodPieceList;
using model::OffscreenRef;
using model::Open_Aquarium_File;
using model::Remove_Food_Piece_Redraw;
using model::World;
using model::world;
using toolbox::Busy_Cursor_Scope;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Draw_Picture_Offscreen;
using toolbox::kMsgEmptyPicture;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Picture_To_New_Offscreen;
using toolbox::Spin_Busy_Cursor;

namespace presentation {

namespace {

constexpr Res_Type kBackdropType = Four_CC("BAPC");
constexpr Res_Type kBackdropViewType = Four_CC("BADP");
constexpr Res_Type kGravelType = Four_CC("Grvl");
constexpr u32 kGravelInfoSize = 8;

constexpr i16 kAlertBitmapNotRead = 1077;
constexpr i16 kAlertGravelNotRead = 1078;
constexpr i16 kAlertBackdropNotStored = 1080;
constexpr i16 kAlertGravelNotStored = 1081;
constexpr i16 kQuestionEggsLost = 2028;
constexpr i16 kQuestionReplaceGravel = 2027;
constexpr i16 kQuestionMessage = 2;
constexpr u16 kSoundDecorChanged = 2203;

void tell_bitmap_not_supported() {
    plat::message_box("LUMARIND", Bitmap_Not_Supported_Text(), plat::MessageBoxButtons::Ok,
                      plat::MessageBoxIcon::Error);
}

// The gravel of the import file, owned until handed on.
struct GravelResources {
    Mem_Handle info = nullptr;
    Mem_Handle picture = nullptr;
    Mem_Handle top_view = nullptr;
    ~GravelResources() {
        if (info != nullptr) Free_Res_Data(kGravelType, info);
        if (picture != nullptr) Free_Res_Data(kBackdropType, picture);
        if (top_view != nullptr) Free_Res_Data(kBackdropViewType, top_view);
    }
};

// 'Grvl', 'BAPC' and 'BADP' 4020 of the import file, detached from it so that they are ours.
i16 load_gravel_resources(i16 import_file, GravelResources& out) {
    std::array<Mem_Handle, 3> loaded{};
    const std::array<Res_Type, 3> types{kGravelType, kBackdropType, kBackdropViewType};
    i16 e = 0;
    {
        const CurrentResFile current(import_file);
        for (size_t i = 0; i < types.size() && e == 0; ++i) {
            e = Load_Cur_File_Res_By_Id(&loaded[i], types[i], kCustomGravelId);
        }
        if (e == 0 && Get_Handle_Size(loaded[0]) < kGravelInfoSize) e = kMsgEmptyPicture;
    }
    if (e != 0) {
        for (Mem_Handle h : loaded) {
            if (h != nullptr) Release_Res(h);
        }
        return e;
    }
    for (Mem_Handle h : loaded) Detach_Res(h);
    Get_Res_Error();
    out.info = loaded[0];
    out.picture = loaded[1];
    out.top_view = loaded[2];
    return 0;
}

void remove_food_pieces() {
    FoodPieceList& pieces = world().food_pieces;
    for (i16 i = static_cast<i16>(pieces.count() - 1); i >= 0; --i) Remove_Food_Piece_Redraw(i);
}

// The tank's picture and the background object's.
void set_tank_picture(const OffscreenRef& picture) {
    World& w = world();
    w.tank_picture = picture;
    if (w.scene.count() > 0) w.scene[0].picture = picture;
}

// The bitmap drawn (scaled to the tank, on white) into a new backdrop of the tank's size and
// stored as the tank's own, replacing an earlier one of the same ids: 0 or the code, with the
// alert that tells of it (1080 when the file could not store it; it keeps what it had).
i16 store_backdrop(Mem_Handle picture, const Rect16& tank, i16& alert) {
    Offscreen_Port* made = nullptr;
    i16 e = 0;
    {
        const CurrentPortScope keep;
        e = New_Offscreen(&made, 8, &tank);
    }
    if (e != 0) return e;
    const OffscreenRef backdrop(made, &Dispose_Offscreen);
    e = Draw_Picture_Offscreen(picture, &made, nullptr);
    Spin_Busy_Cursor();
    if (e != 0) return e;
    e = Save_Background_Picture(made, kUserBackdropId);
    if (e != 0) alert = kAlertBackdropNotStored;
    return e;
}

}  // namespace

i16 Rebuild_Tank_Decor(Offscreen_Port* background) {
    for (auto layer : {&Draw_Gravel, &Draw_Heater_Picture, &Draw_Filter_Picture}) {
        if (const i16 e = layer(background); e != 0) return e;
    }
    Remove_Res_By_Id(kDefaultBackdropId, kBackdropType, Open_Aquarium_File());
    Redraw_Tank_Region(nullptr);
    return 0;
}

i16 Import_Background_Bitmap(const std::string& path) {
    Offscreen_Port* background = world().tank_picture.get();
    if (background == nullptr) return kCodeStopped;  // no tank is open
    i16 e = 0;
    {
        const Busy_Cursor_Scope busy;
        Mem_Handle picture = nullptr;
        e = Load_Bitmap_File(path, &picture);
        Spin_Busy_Cursor();
        i16 alert = kAlertBitmapNotRead;
        if (e == 0) {
            // Stored first: the tank shows the new backdrop only once the file holds it.
            e = store_backdrop(picture, background->port_rect, alert);
            if (e == 0) e = Draw_Picture_Offscreen(picture, &background, nullptr);
            Dispose_Picture(picture);
        }
        if (e == 0) {
            e = Rebuild_Tank_Decor(background);
            if (e == 0) Play_Sound(kSoundDecorChanged);
        }
        if (e == kErrBitmapNotSupported) {
            tell_bitmap_not_supported();
        } else if (e != 0) {
            Report_Error(alert, e, 0);
        }
        Spin_Busy_Cursor();
    }
    return e;
}

i16 Rebuild_Tank_With_Gravel(Offscreen_Port* gravel, Mem_Handle info) {
    Take_Gravel_Info(*info);

    set_tank_picture(nullptr);
    Offscreen_Port* loaded = nullptr;
    if (const i16 e = Load_Background_Picture(&loaded); e != 0) {
        Dispose_Offscreen(gravel);
        toolbox::host_services().mark_tank_failed();
        return e;
    }
    const OffscreenRef background(loaded, &Dispose_Offscreen);
    Paste_Offscreen(gravel, loaded, Calc_Gravel_Position(gravel->port_rect, loaded->port_rect));
    i16 e = Draw_Heater_Picture(loaded);
    if (e == 0) e = Draw_Filter_Picture(loaded);
    Spin_Busy_Cursor();

    set_tank_picture(background);
    Refresh_All_Placed_Objects();
    Redraw_Tank_Region(nullptr);
    return e;
}

i16 Replace_Background(i16 import_file) {
    // A "no" is told apart from a done import: the caller says nothing was imported.
    if (Any_Egg_In_Tank() && Report_Error(kQuestionEggsLost, kQuestionMessage, 0) == kCodeStopped) {
        return kCodeStopped;
    }
    bool has_gravel = false;
    {
        const CurrentResFile current(Open_Aquarium_File());
        has_gravel = Custom_Gravel_Exists(kCustomGravelId, kBackdropType);
    }
    if (has_gravel && Report_Error(kQuestionReplaceGravel, kQuestionMessage, 0) == kCodeStopped) {
        return kCodeStopped;
    }
    const Busy_Cursor_Scope busy;
    GravelResources gravel;
    i16 e = load_gravel_resources(import_file, gravel);
    Spin_Busy_Cursor();
    if (e != 0) {
        Report_Error(kAlertGravelNotRead, e, 0);
        return e;
    }
    const Rect16 frame =
        Offset_Rect_To_Origin(reinterpret_cast<const Picture_Rec*>(*gravel.picture)->frame);
    Offscreen_Port* offscreen = nullptr;
    e = Picture_To_New_Offscreen(gravel.picture, nullptr, &frame, &offscreen);
    if (e != 0) {
        Report_Error(kAlertGravelNotRead, e, 0);
        return e;
    }
    // Stored first, under the ids of the tank's own gravel, which it replaces: a store that fails
    // leaves the tank's gravel, its food and its picture as they were.
    e = Save_Custom_Gravel(offscreen, gravel.top_view, gravel.info, kCustomGravelId);
    Free_Res_Data(kBackdropType, std::exchange(gravel.picture, nullptr));
    if (e != 0) {
        // The file kept none of it: the info and the top view are freed with `gravel`.
        Dispose_Offscreen(offscreen);
        Report_Error(kAlertGravelNotStored, e, 0);
        return e;
    }
    Free_Res_Data(kBackdropViewType, std::exchange(gravel.top_view, nullptr));
    remove_food_pieces();
    Stop_All_Food_Chases();
    e = Rebuild_Tank_With_Gravel(offscreen, gravel.info);
    if (e == 0) {
        Play_Sound(kSoundDecorChanged);
        Clear_Fish_Rest_Places();
    }
    return e;
}

}  // namespace presentation
