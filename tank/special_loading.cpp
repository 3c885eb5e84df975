// Special accessories at load and the egg of species 11200 given for a contact object.
#include "tank/special_loading.h"

#include "model/disk/fish_records.h"
#include "model/item_families.h"
#include "model/item_removal.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "simulation/numerics.h"
#include "simulation/special/letters.h"
#include "simulation/special/rewards.h"
#include "simulation/special/special_links.h"
#include "simulation/special/tank_objects.h"
#include "simulation/special/visits.h"
#include "tank/aquarium_state.h"
#include "tank/fish_type_copy.h"
#include "tank/res_records.h"
#include "toolbox/clock.h"
#include "toolbox/host_services.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Language;
using toolbox::Get_Res_Error;
using toolbox::Get_Unique_Res_Id;
using toolbox::kMsgResMissing;
using toolbox::Map_Os_Error;
using toolbox::Res_Presence;
using toolbox::Res_Presence_In_Cur_File;
using toolbox::Res_Type;
using toolbox::ResTransaction;

using sim::Accessory_Matches_Template;
using sim::Assign_Special_Targets_A;
using sim::Assign_Special_Targets_B;
using sim::Send_Letter_Family_Unless_Pending;
using sim::Set_Dated_Gift_Flag;
using sim::Update_Accessory_Pictures;

using model::Accessory_Record;
using model::Add_Special_Object_A;
using model::Add_Special_Object_B;
using model::Copy_Egg_Resources;
using model::kNoIndex;
using model::kPointsType;
using model::Load_Special_Word;
using model::Read_Special_Word;
using model::Remove_Accessory;
using model::Remove_Special_Res;
using model::Set_Special_Object_A;
using model::Set_Special_Object_B;
using model::Special_Object_Table;
using model::special_table;
using model::SpecialTable;
using model::World;
using model::world;

