#include "tank/relation_records.h"

#include "model/disk/fish_records.h"
#include "model/files/res_scope.h"
#include "tank/aquarium_state.h"
#include "tank/res_records.h"
#include "tank/tank_res.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Add_Res_To_File;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::kCodeOutOfMemory;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Res_By_Id;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::Res_Type;

using model::Egg_Record;
using model::Fish_Record;
using model::kNoIndex;
using toolbox::Save_Offscreen_As_Picture;

namespace tank {

namespace {

using disk::Fish_Relation_Record;

constexpr Res_Type kEggPictureType = Four_CC("EGPP");
constexpr u8 kNoName[1] = {0};

}  // namespace

i16 Write_FsI3(u16 id, i16 file) {
    const auto bytes = disk::new_fish_relation_bytes();
    Mem_Handle handle = files::new_handle_of(bytes);
    if (handle == nullptr) return kCodeOutOfMemory;
    return Add_Res_To_File(handle, Fish_Relation_Record::kType, static_cast<i16>(id), kNoName,
                           file);
}

i16 Read_FsI3(Fish_Record& fish) {
    std::optional<Fish_Relation_Record> stored;
    {
        CurrentResFile current(Aquarium_File());
        files::LoadedRes res;
        const i16 load = Load_Cur_File_Res_By_Id(res.out(), Fish_Relation_Record::kType,
                                                 static_cast<i16>(fish.id));
        // A record that is there but cannot be read (no memory, a read error) is kept as stored:
        // only a missing one gets the default.
        if (load != 0 && load != kMsgResMissing) return load;
        if (load == 0) {
            stored = disk::unpack<Fish_Relation_Record>(res.bytes());
            if (!stored) return kCodeRecordMissing;
        }
    }
    if (!stored) return Write_FsI3(fish.id, Aquarium_File());
    fish.gather_count = stored->gather_count;
    fish.carrier_fish = stored->carried;
    fish.pregnancy.brood_development = stored->brood_development;
    return 0;
}

i16 Save_Fish_Record_3(const Fish_Record& fish) {
    const i16 id = static_cast<i16>(fish.id);
    files::LoadedRes res;
    if (i16 e = Load_Res_By_Id(res.out(), Fish_Relation_Record::kType, id); e != 0) {
        // A fish without one gets a new record first; one that cannot be read stays as stored.
        if (e != kMsgResMissing) return e;
        if (e = Write_FsI3(fish.id, Aquarium_File()); e != 0) return e;
        if (e = Load_Res_By_Id(res.out(), Fish_Relation_Record::kType, id); e != 0) return e;
    }
    Fish_Relation_Record record;
    record.gather_count = fish.gather_count;
    record.carried = fish.carrier_fish == kNoIndex ? -1 : 1;
    record.brood_development = fish.pregnancy.brood_development;
    if (!disk::write_back(record, res.bytes())) return kCodeRecordMissing;
    return Mark_And_Write_Res(res.get());
}

i16 Rewrite_Egg_Picture(const Egg_Record& egg) {
    if (!egg.picture) return kCodeRecordMissing;
    // Adding under the same type and id replaces the stored picture: the clutch never lacks one.
    return Save_Offscreen_As_Picture(egg.picture.get(), kEggPictureType, static_cast<i16>(egg.id),
                                     kNoName);
}

}  // namespace tank
