// Adding an accessory from an item file.
#include "model/disk/item_records.h"
#include "model/item_families.h"
#include "model/item_removal.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/picture_lists.h"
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

using sim::Add_Accessory_Process;

using model::Accessory_Record;
using model::AccessoryTable;
using model::Add_Accessory_Record;
using model::Copy_Accessory_Resources;
using model::Free_Picture_List;
using model::Init_Accessory_Record;
using model::kNoIndex;
using model::kProcessAccessory;
using model::kSceneAccessory;
using model::New_Object_Id;
using model::World;
using model::world;
using toolbox::CurrentResFile;
using toolbox::Get_Res_Error;
using toolbox::Map_Os_Error;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Rect16;
using toolbox::ResTransaction;
using toolbox::Update_Res_File;

namespace tank {

using presentation::Load_Accessory_Pictures;
using presentation::New_Accessory_Scene_Object;

namespace {

Rect16 first_picture_size(const Accessory_Record& record) {
    const Offscreen_Port* picture =
        record.pictures.count > 0 ? record.pictures.entries[0].picture.get() : nullptr;
    if (picture == nullptr) return {};
    return Offset_Rect_To_Origin(picture->port_rect);
}

// Appends the accessory, starts its process, places its scene object and stores its position;
// a failure leaves nothing of it in the tables.
i16 add_accessory_entry(Accessory_Record record, i16& index) {
    const Standing_Place place = New_Standing_Place(first_picture_size(record));
    record.horizontal = place.left;
    record.vertical = place.top;
    record.depth = place.depth;
    if (i16 e = Add_Accessory_Record(record, index); e != 0) return e;
    Set_Clock_To_Now();
    i16 e = Add_Accessory_Process(index);
    if (e == 0) e = New_Accessory_Scene_Object(index);
    if (e == 0) e = tank::write_record(record.id, Stored_Accessory(record));
    if (e != 0)
        Take_Back_Added_Entry(world().accessories, index, kSceneAccessory, kProcessAccessory);
    return e;
}

// Copies the accessory's resources from the item file under the record's id, adds its entry and
// stores its place, all in one change of the aquarium file: 0 with all of it stored, or the code
// with none of it stored and nothing of it in the tables.
i16 store_accessory(const Accessory_Record& record, i16 item_id, u16 pictures, i16 item_file,
                    i16 tank_file) {
    ResTransaction stored(tank_file);
    i16 e = Copy_Accessory_Resources(item_id, record.id, static_cast<i16>(pictures), item_file,
                                     tank_file);
    i16 index = kNoIndex;
    if (e == 0) e = add_accessory_entry(record, index);
    if (e == 0 && !stored.commit()) {
        e = Map_Os_Error(Get_Res_Error());
        Take_Back_Added_Entry(world().accessories, index, kSceneAccessory, kProcessAccessory);
    }
    return e;
}

}  // namespace

i16 Import_Accessory(i16 item_file) {
    World& w = world();
    if (w.accessories.full()) return AccessoryTable::kFullCode;
    const CurrentResFile current(item_file);
    tank::FoundRecord<disk::AccessoryDisk> found;
    if (i16 e = tank::first_record(found); e != 0) return e;
    const disk::AccessoryDisk& d = *found.record;
    // Its pictures take the ids from its own up to the next accessory's: more would be stored over
    // another accessory's pictures.
    if (d.picture_count == 0 || d.picture_count > model::kAccessoryIdStep)
        return kCodeAccessoryTooManyPictures;

    Accessory_Record record = Init_Accessory_Record();
    record.id = found.id;
    if (i16 e = Load_Accessory_Pictures(record, d.picture_count); e != 0) {
        Free_Picture_List(record.pictures);
        return e;
    }
    if (!Fits_Tank(first_picture_size(record))) {
        Free_Picture_List(record.pictures);
        return kCodeAccessoryTooWide;
    }
    const i16 id = New_Object_Id();
    record.id = id;
    record.animated = disk::bool_word_to_flag(d.animated);
    record.has_process = disk::bool_word_to_flag(d.has_process);
    record.word = d.word;
    record.spawning_place = disk::bool_word_to_flag(d.spawning_place);

    const i16 tank_file = Aquarium_File();
    const i16 e = store_accessory(record, found.id, d.picture_count, item_file, tank_file);
    if (e != 0) Free_Picture_List(record.pictures);
    Update_Res_File(tank_file);
    Get_Res_Error();
    return e;
}

}  // namespace tank
