// Replacing the old egg picture of fish type 600 and redrawing its clutches' pictures.
#include "presentation/old_egg_pictures.h"

#include <array>

#include "model/disk/fish_records.h"
#include "presentation/egg_pictures.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/os_error.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::Count_Cur_File_Res;
using toolbox::CurrentPortScope;
using toolbox::CurrentResFile;
using toolbox::Dispose_Handle;
using toolbox::Dispose_Offscreen;
using toolbox::Dispose_Picture;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Id;
using toolbox::Get_Res_Name;
using toolbox::kCodeOutOfMemory;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Load_Picture_Data;
using toolbox::Load_Picture_Offscreen;
using toolbox::Map_Os_Error;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Res_Presence_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResTransaction;
using toolbox::Save_Offscreen_As_Picture;

namespace presentation {

namespace {

constexpr i16 kOldType = 600;
constexpr Res_Type kTypeHeader = Four_CC("FsTH");
constexpr Res_Type kEggPicture = Four_CC("EGPC");
constexpr Res_Type kClutchPicture = Four_CC("EGPP");
// The important-colours field of a picture's information header.
constexpr u32 kImportantColoursAt = 36;
constexpr u32 kOldPictureMark = 8;

using Name = std::array<u8, 256>;

bool is_old_picture(Mem_Handle h) {
    if (h == nullptr || *h == nullptr || Get_Handle_Size(h) < sizeof(Picture_Rec)) return false;
    const u8* dib = reinterpret_cast<const Picture_Rec*>(*h)->dib;
    return dib != nullptr && bytes::load_u32_le(dib + kImportantColoursAt) == kOldPictureMark;
}

// A new picture handle holding a copy of the picture's image, or null.
Mem_Handle copy_of_picture(Mem_Handle h) {
    const std::vector<u8> image = Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*h));
    Mem_Handle copy = New_Handle(sizeof(Picture_Rec));
    if (copy == nullptr) return nullptr;
    if (image.empty() || Load_Picture_Data(image, copy) != 0) {
        Dispose_Handle(copy);
        return nullptr;
    }
    return copy;
}

// Whether the current file's 'EGPC' 600 is an old picture, its name in `name`: 0, 3 when there
// is none, or the load's error.
i16 holds_old_egg_picture(Name& name, bool& outdated) {
    Mem_Handle old = nullptr;
    if (const i16 e = Load_Cur_File_Res_By_Id(&old, kEggPicture, kOldType); e != 0) return e;
    outdated = is_old_picture(old);
    Get_Res_Name(name.data(), old);
    Release_Res(old);
    return 0;
}

// A copy of the engine file's 'EGPC' 600, or null.
Mem_Handle engine_egg_picture(i16 engine_file) {
    Mem_Handle engine = nullptr;
    {
        const CurrentResFile current(engine_file);
        if (Load_Cur_File_Res_By_Id(&engine, kEggPicture, kOldType) != 0) return nullptr;
    }
    Mem_Handle copy = copy_of_picture(engine);
    Release_Res(engine);
    return copy;
}

// Redraws the clutch's 'EGPP' (same size, id and name) with `count` eggs of the egg picture and
// stores it over the old one: 0 or the error.
i16 redraw_clutch_picture(i16 id, i16 count, Offscreen_Port* egg) {
    Mem_Handle old = nullptr;
    if (const i16 e = Load_Cur_File_Res_By_Id(&old, kClutchPicture, id); e != 0) return e;
    Name name{};
    Get_Res_Name(name.data(), old);
    const Rect16 size = reinterpret_cast<const Picture_Rec*>(*old)->frame;
    Release_Res(old);
    Offscreen_Port* picture = nullptr;
    {
        const CurrentPortScope keep;
        if (New_Offscreen(&picture, 8, &size) != 0) return kCodeOutOfMemory;
    }
    Scatter_Egg_Sprites(count, picture->port_rect, egg, picture);
    const i16 e = Save_Offscreen_As_Picture(picture, kClutchPicture, id, name.data());
    Dispose_Offscreen(picture);
    return e;
}

// Every clutch of the current file whose species is named like 'FsTH' 600 gets its picture
// redrawn with the engine file's egg picture: 0 or the first error.
i16 rewrite_egg_pictures_of_type(i16 engine_file) {
    Mem_Handle header = nullptr;
    if (const i16 e = Load_Cur_File_Res_By_Id(&header, kTypeHeader, kOldType); e != 0) return e;
    Name type_name{};
    Get_Res_Name(type_name.data(), header);
    Release_Res(header);
    const std::string_view species(reinterpret_cast<const char*>(type_name.data() + 1),
                                   type_name[0]);

    Offscreen_Port* egg = nullptr;
    {
        const CurrentResFile current(engine_file);
        if (const i16 e = Load_Picture_Offscreen(kOldType, kEggPicture, &egg, nullptr); e != 0)
            return e;
    }
    i16 e = 0;
    for (i16 index = 1, count = Count_Cur_File_Res(disk::Egg_Info_Record::kType);
         index <= count && e == 0; ++index) {
        Mem_Handle h = nullptr;
        // A clutch passed over would keep its old picture for good once the egg picture is
        // replaced: a record that cannot be read fails the work.
        e = Load_Cur_File_Res_By_Index(&h, disk::Egg_Info_Record::kType, index);
        if (e != 0) break;
        const auto clutch = disk::unpack<disk::Egg_Info_Record>({*h, Get_Handle_Size(h)});
        i16 id = 0;
        Get_Res_Id(&id, h);
        Release_Res(h);
        if (clutch && clutch->species_name.view() == species)
            e = redraw_clutch_picture(id, clutch->count, egg);
    }
    Dispose_Offscreen(egg);
    return e;
}

}  // namespace

i16 Copy_Egg_Pictures(i16 file, i16 engine_file) {
    if (file < 0 || engine_file < 0) return 0;
    const CurrentResFile current(file);
    Name name{};
    // A type header or egg picture that is there but cannot be read now (memory, a failed read)
    // is an error, not a file without them.
    bool outdated = false;
    i16 look = Res_Presence_In_Cur_File(kOldType, kTypeHeader);
    if (look == 0) look = holds_old_egg_picture(name, outdated);
    if (look != 0) return toolbox::Res_Not_There(look) ? 0 : look;
    if (!outdated) return 0;
    Mem_Handle egg = engine_egg_picture(engine_file);
    if (egg == nullptr) return kMsgResMissing;
    // The clutches first, each stored over its old picture, and the egg picture last, all in one
    // commit: after a failure the file holds the old pictures, so the next opening does the work
    // again.
    ResTransaction stored(file);
    if (const i16 e = rewrite_egg_pictures_of_type(engine_file); e != 0) {
        Dispose_Picture(egg);
        return e;
    }
    // A failed adding disposes the copy.
    if (const i16 e = Add_Res_To_File(egg, kEggPicture, kOldType, name.data(), file); e != 0)
        return e;
    return stored.commit() ? 0 : Map_Os_Error(Res_Write_Failure());
}

}  // namespace presentation
