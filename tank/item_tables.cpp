// The foods and medicines of the aquarium file: their loaders and their write-back.
#include <span>

#include "model/disk/corrections.h"
#include "model/disk/item_records.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "simulation/process_tick.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/res_records.h"
#include "tank/tank_res.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using sim::Add_Drug_Process;
using sim::Add_Food_Process;

using model::Add_Drug_Record;
using model::Add_Food_Record;
using model::Drug_Record;
using model::Food_Record;
using model::Free_Picture_List;
using model::world;
using toolbox::Four_CC;
using toolbox::Load_Picture_List;
using toolbox::Rgb48;

namespace tank {

namespace {

i16 sink_value_of(i16 food_id) {
    const auto sink = tank::read_by_id<disk::FoodSinkDisk>(food_id);
    return sink ? sink->sink_value : disk::FoodSinkDisk::kWhenMissing;
}

disk::FoodDisk food_disk_of(const Food_Record& r) {
    disk::FoodDisk d;
    d.type_code = r.type_code;
    d.stock = r.stock;
    d.portion = r.portion;
    d.composition = r.composition;
    d.piece_size = r.piece_size;
    d.amount_lying = r.amount_lying;
    return d;
}
void food_from(const disk::FoodDisk& d, Food_Record& r) {
    r.type_code = d.type_code;
    r.stock = d.stock;
    r.portion = d.portion;
    r.composition = d.composition;
    r.piece_size = d.piece_size;
    r.amount_lying = d.amount_lying;
}

disk::DrugDisk drug_disk_of(const Drug_Record& r) {
    disk::DrugDisk d;
    d.kind = r.kind;
    d.stock = r.stock;
    d.effects = disk::reals_to_milli(r.effects);
    d.potency = r.potency;
    d.dose = r.dose;
    return d;
}
// Also the cure mask and the colour, which the write-back keeps as stored.
void drug_from(const disk::DrugDisk& d, Drug_Record& r) {
    r.kind = d.kind;
    r.stock = d.stock;
    r.cure_mask = d.cure_mask;
    r.effects = disk::milli_to_reals(d.effects);
    r.potency = d.potency;
    r.colour = Rgb48{d.colour[0], d.colour[1], d.colour[2]};
    r.dose = d.dose;
}

// Writes every record of the table whose changed byte is 1; a record whose write failed keeps
// its byte and the sweep goes on. The first error.
template <class Table, class ToDisk>
i16 save_changed(Table& table, ToDisk to_disk) {
    i16 first_error = 0;
    for (i16 i = 0; i < table.count(); ++i) {
        auto& record = table[i];
        if (record.changed != 1) continue;
        const i16 e = tank::write_record(record.id, to_disk(record));
        if (e == 0) {
            record.changed = 0;
        } else if (first_error == 0) {
            first_error = e;
        }
    }
    return first_error;
}

// Adds a food or medicine entry with `add`, then its process when `running` says one is under
// way (food lying in the tank, a dose being given); a process that does not fit takes the entry
// back. 0 or the code.
template <class Table, class Running>
i16 load_with_process(Table& table, i16 (*add)(i16, const u8*, i16, i16&), Running running,
                      i16 (*start)(i16), i16 id, const u8* name, i16 index) {
    i16 slot = 0;
    if (i16 e = add(id, name, index, slot); e != 0) return e;
    const i16 e = running(table[slot]) ? start(slot) : 0;
    if (e != 0) table.remove(slot);
    return e;
}

}  // namespace

i16 Add_Food_Entry(i16 id, const u8* name, i16 index, i16& slot) {
    tank::FoundRecord<disk::FoodDisk> found;
    if (i16 e = tank::load_record(id, name, index, found); e != 0) return e;
    auto& d = found.record;
    if (!d) return kCodeRecordMissing;
    const i16 food_id = found.id;
    disk::fix_food_record(*d, food_id);
    Food_Record record;
    record.id = food_id;
    food_from(*d, record);
    record.sink_value = sink_value_of(food_id);
    record.changed = 0;
    if (i16 e = Load_Picture_List(food_id, static_cast<i16>(d->picture_count), Four_CC("FDPC"),
                                  &record.pictures);
        e != 0)
        return e;
    const i16 e = Add_Food_Record(record, slot);
    if (e != 0) Free_Picture_List(record.pictures);
    return e;
}

i16 Add_Drug_Entry(i16 id, const u8* name, i16 index, i16& slot) {
    tank::FoundRecord<disk::DrugDisk> found;
    if (i16 e = tank::load_record(id, name, index, found); e != 0) return e;
    auto& d = found.record;
    if (!d) return kCodeRecordMissing;
    const i16 drug_id = found.id;
    disk::fix_drug_resource(*d, drug_id);
    Drug_Record record;
    record.id = drug_id;
    drug_from(*d, record);
    record.changed = 0;
    return Add_Drug_Record(record, slot);
}

i16 Load_Food_Record(i16 id, const u8* name, i16 index) {
    return load_with_process(
        world().foods, Add_Food_Entry, [](const Food_Record& f) { return f.amount_lying > 0; },
        Add_Food_Process, id, name, index);
}

i16 Load_Drug_Record(i16 id, const u8* name, i16 index) {
    return load_with_process(
        world().drugs, Add_Drug_Entry, [](const Drug_Record& d) { return d.dose > 0; },
        Add_Drug_Process, id, name, index);
}

i16 Save_Changed_Foods() {
    return save_changed(world().foods, food_disk_of);
}
i16 Save_Changed_Drugs() {
    return save_changed(world().drugs, drug_disk_of);
}

}  // namespace tank
