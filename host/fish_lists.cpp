// Kind 2, the fish of the open aquarium, and kind 3, its fish types.
#include <optional>

#include "engine/lumarind_api.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "host/registration.h"
#include "model/files/res_scope.h"
#include "model/world.h"
#include "presentation/tank_window_port.h"
#include "tank/aquarium_state.h"
#include "tank/item_headers.h"
#include "toolbox/errors.h"
#include "toolbox/message_text.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Count_Res;
using toolbox::Get_Res_Error;
using toolbox::Load_Res_By_Id;
using toolbox::Report_Error;
using toolbox::Res_Type;

using model::Fish_Condition;
using model::Fish_Record;
using model::Species_Record;
using model::World;
using model::world;

using tank::Aquarium_File;

using presentation::Redraw_Whole_Tank;

namespace host {
namespace {

using namespace lumarind_api;

constexpr Res_Type kFishHeader = disk::Fish_Header_Record::kFishType;
constexpr Res_Type kFishInfo = disk::Fish_Info_Record::kType;
// The species whose fish have no sex to show.
constexpr u16 kSexlessSpecies = 10300;

// The upper bound is tested before the number is narrowed to 16 bits; otherwise 65537 would turn
// into 1 and pick a wrong fish.
const Fish_Record* fish_at(i32 index) {
    return index <= 0x7FFF ? world().fish.get(static_cast<i16>(index)) : nullptr;
}

// Sets result to 0 on failure and leaves it alone on success, so the caller must start it at 1.
std::string sickness_name(i16 slot, i32& result) {
    const World& w = world();
    files::LoadedRes res;
    // The slot is tested against the table before it is used as an index, and a slot outside it
    // takes the same error path as a resource that can't be loaded.
    i16 e = slot >= 0 && slot < w.sickness_count
                ? Load_Res_By_Id(res.out(), disk::PagedHeaderDisk::kSicknessType,
                                 static_cast<i16>(w.sicknesses[slot].id))
                : kCodeMissing;
    std::optional<disk::PagedHeaderDisk> record;
    // The assignment inside the condition fills record. A resource that loads but doesn't unpack
    // counts as missing, so past the error return below record has a value.
    if (e == 0 && !(record = disk::unpack<disk::PagedHeaderDisk>(res.bytes()))) e = kCodeMissing;
    if (e != 0) {
        Report_Error(kAlertSicknessHeader, e, 0);
        result = 0;
        return {};
    }
    return std::string(record->name.view());
}

// The fish's details that need neither header; nothing when the code is not one of them.
std::optional<i32> condition_detail(const Fish_Record& fish, i32 code, std::string& out) {
    // Three outcomes must stay apart: 1 means out was filled, 0 means the code is known but
    // doesn't apply to this fish, and nothing means the caller should go on to the codes that need
    // a header. A dead fish asked for its health gives 0, not nothing.
    const Fish_Condition& c = fish.condition;
    const bool alive = fish.death_time == 0;
    const bool sick = c.sickness >= 0;
    // Leaves out untouched when the detail doesn't apply. The text argument is built before the
    // call in either case, so building it must be harmless for a dead or healthy fish too.
    auto give = [&](bool when, const std::string& text) {
        if (when) out = text;
        return when ? 1 : 0;
    };
    switch (code) {
        case kDetailAge:
            return give(true, Format_Age_Days(fish.age));
        case kDetailBirthDate:
            return give(true, Format_Clock_Date(fish.birth_time));
        case kDetailHealth:
            return give(alive, whole_number(c.health));
        // The share of the stomach that is filled, in whole percent: 10 eaten of a capacity of 40
        // gives 1000 / 40 = 25. The capacity is tested first because the division would fail on 0.
        case kDetailAte:
            // A fish that can hold nothing has eaten nothing.
            return give(
                alive,
                whole_number(c.stomach_capacity > 0 ? c.eaten * 100 / c.stomach_capacity : 0));
        case kDetailVigour:
            return give(alive, whole_number(c.vigour));
        case kDetailCourage:
            return give(alive, whole_number(c.courage));
        case kDetailPower:
            return give(alive, whole_number(c.power));
        case kDetailSicknessLevel:
            return give(alive && sick, whole_number(c.sick_level));
        case kDetailPregnantDate:
            return give(alive && fish.pregnancy.pregnant == 1,
                        Format_Clock_Date(fish.pregnancy.pregnancy_time));
        case kDetailDeathDate:
            return give(!alive, Format_Clock_Date(fish.death_time));
        case kDetailDeathCause:
            return give(!alive, toolbox::string_list_item(kDeathCauses, fish.death_cause));
        default:
            return std::nullopt;
    }
}

}  // namespace

// Gives the name under which the species header is looked up, and an empty text when the table has
// no such species.
std::string Species_Table_Name(i16 species) {
    const Species_Record* record = world().species.get(species);
    if (record == nullptr) return {};
    // The name is a Pascal string: byte 0 has the length and the characters start at byte 1.
    return std::string(reinterpret_cast<const char*>(record->name.data() + 1), record->name[0]);
}

// A byte other than 'M' or 'F' shows an alert and gives an empty text, so callers must keep
// species without a sex away from here.
std::string Sex_Text(u8 sex) {
    if (sex == 'M') return toolbox::string_list_item(kSexTexts, 1);
    if (sex == 'F') return toolbox::string_list_item(kSexTexts, 2);
    Report_Error(kAlertSexByte, kCodeSexByte, 0);
    return {};
}

// Both headers are loaded before the code is looked at, so a fish with an unreadable header gives
// 0 even for details that come from the tank's own record, such as its age.
i32 List_Fish_Get(i32 index, i32 code, std::string& out) {
    const Fish_Record* fish = fish_at(index);
    if (fish == nullptr) return 0;
    const Species_Record* species = world().species.get(fish->species);
    tank::ItemHeader header;
    tank::SpeciesHeader species_header;
    i16 e = tank::Load_Item_Header(kFishHeader, static_cast<i16>(fish->id), header);
    if (e == 0) {
        // A species absent from the table becomes an error here; the sex case below uses the
        // species pointer without a test and relies on that.
        e = species != nullptr
                ? tank::Load_Species_Header(Species_Table_Name(fish->species), species_header)
                : kCodeMissing;
    }
    if (e != 0) {
        Report_Error(kAlertFishHeaders, e, 0);
        return 0;
    }
    // Any result, 0 included, ends the call; only nothing leads on to the header details.
    if (const auto result = condition_detail(*fish, code, out)) return *result;
    i32 result = 1;
    switch (code) {
        case kDetailName:
            // The name is given only when the header was found in the aquarium's own file; a
            // header that comes from another file gives 0.
            if (header.home_file != Aquarium_File()) return 0;
            out = header.record.name.empty() ? toolbox::string_list_item(kDefaultNames, 1)
                                             : std::string(header.record.name.view());
            break;
        case kDetailMemo:
            out = header.record.description.view();
            break;
        case kDetailId:
            out = Format_Item_Id(fish->id, kListFish);
            break;
        case kDetailSpecies:
            out = species_header.record.name.view();
            break;
        case kDetailSex:
            // The sexless species is tested first, since Sex_Text would show an alert for a sex
            // byte that is neither letter.
            out = species->id == kSexlessSpecies ? "Unknown" : Sex_Text(fish->sex);
            break;
        case kDetailBirthPlace:
            out = path_file_name(header.record.birthPlace.view());
            break;
        case kDetailDisease:
            // A negative sickness means the fish has none. A dead fish gives 0 as well, whatever
            // its last sickness was.
            if (fish->death_time != 0 || fish->condition.sickness < 0) return 0;
            out = sickness_name(fish->condition.sickness, result);
            break;
        default:
            return 0;
    }
    return result;
}

// Loads the header, replaces one text and writes the whole record back, so the other fields stay
// as they were. Any code but the name's changes the description, so the caller must have checked
// the code. Failures are shown here, and the caller need not report them again.
i32 Store_Header_Text(Res_Type type, i16 id, i32 code, std::string_view input, i16 save_alert) {
    tank::ItemHeader header;
    if (const i16 e = tank::Load_Item_Header(type, id, header); e != 0) {
        Report_Error(kAlertHeaderLoad, e, 0);
        return 0;
    }
    if (code == kDetailName) {
        // An empty input doesn't clear the name but puts the default one in its place.
        const std::string name =
            input.empty() ? toolbox::string_list_item(kDefaultNames, 1) : std::string(input);
        // The converted name is used without a test, so the text has to be cut to kNameBytes
        // first.
        header.record.name = *disk::Name34::from(cut_text(name, kNameBytes));
    } else {
        header.record.description = *disk::Name256::from(cut_text(input, kMemoBytes));
    }
    if (const i16 e = tank::Write_Item_Header(type, id, header.record); e != 0) {
        Report_Error(save_alert, e, 0);
        return 0;
    }
    return 1;
}

i32 List_Fish_Set(i32 index, i32 code, std::string_view input) {
    if (Count_Res(kFishInfo) <= 0) return 0;
    Get_Res_Error();
    const Fish_Record* fish = fish_at(index);
    // Store_Header_Text would take any other code for the description, so the two allowed codes
    // are sorted out here.
    if (fish == nullptr || (code != kDetailName && code != kDetailMemo)) return 0;
    if (Store_Header_Text(kFishHeader, static_cast<i16>(fish->id), code, input,
                          kAlertFishHeaderSave) == 0) {
        return 0;
    }
    // The name labels on the tank show the new name.
    if (code == kDetailName && display_flags().names_shown) Redraw_Whole_Tank();
    return 1;
}

// The index is the species' place in the tank's table. It leads to a name, and the name leads to
// the header from which all the details are taken.
i32 List_Species_Get(i32 index, i32 code, std::string& out) {
    const Species_Record* species =
        index <= 0x7FFF ? world().species.get(static_cast<i16>(index)) : nullptr;
    if (species == nullptr) return 0;
    tank::SpeciesHeader header;
    if (const i16 e =
            tank::Load_Species_Header(Species_Table_Name(static_cast<i16>(index)), header);
        e != 0) {
        Report_Error(kAlertSpeciesHeader, e, 0);
        return 0;
    }
    switch (code) {
        case kDetailName:
            out = header.record.name.view();
            return 1;
        case kDetailMemo:
            out = header.description;
            return 1;
        case kDetailId:
            // The number shown comes from the header's picture id, not from the index asked for.
            out = Format_Item_Id(header.record.picture_id, kListFishType);
            return 1;
        case kDetailScientificName:
            out = header.record.scientific_name.view();
            return 1;
        case kDetailGenre:
            out = disk::text_of(header.record.genre);
            return 1;
        case kDetailHabitat:
            out = disk::text_of(header.record.origin);
            return 1;
        case kDetailDescriptionHeadings:
            out = header.headings;
            return 1;
        default:
            return 0;
    }
}

}  // namespace host
