// Copying a fish type's family between resource files.
#include "tank/fish_type_copy.h"

#include <initializer_list>

#include "model/disk/item_records.h"
#include "model/fish_links.h"
#include "toolbox/bytes.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace {

constexpr Res_Type kStampType = Four_CC("LMCh");
constexpr i16 kStampId = 128;
constexpr u32 kSpeciesIdOffset = 164;
constexpr i16 kSpeciesWithoutStageTable = 10400;

// One member of the family: `count` ids from the species id + `offset`; a range copies the ids
// present; an optional member may be missing.
struct Member {
    Res_Type type;
    i16 offset = 0;
    i16 count = 1;
    bool optional = false;
};

Member required(const char (&type)[5], i16 offset = 0) {
    return {Four_CC(type), offset, 1, false};
}
Member range(const char (&type)[5], i16 count, i16 offset = 0) {
    return {Four_CC(type), offset, count, false};
}
Member optional(const char (&type)[5]) {
    return {Four_CC(type), 0, 1, true};
}

const std::initializer_list<Member>& family() {
    static const std::initializer_list<Member> members{
        required("FsTI"), required("FsTH"), required("PrF#"), range("AMV#", 2),
        range("BMV#", 2), required("EGDP"), required("EGPC"), required("FADP"),
        required("FBDP"), optional("SuS#"), optional("FsT2"), range("ELRA", 4),
        range("ELRB", 4), required("FiVe"), optional("FsT3"), optional("FiFV")};
    return members;
}

i16 copy_member(const Member& m, i16 species, i16 source, i16 destination) {
    const auto first = static_cast<i16>(species + m.offset);
    if (m.count > 1) {
        return Copy_Res_Range_By_Id(first, static_cast<i16>(first + m.count - 1), m.type, source,
                                    destination);
    }
    const i16 code = Copy_Res_By_Id(first, m.type, source, destination);
    return m.optional ? 0 : code;
}

// Removes from the file every member the copy may have put there (not the file's stamp).
void remove_family(i16 species, i16 file, i16 egg_stages) {
    for (const Member& m : family()) {
        Remove_Res_Range_By_Id(static_cast<i16>(species + m.offset),
                               static_cast<i16>(species + m.offset + m.count - 1), m.type, file);
    }
    if (egg_stages > 0) {
        Remove_Res_By_Id(species, Four_CC("EgTI"), file);
        Remove_Res_Range_By_Id(static_cast<i16>(species + 1),
                               static_cast<i16>(species + egg_stages), Four_CC("EGPC"), file);
    }
    Update_Res_File(file);
    Get_Res_Error();
}

i16 copy_family(i16 species, i16 source, i16 destination, i16 egg_stages) {
    if (destination != Open_Aquarium_File()) {
        if (const i16 e = Copy_Res_By_Id(kStampId, kStampType, source, destination); e != 0)
            return e;
    }
    for (const Member& m : family()) {
        if (const i16 e = copy_member(m, species, source, destination); e != 0) return e;
    }
    if (egg_stages <= 0) return 0;
    if (species != kSpeciesWithoutStageTable) {
        if (const i16 e = Copy_Res_By_Id(species, Four_CC("EgTI"), source, destination); e != 0)
            return e;
    }
    return Copy_Res_Range_By_Id(static_cast<i16>(species + 1),
                                static_cast<i16>(species + egg_stages), Four_CC("EGPC"), source,
                                destination);
}

}  // namespace

i16 Copy_Fish_Type_Resources(i16 species, i16 source, i16 destination, i16 egg_stages) {
    const i16 code = copy_family(species, source, destination, egg_stages);
    if (code != 0) remove_family(species, destination, egg_stages);
    return code;
}

i16 Copy_Fish_Type_Res(const u8* species_name, i16 destination, i16 egg_stages) {
    Mem_Handle record = nullptr;
    if (const i16 e = Load_Res_By_Name(&record, disk::FishTypeDisk::kType, species_name); e)
        return e;
    const bool fits = Get_Handle_Size(record) >= kSpeciesIdOffset + 2;
    const auto species =
        fits ? static_cast<i16>(bytes::load_u16_le(*record + kSpeciesIdOffset)) : 0;
    Release_Res(record);
    if (!fits) return kMsgResMissing;
    return Copy_Fish_Type_Resources(species, Open_Aquarium_File(), destination, egg_stages);
}
