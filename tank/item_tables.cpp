// The foods and medicines of the aquarium file: their loaders and their write-back.
#include <span>

#include "model/disk/corrections.h"
#include "model/disk/item_records.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "simulation/process_tick.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/tank_res.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace {

std::span<u8> bytes_of(Mem_Handle h) {
    return {*h, Get_Handle_Size(h)};
}

// The info record of type `D` by id, name or index, and the id it has in its file.
template <class D>
i16 load_item(i16 id, const u8* name, i16 index, std::optional<D>& out, i16& own_id) {
    Mem_Handle h = nullptr;
    const i16 load = Load_Res(id, name, index, D::kType, &h);
    if (load != 0) return load;
    own_id = id;
    if (own_id == 0) Get_Res_Id(&own_id, h);
    out = disk::unpack<D>(bytes_of(h));
    Release_Res(h);
    return out ? 0 : kCodeRecordMissing;
}

// Stores `record` into the aquarium file's own resource of that id (the fields its layout keeps
// stay as they are), marks it changed and writes it.
template <class D>
i16 write_item(i16 id, const D& record) {
    Mem_Handle h = nullptr;
    const i16 load = Load_Res_By_Id(&h, D::kType, id);
    if (load != 0) return load;
    if (Get_Res_Home_File(h) != Aquarium_File() || !disk::write_back(record, bytes_of(h))) {
        Release_Res(h);
        return kCodeRecordMissing;
    }
    const i16 code = Mark_And_Write_Res(h);
    Release_Res(h);
    return code;
}

i16 sink_value_of(i16 food_id) {
    Mem_Handle h = nullptr;
    if (Load_Res_By_Id(&h, disk::FoodSinkDisk::kType, food_id) != 0) {
        return disk::FoodSinkDisk::kWhenMissing;
    }
    const auto sink = disk::unpack<disk::FoodSinkDisk>(bytes_of(h));
    Release_Res(h);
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

disk::DrugDisk drug_disk_of(const Drug_Record& r) {
    disk::DrugDisk d;
    d.kind = r.kind;
    d.stock = r.stock;
    d.effects = disk::reals_to_milli(r.effects);
    d.potency = r.potency;
    d.dose = r.dose;
    return d;
}

// Writes every record of the table whose changed byte is 1; a record whose write failed keeps
// its byte and the sweep goes on. The first error.
template <class Table, class ToDisk>
i16 save_changed(Table& table, ToDisk to_disk) {
    i16 first_error = 0;
    for (i16 i = 0; i < table.count(); ++i) {
        auto& record = table[i];
        if (record.changed != 1) continue;
        const i16 e = write_item(record.id, to_disk(record));
        if (e == 0) {
            record.changed = 0;
        } else if (first_error == 0) {
            first_error = e;
        }
    }
    return first_error;
}

}  // namespace

// The food's pictures belong to the tank presentation, which loads them with the tank picture.
i16 Load_Food_Record(i16 id, const u8* name, i16 index) {
    std::optional<disk::FoodDisk> d;
    i16 food_id = 0;
    if (i16 e = load_item(id, name, index, d, food_id); e != 0) return e;
    disk::fix_food_record(*d, food_id);
    Food_Record record;
    record.id = food_id;
    record.type_code = d->type_code;
    record.stock = d->stock;
    record.portion = d->portion;
    record.composition = d->composition;
    record.piece_size = d->piece_size;
    record.amount_lying = d->amount_lying;
    record.sink_value = sink_value_of(food_id);
    record.changed = 0;
    i16 slot = 0;
    if (i16 e = Add_Food_Record(record, slot); e != 0) return e;
    return record.amount_lying > 0 ? Add_Food_Process(slot) : 0;
}

i16 Load_Drug_Record(i16 id, const u8* name, i16 index) {
    std::optional<disk::DrugDisk> d;
    i16 drug_id = 0;
    if (i16 e = load_item(id, name, index, d, drug_id); e != 0) return e;
    disk::fix_drug_resource(*d, drug_id);
    Drug_Record record;
    record.id = drug_id;
    record.kind = d->kind;
    record.stock = d->stock;
    record.cure_mask = d->cure_mask;
    record.effects = disk::milli_to_reals(d->effects);
    record.potency = d->potency;
    record.colour = Rgb48{d->colour[0], d->colour[1], d->colour[2]};
    record.dose = d->dose;
    record.changed = 0;
    i16 slot = 0;
    if (i16 e = Add_Drug_Record(record, slot); e != 0) return e;
    return record.dose > 0 ? Add_Drug_Process(slot) : 0;
}

i16 Save_Changed_Foods() {
    return save_changed(world().foods, food_disk_of);
}
i16 Save_Changed_Drugs() {
    return save_changed(world().drugs, drug_disk_of);
}
