// Loading and storing item and species headers.
#include "tank/item_headers.h"

#include "model/files/res_scope.h"
#include "tank/res_records.h"
#include "toolbox/res/res_access.h"

using toolbox::Get_Res_Home_File;
using toolbox::Load_Res_By_Id;
using toolbox::Load_Res_By_Name;
using toolbox::Res_Type;

namespace tank {

// Turns header resources into records and back: fish and clutch headers are found by type and id,
// species headers by name. The lookups take no file, so the resource files open at the call decide
// what is found, and the home file is handed back with an item's header. A failed lookup passes
// its code on, and bytes that do not unpack give kCodeRecordMissing; in both cases the caller's
// header struct stays untouched.
i16 Load_Item_Header(Res_Type type, i16 id, ItemHeader& out) {
    files::LoadedRes res;
    if (const i16 e = Load_Res_By_Id(res.out(), type, id); e != 0) return e;
    const auto record = disk::unpack<disk::Fish_Header_Record>(res.bytes());
    if (!record) return kCodeRecordMissing;
    out.record = *record;
    out.home_file = Get_Res_Home_File(res.get());
    return 0;
}

i16 Write_Item_Header(Res_Type type, i16 id, const disk::Fish_Header_Record& record) {
    return write_record(type, id, record);
}

i16 Load_Species_Header(std::string_view name, SpeciesHeader& out) {
    // The name goes in as a length byte and its characters, so 255 is the longest that fits:
    // "Guppy" becomes 5 followed by five letters.
    if (name.size() > 255) return kCodeRecordMissing;
    std::array<u8, 256> pname{};
    pname[0] = static_cast<u8>(name.size());
    std::copy(name.begin(), name.end(), pname.begin() + 1);
    files::LoadedRes res;
    if (const i16 e = Load_Res_By_Name(res.out(), disk::SpeciesHeaderDisk::kType, pname.data());
        e != 0) {
        return e;
    }
    const auto record = disk::unpack<disk::SpeciesHeaderDisk>(res.bytes());
    if (!record) return kCodeRecordMissing;
    const auto pages =
        disk::unpack_header_pages(res.bytes(), disk::SpeciesHeaderDisk::kSize, record->page_count);
    // Replacing the whole struct clears texts of an earlier load; pages that are absent or
    // unreadable leave them empty and still give 0.
    out = SpeciesHeader{*record, {}, {}};
    if (pages && !pages->empty()) {
        out.headings = pages->front().title.view();
        out.description = disk::text_of(pages->front().text);
    }
    return 0;
}

namespace {

i16 header_name(Res_Type type, i16 id, std::string& name) {
    // Cleared first, so a failed load leaves an empty name, not the previous one.
    name.clear();
    tank::ItemHeader header;
    if (const i16 e = tank::Load_Item_Header(type, id, header); e != 0) return e;
    name = header.record.name.view();
    return 0;
}

}  // namespace

i16 Get_Fish_Header_Name(i16 fish_id, std::string& name) {
    return header_name(disk::Fish_Header_Record::kFishType, fish_id, name);
}

i16 Get_Egg_Header_Name(i16 egg_id, std::string& name) {
    return header_name(disk::Fish_Header_Record::kEggType, egg_id, name);
}

}  // namespace tank
