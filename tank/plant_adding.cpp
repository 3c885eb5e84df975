// Adding a plant, and its plant type when the tank lacks it, from an item file.
#include "model/disk/item_records.h"
#include "model/item_families.h"
#include "model/item_removal.h"
#include "model/lifecycle.h"
#include "model/lookups.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/plant_pictures.h"
#include "presentation/scene_objects.h"
#include "simulation/process_tick.h"
#include "tank/added_entry.h"
#include "tank/aquarium_state.h"
#include "tank/item_adding.h"
#include "tank/item_loaders.h"
#include "tank/res_records.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using sim::Add_Plant_Process;

using model::Add_Plant_Record;
using model::Copy_Plant_Resources;
using model::Find_Plant_Type_By_Name;
using model::Init_Plant_Record;
using model::kNoIndex;
using model::kProcessPlant;
using model::kScenePlant;
using model::Name255;
using model::Plant_Record;
using model::PlantTable;
using model::Remove_Plant_Type;
using model::World;
using model::world;
using toolbox::CurrentResFile;
using toolbox::Get_Res_Error;
using toolbox::kMsgResMissing;
using toolbox::Map_Os_Error;
using toolbox::New_Res_Id;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Rect16;
using toolbox::ResTransaction;

namespace tank {

using presentation::New_Plant_Scene_Object;
using presentation::Write_Plant_Origin_Res;

namespace {

constexpr i16 kLowestNewPlantId = 128;
constexpr i16 kFirstNumberedPlantId = 200;

// The plant's number within its type: its place among the type's plants of the item file,
// counted from the type's code (from 0 when no open file holds the type's record). 0, or the
// code of a type record that is there but cannot be read (memory, disk): a number counted from 0
// instead would be kept in the plant's records for good.
i16 plant_number(i16 plant_id, const u8* type_name, i16& number) {
    if (plant_id < kFirstNumberedPlantId) {
        number = static_cast<i16>(plant_id - kLowestNewPlantId);
        return 0;
    }
    tank::FoundRecord<disk::PlantTypeDisk> type;
    const i16 e = tank::load_record(0, type_name, 0, type);
    if (e != 0 && e != kMsgResMissing) return e;
    number =
        static_cast<i16>(plant_id - (type.record ? static_cast<i16>(type.record->type_code) : 0));
    return 0;
}

bool type_has_plants(i16 type) {
    const PlantTable& plants = world().plants;
    for (i16 i = 0; i < plants.count(); ++i) {
        if (plants[i].type == type) return true;
    }
    return false;
}

// Appends the plant, starts its process and places its scene object; a failure leaves nothing.
i16 add_plant_entry(Plant_Record record, i16& index) {
    const Standing_Place place = New_Standing_Place(Offset_Rect_To_Origin(record.picture_rect));
    record.horizontal = place.left;
    record.vertical = place.top;
    record.depth = place.depth;
    if (i16 e = Add_Plant_Record(record, index); e != 0) return e;
    Set_Clock_To_Now();
    i16 e = Add_Plant_Process(index);
    if (e == 0) e = New_Plant_Scene_Object(index);
    if (e != 0) Take_Back_Added_Entry(world().plants, index, kScenePlant, kProcessPlant);
    return e;
}

disk::PlantDisk stored_plant(const Plant_Record& p, const disk::PlantDisk& from) {
    disk::PlantDisk d = from;
    d.picture_rect = {p.picture_rect.top, p.picture_rect.left, p.picture_rect.bottom,
                      p.picture_rect.right};
    d.position_h = p.horizontal;
    d.position_v = p.vertical;
    d.depth = p.depth;
    return d;
}

}  // namespace

i16 Add_Plant_From_Resource(i16 plant_id, i16 item_file) {
    World& w = world();
    if (w.plants.full()) return PlantTable::kFullCode;
    const CurrentResFile current(item_file);
    tank::FoundRecord<disk::PlantDisk> found;
    if (i16 e = tank::load_record(plant_id, nullptr, 0, found); e != 0) return e;
    if (!found.record) return kCodeRecordMissing;
    const disk::PlantDisk& d = *found.record;
    const Rect16 rect{d.picture_rect.top, d.picture_rect.left, d.picture_rect.bottom,
                      d.picture_rect.right};
    if (!Fits_Tank(Offset_Rect_To_Origin(rect))) return kCodePlantTooWide;

    // The plant's records, and its type's when it brings one, reach the aquarium file in one
    // change: a failure or a kill at any moment leaves the file with all of them or none.
    const i16 tank_file = Aquarium_File();
    ResTransaction change(tank_file);
    Name255 type_name;
    tank::copy_name(type_name, d.type_name);
    i16 type = kNoIndex;
    const bool new_type = Find_Plant_Type_By_Name(type, type_name.data()) != 0;
    if (new_type) {
        if (i16 e = Load_Plant_Type_From(plant_id, type_name.data(), item_file, type); e != 0)
            return e;
    }

    const i16 id = New_Res_Id(disk::PlantDisk::kType);
    Plant_Record plant;
    Init_Plant_Record(plant);
    plant.id = static_cast<u16>(id);
    plant.type = type;
    plant.picture_rect = rect;

    i16 e = plant_number(plant_id, type_name.data(), plant.picture);
    if (e == 0) e = Write_Plant_Origin_Res(plant.picture, id);
    if (e == 0) e = Copy_Plant_Resources(plant_id, id, item_file, tank_file);
    i16 index = kNoIndex;
    if (e == 0) e = add_plant_entry(plant, index);
    const bool in_table = e == 0;
    if (e == 0) e = tank::write_record(id, stored_plant(w.plants[index], d));
    if (e == 0 && !change.commit()) e = Map_Os_Error(Get_Res_Error());
    if (e != 0) {
        if (in_table) Take_Back_Added_Entry(w.plants, index, kScenePlant, kProcessPlant);
        if (new_type && !type_has_plants(type)) Remove_Plant_Type(type);
    }
    return e;  // a change not committed is dropped: the aquarium file as before
}

}  // namespace tank
