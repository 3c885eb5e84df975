// Importing a food or a medicine: a new entry, or more stock for the one the tank has.
#include <algorithm>

#include "model/disk/item_records.h"
#include "model/item_families.h"
#include "model/lookups.h"
#include "model/world.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/item_import.h"
#include "tank/res_records.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using model::Copy_Drug_Resources;
using model::Copy_Food_Resources;
using model::DrugTable;
using model::Find_Drug_By_Id;
using model::Find_Food_By_Id;
using model::FoodTable;
using model::kNoIndex;
using model::World;
using model::world;

using toolbox::CurrentResFile;
using toolbox::Get_Res_Error;
using toolbox::Map_Os_Error;
using toolbox::ResTransaction;
using toolbox::Update_Res_File;

namespace tank {

namespace {

template <class Record>
void add_stock(Record& record, i16 stock) {
    record.stock = static_cast<i16>(
        std::clamp<int>(record.stock + std::max<int>(stock, 0), 0, kMaxImportedStock));
    record.changed = 1;
}

// The new entry: the item's resources copied into the aquarium file and the entry loaded from
// there as the tank's own, without a process (the stock waits in its tin), in one change of the
// file: 0 with all of it stored, or the code with none of it stored and no entry in the table.
template <class Table, class Copy, class Load>
i16 add_new(Table& table, Copy copy, Load load) {
    const i16 tank_file = Aquarium_File();
    ResTransaction stored(tank_file);
    i16 e = copy(tank_file);
    i16 slot = kNoIndex;
    if (e == 0) e = load(slot);
    if (e == 0 && !stored.commit()) {
        e = Map_Os_Error(Get_Res_Error());
        table.remove(slot);
    }
    return e;
}

i16 finish(i16 code) {
    Update_Res_File(Aquarium_File());
    Get_Res_Error();
    return code;
}

}  // namespace

i16 Import_Food(i16 item_file) {
    World& w = world();
    if (w.foods.full()) return FoodTable::kFullCode;
    const CurrentResFile current(item_file);
    tank::FoundRecord<disk::FoodDisk> found;
    if (i16 e = tank::first_record(found); e != 0) return e;
    const i16 id = found.id;
    if (const i16 food = Find_Food_By_Id(id); food != kNoIndex) {
        add_stock(w.foods[food], found.record->stock);
        return finish(0);
    }
    const auto pictures = static_cast<i16>(found.record->picture_count);
    return finish(add_new(
        w.foods, [&](i16 tank) { return Copy_Food_Resources(id, pictures, item_file, tank); },
        [&](i16& slot) { return Add_Food_Entry(id, nullptr, 0, slot); }));
}

i16 Import_Drug(i16 item_file) {
    World& w = world();
    if (w.drugs.full()) return DrugTable::kFullCode;
    const CurrentResFile current(item_file);
    tank::FoundRecord<disk::DrugDisk> found;
    if (i16 e = tank::first_record(found); e != 0) return e;
    const i16 id = found.id;
    if (const i16 drug = Find_Drug_By_Id(id); drug != kNoIndex) {
        add_stock(w.drugs[drug], found.record->stock);
        return finish(0);
    }
    return finish(add_new(
        w.drugs, [&](i16 tank) { return Copy_Drug_Resources(id, item_file, tank); },
        [&](i16& slot) { return Add_Drug_Entry(id, nullptr, 0, slot); }));
}

}  // namespace tank
