// Loading the plant types and plants of the aquarium file.
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "model/disk/item_records.h"
#include "model/files/res_scope.h"
#include "model/item_families.h"
#include "model/item_removal.h"
#include "model/lifecycle.h"
#include "model/lookups.h"
#include "model/process_list.h"
#include "model/world.h"
#include "presentation/plant_pictures.h"
#include "presentation/scene_objects.h"
#include "simulation/process_tick.h"
#include "tank/aquarium_state.h"
#include "tank/item_loaders.h"
#include "tank/res_records.h"
#include "tank/tank_res.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using sim::Add_Plant_Process;

using model::Add_Plant_Record;
using model::Add_Plant_Type_Record;
using model::Copy_Plant_Type_Resources;
using model::Find_Plant_Type_By_Name;
using model::Free_Picture_List;
using model::Init_Plant_Record;
using model::Init_Plant_Type_Record;
using model::kNoIndex;
using model::Name255;
using model::Picture_List;
using model::Plant_Record;
using model::Plant_Type_Record;
using model::Remove_Plant_Type_Resources;
using model::Remove_Processes_Of;
using model::Report_Resource_Removal;
using model::world;
using toolbox::Count_Cur_File_Res;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::kMsgResMissing;
using toolbox::Load_Picture_List;
using toolbox::OsErr;
using toolbox::Res_Type;

