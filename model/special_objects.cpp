// The special-object tables A and B and the small resources that go with them.
#include "model/special_objects.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/aquarium_file_source.h"
#include "model/process_list.h"
#include "model/world.h"
#include "toolbox/bytes.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::CurrentResFile;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::kCodeOutOfMemory;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Res_By_Id;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;
using toolbox::Remove_Res_By_Id;
using toolbox::Res_Type;

namespace model {

namespace {

// The fish processes that visit the objects of table A and of table B.
constexpr i16 kVisitObjectA = 17;
constexpr i16 kVisitObjectB = 18;
// Write_Special_Res refuses a resource shorter than 4 bytes, so points resources are created at
// this size.
constexpr u32 kPointsSize = 4;

// Keeps both tables in one world part, so a single reset empties their entries and counts
// together.
struct SpecialTablesPart : WorldPart {
    Special_Object_Table a, b;
    void reset() override { a = b = {}; }
};

// Installs the part on first use, then looks it up again because the world took ownership of the
// pointer. The cast relies on this slot holding no other type.
SpecialTablesPart& part() {
    World& w = world();
    auto* found = static_cast<SpecialTablesPart*>(w.part(WorldPartSlot::kSpecialObjects));
    if (found == nullptr) {
        w.install_part(WorldPartSlot::kSpecialObjects, std::make_unique<SpecialTablesPart>());
        found = static_cast<SpecialTablesPart*>(w.part(WorldPartSlot::kSpecialObjects));
    }
    return *found;
}

// Creates the resource first and writes the entry only after that worked, so a failure leaves the
// table as it was. A slot outside 0 to 9 adds nothing and returns 0.
i16 add_object(SpecialTable which, i16 slot, i16 accessory, i16 object_id) {
    if (slot < 0 || slot >= kSpecialTableSize) return 0;
    const i16 e = Add_Special_Res(kPointsType, object_id, 0, kPointsSize);
    if (e != 0) return e;
    special_table(which).entries[static_cast<size_t>(slot)] = {static_cast<u16>(accessory), 0};
    return 0;
}

void set_object(SpecialTable which, i16 slot, i16 accessory, u32 stored) {
    if (slot < 0 || slot >= kSpecialTableSize) return;
    // Only the low 16 bits count, read as signed, and a negative result becomes 0: 0x00010005
    // gives 5 points, 0x0001FFFF gives -1 and therefore 0.
    const auto points = static_cast<i16>(stored & 0xFFFF);
    special_table(which).entries[static_cast<size_t>(slot)] = {static_cast<u16>(accessory),
                                                               static_cast<u32>(std::max<i16>(points, 0))};
}

// Stops at the first failure: entries before it are already written, later ones keep their old
// stored points. The resource id comes from the accessory record, so each entry's accessory must
// still be in its table.
i16 save_objects(SpecialTable which) {
    const Special_Object_Table& t = special_table(which);
    for (i16 i = 0; i < t.count; ++i) {
        const Accessory_Record* a = world().accessories.get(static_cast<i16>(t.entries[i].accessory));
        if (a == nullptr) return kMsgResMissing;
        if (i16 e = Write_Special_Res(kPointsType, a->id, t.entries[i].points); e != 0) return e;
    }
    return 0;
}

// Returns a reference, so remove_object can rewrite the fish's target in place for either table.
i16& target_of(Fish_Record& f, SpecialTable which) {
    return which == SpecialTable::kA ? f.special_target_a : f.special_target_b;
}

// Fills the gap with the last entry instead of shifting, so only fish aimed at the removed or the
// last slot need a change. With 4 entries and slot 1 removed, entry 3 moves to slot 1, fish aimed
// at 1 are released and fish aimed at 3 now aim at 1. An accessory that is not in the table
// changes nothing.
void remove_object(SpecialTable which, i16 accessory) {
    Special_Object_Table& t = special_table(which);
    i16 slot = -1;
    for (i16 i = 0; i < t.count && slot < 0; ++i) {
        if (t.entries[i].accessory == static_cast<u16>(accessory)) slot = i;
    }
    if (slot < 0) return;
    World& w = world();
    // The record supplies the resource id, so call this while the accessory is still in its own
    // table. The entry leaves the special table whatever the resource removal returns.
    if (const Accessory_Record* a = w.accessories.get(accessory))
        Remove_Special_Res(kPointsType, a->id);
    const i16 last = static_cast<i16>(t.count - 1);
    t.entries[slot] = t.entries[last];
    t.entries[last] = {};
    t.count = last;
    const i16 visit = which == SpecialTable::kA ? kVisitObjectA : kVisitObjectB;
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        i16& target = target_of(f, which);
        // Tested before the last slot: when the removed entry was itself the last, both indexes
        // are equal and the fish must be released, not redirected.
        if (target == slot) {
            target = kNoIndex;
            if (which == SpecialTable::kB) f.visiting = 0;
            const i16 process = Find_Process(kProcessFish, visit, i);
            if (process >= 0) Remove_Process_At(process);
        } else if (target == last) {
            target = slot;
        }
    }
}

}  // namespace

