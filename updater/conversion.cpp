// The conversion state, the version records, the item files and the light record.
#include "updater/conversion.h"

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/bytes.h"
#include "toolbox/os_error.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_Cur_File;
using toolbox::Append_Handle;
using toolbox::Copy_Res_By_Id;
using toolbox::Count_Cur_File_Res;
using toolbox::CurrentResFile;
using toolbox::Dispose_Handle;
using toolbox::Duplicate_Res_Data;
using toolbox::Four_CC;
using toolbox::Free_Res_Data;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_File_Res_By_Index;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Id;
using toolbox::kMemFullErr;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Load_Res_By_Id;
using toolbox::Load_Res_By_Name;
using toolbox::Map_Os_Error;
using toolbox::Mark_And_Write_Res;
using toolbox::Mark_Res_Changed;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Set_Handle_Size;
using toolbox::Use_Res_File;
using toolbox::Write_Res;

namespace updater {

namespace {

// Moves the item, light and version records of a user's file to version 150, taking new data from
// the source file. The toolbox works on a current file, so the steps select their file again after
// work that may have switched to another one. Drugs, food and plants share one path, which
// replaces a picture for each index record; accessories have their own, because their pictures are
// looked up by name. The state from conversion_state() tells the steps where the source is and
// whether an aquarium is being converted, in which case the item steps write no version records.
constexpr Res_Type kLightType = Four_CC("Ligt");
constexpr Res_Type kLightHeaderType = Four_CC("LigH");
constexpr i16 kLightId = 400;
// The light record of versions 1.0 and 1.1 and its 16-byte extension (i16, u32, u32, i16, u32,
// all 0), which make the engine's old light record.
constexpr u32 kOldLightSize = 4;
constexpr u32 kLightExtension = 16;

// One row of the fallback table. The name is compared as a whole and with its case, so a header
// name that differs in one letter finds no row.
struct AccessoryPicture {
    std::string_view name;
    i16 id;
};
// Accessories whose new picture the source holds under a fixed id rather than under their name.
constexpr AccessoryPicture kAccessoryPictures[] = {
    {"Pride of Pele II", 128}, {"Bogwood", 129},       {"Japanese Name Only", 130},
    {"Moai Statue", 131},      {"The Thinker", 132},   {"Grand Piano", 133},
    {"Heavenly Sphere", 134},  {"Venus de Milo", 137}, {"Mechaparts", 139},
    {"Erawan", 141},           {"Kinkaku-ji", 142},    {"Pride of Pele", 200},
};

// Adds a copy of `picture` to the current file as 'ACDP' `id` named `name` (a PString), in place
// of the file's own; 0 or the add's code.
i16 add_accessory_picture(Mem_Handle picture, i16 id, const u8* name) {
    constexpr Res_Type kType = Four_CC("ACDP");
    // The caller still holds `picture` and releases it afterwards, so the file is given a copy of
    // its own.
    Mem_Handle copy = Duplicate_Res_Data(kType, picture);
    if (copy == nullptr) return Map_Os_Error(kMemFullErr);
    // Fetched before the add: afterwards the same type and id lead to the new record, and the old
    // data could no longer be reached for freeing.
    Mem_Handle old = Get_Cur_File_Res(kType, static_cast<u16>(id));
    // The code is read and dropped, since a file without an old picture is normal here.
    Get_Res_Error();
    const i16 code = Add_Res_To_Cur_File(copy, kType, id, name);
    if (code != 0) {
        // The copy did not become part of the file, so it is freed here, and the old picture stays
        // in place.
        Free_Res_Data(kType, copy);
        return code;
    }
    Write_Res(copy);
    // Taken before the old data is freed, so that the code returned is the one left by the write.
    const i16 written = Map_Os_Error(Get_Res_Error());
    if (old != nullptr) Free_Res_Data(kType, old);
    return written;
}

}  // namespace

// Gathering the ids before anything is changed lets a caller replace or add records in its loop
// without disturbing a walk by index. Indexes run from 1 to the count.
std::vector<i16> Record_Ids(Res_Type type) {
    std::vector<i16> ids;
    const i16 count = Count_Cur_File_Res(type);
    for (i16 i = 1; i <= count; ++i) {
        Mem_Handle h = Get_Cur_File_Res_By_Index(type, i);
        i16 id = 0;
        if (h != nullptr && Get_Res_Id(&id, h) == 0) ids.push_back(id);
        if (h != nullptr) Release_Res(h);
    }
    Get_Res_Error();
    return ids;
}

ConversionState& conversion_state() {
    // Built at the first call and shared from then on, so a field keeps its value from one
    // conversion to the next until a step sets it again.
    static ConversionState state;
    return state;
}

i32 Is_Version_Current(Res_Type type, i16 id) {
    Mem_Handle h = nullptr;
    if (Load_Res_By_Id(&h, type, id) != 0 || h == nullptr) return 0;
    // The size is tested first, so a record without a whole word is not read and counts as old.
    // The bytes 96 00 load as 150 and are current; 95 00 load as 149 and are not.
    const bool current = Get_Handle_Size(h) >= 2 && bytes::load_i16_le(*h) >= kCurrentVersion;
    Release_Res(h);
    Get_Res_Error();
    return current ? kVersionCurrent : 0;
}

// One version record speaks for the whole file: the one whose id equals that of the first index
// record. Where that id cannot be found the answer is 1, so doubt leads to a conversion and not to
// a skipped file.
i32 Needs_Update(Res_Type index_type, Res_Type version_type) {
    Mem_Handle h = Get_Cur_File_Res_By_Index(index_type, 1);
    Get_Res_Error();
    if (h == nullptr) return 1;
    i16 id = 0;
    const i16 code = Get_Res_Id(&id, h);
    Release_Res(h);
    Get_Res_Error();
    if (code != 0) return 1;
    return Is_Version_Current(version_type, id) == 0 ? 1 : 0;
}

i16 Set_Version(Res_Type type, i16 id, i16 value) {
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, type, id) == 0 && h != nullptr) {
        // A record too short for its word is made whole first.
        if (Get_Handle_Size(h) < 2 && Set_Handle_Size(h, 2) != 0) {
            Release_Res(h);
            return Map_Os_Error(kMemFullErr);
        }
        // Just the first two bytes are overwritten; a longer record keeps the rest of its data.
        bytes::store_i16_le(*h, value);
        const i16 code = Mark_Res_Changed(h);
        if (code == 0) Write_Res(h);
        Release_Res(h);
        Get_Res_Error();
        return code;
    }
    Mem_Handle record = New_Handle(2);
    if (record == nullptr) return Map_Os_Error(kMemFullErr);
    bytes::store_i16_le(*record, value);
    // A PString of length 0, which leaves the new record without a name.
    const u8 no_name[1] = {0};
    const i16 code = Add_Res_To_Cur_File(record, type, id, no_name);
    if (code != 0) {
        // After a failed add the handle is still a plain memory block and is disposed of as such;
        // after a successful one it is a resource and is released instead.
        Dispose_Handle(record);
        return code;
    }
    Write_Res(record);
    Release_Res(record);
    Get_Res_Error();
    return 0;
}

