// Adding floating objects to the tank, and the changed look of special objects of kind 3.
#include "simulation/special/tank_objects.h"

#include "model/aquarium_file_source.h"
#include "model/disk/item_records.h"
#include "model/item_removal.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "simulation/process_registry.h"
#include "simulation/special/visits.h"
#include "toolbox/clock.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/memory.h"
#include "toolbox/os_error.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::CurrentResFile;
using toolbox::Duplicate_Res_Data;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::kCodeOutOfMemory;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Res_By_Id;
using toolbox::Map_Os_Error;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Res_Exists;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResTransaction;

namespace sim {

using model::Accessory_Record;
using model::Add_Accessory_Record;
using model::Add_Special_Object_A;
using model::Add_Special_Object_B;
using model::Find_Accessory_Sprite;
using model::Free_Picture_List;
using model::Init_Accessory_Record;
using model::Insert_Sprite;
using model::kMaxAccessoryId;
using model::kNoIndex;
using model::kProcessAccessory;
using model::kSceneAccessory;
using model::New_Object_Id;
using model::Open_Aquarium_File;
using model::Picture_List;
using model::Remove_Accessory;
using model::Scene_Object;
using model::Set_Accessory_Position;
using model::Special_Object_Table;
using model::special_table;
using model::SpecialTable;
using model::World;
using model::world;
using toolbox::Load_Picture_List;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Point16;

namespace {

// Objects are read as templates under the four FO types and stored in the aquarium file under the
// matching accessory types that follow.
constexpr Res_Type kObjectHeader = Four_CC("FO_H");
constexpr Res_Type kObjectRecord = Four_CC("FO_I");
constexpr Res_Type kObjectPicture = Four_CC("FOPC");
constexpr Res_Type kObjectDisplay = Four_CC("FODP");
constexpr Res_Type kAccessoryHeader = Four_CC("AccH");
constexpr Res_Type kAccessoryPicture = Four_CC("ACPC");
constexpr Res_Type kAccessoryDisplay = Four_CC("ACDP");
constexpr i16 kChangedLookObject = 2000;
constexpr i16 kChangedLookPictures = 10;
constexpr i16 kChangingKind = 3;
constexpr i16 kContactReward = 10840;
constexpr i16 kContactKind = 1;

// These are the objects that replace_object puts where the visited object stood, so their given
// height and depth must be kept. Other objects are set on the tank's bottom instead.
bool placed_as_recorded(i16 object_id) {
    return object_id == 10600 || (object_id >= 10800 && object_id <= 10850);
}

// The picture's bounds moved to start at 0, 0, so that callers can add a position to them
// directly. An index out of range or a missing picture gives an empty rectangle, hence a height of
// 0.
Rect16 first_picture_frame(const Accessory_Record& record, i16 n = 0) {
    if (n < 0 || n >= record.pictures.count) return {};
    const Offscreen_Port* picture = record.pictures.entries[static_cast<size_t>(n)].picture.get();
    return picture ? Offset_Rect_To_Origin(picture->port_rect) : Rect16{};
}

// Copies template `from` of any open file into the aquarium file as `to_type` `to`, with an
// empty name.
i16 copy_into_tank(Res_Type type, i16 from, Res_Type to_type, i16 to) {
    static constexpr u8 kNoName[1] = {0};
    Mem_Handle source = nullptr;
    if (i16 e = Load_Res_By_Id(&source, type, from); e != 0) return e;
    // The data is duplicated so that the template can be released and stays as it is in its own
    // file; only the copy is added to the aquarium file.
    Mem_Handle copy = Duplicate_Res_Data(type, source);
    Release_Res(source);
    Get_Res_Error();
    if (copy == nullptr) return kCodeOutOfMemory;
    return Add_Res_To_File(copy, to_type, to, kNoName, Open_Aquarium_File());
}

// Builds the sprite of a table entry, writes the resulting place back to the table and inserts the
// sprite in the scene. The output rectangle is set only when the insertion succeeds.
i16 place(i16 accessory, const Accessory_Record& record, Rect16& out_rect, bool as_recorded) {
    const Rect16& tank = world().aquarium.tank_rect;
    Scene_Object object;
    object.active = record.animated;
    object.type = kSceneAccessory;
    object.index = accessory;
    object.picture = record.pictures.count > 0 ? record.pictures.entries[0].picture : nullptr;
    const Rect16 frame = first_picture_frame(record);
    const i16 height = static_cast<i16>(frame.bottom - frame.top);
    // As the frame starts at 0, this is the top edge of the sprite. With the tank's bottom at 400
    // and a picture 60 high it is 340, so the picture ends exactly at the bottom.
    const i16 dv = as_recorded ? record.vertical : static_cast<i16>(tank.bottom - height);
    object.rect = {static_cast<i16>(frame.top + dv), static_cast<i16>(frame.left + record.horizontal),
                   static_cast<i16>(frame.bottom + dv),
                   static_cast<i16>(frame.right + record.horizontal)};
    object.point = {static_cast<i16>((object.rect.top + object.rect.bottom) / 2),
                    static_cast<i16>((object.rect.left + object.rect.right) / 2)};
    // An object that is not placed as recorded gets a random depth from 390 to 400, whatever depth
    // its record holds.
    object.depth = as_recorded ? record.depth : Ranged_Random(390, 400);
    object.move_state = 4;
    object.step_limit = 10;
    // The table must hold the final place before Save_Tank_Object runs, because that function
    // copies the place from the table to the file.
    Set_Accessory_Position(accessory, static_cast<u16>(object.rect.left),
                           static_cast<u16>(object.rect.top), static_cast<u16>(object.depth));
    i16 at = kNoIndex;
    const i16 e = Insert_Sprite(object, at);
    if (e == 0) out_rect = object.rect;
    return e;
}

}  // namespace

// Stops at the first failure and leaves the copies made so far, so callers run it inside a
// ResTransaction that drops them. It serves both a new id and, for a changed look, the id of an
// accessory already in the file.
i16 Copy_Object_Resources(i16 object_id, i16 new_id, i16 picture_count) {
    if (i16 e = copy_into_tank(kObjectHeader, object_id, kAccessoryHeader, new_id); e != 0)
        return e;
    if (i16 e = copy_into_tank(kObjectRecord, object_id, disk::AccessoryDisk::kType, new_id); e)
        return e;
    // Pictures lie at consecutive ids on both sides: with object 2000 and new id 300, picture 4
    // goes from 2004 to 304.
    for (i16 i = 0; i < picture_count; ++i) {
        if (i16 e = copy_into_tank(kObjectPicture, static_cast<i16>(object_id + i),
                                   kAccessoryPicture, static_cast<i16>(new_id + i));
            e != 0)
            return e;
    }
    if (i16 e = copy_into_tank(kObjectDisplay, object_id, kAccessoryDisplay, new_id); e != 0)
        return e;
    return copy_into_tank(kObjectDisplay, static_cast<i16>(object_id + 1), kAccessoryDisplay,
                          static_cast<i16>(new_id + 1));
}

i16 Place_Tank_Object(i16 accessory, const Accessory_Record& record, Rect16& out_rect) {
    return place(accessory, record, out_rect, false);
}

i16 Place_Special_Object(i16 accessory, const Accessory_Record& record, Rect16& out_rect) {
    return place(accessory, record, out_rect, true);
}

// Writes the table's values into a record that must already be in the aquarium file, so it comes
// after Copy_Object_Resources and, for a new object, after its placing.
i16 Save_Tank_Object(i16 accessory) {
    const Accessory_Record* a = world().accessories.get(accessory);
    const i16 file = Open_Aquarium_File();
    if (a == nullptr || file < 0) return kMsgResMissing;
    // The load below searches the current file, so the aquarium file is made current for the
    // length of this function.
    CurrentResFile current(file);
    Mem_Handle h = nullptr;
    if (i16 e = Load_Cur_File_Res_By_Id(&h, disk::AccessoryDisk::kType, a->id); e != 0) return e;
    std::optional<disk::AccessoryDisk> d =
        disk::unpack<disk::AccessoryDisk>({*h, Get_Handle_Size(h)});
    // Stays the result when the stored record cannot be unpacked; the record is then left
    // untouched.
    i16 e = kMsgResMissing;
    if (d) {
        d->position_h = a->horizontal;
        d->position_v = a->vertical;
        d->depth = static_cast<u16>(a->depth);
        d->animated = disk::flag_to_bool_word(a->animated);
        d->has_process = disk::flag_to_bool_word(a->has_process);
        d->word = a->word;
        d->spawning_place = disk::flag_to_bool_word(a->spawning_place);
        const std::vector<u8> bytes = disk::pack(*d);
        // The picture count stays as the file has it.
        std::copy(bytes.begin(), bytes.begin() + 10, *h);
        // Resumes after bytes 10 and 11, so that the packed picture count never reaches the
        // handle.
        std::copy(bytes.begin() + 12, bytes.end(), *h + 12);
        e = Mark_And_Write_Res(h);
    }
    Release_Res(h);
    Get_Res_Error();
    return e;
}

// Enters object 10400 in table A and object 10600 in table B, and marks object 10840 as a contact
// object. Any other object passes through unchanged with 0.
i16 Register_Tank_Object(i16 accessory, i16 object_id) {
    Accessory_Record* a = world().accessories.get(accessory);
    if (a == nullptr) return 0;
    const bool to_a = object_id == 10400;
    const bool to_b = object_id == 10600;
    if (to_a || to_b) {
        const SpecialTable which = to_a ? SpecialTable::kA : SpecialTable::kB;
        Special_Object_Table& t = special_table(which);
        // A full table is no error: the object stays in the tank but is not entered as a special
        // object.
        if (t.full()) return 0;
        const i16 e = to_a ? Add_Special_Object_A(t.count, accessory, a->id)
                           : Add_Special_Object_B(t.count, accessory, a->id);
        if (e != 0) return e;
        // Counted only after the entry was added, since the old count served as the slot of the
        // new entry.
        ++t.count;
        // Targets are assigned when the table goes from empty to one object; further objects do
        // not repeat this.
        if (t.count == 1) {
            if (to_a) Assign_Special_Targets_A(false);
            else Assign_Special_Targets_B(false);
        }
    }
    // Object 10840 is the reward that table B gives for r = 40, as 10800 + 40.
    if (object_id == kContactReward) a->special_kind = kContactKind;
    return 0;
}

// Loads the template, copies its resources under a new id, then adds the table entry, its process
// and its sprite, saves the place and registers the object. True means that all of it was
// committed. On success replace_object takes the new object to be the last table entry, so entries
// must keep being appended.
bool Add_Tank_Object(i16 object_id, Point16 point, i16 depth) {
    World& w = world();
    if (w.accessories.full()) return false;
    Mem_Handle h = nullptr;
    if (Load_Res_By_Id(&h, kObjectRecord, object_id) != 0) return false;
    const std::optional<disk::AccessoryDisk> d =
        disk::unpack<disk::AccessoryDisk>({*h, Get_Handle_Size(h)});
    Release_Res(h);
    Get_Res_Error();
    if (!d) return false;

    Accessory_Record record = Init_Accessory_Record();
    const i16 count = static_cast<i16>(d->picture_count);
    if (Load_Picture_List(object_id, count, kObjectPicture, &record.pictures) != 0) {
        // Until the table has taken the record, the loaded pictures belong to this function, and
        // each early exit has to free them.
        Free_Picture_List(record.pictures);
        return false;
    }
    record.id = New_Object_Id();
    record.horizontal = d->position_h;
    record.vertical = d->position_v;
    record.depth = static_cast<i16>(d->depth);
    record.animated = disk::bool_word_to_flag(d->animated);
    record.has_process = disk::bool_word_to_flag(d->has_process);
    record.word = d->word;
    record.spawning_place = disk::bool_word_to_flag(d->spawning_place);
    const i16 file = Open_Aquarium_File();
    if (record.id >= kMaxAccessoryId || file < 0) {
        Free_Picture_List(record.pictures);
        return false;
    }

    // The object's resources, its place and its table entry reach the aquarium file in one commit
    // or not at all; the removal of a failed object happens inside it, so that the file keeps
    // nothing of it and nothing else.
    ResTransaction stored(file);
    i16 e = Copy_Object_Resources(object_id, record.id, count);
    i16 index = kNoIndex;
    if (e == 0) {
        e = Add_Accessory_Record(record, index);
        // The index tells the cleanup below who holds the pictures: without an entry in the table
        // it must be kNoIndex.
        if (e != 0) index = kNoIndex;
    }
    if (e == 0) {
        w.aquarium.clock = Get_Current_Seconds();
        e = Add_Accessory_Process(index);
    }
    if (e == 0) {
        Accessory_Record& added = w.accessories[index];
        // The caller's horizontal position replaces the template's for every object, but its
        // vertical position and depth are used only for objects placed as recorded.
        added.horizontal = point.h;
        Rect16 rect;
        if (placed_as_recorded(object_id)) {
            added.vertical = point.v;
            added.depth = depth;
            e = Place_Special_Object(index, added, rect);
        } else {
            e = Place_Tank_Object(index, added, rect);
        }
        // Saved after placing, because the copied record still holds the template's position until
        // then.
        if (e == 0) e = Save_Tank_Object(index);
    }
    if (e == 0) e = Register_Tank_Object(index, object_id);
    // No commit is tried after an earlier error, and a failed commit leads to the same cleanup as
    // any other failure.
    if (e == 0 && stored.commit()) return true;
    // An object that reached the table is removed through Remove_Accessory; otherwise only the
    // pictures of the local record are left to free.
    if (index != kNoIndex) {
        Remove_Accessory(index);
    } else {
        Free_Picture_List(record.pictures);
    }
    Get_Res_Error();
    return false;
}

i16 Update_Accessory_Pictures() {
    World& w = world();
    const i16 count = w.accessories.count();
    if (count <= 0) return 0;
    // Only where the plant type 4100 exists; the draw is made only then.
    if (Res_Exists(4100, Four_CC("PlTH")) == 0) return 0;
    // More accessories make a change more likely: 1 gives a chance of 1 in 51, 10 give 1 in 6, and
    // above 50 the quotient is 0 and the draw always succeeds.
    if (Ranged_Random(1, static_cast<i16>(50 / count + 1)) != 1) return 0;
    const i16 chosen = Ranged_Random(0, static_cast<i16>(count - 1));
    Accessory_Record& a = w.accessories[chosen];
    const i16 at = Find_Accessory_Sprite(chosen);
    // The pick is made among all accessories, so a call that lands on another kind, or on one
    // without a sprite, ends without trying again.
    if (a.special_kind != kChangingKind || at < 0) return 0;
    const i16 file = Open_Aquarium_File();
    if (file < 0) return kMsgResMissing;
    {
        // The new look is stored over the accessory's resources (the same types and ids), never
        // after removing them, with its place kept, in one commit: the file keeps the accessory
        // whole, old or new.
        ResTransaction stored(file);
        i16 e = Copy_Object_Resources(kChangedLookObject, a.id, kChangedLookPictures);
        // The copy has just put the template's position into the record; this puts the accessory's
        // own place back before the commit.
        if (e == 0) e = Save_Tank_Object(chosen);
        if (e == 0 && !stored.commit()) e = Map_Os_Error(Res_Write_Failure());
        if (e != 0) return e;
    }
    // The new pictures are loaded into a separate list from the resources just stored. If that
    // fails, the table and the sprite keep the old pictures, though the file already has the new
    // look.
    Picture_List pictures;
    if (i16 e = Load_Picture_List(a.id, kChangedLookPictures, kAccessoryPicture, &pictures);
        e != 0) {
        Free_Picture_List(pictures);
        return e;
    }
    Free_Picture_List(a.pictures);
    a.pictures = std::move(pictures);
    Scene_Object& o = w.scene[at];
    // Keeps the animation at its step within the new list: step 23 of 10 pictures shows picture 3.
    // The lower bound of 1 avoids a division by zero.
    const i16 n = static_cast<i16>(o.step % std::max<i16>(a.pictures.count, 1));
    const Rect16 frame = first_picture_frame(a, n);
    const Rect16& tank = w.aquarium.tank_rect;
    const auto& gravel = w.display.gravel;
    // The top edge stands above the gravel and rises as the depth falls below 400. With bottom
    // 400, picture height 60, gravel height 20, band 40 and depth 300 it is 400 - 60 - 20 - 100 *
    // 40 / 400 = 310. Multiplying before dividing keeps the integer result from dropping to 0.
    const i16 dv = static_cast<i16>(tank.bottom - (frame.bottom - frame.top) - gravel.height -
                                    (400 - a.depth) * gravel.band / 400);
    o.rect = {static_cast<i16>(frame.top + dv), static_cast<i16>(frame.left + a.horizontal),
              static_cast<i16>(frame.bottom + dv), static_cast<i16>(frame.right + a.horizontal)};
    // The old list was freed above, so the sprite has to be given a picture of the new one here.
    o.picture = a.pictures.entries[static_cast<size_t>(n)].picture;
    o.point = {static_cast<i16>((o.rect.top + o.rect.bottom) / 2),
               static_cast<i16>((o.rect.left + o.rect.right) / 2)};
    return 0;
}

}  // namespace sim
