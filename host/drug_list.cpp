// Kind 10, the medicines of the open aquarium: names and stock, and a dose given to the tank or,
// while a water change is open, to its new water.
#include "engine/lumarind_api.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "host/water_change.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/world.h"
#include "simulation/medicine.h"
#include "simulation/water_chemistry.h"
#include "toolbox/errors.h"
#include "toolbox/notify.h"

using toolbox::Notify_Host;
using toolbox::Report_Error;

using sim::Apply_Drug_Dose;
using sim::Dose_Drug;

using model::Drug_Record;
using model::world;

namespace host {
namespace {

using namespace lumarind_api;

constexpr i16 kAlertDrugHeader = 1023;
constexpr i32 kNoticeMedicineAdded = 2402;

// The range check runs on the full i32 before the index is narrowed to i16, so an index such as
// 65536 gives nullptr instead of wrapping to slot 0. The pointer refers into the world's own
// table, not to a copy.
const Drug_Record* drug_at(i32 index) {
    return index >= 0 && index < world().drugs.count() ? &world().drugs[static_cast<i16>(index)]
                                                       : nullptr;
}

}  // namespace

// The header is loaded before the code is looked at, so even the id and the stock, which come from
// the drug record, fail with an alert when the header cannot be read. Each path that returns 0
// leaves `out` untouched.
i32 List_Drug_Get(i32 index, i32 code, std::string& out) {
    const Drug_Record* drug = drug_at(index);
    if (drug == nullptr) return 0;
    disk::DrugHeaderDisk header;
    if (const i16 e = Load_Header(disk::DrugHeaderDisk::kType, drug->id, header); e != 0) {
        Report_Error(kAlertDrugHeader, e, 0);
        return 0;
    }
    switch (code) {
        case kDetailName:
            out = header.header.name.view();
            return 1;
        case kDetailMemo:
            out = disk::text_of(header.header.description);
            return 1;
        case kDetailId:
            out = Format_Item_Id(drug->id, kListDrug);
            return 1;
        case kDetailStock:
            out = whole_number(drug->stock);
            return 1;
        default:
            return 0;
    }
}

i32 List_Drug_Set(i32 index, i32 code, std::string_view input) {
    const Drug_Record* drug = drug_at(index);
    if (code != kDetailAddAmount || drug == nullptr) return 0;
    disk::DrugDisk record;
    // The loaded record is not read afterwards: the load acts as a check that stops the dose, with
    // an alert, before any water changes.
    if (const i16 e = Load_Header(disk::DrugDisk::kType, drug->id, record); e != 0) {
        Report_Error(kAlertDrugHeader, e, 0);
        return 0;
    }
    if (!is_all_digits(input)) return 0;
    // The upper bound is the largest i16, so the parsed amount fits the type that both dosing
    // calls take.
    const i16 amount = Parse_Clamped_Number(input, 0, 32767);
    const i16 slot = static_cast<i16>(index);
    if (Is_Changing_Water()) {
        // Only the new water gets the medicine; the tank's water changes at the commit.
        Apply_Drug_Dose(slot, amount, Get_Water_Dose());
        Get_Water_Preview();
        Notify_Host(kNoticeMedicineAdded);
    } else if (Dose_Drug(slot, amount) == 0) {
        // The notice goes out only when Dose_Drug returns 0, while the function returns 1 either
        // way.
        Notify_Host(kNoticeMedicineAdded);
    }
    return 1;
}

}  // namespace host