i16 Replace_Resource(i16 id, Res_Type type, i16 source, i16 destination) {
    // Makes the source current, so that the existence test on the next line looks there and not in
    // the destination.
    CurrentResFile remembered(source);
    // A record the source lacks leaves the user's own one untouched and counts as success.
    if (Res_Exists_In_Cur_File(id, type) == 0) return 0;
    Use_Res_File(destination);
    // The old handle has to be in hand before the copy, because the id leads to the new record
    // afterwards.
    Mem_Handle old = Get_Cur_File_Res(type, static_cast<u16>(id));
    Get_Res_Error();
    // The copy takes the old record's place in the map; only then is the old one freed.
    const i16 code = Copy_Res_By_Id(id, type, source, destination);
    if (code == 0 && old != nullptr) Free_Res_Data(type, old);
    return code;
}

void Replace_Pictures(i16 file, Res_Type index_type, Res_Type picture_type, Res_Type version_type) {
    const auto& s = conversion_state();
    Use_Res_File(file);
    for (const i16 id : Record_Ids(index_type)) {
        Replace_Resource(id, picture_type, s.source_file, file);
        // Replace_Resource works on two files, and Set_Version writes into whichever is current.
        Use_Res_File(file);
        // An aquarium carries one version for the whole file, 'LuVe' 128, which
        // Convert_Aquarium_File writes at its end.
        if (!s.aquarium) Set_Version(version_type, id, kCurrentVersion);
    }
}

// One id ties the three types together: drug 128 in 'DrgI' has its picture in 'DRDP' 128 and its
// version in 'DrVe' 128. Food and plants follow the same scheme.
i16 Convert_Drug_File(i16 file) {
    Replace_Pictures(file, Four_CC("DrgI"), Four_CC("DRDP"), Four_CC("DrVe"));
    return 0;
}

