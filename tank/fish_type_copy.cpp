// Copying a fish type's family between resource files.
#include "tank/fish_type_copy.h"

#include "model/aquarium_file_source.h"
#include "model/disk/item_records.h"
#include "model/item_families.h"
#include "toolbox/bytes.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using model::Copy_Item_Family;
using model::Fish_Type_Family;
using model::Open_Aquarium_File;

using toolbox::Copy_Res_By_Id;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::kMsgResMissing;
using toolbox::Load_Res_By_Name;
using toolbox::Mem_Handle;
using toolbox::Release_Res;
using toolbox::Res_Type;

namespace tank {

namespace {

constexpr Res_Type kStampType = Four_CC("LMCh");
constexpr i16 kStampId = 128;
// Byte offset in the stored fish type record of its 16-bit little-endian id.
constexpr u32 kSpeciesIdOffset = 164;

}  // namespace

i16 Copy_Fish_Type_Resources(i16 species, i16 source, i16 destination, i16 egg_stages) {
    // The stamp goes first, so a failure here returns before any of the family is copied.
    if (destination != ::Open_Aquarium_File()) {
        if (const i16 e = Copy_Res_By_Id(kStampId, kStampType, source, destination); e != 0)
            return e;
    }
    return Copy_Item_Family(Fish_Type_Family(static_cast<u16>(species), egg_stages), species,
                            species, source, destination);
}

i16 Copy_Fish_Type_Res(const u8* species_name, i16 destination, i16 egg_stages) {
    Mem_Handle record = nullptr;
    if (const i16 e = Load_Res_By_Name(&record, disk::FishTypeDisk::kType, species_name); e)
        return e;
    // The id fills bytes 164 and 165, so a record under 166 bytes cannot hold it and ends in
    // kMsgResMissing.
    const bool fits = Get_Handle_Size(record) >= kSpeciesIdOffset + 2;
    const auto species =
        fits ? static_cast<i16>(bytes::load_u16_le(*record + kSpeciesIdOffset)) : 0;
    // The id is already copied out, and releasing ahead of the size check frees the record on both
    // paths.
    Release_Res(record);
    if (!fits) return kMsgResMissing;
    // The lookup by name supplies just the id; the family itself is read from the aquarium file.
    return Copy_Fish_Type_Resources(species, ::Open_Aquarium_File(), destination, egg_stages);
}

}  // namespace tank
