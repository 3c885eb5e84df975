// Kind 5, the plants, and kind 6, the plant types of the open aquarium; kind 5 of an import file,
// the plants it offers.
#include "engine/lumarind_api.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/world.h"
#include "tank/aquarium_state.h"
#include "tank/res_records.h"
#include "toolbox/errors.h"
#include "toolbox/message_text.h"
#include "toolbox/pstring.h"

using toolbox::Report_Error;
using toolbox::Res_Type;

using model::Plant_Record;
using model::Plant_Type_Record;
using model::world;

using tank::Aquarium_File;

namespace host {
namespace {

using namespace lumarind_api;

// Serves the details of plants and plant types to the lists and stores a changed plant name or
// memo. The world's tables only tell which plant or type stands at an index; the texts are loaded
// from resource headers on each call, a plant's by its id and a type's by its name. Import plants
// do not use the world: they are found by their position among the resources. The list functions
// return 1 when they have done what was asked, else 0.
constexpr Res_Type kPlantTypeHeader = disk::PagedHeaderDisk::kPlantTypeType;
constexpr i16 kAlertPlantRead = 3014;
constexpr i16 kAlertPlantTypeHeader = 1017;
constexpr i16 kAlertPlantHeaderLoad = 1019;
constexpr i16 kAlertPlantHeaderSave = 1020;
constexpr i16 kAlertImportPlant = 1035;
constexpr i16 kDefaultPlantNames = 1;  // 1 the name of a plant named by nobody

// The index is checked at full width before it is narrowed, so 65536 cannot wrap round to plant 0.
const Plant_Record* plant_at(i32 index) {
    return index >= 0 && index < world().plants.count()
               ? world().plants.get(static_cast<i16>(index))
               : nullptr;
}

// The import plant's type name: its record names a 'PlTI', whose id is that of its 'PlTH'.
std::optional<std::string> import_type_name(i16 position) {
    disk::PlantDisk plant;
    disk::PlantTypeDisk type;
    HeaderSource type_source;
    PagedHeader header;
    // The order matters, as each load needs the one before: the plant gives the type's name, the
    // type found by that name gives the id, and the id gives the header. The first failure skips
    // the rest.
    if (Load_Header_At(disk::PlantDisk::kType, position, plant) != 0 ||
        Load_Header_By_Name(disk::PlantTypeDisk::kType, plant.type_name.view(), type,
                            &type_source) != 0 ||
        Load_Header(kPlantTypeHeader, type_source.id, header) != 0) {
        return std::nullopt;
    }
    // The text is copied because the header it is viewed in ends with this function.
    return std::string(header.head.name.view());
}

}  // namespace

std::string Plant_Type_Name(i16 type) {
    const Plant_Type_Record* record = world().plant_types.get(type);
    // A type number without a record gives an empty name.
    return record != nullptr ? std::string(toolbox::pstring_view(record->name.data())) : "";
}

i32 List_Plant_Get(i32 index, i32 code, std::string& out) {
    const Plant_Record* plant = plant_at(index);
    if (plant == nullptr) return 0;
    disk::PlantHeaderDisk header;
    HeaderSource source;
    if (const i16 e =
            Load_Header(disk::PlantHeaderDisk::kType, static_cast<i16>(plant->id), header, &source);
        e != 0) {
        Report_Error(kAlertPlantRead, e, 0);
        return 0;
    }
    // Only the aquarium's own plants are listed, never a header of another open file.
    if (source.home_file != Aquarium_File()) return 0;
    switch (code) {
        case kDetailName:
            out = header.name.view();
            return 1;
        case kDetailMemo:
            out = disk::text_of(header.memo);
            return 1;
        case kDetailId:
            out = Format_Item_Id(plant->id, kListPlant);
            return 1;
        case kDetailSpecies: {
            PagedHeader type;
            if (const i16 e =
                    Load_Header_By_Name(kPlantTypeHeader, Plant_Type_Name(plant->type), type);
                e != 0) {
                Report_Error(kAlertPlantRead, e, 0);
                return 0;
            }
            out = type.head.name.view();
            return 1;
        }
        default:
            return 0;
    }
}

i32 List_Plant_Set(i32 index, i32 code, std::string_view input) {
    const Plant_Record* plant = plant_at(index);
    if (plant == nullptr) return 0;
    const i16 id = static_cast<i16>(plant->id);
    disk::PlantHeaderDisk header;
    // The whole header is loaded first because the whole record is written back: changing the name
    // must keep the memo, and the other way round.
    if (const i16 e = Load_Header(disk::PlantHeaderDisk::kType, id, header); e != 0) {
        Report_Error(kAlertPlantHeaderLoad, e, 0);
        return 0;
    }
    if (code == kDetailName) {
        // A plant cannot be left without a name by clearing it: empty input stores the default
        // name from the string list. An empty memo, by contrast, is stored as it is.
        const std::string name =
            input.empty() ? toolbox::string_list_item(kDefaultPlantNames, 1) : std::string(input);
        // The cut has to come first, since the result of from is used without a test and the text
        // must therefore fit the field.
        header.name = *disk::HeaderName::from(cut_text(name, kNameBytes));
    } else if (code == kDetailMemo) {
        header.memo = *disk::HeaderText<256>::from(cut_text(input, kMemoBytes));
    } else {
        // An unknown code leaves before the write, so the stored record stays as it was.
        return 0;
    }
    if (const i16 e = tank::write_record(disk::PlantHeaderDisk::kType, id, header); e != 0) {
        Report_Error(kAlertPlantHeaderSave, e, 0);
        return 0;
    }
    return 1;
}

i32 List_Plant_Type_Get(i32 index, i32 code, std::string& out) {
    if (index < 0 || index >= world().plant_types.count()) return 0;
    PagedHeader header;
    HeaderSource source;
    if (const i16 e = Load_Header_By_Name(
            kPlantTypeHeader, Plant_Type_Name(static_cast<i16>(index)), header, &source);
        e != 0) {
        Report_Error(kAlertPlantTypeHeader, e, 0);
        return 0;
    }
    // Only the first page serves a plant type. A header without pages still answers 1, with an
    // empty memo and heading, whereas a pathogen's headings answer 0 in that case.
    const disk::HeaderPageDisk* first = header.pages.empty() ? nullptr : &header.pages.front();
    switch (code) {
        case kDetailName:
            out = header.head.name.view();
            return 1;
        case kDetailMemo:
            out = first != nullptr ? std::string(disk::text_of(first->text)) : "";
            return 1;
        case kDetailId:
            // The number is the id the header was found under, not the index in the list.
            out = Format_Item_Id(source.id, kListPlantType);
            return 1;
        case kDetailScientificName:
            out = header.head.second_name.view();
            return 1;
        case kDetailDescriptionHeadings:
            out = first != nullptr ? std::string(first->title.view()) : "";
            return 1;
        default:
            return 0;
    }
}

i32 List_Import_Plant_Get(i32 index, i32 code, std::string& out) {
    // Positions start at 1, so the index must leave room for the added 1: index 32766 becomes
    // position 32767, the largest an i16 holds.
    if (index < 0 || index >= 0x7FFF) return 0;
    const i16 position = static_cast<i16>(index + 1);
    switch (code) {
        case kDetailName: {
            disk::PlantHeaderDisk header;
            if (Load_Header_At(disk::PlantHeaderDisk::kType, position, header) != 0) {
                // Whatever the load's own code was, the alert reports the plant as missing.
                Report_Error(kAlertImportPlant, kCodeMissing, 0);
                return 0;
            }
            out = header.name.view();
            // An import plant stored without a name is shown under the first default name.
            if (out.empty()) out = toolbox::string_list_item(kDefaultNames, 1);
            return 1;
        }
        case kDetailSpecies:
            if (auto name = import_type_name(position)) {
                out = std::move(*name);
            } else {
                // Unlike a missing name, an unknown type does not fail the call: after the alert
                // the second default text stands in and the answer is still 1.
                Report_Error(kAlertImportPlant, kCodeMissing, 0);
                out = toolbox::string_list_item(kDefaultNames, 2);
            }
            return 1;
        case kDetailTankHeightCm:
        case kDetailTankWidthCm: {
            disk::PlantDisk plant;
            // A size that cannot be read answers 0 without an alert.
            if (Load_Header_At(disk::PlantDisk::kType, position, plant) != 0) return 0;
            const disk::Rect16Disk& r = plant.picture_rect;
            // The size is that of the plant's picture: a top of 10 and a bottom of 82 make 72
            // pixels, shown as "2.5".
            out = pixels_as_cm(code == kDetailTankHeightCm ? r.bottom - r.top : r.right - r.left);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace host
