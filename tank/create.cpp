// A new aquarium file: its records from the engine's templates, then loaded like any other.
#include <array>

#include "model/files/version_files.h"
#include "model/world.h"
#include "presentation/decor_store.h"
#include "presentation/tank_picture.h"
#include "simulation/water_chemistry.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/tank_res.h"
#include "toolbox/clock.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::Copy_Res_By_Id;
using toolbox::CurrentPortScope;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Language;
using toolbox::Get_Mem_Error;
using toolbox::Get_Res_Error;
using toolbox::kCodeOutOfMemory;
using toolbox::Map_Os_Error;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::OsErr;
using toolbox::OwnedOffscreen;
using toolbox::Rect16;
using toolbox::Report_Error;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResWriteBatch;
using toolbox::Save_Offscreen_As_Picture;

using sim::New_Water;

using model::Aquarium_Record;
using model::Water_Record;
using model::world;
using toolbox::Point16;

namespace tank {

namespace {

constexpr double kNewWaterTemperature = 26.0;
constexpr double kUnitLength = 0.254;  // per 72 pixels
constexpr i16 kPixelsPerUnit = 72;

struct Template {
    Res_Type type;
    i16 id;
};

// The equipment copied into every new tank, in this order.
constexpr std::array<Template, 8> kEquipment{{
    {Four_CC("FdHd"), 400},
    {Four_CC("FdFd"), 400},
    {Four_CC("FltH"), 400},
    {Four_CC("FltI"), 400},
    {Four_CC("HtrH"), 400},
    {Four_CC("HtrI"), 400},
    {Four_CC("LigH"), 400},
    {Four_CC("Lig2"), 400},
}};

// The English edition's starter foods and medicines, each with its pictures and records.
constexpr std::array<i16, 2> kStarterFoods{700, 800};
// Each part is stored under the item's own id, so food 700 is copied as 'FDDP' 700, 'FDPC' 700,
// 'Fd_H' 700 and 'Fd_I' 700. The medicines work the same way with their three parts.
constexpr std::array<Res_Type, 4> kFoodParts{Four_CC("FDDP"), Four_CC("FDPC"), Four_CC("Fd_H"),
                                             Four_CC("Fd_I")};
constexpr std::array<i16, 4> kStarterDrugs{900, 1000, 1100, 1200};
constexpr std::array<Res_Type, 3> kDrugParts{Four_CC("DRDP"), Four_CC("DrgH"), Four_CC("DrgI")};

constexpr i32 kLanguageEnglish = 1;

Rect16 tank_rect(Point16 top_left, Point16 bottom_right) {
    // Rect16 takes top, left, bottom, right, so each point gives its v before its h.
    return Rect16{top_left.v, top_left.h, bottom_right.v, bottom_right.h};
}

i16 add_marker(i16 file) {
    Mem_Handle h = New_Handle(2);
    if (h == nullptr) return Map_Os_Error(Get_Mem_Error());
    const auto bytes = disk::pack(disk::Version_Record{disk::kMarkerValue});
    // The two bytes allocated above must hold all that pack returns; a larger Version_Record would
    // need a larger handle.
    std::copy(bytes.begin(), bytes.end(), *h);
    const u8 empty_name[1] = {0};
    return Add_Res_To_File(h, disk::kMarkerType, disk::kMarkerId, empty_name, file);
}

// The default backdrop painted for the tank's size and stored as 'BAPC' 4010: the new file holds
// it from the start, so that loading the new tank never has to make and store it.
i16 add_default_backdrop(i16 file) {
    Offscreen_Port* made = nullptr;
    {
        const CurrentPortScope keep;
        // The size is read from the world's aquarium record, not from a parameter, so
        // Write_New_Aquarium_Record must have run first. An error and a null port both end as out
        // of memory.
        if (New_Offscreen(&made, 8, &world().aquarium.tank_rect) != 0 || made == nullptr)
            return kCodeOutOfMemory;
    }
    // Takes ownership as soon as the port is known to exist, so the early return below gives it up
    // as well.
    const OwnedOffscreen backdrop(made);
    if (i16 e = presentation::Make_Default_Background(made); e != 0) return e;
    // Save_Offscreen_As_Picture is not told which file to use, so the new aquarium has to be the
    // current resource file while it runs.
    const CurrentResFile current(file);
    const u8 no_name[1] = {0};
    return Save_Offscreen_As_Picture(made, Four_CC("BAPC"), presentation::kDefaultBackdropId,
                                     no_name);
}

}  // namespace

double New_Tank_Volume(const Rect16& tank) {
    // The division is between integers, so a part of a unit is dropped. A tank of 640 by 480
    // pixels counts 8 by 6 units: w is 2.032, h is 1.524, and the volume is 4.064 * 1.524 * 2.032,
    // about 12.585. A side shorter than 72 pixels counts as 0 and makes the whole volume 0.
    const double w = ((tank.right - tank.left) / kPixelsPerUnit) * kUnitLength;
    const double h = ((tank.bottom - tank.top) / kPixelsPerUnit) * kUnitLength;
    return (w * 2.0) * h * w;
}

i16 Write_New_Aquarium_Record(i16 file, Point16 top_left, Point16 bottom_right) {
    // Fills the world's own record, not a local copy, so the new tank's rectangle is in place for
    // later steps such as painting the backdrop.
    Aquarium_Record& a = world().aquarium;
    a.clock = Get_Current_Seconds();
    a.tank_rect = tank_rect(top_left, bottom_right);
    a.second_rect = a.tank_rect;
    a.speed = 1.0;
    return Add_Aquarium_Res(a, file);
}

i16 Create_New_Water(i16 file, Point16 top_left, Point16 bottom_right) {
    Water_Record& water = world().water;
    // The volume comes from the two corner points, not from the world's tank rectangle, so this
    // step does not depend on the aquarium record having been written. The world's water is
    // overwritten even if adding the resource then fails.
    New_Water(kNewWaterTemperature, New_Tank_Volume(tank_rect(top_left, bottom_right)), &water);
    return Add_Water_Res(water, file);
}

// Runs its steps in order and stops at the first that fails, leaving before the commit. It neither
// closes nor deletes the file, which stays the caller's, and it shows no alert; New_Aquarium_File
// does that.
i16 Create_Aquarium_File(i16 file, Point16 top_left, Point16 bottom_right) {
    const i16 engine = Get_Engine_Data_File();
    // Everything reaches the disk in one write-back at the end.
    ResWriteBatch batch(file);
    if (i16 e = add_marker(file); e != 0) return e;
    // A file without its version record is refused as too old at every opening.
    if (i16 e = files::Write_Version_Res(disk::kAquariumVersionType, disk::kAquariumVersionId,
                                         disk::kVersionOfNewFiles, file);
        e != 0) {
        return e;
    }
    if (i16 e = Copy_Res_By_Id(disk::kTankRecordId, Four_CC("AQUH"), engine, file); e != 0) {
        return e;
    }
    if (i16 e = Write_New_Aquarium_Record(file, top_left, bottom_right); e != 0) return e;
    for (const Template& t : kEquipment) {
        if (i16 e = Copy_Res_By_Id(t.id, t.type, engine, file); e != 0) return e;
    }
    if (i16 e = Create_New_Water(file, top_left, bottom_right); e != 0) return e;
    // Adds 20 resources: 2 foods with 4 parts each and 4 medicines with 3 parts each. In other
    // languages the new tank starts with neither.
    if (Get_Language() == kLanguageEnglish) {
        for (i16 id : kStarterFoods) {
            for (Res_Type type : kFoodParts) {
                if (i16 e = Copy_Res_By_Id(id, type, engine, file); e != 0) return e;
            }
        }
        for (i16 id : kStarterDrugs) {
            for (Res_Type type : kDrugParts) {
                if (i16 e = Copy_Res_By_Id(id, type, engine, file); e != 0) return e;
            }
        }
    }
    // Has to come after Write_New_Aquarium_Record, whose rectangle sets the size of the picture;
    // earlier, it would be painted for whatever size the world held before.
    if (i16 e = add_default_backdrop(file); e != 0) return e;
    // A file that could not be written out is not a usable aquarium.
    if (!batch.commit()) {
        const OsErr error = Get_Res_Error();
        // The commit can fail while the resource error reads 0. Res_Write_Failure then supplies
        // the code, so that a 0 is not passed on as the reason for the failure.
        return Map_Os_Error(error != 0 ? error : Res_Write_Failure());
    }
    return 0;
}

i16 New_Aquarium_File(const disk::File_Record& record, Point16 top_left, Point16 bottom_right) {
    const i16 e = Create_Aquarium_File(record.file_ref, top_left, bottom_right);
    // Alert 1053 covers only the filling of the file. A failure in the opening below is returned
    // without it.
    if (e != 0) {
        Report_Error(kAlertNewFailed, e, 0);
        return e;
    }
    return Open_Aquarium_File(record);
}

}  // namespace tank
