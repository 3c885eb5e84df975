// Writing the records of a newborn fish and of a newly laid clutch into the aquarium file.
#include "tank/newborn_records.h"

#include <cstring>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/layout_io.h"
#include "model/world.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/relation_records.h"
#include "tank/res_records.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/memory.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_File;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Res_Error;
using toolbox::kCodeOutOfMemory;
using toolbox::Map_Os_Error;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Res_Id;
using toolbox::Res_Type;
using toolbox::ResTransaction;

using model::Egg_Record;
using model::Fish_Record;
using model::world;
using toolbox::Save_Offscreen_As_Picture;

namespace tank {

namespace {

constexpr Res_Type kEggPictureType = Four_CC("EGPP");
constexpr u8 kNoName[1] = {0};

// Adds a new resource holding `bytes` to the aquarium file and writes it: 0 or the add's code.
i16 add_new(Res_Type type, i16 id, const std::vector<u8>& bytes) {
    // The bytes are copied into a handle of exactly their size, so the caller's vector may go once
    // this returns.
    Mem_Handle h = New_Handle(static_cast<i32>(bytes.size()));
    if (h == nullptr) return kCodeOutOfMemory;
    std::memcpy(*h, bytes.data(), bytes.size());
    return Add_Res_To_File(h, type, id, kNoName, Aquarium_File());
}

disk::Name256 tank_name() {
    return *disk::Name256::from(Get_Tank_Place());
}

// The header of a fish of the tank by its object id.
std::optional<disk::Fish_Header_Record> fish_header(i16 fish) {
    // `fish` is a table index; the header is looked up by the record's id. Either one missing
    // gives an empty result.
    const Fish_Record* f = world().fish.get(fish);
    if (f == nullptr) return std::nullopt;
    return tank::read_by_id<disk::Fish_Header_Record>(disk::Fish_Header_Record::kFishType,
                                                      static_cast<i16>(f->id));
}

// Adds the fish's info first, then a header derived from that of the clutch it hatched from. A
// failure at the second step leaves the first resource added, so this must run inside the
// transaction of Export_Fish_Records.
i16 write_fish(const Fish_Record& fish, i16 egg, i16 id) {
    if (i16 e = add_new(disk::Fish_Info_Record::kType, id, disk::pack(Fish_Info_Of(fish))); e != 0)
        return e;
    const Egg_Record* clutch = world().eggs.get(egg);
    if (clutch == nullptr) return kCodeRecordMissing;
    const auto parents = tank::read_by_id<disk::Fish_Header_Record>(
        disk::Fish_Header_Record::kEggType, static_cast<i16>(clutch->id));
    if (!parents) return kCodeRecordMissing;
    disk::Fish_Header_Record header = *parents;  // the parents' part passes unchanged
    // The name is a Pascal string: byte 0 holds the length and the text starts at byte 1, so a
    // length of 5 takes bytes 1 to 5.
    const std::string_view name(reinterpret_cast<const char*>(fish.name.data() + 1), fish.name[0]);
    // A name that Name34 does not accept is stored as an empty one and does not fail the birth.
    header.name = disk::Name34::from(name).value_or(disk::Name34{});
    header.description = {};
    header.birthPlace = tank_name();
    return add_new(disk::Fish_Header_Record::kFishType, id, disk::pack(header));
}

// Adds three resources under one id: info, header and picture. Both parents must still be in the
// fish table with readable headers, or the clutch is refused with kCodeRecordMissing.
i16 write_egg(const Egg_Record& egg, i16 mother, i16 father, i16 id) {
    if (i16 e = add_new(disk::Egg_Info_Record::kType, id, disk::pack(Egg_Info_Of(egg))); e != 0)
        return e;
    const auto mom = fish_header(mother);
    const auto dad = fish_header(father);
    if (!mom || !dad) return kCodeRecordMissing;
    disk::Fish_Header_Record header;
    header.name = mom->name;
    header.birthPlace = tank_name();
    header.momName = mom->name;
    header.momBirthPlace = mom->birthPlace;
    // Birth dates come from the live records, names and birthplaces from the stored headers.
    // Indexing the table directly relies on fish_header having found both slots above.
    header.momBirthDate = world().fish[mother].birth_time;
    header.dadName = dad->name;
    header.dadBirthPlace = dad->birthPlace;
    header.dadBirthDate = world().fish[father].birth_time;
    if (i16 e = add_new(disk::Fish_Header_Record::kEggType, id, disk::pack(header)); e != 0)
        return e;
    // The picture call takes no file argument, so the aquarium file is made current for it.
    CurrentResFile current(Aquarium_File());
    return Save_Offscreen_As_Picture(egg.picture.get(), kEggPictureType, id, kNoName);
}

}  // namespace

i16 Export_Fish_Records(Fish_Record& fish, i16 egg, u16 new_id) {
    fish.id = new_id;
    fish.changed = 0;
    // Stored together or not at all: a failure leaves nothing of the newborn in the file.
    ResTransaction records(Aquarium_File());
    // Records hold the id unsigned and resources use it signed: 40000 becomes -25536 here, and the
    // same 16 bits name the fish in both.
    const i16 e = write_fish(fish, egg, static_cast<i16>(new_id));
    if (e != 0) return e;
    return records.commit() ? 0 : Map_Os_Error(Get_Res_Error());
}

i16 Export_Egg_Records(Egg_Record& egg, i16 mother, i16 father) {
    // A clutch without a picture counts as success: it gets no id and nothing is stored.
    if (!egg.picture) return 0;
    i16 id = 0;
    {
        // The id is drawn with the aquarium file current, and the previous file is current again
        // when this block ends.
        CurrentResFile current(Aquarium_File());
        id = New_Res_Id(disk::Egg_Info_Record::kType);
    }
    egg.id = static_cast<u16>(id);
    egg.changed = 0;
    egg.picture_changed = 0;
    // Info, header and picture are kept only if the commit succeeds; an early return drops those
    // already added.
    ResTransaction records(Aquarium_File());
    const i16 e = write_egg(egg, mother, father, id);
    if (e != 0) return e;
    return records.commit() ? 0 : Map_Os_Error(Get_Res_Error());
}

}  // namespace tank
