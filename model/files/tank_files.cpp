// The tank-wide records of an open aquarium file as resources.
#include "model/files/tank_files.h"

#include <functional>

#include "model/disk/codes.h"
#include "model/disk/layout_io.h"
#include "model/files/res_scope.h"
#include "model/files/version_files.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Home_File;
using toolbox::kCodeStopped;
using toolbox::kMemFullErr;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Res;
using toolbox::Load_Res_By_Id;
using toolbox::Map_Os_Error;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::Remove_Res_By_Id_No_Update;
using toolbox::Res_Presence_In_Cur_File;
using toolbox::Res_Type;

namespace files {

namespace {

using Loader = std::function<i16(Mem_Handle*)>;

// Captures only the type; the id is the fixed one of the tank-wide records. The search follows the
// open-file chain, so what it finds may belong to a file other than the aquarium. That is why
// these loaders are run through load_own and not called directly.
Loader by_id(Res_Type type) {
    return [type](Mem_Handle* h) { return Load_Res_By_Id(h, type, disk::kTankRecordId); };
}

// The lambda copies the name pointer, not the text behind it, so the loader must run while the
// caller's name is still in place. The readers below build it and use it up within one call.
Loader by_id_name_or_index(Res_Type type, i16 id, const u8* name, i16 index) {
    return [=](Mem_Handle* h) { return Load_Res(id, name, index, type, h); };
}

// Loads a tank record and refuses one that the aquarium file does not hold itself.
i16 load_own(i16 aquarium_file, const Loader& load, LoadedRes& res) {
    // The handle goes straight into `res`, so the caller's holder owns it from here on and
    // releases it on each return path, a refusal for the wrong home file included.
    const i16 code = load(res.out());
    if (code != 0) return code;
    const i16 home = Get_Res_Home_File(res.get());
    Get_Res_Error();
    // Only the home file number decides the result; the error code fetched above is dropped. A
    // record found in file 2 while the aquarium is file 5 ends here with 66, before its bytes are
    // read or changed.
    return disk::home_file_status(home, aquarium_file);
}

template <class R>
i16 read_own(i16 aquarium_file, const Loader& load, R& out) {
    // `out` is assigned last, after the load, the home check and the unpacking have all passed,
    // which is how a failed read leaves the caller's values alone.
    LoadedRes res;
    const i16 code = load_own(aquarium_file, load, res);
    if (code != 0) return code;
    const auto record = disk::unpack<R>(res.bytes());
    if (!record) return kMsgResMissing;
    out = *record;
    return 0;
}

// Stores `record` into its resource in the aquarium file, marks it changed and writes it.
template <class R>
i16 write_own(i16 aquarium_file, const R& record) {
    // No handle is kept between a read and a write: the record is looked up again each time, so
    // the aquarium file must be current here too. The home check comes before the bytes are
    // touched, so a template of the engine is not altered even in memory.
    LoadedRes res;
    const i16 code = load_own(aquarium_file, by_id(R::kType), res);
    if (code != 0) return code;
    // Changes the loaded bytes in place. When the record does not fit, 3 is returned before the
    // resource is marked changed, so nothing goes to the file.
    if (!disk::write_back(record, res.bytes())) return kMsgResMissing;
    return Mark_And_Write_Res(res.get());
}

template <class R>
i16 add_to_current(const R& record) {
    const auto bytes = disk::pack(record);
    Mem_Handle handle = new_handle_of(bytes);
    if (handle == nullptr) return Map_Os_Error(kMemFullErr);
    // A PString starts with its length byte, so a single zero byte is a complete empty name.
    const u8 empty_name[1] = {0};
    return Add_Res_To_File(handle, R::kType, disk::kTankRecordId, empty_name, Get_Cur_Res_File());
}

// Replaces an old 'Ligt' of the aquarium file by a 'Lig2'.
i16 convert_old_light(i16 aquarium_file, u32 now, double sim_speed, disk::LightDisk& out) {
    // The order of steps protects the tank: 'Ligt' is removed only after 'Lig2' has been added and
    // written. A failure before that point returns with the old record still in the file and `out`
    // untouched.
    disk::OldLightDisk old_light;
    const i16 read = read_own(
        aquarium_file,
        [](Mem_Handle* h) {
            return Load_Cur_File_Res_By_Id(h, disk::OldLightDisk::kType, disk::kTankRecordId);
        },
        old_light);
    // A tank without 'Ligt' leaves here with 3, which Read_Light_Res passes on as its own result.
    if (read != 0) return read;
    const disk::LightDisk light = disk::convert_old_light(old_light, now, sim_speed);

    Mem_Handle handle = new_handle_of(disk::pack(light));
    if (handle == nullptr) return Map_Os_Error(kMemFullErr);
    const u8 empty_name[1] = {0};
    const i16 added = Add_Res_To_File(handle, disk::LightDisk::kType, disk::kTankRecordId,
                                      empty_name, aquarium_file);
    if (added != 0) return added;
    const i16 written = Write_Light_Res(aquarium_file, light);
    if (written != 0) {
        // The unwritten 'Lig2' must go again: if it stayed, the next Read_Light_Res would find it
        // and not come back to the conversion, although 'Ligt' is still there.
        Remove_Res_By_Id_No_Update(disk::kTankRecordId, disk::LightDisk::kType, aquarium_file);
        return written;
    }
    // From here on the results are not looked at, because the light record is already stored. A
    // 'Ligt' left behind would not be read again, since 'Lig2' is looked for first.
    Remove_Res_By_Id_No_Update(disk::kTankRecordId, disk::OldLightDisk::kType, aquarium_file);
    Write_Version_Res(disk::kAquariumVersionType, disk::kAquariumVersionId,
                      disk::kVersionAfterLightConversion, aquarium_file);
    out = light;
    return 0;
}

}  // namespace

// Does not use read_own, because the loaded resource is still needed after unpacking to store the
// clock. With a stored clock of 1500 and `now` 1000 the question is asked, and any answer but the
// stop writes 1000 back.
i16 Read_Aquarium_Res(i16 aquarium_file, u32 now, const disk::AskQuestion& ask,
                      disk::AquaDisk& out) {
    LoadedRes res;
    const i16 code = load_own(aquarium_file, by_id(disk::AquaDisk::kType), res);
    if (code != 0) return code;
    auto record = disk::unpack<disk::AquaDisk>(res.bytes());
    if (!record) return kMsgResMissing;
    // Must come before write_back: a stop then leaves both the resource and `out` as they were.
    if (disk::check_aqua_clock(*record, now, ask) == kCodeStopped) return kCodeStopped;
    disk::write_back(*record, res.bytes());
    const i16 written = Mark_And_Write_Res(res.get());
    if (written != 0) return written;
    // Reached only after a successful write, so the caller does not get a corrected clock that the
    // file failed to take.
    out = *record;
    return 0;
}

i16 Read_Water_Res(i16 aquarium_file, disk::WaterDisk& out) {
    return read_own(aquarium_file, by_id(disk::WaterDisk::kType), out);
}

i16 Read_Food_Timer_Res(i16 aquarium_file, i16 id, const u8* name, i16 index,
                        disk::FoodTimerDisk& out) {
    return read_own(aquarium_file, by_id_name_or_index(disk::FoodTimerDisk::kType, id, name, index),
                    out);
}

i16 Read_Heater_Res(i16 aquarium_file, i16 id, const u8* name, i16 index, disk::HeaterDisk& out) {
    return read_own(aquarium_file, by_id_name_or_index(disk::HeaterDisk::kType, id, name, index),
                    out);
}

i16 Read_Filter_Res(i16 aquarium_file, i16 id, const u8* name, i16 index, disk::FilterDisk& out) {
    return read_own(aquarium_file, by_id_name_or_index(disk::FilterDisk::kType, id, name, index),
                    out);
}

i16 Read_Light_Res(i16 aquarium_file, u32 now, double sim_speed, disk::LightDisk& out) {
    // Looks in the current file only. A search through the whole chain could find the engine's
    // template 'Lig2' and end with 66 instead of 3, and an old tank would then not be converted.
    const i16 code = read_own(
        aquarium_file,
        [](Mem_Handle* h) {
            return Load_Cur_File_Res_By_Id(h, disk::LightDisk::kType, disk::kTankRecordId);
        },
        out);
    if (code != kMsgResMissing) return code;
    // Only a tank without the light record gets one from the old record: a stored one that is
    // damaged or cannot be read now is never replaced.
    const i16 there = Res_Presence_In_Cur_File(disk::kTankRecordId, disk::LightDisk::kType);
    // The read above gives 3 both for a missing record and for an unreadable one, and the presence
    // check tells them apart: 0 means it is there but unreadable, so the 3 is returned; another
    // failure is returned as it is; only a second 3 leads to the conversion.
    if (there != kMsgResMissing) return there == 0 ? code : there;
    return convert_old_light(aquarium_file, now, sim_speed, out);
}

// Does without load_own, whose home check would refuse with 66 the records that the engine's
// resource file supplies.
i16 Read_Sickness_Res(i16 id, disk::SicknessDisk& out) {
    LoadedRes res;
    const i16 code = Load_Res_By_Id(res.out(), disk::SicknessDisk::kType, id);
    if (code != 0) return code;
    const auto record = disk::unpack<disk::SicknessDisk>(res.bytes());
    if (!record) return kMsgResMissing;
    out = *record;
    return 0;
}

i16 Write_Aquarium_Res(i16 aquarium_file, const disk::AquaDisk& record) {
    return write_own(aquarium_file, record);
}
i16 Write_Water_Res(i16 aquarium_file, const disk::WaterDisk& record) {
    return write_own(aquarium_file, record);
}
// Stores into the record with the fixed tank id, whatever id, name or index the reader was given.
i16 Write_Food_Timer_Res(i16 aquarium_file, const disk::FoodTimerDisk& record) {
    return write_own(aquarium_file, record);
}
i16 Write_Heater_Res(i16 aquarium_file, const disk::HeaterDisk& record) {
    return write_own(aquarium_file, record);
}
i16 Write_Filter_Res(i16 aquarium_file, const disk::FilterDisk& record) {
    return write_own(aquarium_file, record);
}
i16 Write_Light_Res(i16 aquarium_file, const disk::LightDisk& record) {
    return write_own(aquarium_file, record);
}

// Takes no file number: the record goes to whichever file is current at the call, so the new
// aquarium must be made current first.
i16 Add_Aquarium_Res(const disk::AquaDisk& record) {
    return add_to_current(record);
}
i16 Add_Water_Res(const disk::WaterDisk& record) {
    return add_to_current(record);
}

}  // namespace files
