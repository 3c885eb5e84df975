// Kinds 2 and 4 of an import file (the current resource file), read only, and its counts.
#include <optional>

#include "engine/lumarind_api.h"
#include "host/list_kinds.h"
#include "host/list_protocol.h"
#include "host/list_texts.h"
#include "model/disk/fish_records.h"
#include "model/files/res_scope.h"
#include "tank/item_headers.h"
#include "toolbox/errors.h"
#include "toolbox/message_text.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Id;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Report_Error;
using toolbox::Res_Type;

namespace host {
namespace {

using namespace lumarind_api;

// List rows start at 0 while resources are fetched by position from 1, so each lookup here
// converts a row to a position and uses the id of the info record found there to reach the header
// holding its name. Fish and plant rows map straight to row + 1; clutch rows skip records that are
// not laid, so they must be searched for. No position is kept between calls, and the import file
// has to be the current resource file during each one.
constexpr Res_Type kFishInfo = disk::Fish_Info_Record::kType;
constexpr Res_Type kEggInfo = disk::Egg_Info_Record::kType;
constexpr Res_Type kPlantHeader = Four_CC("PlPH");

// The record at `position` (from 1) of the current file and its resource id; a load error other
// than a missing resource raises `alert`.
template <class Record>
std::optional<Record> record_at(Res_Type type, i16 position, i16& id, i16 alert) {
    files::LoadedRes res;
    i16 e = Load_Cur_File_Res_By_Index(res.out(), type, position);
    std::optional<Record> record;
    // Bytes that do not unpack get the same code as a missing resource, so both fail alike below.
    if (e == 0 && !(record = disk::unpack<Record>(res.bytes()))) e = kCodeMissing;
    if (e != 0) {
        // A missing or unreadable record stays silent unless the caller passed kAlertListResource.
        if (e != kCodeMissing || alert == kAlertListResource) Report_Error(alert, e, 0);
        return std::nullopt;
    }
    // The id is written only on success; after a failure the caller's variable keeps its old
    // value.
    Get_Res_Id(&id, res.get());
    return record;
}

// The position (from 1) of the (index + 1)-th laid clutch record of the current file.
std::optional<i16> laid_egg_position(i32 index) {
    const i16 count = Count_Cur_File_Res(kEggInfo);
    i32 seen = 0;
    for (i16 position = 1; position <= count; ++position) {
        i16 id = 0;
        const auto egg =
            record_at<disk::Egg_Info_Record>(kEggInfo, position, id, kAlertListResource);
        // The short circuit advances `seen` only on laid clutches. With laid times 0, 5, 0, 7 and
        // index 1, position 2 raises `seen` to 1 and position 4 then matches, so 4 is returned.
        if (egg && egg->laid_time != 0 && seen++ == index) return position;
    }
    return std::nullopt;
}

// The name in the item's header of the same id in the import file, or the default name.
std::string import_item_name(Res_Type header_type, i16 id) {
    files::LoadedRes res;
    std::optional<disk::Fish_Header_Record> header;
    // A failed load raises no alert here; the default name stands in, as it does for an empty
    // name.
    if (Load_Cur_File_Res_By_Id(res.out(), header_type, id) == 0) {
        header = disk::unpack<disk::Fish_Header_Record>(res.bytes());
    }
    if (!header || header->name.empty()) return toolbox::string_list_item(kDefaultNames, 1);
    return std::string(header->name.view());
}

// The name of the species header that the record names; the unknown-type text (with alert 1033)
// when there is none.
std::string import_species_name(const disk::Name256& species) {
    tank::SpeciesHeader header;
    if (tank::Load_Species_Header(species.view(), header) != 0) {
        Report_Error(kAlertListResource, kCodeMissing, 0);
        return toolbox::string_list_item(kDefaultNames, 2);
    }
    return std::string(header.record.name.view());
}

}  // namespace

// Returns 1 once `out` is filled; a row past the end, an unreadable record or an unlisted code
// gives 0 and leaves `out` untouched.
i32 List_Import_Fish_Get(i32 index, i32 code, std::string& out) {
    const i16 count = Count_Cur_File_Res(kFishInfo);
    if (index >= count) return 0;
    i16 id = 0;
    // The check against the i16 count comes first, so index + 1 fits the cast.
    const auto fish = record_at<disk::Fish_Info_Record>(kFishInfo, static_cast<i16>(index + 1), id,
                                                        kAlertImportRecord);
    if (!fish) return 0;
    switch (code) {
        case kDetailName:
            out = import_item_name(disk::Fish_Header_Record::kFishType, id);
            return 1;
        case kDetailSpecies:
            out = import_species_name(fish->species_name);
            return 1;
        case kDetailSex:
            out = Sex_Text(fish->sex);
            return 1;
        case kDetailAge:
            out = Format_Age_Days(fish->age);
            return 1;
        default:
            return 0;
    }
}

i32 List_Import_Egg_Get(i32 index, i32 code, std::string& out) {
    const auto position = laid_egg_position(index);
    if (!position) return 0;
    i16 id = 0;
    // The search has already read this record but returns only its position, so it is loaded again
    // for its fields.
    const auto egg = record_at<disk::Egg_Info_Record>(kEggInfo, *position, id, kAlertImportRecord);
    if (!egg) return 0;
    switch (code) {
        case kDetailName:
            out = import_item_name(disk::Fish_Header_Record::kEggType, id);
            return 1;
        case kDetailSpecies:
            out = import_species_name(egg->species_name);
            return 1;
        case kDetailAge:
            out = Format_Age_Days(egg->age);
            return 1;
        case kDetailEggCount:
            out = whole_number(egg->count);
            return 1;
        default:
            return 0;
    }
}

std::optional<i16> Import_Item_Id(i32 kind, i32 index, i16 alert) {
    // The upper bound keeps index + 1 within i16: the largest accepted index, 32766, becomes
    // position 32767.
    if (index < 0 || index >= 0x7FFF) return std::nullopt;
    Res_Type type = 0;
    std::optional<i16> position;
    switch (kind) {
        case kListFish:
            type = kFishInfo;
            break;
        case kListEgg:
            type = kEggInfo;
            position = laid_egg_position(index);
            break;
        case kListPlant:
            type = kPlantHeader;
            break;
        default:
            return std::nullopt;
    }
    // Clutches are left out because their position was searched for above; a row past the end
    // leaves `position` empty and ends without an alert.
    if (kind != kListEgg && index < Count_Cur_File_Res(type))
        position = static_cast<i16>(index + 1);
    if (!position) return std::nullopt;
    files::LoadedRes res;
    // The resource is loaded only to learn its id and is never unpacked. Unlike record_at, a
    // missing resource is reported too.
    if (const i16 e = Load_Cur_File_Res_By_Index(res.out(), type, *position); e != 0) {
        Report_Error(alert, e, 0);
        return std::nullopt;
    }
    i16 id = 0;
    Get_Res_Id(&id, res.get());
    return id;
}

i32 Import_List_Count(i32 kind) {
    // An unknown kind keeps -1, which tells it apart from an empty list.
    i32 count = -1;
    switch (kind) {
        case kListFish:
            count = Count_Cur_File_Res(disk::Fish_Header_Record::kFishType);
            break;
        case kListEgg: {
            count = 0;
            const i16 records = Count_Cur_File_Res(kEggInfo);
            for (i16 position = 1; position <= records; ++position) {
                i16 id = 0;
                const auto egg =
                    record_at<disk::Egg_Info_Record>(kEggInfo, position, id, kAlertListResource);
                // Adds 1 for a laid clutch and 0 otherwise, the same test as laid_egg_position, so
                // the count agrees with the rows that function can find.
                count += egg && egg->laid_time != 0;
            }
            break;
        }
        case kListPlant:
            count = Count_Cur_File_Res(kPlantHeader);
            break;
        case kListPlantType:
            // Always one row, whatever the file holds.
            count = 1;
            break;
        default:
            break;
    }
    Get_Res_Error();
    return count;
}

}  // namespace host