namespace tank {

namespace {

constexpr Res_Type kTemplateType = Four_CC("AcH*");
constexpr Res_Type kHeaderType = Four_CC("AccH");
// Classify_Special_Accessory walks the ids from this one to kHealingTemplate, so these two must
// stay the lowest and highest template ids.
constexpr i16 kTableATemplate = 128;
constexpr i16 kTableBTemplate = 129;
constexpr i16 kContactTemplate = 131;
constexpr i16 kChangingTemplate = 132;
constexpr i16 kHealingTemplate = 133;
constexpr i16 kContactKind = 1;
constexpr i16 kHealingKind = 2;
constexpr i16 kChangingKind = 3;
constexpr i16 kSpecies11200 = 11200;
constexpr i16 kGiftClutchesAtLeast = 3;

// Joins the table when the accessory matches its template: true when it matched (the status of
// registering it in `status`).
bool join_table(SpecialTable which, i16 accessory, i16 template_id, i16& status) {
    Special_Object_Table& t = special_table(which);
    // A full table answers false without touching the status, so the accessory is still compared
    // with the templates that follow.
    if (t.full() || !Accessory_Matches_Template(accessory, template_id)) return false;
    const i16 id = world().accessories[accessory].id;
    u32 stored = 0;
    const i16 read = Load_Special_Word(kPointsType, id, stored);
    // Points already stored are passed on as they are; only an accessory without any goes through
    // the Add call, which also gets its resource id.
    if (read == 0) {
        if (which == SpecialTable::kA) Set_Special_Object_A(t.count, accessory, stored);
        else Set_Special_Object_B(t.count, accessory, stored);
        status = 0;
    } else if (read == kMsgResMissing) {
        status = which == SpecialTable::kA ? Add_Special_Object_A(t.count, accessory, id)
                                           : Add_Special_Object_B(t.count, accessory, id);
    } else {
        // Points that are stored but cannot be read are never replaced by a new count of 0.
        status = read;
    }
    // The count is also the index of the next free slot, so it moves only on success: after a
    // failure at slot 2 the next accessory uses slot 2 again. The result stays true even then, so
    // that the caller returns the status instead of trying other templates.
    if (status == 0) ++t.count;
    return true;
}

// Writes the given clutch's birth place, laying time and place: 0 or the failure.
i16 stamp_gift_egg(i16 egg_id, const Accessory_Record& object) {
    // Both records must be readable before either is changed; one that is absent or corrupt ends
    // the stamping with nothing written.
    auto header = tank::read_by_id<disk::Fish_Header_Record>(disk::Fish_Header_Record::kEggType,
                                                             egg_id);
    auto info = tank::read_by_id<disk::Egg_Info_Record>(egg_id);
    if (!header || !info) return kMsgResMissing;
    const std::string name = Get_Tank_Name();
    // The tank's name is cut to the field's capacity first. If it still cannot be converted, the
    // birth place copied with the egg stays.
    if (auto place = decltype(header->birthPlace)::from(
            std::string_view(name).substr(0, decltype(header->birthPlace)::kCapacity)))
        header->birthPlace = *place;
    info->laid_time = Get_Current_Seconds();
    info->position_h = object.horizontal;
    info->position_v = object.vertical;
    info->depth = object.depth;
    // The header is written before the egg's info, and a failure of the second write leaves the
    // first done. The transaction opened by Give_Egg_Gift_11200 covers both.
    if (i16 e = tank::write_record(disk::Fish_Header_Record::kEggType, egg_id, *header); e != 0)
        return e;
    return tank::write_record(egg_id, *info);
}

}  // namespace

// The tests run in a fixed order and the first match decides: table A, table B, contact, changing,
// healing. An index without an accessory, or an accessory that matches nothing, gives 0.
i16 Classify_Special_Accessory(i16 accessory) {
    Accessory_Record* a = world().accessories.get(accessory);
    if (a == nullptr) return 0;
    if (i16 e = Res_Presence(a->id, kHeaderType); e != 0) return e;
    // Every template from 128 to 133 must be present before anything is compared, including 130,
    // which no comparison here uses. The first one that fails the check ends the classification
    // with its code.
    for (i16 id = kTableATemplate; id <= kHealingTemplate; ++id) {
        if (i16 e = Res_Presence(id, kTemplateType); e != 0) return e;
    }
    i16 status = 0;
    if (join_table(SpecialTable::kA, accessory, kTableATemplate, status)) return status;
    if (join_table(SpecialTable::kB, accessory, kTableBTemplate, status)) return status;
    if (Accessory_Matches_Template(accessory, kContactTemplate)) {
        a->special_kind = kContactKind;
        a->spawning_place = 1;
        World& w = world();
        // One gift at most is pending per load. A second contact object met while one is pending
        // is still marked as a contact but keeps its count for a later load. The giving object
        // stays in its table until After_Accessories_Loaded removes it.
        if (w.pending_gift == kNoIndex) {
            bool given = false;
            if (i16 e = Give_Egg_Gift_11200(accessory, given); e != 0) return e;
            if (given) w.pending_gift = accessory;
        }
    } else if (Accessory_Matches_Template(accessory, kChangingTemplate)) {
        a->special_kind = kChangingKind;
    } else if (Accessory_Matches_Template(accessory, kHealingTemplate)) {
        a->special_kind = kHealingKind;
    }
    return 0;
}

i16 Give_Egg_Gift_11200(i16 accessory, bool& given) {
    given = false;
    const World& w = world();
    const Accessory_Record* a = w.accessories.get(accessory);
    if (a == nullptr) return 0;
    u32 stored = 0;
    if (!Read_Special_Word(kPointsType, a->id, stored)) return 0;
    // The count is the low half of the stored word, taken as signed: 0x00020005 gives 5, while a
    // low half of 0x8000 or more turns negative and fails the minimum below.
    const auto clutches = static_cast<i16>(stored & 0xFFFF);
    if (clutches < kGiftClutchesAtLeast) return 0;
    // The dirtier the filter, the fewer clutches are needed, by the first decimal of dirtiness
    // alone: 0.75 gives 7, so 3 are needed; 0.2 gives 2, so 8; 0.0 and 1.0 both give 0, so 10. At
    // 0.95 the need is 1, but the minimum of 3 checked above still holds.
    const i32 need = 10 - sim::trunc_i32(w.filter.dirtiness * 10) % 10;
    if (need > clutches) return 0;

    const i16 tank_file = Aquarium_File();
    const i16 engine_file = Get_Engine_Data_File();
    // A clutch without its species, or a gift given twice, is never stored: a failure at any
    // step drops the whole change, and the object keeps its count for the next load.
    ResTransaction gift(tank_file);
    i16 egg_id = 0;
    {
        // The new id has to be unused in the aquarium file, so that file is made current while the
        // id is chosen.
        CurrentResFile current(tank_file);
        egg_id = Get_Unique_Res_Id(disk::Egg_Info_Record::kType);
    }
    if (i16 e = Copy_Egg_Resources(kSpecies11200, egg_id, engine_file, tank_file); e != 0) return e;
    if (i16 e = stamp_gift_egg(egg_id, *a); e != 0) return e;
    i16 species = 0;
    {
        // The question goes to the aquarium file alone; a search through all open files could find
        // the engine's own copy and leave the tank without the species.
        CurrentResFile current(tank_file);
        species = Res_Presence_In_Cur_File(kSpecies11200, Four_CC("FsTI"));
    }
    // Only a tank without the species gets the engine's: one that is stored but cannot be read
    // now is the tank's own and stays.
    if (species == kMsgResMissing) {
        if (i16 e = Copy_Fish_Type_Resources(kSpecies11200, engine_file, tank_file, 11); e != 0)
            return e;
    }
    // The count is spent inside the same transaction as the egg, so neither can be stored without
    // the other.
    if (i16 e = Remove_Special_Res(kPointsType, a->id); e != 0) return e;
    // Success is reported and the letters are sent only after the commit, so a gift that was not
    // stored is never announced.
    if (!gift.commit()) return Map_Os_Error(Get_Res_Error());
    given = true;
    Send_Letter_Family_Unless_Pending(11000);
    return 0;
}

i16 After_Accessories_Loaded() {
    World& w = world();
    if (w.accessories.count() > 0) Update_Accessory_Pictures();
    // Clearing the index after the removal lets a later load give again and keeps a stale index
    // from removing another accessory.
    if (w.pending_gift != kNoIndex) {
        Remove_Accessory(w.pending_gift);
        w.pending_gift = kNoIndex;
    }
    // The flag is cleared whatever the language, so nothing from an earlier aquarium carries over;
    // languages without the check return 0.
    Set_Dated_Gift_Flag(false);
    return Get_Language() == 1 ? Check_Dated_Gift() : 0;
}

void After_Fish_Loaded() {
    if (special_table(SpecialTable::kA).count > 0) Assign_Special_Targets_A(true);
    if (special_table(SpecialTable::kB).count > 0) Assign_Special_Targets_B(true);
}

void After_Catch_Up() {
    // A flag raised since After_Accessories_Loaded ends here, so it lasts through the catch-up and
    // no longer.
    Set_Dated_Gift_Flag(false);
}

void After_Tank_Shown() {
    if (Get_Language() == 1) Expire_Gift_Fish();
}

}  // namespace tank