i16 Convert_Food_File(i16 file) {
    Replace_Pictures(file, Four_CC("Fd_I"), Four_CC("FDDP"), Four_CC("FdVe"));
    return 0;
}

i16 Convert_Plant_File(i16 file) {
    Replace_Pictures(file, Four_CC("PlTI"), Four_CC("PLDP"), Four_CC("PlVe"));
    return 0;
}

i16 Convert_Accessory_File(i16 file) {
    Use_Res_File(file);
    const i16 count = Count_Cur_File_Res(Four_CC("AccH"));
    // The walk by index stays valid because Convert_Accessory adds pictures and version records
    // but no 'AccH' records.
    for (i16 i = 1; i <= count; ++i) {
        const i16 code = Convert_Accessory(file, i);
        if (code != 0) return code;
    }
    return 0;
}

i16 Accessory_Picture_Id(std::string_view name) {
    for (const auto& row : kAccessoryPictures) {
        // Comparing whole names keeps "Pride of Pele" (200) apart from "Pride of Pele II" (128).
        // No row has id 0, which leaves 0 free to mean none.
        if (row.name == name) return row.id;
    }
    return 0;
}

i16 Convert_Accessory(i16 file, i16 index) {
    const auto& s = conversion_state();
    CurrentResFile remembered(file);
    Mem_Handle header = nullptr;
    // A header that cannot be loaded is passed over with 0, so that the accessories after it still
    // get their turn.
    if (Load_Cur_File_Res_By_Index(&header, Four_CC("AccH"), index) != 0) return 0;
    i16 id = 0;
    // The new picture and the version record are stored under this id. An id from the fallback
    // table, such as 137, serves just to find the picture in the source.
    Get_Res_Id(&id, header);
    // The accessory's name: the PString at the start of its header, within the record.
    u8 name[256] = {};
    const u32 size = Get_Handle_Size(header);
    if (size > 0) {
        // The length byte is held to the bytes present and to 32. A 10-byte header whose length
        // byte says 40 gives min(40, min(9, 32)) = 9. The test for an empty header comes first
        // because size - 1 would wrap around at 0.
        const u32 length = std::min<u32>((*header)[0], std::min<u32>(size - 1, 32));
        name[0] = static_cast<u8>(length);
        std::memcpy(name + 1, *header + 1, length);
    }
    Release_Res(header);
    Get_Res_Error();

    i16 code = 0;
    Mem_Handle picture = nullptr;
    Use_Res_File(s.source_file);
    if (Load_Res_By_Name(&picture, Four_CC("ACDP"), name) != 0) {
        picture = nullptr;
        const i16 by_id = Accessory_Picture_Id(
            std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
        if (by_id != 0 && Load_Cur_File_Res_By_Id(&picture, Four_CC("ACDP"), by_id) != 0)
            picture = nullptr;
    }
    if (picture != nullptr) {
        // The lookup left the source current, and add_accessory_picture adds to the current file.
        Use_Res_File(file);
        code = add_accessory_picture(picture, id, name);
        Release_Res(picture);
        Get_Res_Error();
    }
    if (!s.aquarium) {
        Use_Res_File(file);
        Set_Version(Four_CC("AcVe"), id, kCurrentVersion);
    }
    return code;
}

i16 Convert_Main_Resource_File(i16 file) {
    Convert_Light_Record(file);
    Use_Res_File(file);
    // 'LmVe' 128 is the record Convert_By_Kind asks about before it starts this conversion.
    return Set_Version(Four_CC("LmVe"), 128, kCurrentVersion);
}

i16 Convert_Light_Record(i16 file) {
    Use_Res_File(file);
    Mem_Handle light = nullptr;
    const i16 load = Load_Cur_File_Res_By_Id(&light, kLightType, kLightId);
    // A file without the light record ends here, before the header record is copied from the
    // source.
    if (load != 0) return load;
    // Only a record of the old length is lengthened, so that a second run adds nothing.
    if (Get_Handle_Size(light) == kOldLightSize) {
        Mem_Handle extension = New_Handle(kLightExtension);
        if (extension != nullptr && Append_Handle(extension, light) == 0) Mark_And_Write_Res(light);
        Dispose_Handle(extension);
    }
    Release_Res(light);
    Get_Res_Error();
    Copy_Res_By_Id(kLightId, kLightHeaderType, conversion_state().source_file, file);
    Use_Res_File(file);
    return 0;
}

}  // namespace updater
