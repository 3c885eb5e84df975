// Fish files and aquariums: fish types from the source, lengthened records, special names.
#include "updater/fish_conversion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/os_error.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "updater/conversion.h"

using toolbox::Add_Res_To_Cur_File;
using toolbox::Append_Handle;
using toolbox::Copy_Res_Range_By_Id;
using toolbox::Count_Cur_File_Res;
using toolbox::Dispose_Handle;
using toolbox::Four_CC;
using toolbox::Free_Res_Data;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_File_Res_By_Index;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Id;
using toolbox::Get_Res_Info;
using toolbox::kMemFullErr;
using toolbox::Map_Os_Error;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;
using toolbox::Remove_Res;
using toolbox::Res_Type;
using toolbox::Use_Res_File;
using toolbox::Write_Res;

namespace updater {

namespace {

// Converts fish files and aquariums: new data for each fish type comes from the source, old fish
// and egg records are lengthened, and the two special species get their exact names.
// Convert_Fish_File runs these steps in order and writes the version records at the end.
// Convert_Fish_Type notes a special type in the shared state, and Convert_Fish_File reads and
// clears that note to choose the naming step. Convert_Aquarium_File wraps the same fish steps,
// then runs the item and light conversions and marks the aquarium itself as current.
constexpr Res_Type kFishType = Four_CC("FshI");
constexpr Res_Type kEggType = Four_CC("EggI");
constexpr Res_Type kSpeciesIndexType = Four_CC("FsTI");
constexpr Res_Type kSpeciesHeaderType = Four_CC("FsTH");
constexpr i16 kVodoZeve = 10000;
constexpr i16 kRidevoZurada = 10200;
// The species name field at the start of a fish record.
constexpr u32 kSpeciesNameField = 256;
// Old frame pictures of a fish type: ids T to T + 199.
constexpr int kFrameCacheIds = 200;

// A fish type has one record of each of these, under its own id, so Replace_Resource can handle
// them one by one. 'ELRA' and 'ELRB' span several ids and are copied as ranges instead.
constexpr Res_Type kReplacedTypes[] = {Four_CC("FADP"), Four_CC("FBDP"), Four_CC("EGDP"),
                                       Four_CC("FsTI"), Four_CC("FsTH"), Four_CC("FsT2"),
                                       Four_CC("SuS#"), Four_CC("PrF#")};

// A PString of `text` (at most 255 bytes).
std::vector<u8> pstring(std::string_view text) {
    // One length byte and the text, with no closing zero: "VodoZeve" gives 9 bytes, the first of
    // them 8.
    std::vector<u8> p(1 + std::min<size_t>(text.size(), 255));
    p[0] = static_cast<u8>(p.size() - 1);
    std::memcpy(p.data() + 1, text.data(), p.size() - 1);
    return p;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter since std::tolower is undefined for negative values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The old record (type, id) of the current file replaced by a copy of its data whose start is
// overwritten by `data_prefix`, under the resource name `name` (the old one when null): the copy
// is added in the old one's place and written, and only then the old one is freed. 1 or 0.
i16 replace_record(Res_Type type, i16 id, std::span<const u8> data_prefix, const u8* name) {
    Mem_Handle old = Get_Cur_File_Res(type, static_cast<u16>(id));
    Get_Res_Error();
    if (old == nullptr) return 0;
    const u32 size = Get_Handle_Size(old);
    // A record shorter than the prefix is refused, as the prefix would run past the end of the
    // copy.
    if (size < data_prefix.size()) {
        Release_Res(old);
        return 0;
    }
    u16 found_id = 0;
    Res_Type found_type = 0;
    u8 old_name[256] = {};
    // Read while the old record is still in the map, for the case that the caller passes no new
    // name.
    Get_Res_Info(old, &found_id, &found_type, old_name);
    Mem_Handle copy = New_Handle(static_cast<i32>(size));
    if (copy == nullptr) {
        Release_Res(old);
        return 0;
    }
    // An empty record or prefix has no data to copy (and may have no address at all).
    if (size > 0) std::memcpy(*copy, *old, size);
    // Laid over the copied data, so what lies behind the prefix is kept. The 9 bytes of "VodoZeve"
    // change bytes 0 to 8 and leave byte 9 onwards as it was.
    if (!data_prefix.empty()) std::memcpy(*copy, data_prefix.data(), data_prefix.size());
    if (Add_Res_To_Cur_File(copy, type, id, name != nullptr ? name : old_name) != 0) {
        Dispose_Handle(copy);
        Release_Res(old);
        return 0;
    }
    Write_Res(copy);
    // Read before the release, so that the answer reflects the write and not the later call.
    const bool written = Get_Res_Error() == 0;
    Release_Res(copy);
    Get_Res_Error();
    Dispose_Handle(old);
    return written ? 1 : 0;
}

// Writes the species name into the species field of each listed fish record; 1 or 0.
i16 rename_fish_records(const std::vector<i16>& ids, std::string_view species) {
    const auto name = pstring(species);
    // An empty list gives 1, which lets the aquarium step pass a species it has no fish of. A
    // failure stops the loop, and the records before it stay renamed.
    for (const i16 id : ids) {
        if (replace_record(kFishType, id, name, nullptr) == 0) return 0;
    }
    return 1;
}

// Gives (type, T) the species name of T as its resource name; 1 or 0.
i16 rename_type_record(Res_Type type, i16 fish_type) {
    const auto name = pstring(Special_Species_Name(fish_type));
    // The empty prefix leaves the data unchanged; what changes is the resource name.
    return replace_record(type, fish_type, {}, name.data());
}

// The species name in a fish record's first field, within the record.
std::string species_of(Mem_Handle record) {
    const u32 size = Get_Handle_Size(record);
    if (size == 0) return {};
    // Limits the length byte to the field and to the record. A 388-byte record allows min(388,
    // 256) - 1 = 255 characters, a 10-byte one allows 9. Size 0 has returned already, since the
    // subtraction would wrap around.
    const u32 length = std::min<u32>((*record)[0], std::min(size, kSpeciesNameField) - 1);
    return std::string(reinterpret_cast<const char*>(*record + 1), length);
}

// Appends the parents block to each record of `type` whose size is `old_size`; the first
// failing record's code.
i16 extend_records(Res_Type type, u32 old_size) {
    const i16 count = Count_Cur_File_Res(type);
    for (i16 i = 1; i <= count; ++i) {
        Mem_Handle record = Get_Cur_File_Res_By_Index(type, i);
        if (record == nullptr) return Map_Os_Error(Get_Res_Error());
        i16 code = 0;
        // The size is what tells old records from new, so a second run adds nothing: 388 + 76 =
        // 464 and 342 + 76 = 418 match neither old size.
        if (Get_Handle_Size(record) == old_size) {
            Mem_Handle block = New_Handle(kParentsBlockSize);
            if (block == nullptr) {
                Release_Res(record);
                return Map_Os_Error(kMemFullErr);
            }
            // Two unknown parents: "none" with own id 0 each.
            const auto none = pstring("none");
            std::memcpy(*block, none.data(), none.size());
            // The block is two halves of 38 bytes, one for each parent, each starting with the
            // five bytes of the PString "none".
            std::memcpy(*block + 38, none.data(), none.size());
            code = Append_Handle(block, record) == 0 ? Mark_And_Write_Res(record)
                                                     : Map_Os_Error(kMemFullErr);
            // Append_Handle adds the block's bytes to the record; the block itself still has to be
            // disposed of here, whether the append worked or not.
            Dispose_Handle(block);
        }
        Release_Res(record);
        Get_Res_Error();
        if (code != 0) return code;
    }
    return 0;
}

}  // namespace

// Anything other than 10000 yields the second name, so callers pass one of the two special types.
std::string_view Special_Species_Name(i16 fish_type) {
    return fish_type == kVodoZeve ? "VodoZeve" : "RidevoZurada";
}

i16 Convert_Fish_File(i16 file) {
    auto& s = conversion_state();
    Use_Res_File(file);
    // Taken before the types are converted, because that step replaces the 'FsTI' records this
    // list is read from.
    const std::vector<i16> types = Record_Ids(kSpeciesIndexType);
    i16 code = Convert_Fish_Types(file);
    Use_Res_File(file);
    if (code == 0) code = Extend_Fish_Records();
    if (code == 0) code = Extend_Egg_Records();
    if (s.special_fish_type == kVodoZeve || s.special_fish_type == kRidevoZurada) {
        const i16 special = s.special_fish_type;
        // Cleared before the naming step so that the type does not carry over into later work; the
        // local copy keeps it for the call below. If a file holds both special types, the later
        // one is noted here, and the aquarium step looks for both by itself.
        s.special_fish_type = 0;
        const i16 named = s.aquarium ? Fix_Special_Fish_Names_In_Aquarium(file)
                                     : Fix_Special_Fish_Names(file, special);
        if (named == 0) return 1;
    }
    if (code != 0) return code;
    // The version records last: a file is current only when everything else is done.
    Use_Res_File(file);
    for (const i16 type : types) {
        code = Set_Version(Four_CC("FiVe"), type, kCurrentVersion);
        if (code != 0) return code;
    }
    return 0;
}

i16 Convert_Fish_Types(i16 file) {
    Use_Res_File(file);
    // The loop runs over a finished list of ids, as Convert_Fish_Type replaces 'FsTI' records on
    // the way.
    for (const i16 type : Record_Ids(kSpeciesIndexType)) {
        const i16 code = Convert_Fish_Type(file, type);
        if (code != 0) return code;
    }
    return 0;
}

i16 Convert_Fish_Type(i16 file, i16 fish_type) {
    auto& s = conversion_state();
    if (fish_type == kVodoZeve || fish_type == kRidevoZurada) s.special_fish_type = fish_type;
    // The range covers four ids, 10000 to 10003 for type 10000. The sum is made in int and capped,
    // because 32766 + 3 would not fit an i16.
    const i16 last = static_cast<i16>(std::min(fish_type + 3, 32767));
    i16 code = Copy_Res_Range_By_Id(fish_type, last, Four_CC("ELRA"), s.source_file, file);
    if (code == 0)
        code = Copy_Res_Range_By_Id(fish_type, last, Four_CC("ELRB"), s.source_file, file);
    if (code != 0) return code;
    for (const Res_Type type : kReplacedTypes)
        Replace_Resource(fish_type, type, s.source_file, file);
    // The replacements switch between files, and the removal below works on the current one.
    Use_Res_File(file);
    Remove_Fish_Frame_Cache(fish_type);
    return 0;
}

void Remove_Fish_Frame_Cache(i16 fish_type) {
    for (const Res_Type type : {Four_CC("FAPC"), Four_CC("FBPC")}) {
        // An int counter can pass 32767 and end the loop, where an i16 could not. Type 10000
        // covers ids 10000 to 10199 and so stops just short of the pictures of type 10200.
        for (int id = fish_type; id < fish_type + kFrameCacheIds && id <= 32767; ++id) {
            Mem_Handle h = Get_Cur_File_Res(type, static_cast<u16>(id));
            // Gaps in the range are expected, so the code of a failed lookup is read and dropped.
            Get_Res_Error();
            if (h == nullptr) continue;
            Remove_Res(h);
            if (Get_Res_Error() == 0) {
                // The data may be freed once the record has left the map. If the removal failed,
                // the record still belongs to the file and is merely released.
                Free_Res_Data(type, h);
            } else {
                Release_Res(h);
                Get_Res_Error();
            }
        }
    }
}

i16 Extend_Fish_Records() {
    return extend_records(kFishType, kOldFishRecordSize);
}

i16 Extend_Egg_Records() {
    return extend_records(kEggType, kOldEggRecordSize);
}

i16 Fix_Special_Fish_Names(i16 file, i16 fish_type) {
    Use_Res_File(file);
    const std::vector<i16> fish = Record_Ids(kFishType);
    // Without fish there is nothing to name, and the type's header and index are left alone as
    // well.
    if (fish.empty()) return 1;
    i16 result = rename_fish_records(fish, Special_Species_Name(fish_type));
    // Each step runs when the one before it succeeded. A missing header or index record makes
    // replace_record answer 0, which fails the whole step.
    if (result != 0) result = rename_type_record(kSpeciesHeaderType, fish_type);
    if (result != 0) result = rename_type_record(kSpeciesIndexType, fish_type);
    return result;
}

i16 Fix_Special_Fish_Names_In_Aquarium(i16 file) {
    Use_Res_File(file);
    // An aquarium can mix species, so the fish are first sorted into two lists by name. Renaming
    // waits until the walk is over, because it replaces records of the very type being walked.
    std::vector<i16> vodo;
    std::vector<i16> ridevo;
    const i16 count = Count_Cur_File_Res(kFishType);
    if (count <= 0) return 1;
    for (i16 i = 1; i <= count; ++i) {
        Mem_Handle record = Get_Cur_File_Res_By_Index(kFishType, i);
        if (record == nullptr) continue;
        // A string of its own, so that it stays valid after the record is released.
        const std::string species = species_of(record);
        i16 id = 0;
        Get_Res_Id(&id, record);
        Release_Res(record);
        // A fish stored as "vodozeve" matches here and is then given the exact spelling
        // "VodoZeve".
        if (same_ignoring_case(species, Special_Species_Name(kVodoZeve))) vodo.push_back(id);
        if (same_ignoring_case(species, Special_Species_Name(kRidevoZurada))) ridevo.push_back(id);
    }
    Get_Res_Error();
    if (rename_fish_records(vodo, Special_Species_Name(kVodoZeve)) == 0) return 0;
    if (rename_fish_records(ridevo, Special_Species_Name(kRidevoZurada)) == 0) return 0;
    i16 result = 1;
    // The header and index of a species are touched just when the aquarium holds a fish of it.
    // With both lists empty the result stays at 1.
    if (!vodo.empty()) result = rename_type_record(kSpeciesHeaderType, kVodoZeve);
    if (result != 0 && !ridevo.empty())
        result = rename_type_record(kSpeciesHeaderType, kRidevoZurada);
    if (result != 0 && !vodo.empty()) result = rename_type_record(kSpeciesIndexType, kVodoZeve);
    if (result != 0 && !ridevo.empty())
        result = rename_type_record(kSpeciesIndexType, kRidevoZurada);
    return result;
}

i16 Convert_Aquarium_File(i16 file) {
    auto& s = conversion_state();
    // Set before the fish step, which reads it to choose the naming by species; the item steps
    // read it to leave their version records alone.
    s.aquarium = true;
    const i16 code = Convert_Fish_File(file);
    if (code == 0) {
        Convert_Plant_File(file);
        Convert_Accessory_File(file);
        Convert_Food_File(file);
        Convert_Drug_File(file);
        Convert_Light_Record(file);
        Use_Res_File(file);
        // Written at the end and just after a successful fish step, so an aquarium whose fish step
        // failed is not taken for current on the next run.
        Set_Version(Four_CC("LuVe"), 128, kCurrentVersion);
    }
    // Reached on success and on failure alike, so that a later item file gets its version records.
    s.aquarium = false;
    return code;
}

}  // namespace updater
