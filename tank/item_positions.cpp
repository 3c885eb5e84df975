// Writing a plant's or an accessory's place back into the aquarium file.
#include "model/world.h"
#include "tank/item_loaders.h"
#include "tank/res_records.h"

using model::Accessory_Record;
using model::Plant_Record;
using model::world;

namespace tank {

// Builds the stored form from the live record alone, without touching the file, and Save_Accessory
// writes the result. Flags become Boolean words, and the picture count is taken from the loaded
// picture list.
disk::AccessoryDisk Stored_Accessory(const Accessory_Record& a) {
    disk::AccessoryDisk d;
    d.position_h = a.horizontal;
    d.position_v = a.vertical;
    d.depth = static_cast<u16>(a.depth);
    d.animated = disk::flag_to_bool_word(a.animated);
    d.has_process = disk::flag_to_bool_word(a.has_process);
    d.picture_count = static_cast<u16>(a.pictures.count);
    d.word = a.word;
    d.spawning_place = disk::flag_to_bool_word(a.spawning_place);
    return d;
}

// `plant` is the index in the plant table, while the resource is found by the record's own id. An
// empty slot returns kCodeRecordMissing before anything is written.
i16 Save_Plant_To_Tank_File(i16 plant) {
    const Plant_Record* p = world().plants.get(plant);
    if (p == nullptr) return kCodeRecordMissing;
    // The stored type name stays as it is.
    disk::PlantDisk d;
    // The values are given by position, so the order top, left, bottom, right must stay.
    d.picture_rect = {p->picture_rect.top, p->picture_rect.left, p->picture_rect.bottom,
                      p->picture_rect.right};
    d.position_h = p->horizontal;
    d.position_v = p->vertical;
    d.depth = p->depth;
    return tank::write_record(static_cast<i16>(p->id), d);
}

i16 Save_Accessory(i16 accessory) {
    const Accessory_Record* a = world().accessories.get(accessory);
    if (a == nullptr) return kCodeRecordMissing;
    return tank::write_record(a->id, Stored_Accessory(*a));
}

}  // namespace tank