Special_Object_Table& special_table(SpecialTable table) {
    return table == SpecialTable::kA ? part().a : part().b;
}

bool Read_Special_Word(Res_Type type, i16 id, u32& value) {
    return Load_Special_Word(type, id, value) == 0;
}

i16 Load_Special_Word(Res_Type type, i16 id, u32& value) {
    Mem_Handle h = nullptr;
    if (const i16 e = Load_Res_By_Id(&h, type, id); e != 0) return e;
    const u32 size = Get_Handle_Size(h);
    i16 read = 0;
    if (*h != nullptr && size >= 4) {
        value = bytes::load_u32_le(*h);
    } else if (*h != nullptr && size >= 2) {
        // Widened through i16 to keep the sign: the bytes FE FF give 0xFFFFFFFE, which is -2 as a
        // signed number.
        value = static_cast<u32>(static_cast<i16>(bytes::load_u16_le(*h)));
    } else {
        read = kMsgResMissing;
    }
    // The handle is released for unusable sizes too. The outcome is held in `read`, so the error
    // fetched after the release does not replace it.
    Release_Res(h);
    Get_Res_Error();
    return read;
}

i16 Add_Special_Res(Res_Type type, i16 id, u32 value, u32 size) {
    static constexpr u8 kNoName[1] = {0};
    const i16 file = Open_Aquarium_File();
    if (file < 0) return kMsgResMissing;
    Mem_Handle h = New_Handle(static_cast<i32>(size));
    if (h == nullptr) return kCodeOutOfMemory;
    u8 data[4] = {};
    bytes::store_u32_le(data, value);
    // Size may be at most 4, the length of the buffer. The value is little-endian, so a size of 2
    // keeps its low half: 0x12345 is stored as 45 23.
    std::memcpy(*h, data, size);
    return Add_Res_To_File(h, type, id, kNoName, file);
}

i16 Write_Special_Res(Res_Type type, i16 id, u32 value) {
    const i16 file = Open_Aquarium_File();
    if (file < 0) return kMsgResMissing;
    // Makes the aquarium's file current for the lookup below, so the resource is taken from that
    // file and not from another open one with the same type and id.
    CurrentResFile current(file);
    Mem_Handle h = nullptr;
    if (i16 e = Load_Cur_File_Res_By_Id(&h, type, id); e != 0) return e;
    // The store below writes 4 bytes. A 2-byte resource, which Load_Special_Word can read, is
    // therefore refused here.
    if (Get_Handle_Size(h) < 4) {
        Release_Res(h);
        return kMsgResMissing;
    }
    bytes::store_u32_le(*h, value);
    // Kept in a local so that the release and the error fetch after it cannot hide a failed write.
    const i16 e = Mark_And_Write_Res(h);
    Release_Res(h);
    Get_Res_Error();
    return e;
}

i16 Remove_Special_Res(Res_Type type, i16 id) {
    const i16 file = Open_Aquarium_File();
    if (file < 0) return kMsgResMissing;
    return Remove_Res_By_Id(id, type, file);
}

i16 Add_Special_Object_A(i16 slot, i16 accessory, i16 object_id) {
    return add_object(SpecialTable::kA, slot, accessory, object_id);
}
i16 Add_Special_Object_B(i16 slot, i16 accessory, i16 object_id) {
    return add_object(SpecialTable::kB, slot, accessory, object_id);
}
void Set_Special_Object_A(i16 slot, i16 accessory, u32 stored_points) {
    set_object(SpecialTable::kA, slot, accessory, stored_points);
}
void Set_Special_Object_B(i16 slot, i16 accessory, u32 stored_points) {
    set_object(SpecialTable::kB, slot, accessory, stored_points);
}
i16 Save_Special_Objects_A() {
    return save_objects(SpecialTable::kA);
}
i16 Save_Special_Objects_B() {
    return save_objects(SpecialTable::kB);
}
void Remove_Special_Object_A(i16 accessory) {
    remove_object(SpecialTable::kA, accessory);
}
void Remove_Special_Object_B(i16 accessory) {
    remove_object(SpecialTable::kB, accessory);
}

// Entries hold accessory indexes, which drop by one above a closed gap. Call it once per removal:
// with 3 removed, entries 2 and 5 become 2 and 4. An entry equal to the removed index is not
// changed, so take that accessory out of tables A and B first.
void Lower_Special_Objects_Above(i16 removed) {
    for (SpecialTable which : {SpecialTable::kA, SpecialTable::kB}) {
        Special_Object_Table& t = special_table(which);
        for (i16 i = 0; i < t.count; ++i) {
            if (t.entries[i].accessory > static_cast<u16>(removed)) --t.entries[i].accessory;
        }
    }
}

}  // namespace model
