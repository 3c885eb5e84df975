// Kind 7, the accessories of the open aquarium: their kind number and their header's texts.
#include "engine/lumarind_api.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/disk/header_records.h"
#include "model/world.h"
#include "toolbox/errors.h"

using toolbox::Four_CC;
using toolbox::Report_Error;
using toolbox::Res_Type;

using model::Accessory_Record;
using model::world;

namespace host {
namespace {

using namespace lumarind_api;

constexpr Res_Type kAccessoryHeader = Four_CC("AccH");
constexpr i16 kAlertAccessoryHeader = 1054;

}  // namespace

// Returns 1 with `out` written, or 0 with `out` left as it was.
i32 List_Accessory_Get(i32 index, i32 code, std::string& out) {
    if (index < 0 || index >= world().accessories.count()) return 0;
    const Accessory_Record& accessory = world().accessories[static_cast<i16>(index)];
    // An empty slot answers nothing.
    if (accessory.id == 0) return 0;
    // The kind number comes from the record in the open tank, so it is answered before the header
    // is loaded and cannot raise the header alert.
    if (code == kDetailAccessoryKind) {
        out = whole_number(accessory.special_kind);
        return 1;
    }
    disk::ItemHeaderDisk header;
    // The remaining codes share this load, made afresh on each call. A failure is shown as alert
    // 1054 and answered with 0, like an empty slot; an unknown code gets its 0 only after a
    // successful load.
    if (const i16 e = Load_Header(kAccessoryHeader, accessory.id, header); e != 0) {
        Report_Error(kAlertAccessoryHeader, e, 0);
        return 0;
    }
    switch (code) {
        case kDetailName:
            out = header.name.view();
            return 1;
        case kDetailMemo:
            out = disk::text_of(header.description);
            return 1;
        case kDetailId:
            // The id is taken from the record, yet it still needs the header to load first.
            out = Format_Item_Id(static_cast<u16>(accessory.id), kListAccessory);
            return 1;
        default:
            return 0;
    }
}

}  // namespace host
