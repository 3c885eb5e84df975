// The English edition's dated gift and the update of species 2800's baby movement table.
#include "model/files/ledger_files.h"
#include "model/item_families.h"
#include "model/world.h"
#include "simulation/special/special_links.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/fish_removal.h"
#include "tank/fish_type_copy.h"
#include "tank/special_loading.h"
#include "toolbox/bytes.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::CurrentResFile;
using toolbox::Date_Rec;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Now_Date;
using toolbox::Get_Res_Error;
using toolbox::kCodeOutOfMemory;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Map_Os_Error;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;
using toolbox::Replace_Res_From_File;
using toolbox::Res_Presence;
using toolbox::Res_Transaction_Open;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResTransaction;
using toolbox::Update_Res_File;

using sim::Set_Dated_Gift_Flag;

using model::Copy_Egg_Resources;
using model::Fish_Record;
using model::Species_Record;
using model::World;
using model::world;

namespace tank {

namespace {

constexpr Res_Type kGiftMarkerType = Four_CC("****");
constexpr i16 kGiftMarkerId = 128;
constexpr i16 kGiftSpecies = 10300;
constexpr u32 kGiftFishMinutes = 7200;
constexpr i16 kUpgradedSpecies = 2800;
constexpr Res_Type kFileVersionType = Four_CC("FiFV");
constexpr Res_Type kBabyMovesType = Four_CC("BMV#");
constexpr Res_Type kUpdatedBabyMovesType = Four_CC("BMV*");
constexpr u16 kFirstVersion = 1;
constexpr u16 kUpdatedVersion = 2;

bool in_gift_week(const Date_Rec& d) {
    return d.year == 1997 && d.month == 9 && d.day >= 9 && d.day <= 15;
}

// Marks the installation as given its gift: the marker in the global data file, written at once
// so that it outlives whatever happens to the aquarium being opened.
i16 add_gift_marker() {
    static constexpr u8 kNoName[1] = {0};
    const files::Ledgers* ledgers = Tank_Ledgers();
    const i16 global = ledgers != nullptr ? ledgers->global_file : files::kNoFile;
    if (global < 0) return kMsgResMissing;
    Mem_Handle h = New_Handle(2);
    if (h == nullptr) return kCodeOutOfMemory;
    bytes::store_u16_le(*h, 0);
    if (i16 e = Add_Res_To_File(h, kGiftMarkerType, kGiftMarkerId, kNoName, global); e != 0)
        return e;
    return Update_Res_File(global) == 1 ? 0 : Res_Write_Failure();
}

// Set when the gift went into an aquarium whose change reaches the disk with the opening's own
// commit: the installation is marked then (Mark_Given_Dated_Gift).
bool g_marker_due = false;

}  // namespace

i16 Check_Dated_Gift() {
    g_marker_due = false;
    // A marker that is stored but cannot be read counts as given: never a second gift.
    if (Res_Presence(kGiftMarkerId, kGiftMarkerType) != kMsgResMissing) return 0;
    Date_Rec today;
    Get_Now_Date(&today);
    if (!in_gift_week(today)) return 0;
    const i16 status = Give_Dated_Gift();
    Set_Dated_Gift_Flag(true);
    return status;
}

i16 Give_Dated_Gift() {
    const i16 tank = Aquarium_File();
    const i16 engine = Get_Engine_Data_File();
    // The egg and its species first, stored together: the installation counts as given its gift
    // only once the aquarium holds them. A failure leaves the aquarium as it was, with whatever
    // of species 10300 an earlier gift left in it.
    ResTransaction gift(tank);
    if (i16 e = Copy_Fish_Type_Resources(kGiftSpecies, engine, tank, 1); e != 0) return e;
    if (i16 e = Copy_Egg_Resources(kGiftSpecies, kGiftSpecies, engine, tank); e != 0) return e;
    if (!gift.commit()) return Map_Os_Error(Get_Res_Error());
    if (Res_Transaction_Open(tank)) {
        g_marker_due = true;
        return 0;
    }
    return add_gift_marker();
}

i16 Mark_Given_Dated_Gift() {
    if (!g_marker_due) return 0;
    g_marker_due = false;
    return add_gift_marker();
}

bool Dated_Gift_Marker_Due() {
    return g_marker_due;
}

i16 Expire_Gift_Fish() {
    World& w = world();
    i16 i = 0;
    while (i < w.fish.count()) {
        const Fish_Record& f = w.fish[i];
        const Species_Record* s = w.species.get(f.species);
        if (s != nullptr && s->id == kGiftSpecies && f.age > kGiftFishMinutes) {
            const i16 before = w.fish.count();
            Remove_Fish(i);
            // The next fish took the removed one's place; a fish that could not be removed
            // is passed over.
            if (w.fish.count() < before) continue;
        }
        ++i;
    }
    return 0;
}

i16 Upgrade_Fish_File_Data(i16 file) {
    CurrentResFile current(file);
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, kFileVersionType, kUpgradedSpecies) != 0) return 0;
    i16 status = 0;
    if (Get_Handle_Size(h) >= 2 && bytes::load_u16_le(*h) == kFirstVersion) {
        status = Replace_Res_From_File(kUpdatedBabyMovesType, kUpgradedSpecies,
                                       Get_Engine_Data_File(), kBabyMovesType, kUpgradedSpecies,
                                       file);
        if (status == 0) {
            bytes::store_u16_le(*h, kUpdatedVersion);
            status = Mark_And_Write_Res(h);
        }
    }
    Release_Res(h);
    Get_Res_Error();
    return status;
}

}  // namespace tank
