// Kind 4, the laid clutches of the open aquarium; clutches still carried by a female are not
// listed.
#include <optional>

#include "engine/lumarind_api.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/world.h"
#include "tank/item_headers.h"
#include "toolbox/errors.h"

using toolbox::Report_Error;
using toolbox::Res_Type;

using model::Egg_Record;
using model::EggTable;
using model::world;

namespace host {
namespace {

using namespace lumarind_api;

// Clutch headers have their own resource type but share the fish header's record layout, which is
// why the parent fields are read from a Fish_Header_Record.
constexpr Res_Type kEggHeader = disk::Fish_Header_Record::kEggType;

// A parent's birth date; "0" when none was recorded.
std::string parent_date(u32 seconds) {
    return seconds == 0 ? std::string("0") : Format_Clock_Date(seconds);
}

// The clutch's details that need no header; nothing when the code is not one of them.
std::optional<std::string> record_detail(const Egg_Record& egg, i32 code) {
    // These answers come from the record in memory, so they still work when the clutch's header
    // cannot be loaded. An empty result tells List_Egg_Get to go on to the headers.
    switch (code) {
        case kDetailId:
            return Format_Item_Id(egg.id, kListEgg);
        case kDetailAge:
            return Format_Age_Days(egg.age);
        case kDetailEggLaidDate:
            return Format_Clock_Date(egg.laid_time);
        case kDetailEggCount:
            return whole_number(egg.count);
        default:
            return std::nullopt;
    }
}

// The parents' details of the clutch's header.
std::optional<std::string> parent_detail(const disk::Fish_Header_Record& h, i32 code) {
    switch (code) {
        case kDetailMotherName:
            return std::string(h.momName.view());
        case kDetailFatherName:
            return std::string(h.dadName.view());
        case kDetailMotherBirthPlace:
            return path_file_name(h.momBirthPlace.view());
        case kDetailFatherBirthPlace:
            return path_file_name(h.dadBirthPlace.view());
        case kDetailMotherBirthDate:
            return parent_date(h.momBirthDate);
        case kDetailFatherBirthDate:
            return parent_date(h.dadBirthDate);
        default:
            return std::nullopt;
    }
}

}  // namespace

// Turns a position in the list into a slot of the egg table by skipping clutches whose laid_time
// is 0. With laid times 0, 500, 0, 900, index 0 gives slot 1, index 1 gives slot 3 and index 2
// gives -1; a negative index also gives -1.
i16 Laid_Clutch_Index(i32 index) {
    const EggTable& eggs = world().eggs;
    i32 seen = 0;
    for (i16 i = 0; i < eggs.count(); ++i) {
        // The laid test must stay first: `seen` then advances only for laid clutches.
        if (eggs.get(i)->laid_time != 0 && seen++ == index) return i;
    }
    return -1;
}

// An index is good only for the moment: once a carried clutch in an earlier slot is laid, the
// later ones move up by one position.
const Egg_Record* Laid_Clutch_At(i32 index) {
    const i16 egg = Laid_Clutch_Index(index);
    return egg < 0 ? nullptr : world().eggs.get(egg);
}

// Uses the same laid_time test as Laid_Clutch_Index, so the valid list positions run from 0 to
// this count minus one. Change both tests together.
i16 Count_Laid_Eggs() {
    const EggTable& eggs = world().eggs;
    i16 laid = 0;
    for (i16 i = 0; i < eggs.count(); ++i) laid += eggs.get(i)->laid_time != 0 ? 1 : 0;
    return laid;
}

i32 List_Egg_Get(i32 index, i32 code, std::string& out) {
    const Egg_Record* egg = Laid_Clutch_At(index);
    if (egg == nullptr) return 0;
    if (auto text = record_detail(*egg, code)) {
        out = std::move(*text);
        return 1;
    }
    tank::ItemHeader header;
    // The range test relies on the codes from mother's name to father's birth date being exactly
    // those parent_detail handles; the result is dereferenced unchecked below, so a new code in
    // between needs a case there too.
    const bool parents = code >= kDetailMotherName && code <= kDetailFatherBirthDate;
    if (parents) {
        if (const i16 e = tank::Load_Item_Header(kEggHeader, static_cast<i16>(egg->id), header);
            e != 0) {
            Report_Error(kAlertParentsHeader, e, 0);
            return 0;
        }
        out = *parent_detail(header.record, code);
        return 1;
    }
    // Unknown codes are turned away here, before any load, so they return 0 without an alert.
    if (code != kDetailName && code != kDetailMemo && code != kDetailSpecies &&
        code != kDetailBirthPlace) {
        return 0;
    }
    tank::SpeciesHeader species;
    i16 e = tank::Load_Item_Header(kEggHeader, static_cast<i16>(egg->id), header);
    // The species header is loaded for all four codes, so a name or memo also fails when it is
    // unreadable. It is tried only after the clutch's header succeeded, which keeps the first
    // error for the alert.
    if (e == 0) e = tank::Load_Species_Header(Species_Table_Name(egg->species), species);
    if (e != 0) {
        Report_Error(kAlertHeaderLoad, e, 0);
        return 0;
    }
    switch (code) {
        case kDetailName:
            out = header.record.name.view();
            break;
        case kDetailMemo:
            out = header.record.description.view();
            break;
        case kDetailSpecies:
            out = species.record.name.view();
            break;
        // Only kDetailBirthPlace can arrive here, because the check before the loads let just four
        // codes through.
        default:
            out = path_file_name(header.record.birthPlace.view());
            break;
    }
    return 1;
}

i32 List_Egg_Set(i32 index, i32 code, std::string_view input) {
    const Egg_Record* egg = Laid_Clutch_At(index);
    if (egg == nullptr || (code != kDetailName && code != kDetailMemo)) return 0;
    return Store_Header_Text(kEggHeader, static_cast<i16>(egg->id), code, input,
                             kAlertEggHeaderSave);
}

}  // namespace host
