// Loading the accessories of the aquarium file.
#include <span>

#include "model/disk/item_records.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/world.h"
#include "presentation/picture_lists.h"
#include "presentation/scene_objects.h"
#include "simulation/process_tick.h"
#include "tank/item_loaders.h"
#include "tank/res_records.h"
#include "tank/tank_res.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tank/special_loading.h"

using sim::Add_Accessory_Process;

using model::Accessory_Record;
using model::Add_Accessory_Record;
using model::Free_Picture_List;
using model::Init_Accessory_Record;
using model::kNoIndex;
using model::Remove_Processes_Of;
using model::world;

namespace tank {

using presentation::Load_Accessory_Pictures;
using presentation::New_Accessory_Scene_Object;

namespace {

constexpr i16 kProcessKindAccessory = 8;
// The picture loader's code that is reported to callers as kAccessoryPicturesMissing: 23 becomes
// 11, other codes pass through unchanged.
constexpr i16 kNoPictureLoaded = 23;
constexpr i16 kAccessoryPicturesMissing = 11;

// The processes go first, while `index` still names this accessory, and the pictures are freed
// before the table entry that holds them is removed.
void remove_accessory(i16 index) {
    Remove_Processes_Of(kProcessKindAccessory, index);
    Free_Picture_List(world().accessories[index].pictures);
    world().accessories.remove(index);
}

}  // namespace

// Builds the record locally, loads its pictures, then enters it in the table and gives it a
// process and a scene object. Each failure before the final classification undoes the steps
// already made, so the caller has nothing to clean up.
i16 Load_Accessory_Record(i16 id, const u8* name, i16 index) {
    tank::FoundRecord<disk::AccessoryDisk> found;
    if (i16 e = tank::load_record(id, name, index, found); e != 0) return e;
    const i16 own_id = found.id;
    const auto& d = found.record;
    // A load can report success and still bring no record, so this is checked before `d` is read.
    if (!d) return kCodeRecordMissing;

    Accessory_Record record = Init_Accessory_Record();
    // The id comes from the record that was found, not from the `id` argument, as the lookup also
    // takes a name and an index.
    record.id = own_id;
    record.horizontal = d->position_h;
    record.vertical = d->position_v;
    record.depth = static_cast<i16>(d->depth);
    record.animated = disk::bool_word_to_flag(d->animated);
    record.has_process = disk::bool_word_to_flag(d->has_process);
    record.word = d->word;
    record.spawning_place = disk::bool_word_to_flag(d->spawning_place);
    if (i16 e = Load_Accessory_Pictures(record, d->picture_count); e != 0) {
        // Pictures loaded before the failure are still held by the local record and must be freed
        // here.
        Free_Picture_List(record.pictures);
        return e == kNoPictureLoaded ? kAccessoryPicturesMissing : e;
    }
    i16 slot = kNoIndex;
    if (i16 e = Add_Accessory_Record(record, slot); e != 0) {
        // The table did not take the record, so its pictures are freed through the local one; once
        // it is added, remove_accessory frees them through the table entry.
        Free_Picture_List(record.pictures);
        return e;
    }
    i16 e = Add_Accessory_Process(slot);
    if (e == 0) e = New_Accessory_Scene_Object(slot);
    // The scene object is the last step tried, so on failure there is only a process, the pictures
    // and the table entry to take back.
    if (e != 0) {
        remove_accessory(slot);
        return e;
    }
    // A failure here leaves the accessory in the tank.
    return Classify_Special_Accessory(slot);
}

}  // namespace tank