namespace tank {

using presentation::Build_Plant;
using presentation::New_Plant_Scene_Object;
using presentation::Plant_Class_For_Type;
using presentation::Plant_Shape_For_Size;
using presentation::Write_Plant_Origin_Res;
using presentation::Write_Plant_Picture_Name_Res;
using presentation::Write_Plant_Segment_Res;

namespace {

constexpr i16 kProcessKindPlant = 6;
constexpr i16 kNoPictureLoaded = 23;
constexpr i16 kPlantPicturesMissing = 17;
constexpr Res_Type kPlantPictureType = Four_CC("PLPC");
// One plant type of old files shares its code with another and is built as its own class.
constexpr u16 kSharedTypeCode = 3200;
constexpr u16 kSharedTypeOwnCode = 3250;
constexpr std::string_view kSharedTypeName = "BoiviniBIG";

std::string_view view_of(const Name255& name) {
    return {reinterpret_cast<const char*>(name.data() + 1), name[0]};
}

// The number of size variants of the type into `picture_class`: its 'PTSN', else the default of
// its code, kept as a new 'PTSN' in the aquarium file. 0, or the load's code when a stored 'PTSN'
// cannot be read (it is not replaced by the default).
i16 picture_class_of(u16 type_code, const Name255& name, u16& picture_class) {
    std::optional<disk::PlantClassDisk> stored;
    const i16 read =
        tank::read_stored(disk::PlantClassDisk::kType, static_cast<i16>(type_code), stored);
    if (read != 0 && read != kMsgResMissing) return read;
    if (stored) {
        picture_class = stored->picture_class;
        return 0;
    }
    const u16 code = type_code == kSharedTypeCode && view_of(name) == kSharedTypeName
                         ? kSharedTypeOwnCode
                         : type_code;
    picture_class = static_cast<u16>(Plant_Class_For_Type(static_cast<i16>(code)));
    // A class that cannot be kept is derived again at the next load.
    Write_Plant_Picture_Name_Res(static_cast<i16>(type_code), static_cast<i16>(picture_class),
                                 name.data());
    return 0;
}

// The type record of a 'PlTI' named `name`, without its pictures.
Plant_Type_Record plant_type_from(const disk::PlantTypeDisk& d, const Name255& name) {
    Plant_Type_Record type;
    Init_Plant_Type_Record(type);
    type.name = name;
    type.oxygen_factor = static_cast<i16>(d.oxygen_factor);
    type.carbon_dioxide_factor = static_cast<i16>(d.carbon_dioxide_factor);
    type.nitric_acid_factor = static_cast<i16>(d.nitric_acid_factor);
    type.animated = disk::bool_word_to_flag(d.animated);
    type.spawning_place = disk::bool_word_to_flag(d.spawning_place);
    return type;
}

// The type's size variants and, for an animated type, its frames (its consecutive pictures from
// its code on); then the type joins its table as `slot`. 0, or the code with nothing kept.
i16 build_and_add(Plant_Type_Record& type, const disk::PlantTypeDisk& d, u16 variants, i16& slot) {
    const i16 code = static_cast<i16>(d.type_code);
    i16 e = Build_Plant(code, static_cast<i16>(variants), kPlantPictureType, type.pictures,
                        type.name.data());
    if (e == 0 && type.animated) {
        type.animation_pictures = std::make_shared<Picture_List>();
        e = Load_Picture_List(code, static_cast<i16>(d.picture_count), kPlantPictureType,
                              type.animation_pictures.get());
    }
    if (e != 0) {
        Free_Picture_List(type.pictures);
        return e == kNoPictureLoaded ? kPlantPicturesMissing : e;
    }
    e = Add_Plant_Type_Record(type, slot);
    if (e != 0) Free_Picture_List(type.pictures);
    return e;
}

// The 'PlPS' records of a type brought by the plant `plant_id` of the current item file, which
// holds one plant of each of its `variants` size variants.
i16 write_variant_sizes(i16 code, i16 plant_id, i16 variants) {
    files::LoadedRes plant;
    if (i16 e = toolbox::Load_Res_By_Id(plant.out(), disk::PlantDisk::kType, plant_id); e != 0)
        return e;
    return Write_Plant_Segment_Res(code, plant_id, variants, plant.get());
}

}  // namespace

i16 Load_Plant_Type(i16 id, const u8* name, i16 index) {
    tank::FoundRecord<disk::PlantTypeDisk> found;
    if (i16 e = tank::load_record(id, name, index, found); e != 0) return e;
    const auto& d = found.record;
    if (!d) return kCodeRecordMissing;
    Name255 type_name{};
    if (name != nullptr) {
        std::memcpy(type_name.data(), name, name[0] + 1u);
    } else {
        type_name = found.name;
    }
    Plant_Type_Record type = plant_type_from(*d, type_name);
    u16 variants = 0;
    if (i16 e = picture_class_of(d->type_code, type.name, variants); e != 0) return e;
    i16 slot = kNoIndex;
    return build_and_add(type, *d, variants, slot);
}

i16 Load_Plant_Type_From(i16 plant_id, const u8* name, i16 source, i16& index) {
    if (world().plant_types.full()) return model::PlantTypeTable::kFullCode;
    const CurrentResFile current(source);
    tank::FoundRecord<disk::PlantTypeDisk> found;
    if (i16 e = tank::load_record(0, name, 0, found); e != 0) return e;
    const auto& d = found.record;
    if (!d) return kCodeRecordMissing;
    Name255 type_name{};
    std::memcpy(type_name.data(), name, name[0] + 1u);
    Plant_Type_Record type = plant_type_from(*d, type_name);
    const i16 code = static_cast<i16>(d->type_code);
    const i16 tank_file = Aquarium_File();
    // The item file holds one plant of each size variant: that many variants, sized as they are.
    const i16 variants = Count_Cur_File_Res(disk::PlantDisk::kType);
    i16 e = Write_Plant_Picture_Name_Res(code, variants, name);
    if (e == 0) e = write_variant_sizes(code, plant_id, variants);
    if (e == 0) e = build_and_add(type, *d, static_cast<u16>(variants), index);
    if (e == 0) {
        e = Copy_Plant_Type_Resources(code, static_cast<i16>(d->picture_count), source, tank_file);
        if (e != 0) world().plant_types.remove(index);
    }
    if (e != 0) Report_Resource_Removal(Remove_Plant_Type_Resources(code, tank_file));
    return e;
}

i16 Load_Plant(i16 id, const u8* name, i16 index) {
    tank::FoundRecord<disk::PlantDisk> found;
    if (i16 e = tank::load_record(id, name, index, found); e != 0) return e;
    const i16 own_id = found.id;
    const auto& d = found.record;
    if (!d) return kCodeRecordMissing;

    Name255 type_name;
    tank::copy_name(type_name, d->type_name);
    i16 type = kNoIndex;
    if (OsErr e = Find_Plant_Type_By_Name(type, type_name.data()); e != 0) return e;

    Plant_Record plant;
    Init_Plant_Record(plant);
    plant.id = static_cast<u16>(own_id);
    plant.type = type;
    plant.picture_rect = {d->picture_rect.top, d->picture_rect.left, d->picture_rect.bottom,
                          d->picture_rect.right};
    plant.horizontal = d->position_h;
    plant.vertical = d->position_v;
    plant.depth = d->depth;
    std::optional<disk::PlantOriginDisk> origin;
    const i16 read = tank::read_stored(disk::PlantOriginDisk::kType, own_id, origin);
    // A stored entry that cannot be read is reported, never derived again over it.
    if (read != 0 && read != kMsgResMissing) return read;
    if (origin) {
        plant.picture = static_cast<i16>(origin->picture_entry);
    } else {
        // Derived once and kept; a plant whose entry cannot be kept is not loaded, but its
        // records stay in the file for the next load.
        const i16 entry = Plant_Shape_For_Size(plant.picture_rect);
        if (i16 e = Write_Plant_Origin_Res(entry, own_id); e != 0) return e;
        plant.picture = entry;
    }

    i16 slot = kNoIndex;
    if (i16 e = Add_Plant_Record(plant, slot); e != 0) return e;
    i16 e = Add_Plant_Process(slot);
    if (e == 0) e = New_Plant_Scene_Object(slot);
    if (e != 0) {
        Remove_Processes_Of(kProcessKindPlant, slot);
        world().plants.remove(slot);
    }
    return e;
}

}  // namespace tank
