/*
 * Keeps a clutch's guard state in step between the egg table and a small record in the aquarium
 * file, keyed by the egg's id. A record is added when guarding starts, read back into an egg,
 * rewritten as the state changes and removed by id. A missing record counts as success when
 * reading, updating or removing, while a failed load is passed on to the caller. Fish relation
 * records are removed here in the same way.
 */
#include "simulation/staged/guard_records.h"

#include "model/aquarium_file_source.h"
#include "model/files/res_scope.h"
#include "model/world.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::CurrentResFile;
using toolbox::kCodeStopped;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Res_By_Id;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::Remove_Res_By_Id_No_Update;
using toolbox::Res_Presence_In_Cur_File;

namespace sim {

using model::Egg_Record;
using model::Fish_Record;
using model::Open_Aquarium_File;
using model::World;
using model::world;

namespace {

constexpr i16 kNoMemory = 18;
constexpr u8 kNoName[1] = {0};

// Stores the low byte first, whatever the machine's own order: 258 becomes 2, 1. Read_EgI3 puts
// the word together in the same order, so the two must change together.
std::array<u8, 2> word_bytes(i16 value) {
    const u16 v = static_cast<u16>(value);
    return {static_cast<u8>(v & 0xFF), static_cast<u8>(v >> 8)};
}

}  // namespace

i16 Write_EgI3(i16 egg, i16 father) {
    World& w = world();
    Egg_Record* e = w.eggs.get(egg);
    Fish_Record* f = w.fish.get(father);
    if (e == nullptr || f == nullptr) return kCodeStopped;
    const auto bytes = word_bytes(kGuarded);
    Mem_Handle handle = files::new_handle_of(bytes);
    if (handle == nullptr) return kNoMemory;
    const i16 status = Add_Res_To_File(handle, kEggGuardType, static_cast<i16>(e->id), kNoName,
                                       Open_Aquarium_File());
    if (status != 0) return status;
    // The father and the egg change only after the record has been added, so a failure cannot
    // leave a clutch guarded in memory with no record behind it.
    f->gather_count = 0;
    e->guard_state = kGuarded;
    return 0;
}

// Looks in the aquarium file alone, so a record with the same id in another open file is not
// picked up. With no aquarium file open the egg keeps its state and the result is 0.
i16 Read_EgI3(Egg_Record& egg) {
    const i16 file = Open_Aquarium_File();
    if (file < 0) return 0;
    CurrentResFile current(file);
    files::LoadedRes res;
    const i16 load = Load_Cur_File_Res_By_Id(res.out(), kEggGuardType, static_cast<i16>(egg.id));
    // A record that is there but cannot be read is reported: the clutch would otherwise go on
    // unguarded and its write-back would store that over the record.
    if (load == kMsgResMissing) return 0;
    if (load != 0) return load;
    const auto bytes = res.bytes();
    if (bytes.size() < 2) return 0;
    const i16 state = static_cast<i16>(bytes[0] | bytes[1] << 8);
    // A clutch saved while it was being taken comes back as merely guarded; the other values are
    // used as stored.
    egg.guard_state = state == kBeingTaken ? kGuarded : state;
    return 0;
}

i16 Update_EgI3(i16 egg) {
    const Egg_Record* e = world().eggs.get(egg);
    if (e == nullptr) return 0;
    files::LoadedRes res;
    // Only a missing record is left to be: one that is stored but cannot be read now is reported,
    // so that the write-back does not say it stored the clutch's guard state.
    const i16 load = Load_Res_By_Id(res.out(), kEggGuardType, static_cast<i16>(e->id));
    if (load == kMsgResMissing) return 0;
    if (load != 0) return load;
    const auto bytes = res.bytes();
    if (bytes.size() < 2) return 0;
    const auto word = word_bytes(e->guard_state);
    // Writes into the loaded record itself, which is then marked and written. Only the first two
    // bytes change, so a longer record keeps its size and the rest of its content.
    bytes[0] = word[0];
    bytes[1] = word[1];
    return Mark_And_Write_Res(res.get());
}

// Takes the id and not a table index, so the egg need not be in the table any more. The presence
// test comes first so that a missing record gives 0; any other outcome goes on to the removal,
// whose code is returned.
i16 Remove_EgI3(u16 egg_id) {
    const i16 file = Open_Aquarium_File();
    if (file < 0) return 0;
    CurrentResFile current(file);
    if (Res_Presence_In_Cur_File(static_cast<i16>(egg_id), kEggGuardType) == kMsgResMissing)
        return 0;
    return Remove_Res_By_Id_No_Update(static_cast<i16>(egg_id), kEggGuardType, file);
}

i16 Remove_FsI3(u16 fish_id) {
    const i16 file = Open_Aquarium_File();
    if (file < 0) return 0;
    CurrentResFile current(file);
    if (Res_Presence_In_Cur_File(static_cast<i16>(fish_id), kFishRelationType) == kMsgResMissing)
        return 0;
    return Remove_Res_By_Id_No_Update(static_cast<i16>(fish_id), kFishRelationType, file);
}

}  // namespace sim
