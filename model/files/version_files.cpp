// Version records of aquarium and item files on real files.
#include "model/files/version_files.h"

#include <optional>

#include "model/disk/codes.h"
#include "model/disk/layout_io.h"
#include "model/disk/tank_records.h"
#include "model/files/res_scope.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"

using toolbox::Add_Res_To_Cur_File;
using toolbox::CurrentResFile;
using toolbox::Dispose_Handle;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Id;
using toolbox::kMemFullErr;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Map_Os_Error;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Write_Res;

namespace files {

// `stored` stays empty both when the record is missing and when its bytes cannot be unpacked, so
// version_status treats the two cases alike.
i16 Check_Version_Res(Res_Type version_type, i16 id) {
    LoadedRes res;
    std::optional<i16> stored;
    if (Load_Cur_File_Res_By_Id(res.out(), version_type, id) == 0) {
        if (const auto record = disk::unpack<disk::Version_Record>(res.bytes())) {
            stored = record->value;
        }
    }
    return disk::version_status(stored);
}

i16 Check_Item_File_Version(i16 file, Res_Type info_type, Res_Type version_type) {
    CurrentResFile current(file);
    i16 id = 0;
    {
        // Only the id of the info record is needed, so the inner block releases the resource
        // before the version record is loaded.
        LoadedRes info;
        if (Load_Cur_File_Res_By_Index(info.out(), info_type, 1) != 0) {
            return disk::kCodeNotAquariumFile;
        }
        const i16 code = Get_Res_Id(&id, info.get());
        if (code != 0) return code;
    }
    return Check_Version_Res(version_type, id);
}

i16 Write_Version_Res(Res_Type version_type, i16 id, i16 value, i16 file) {
    CurrentResFile current(file);
    const disk::Version_Record record{value};
    LoadedRes res;
    if (Load_Cur_File_Res_By_Id(res.out(), version_type, id) == 0) {
        // An existing record is overwritten in place and keeps its resource; only a missing or too
        // short one goes on to the adding below.
        if (disk::write_back(record, res.bytes())) return Mark_And_Write_Res(res.get());
        res.reset(nullptr);  // too short to hold the value: replaced below
    }
    Mem_Handle handle = new_handle_of(disk::pack(record));
    if (handle == nullptr) return Map_Os_Error(kMemFullErr);
    const u8 empty_name[1] = {0};
    const i16 added = Add_Res_To_Cur_File(handle, version_type, id, empty_name);
    if (added != 0) {
        // After a failed add the handle belongs to no file, so it is disposed of here. After a
        // successful one it is the file's resource and is released instead, as at the end of this
        // method.
        Dispose_Handle(handle);
        return added;
    }
    Write_Res(handle);
    // Write_Res hands back no result here, so the error is fetched straight after it, before
    // Release_Res can change what the manager reports.
    const i16 written = Map_Os_Error(Get_Res_Error());
    Release_Res(handle);
    return written;
}

}  // namespace files
