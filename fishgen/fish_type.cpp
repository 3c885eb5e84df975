// Loading a species' generation data and copying its resources into a new fish file.
#include "fishgen/fish_type.h"

#include <span>

#include "fishgen/generator_files.h"
#include "toolbox/bytes.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Copy_Res_By_Id;
using toolbox::Copy_Res_Range_By_Id;
using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Id;
using toolbox::Get_Res_Name;
using toolbox::kMsgResMissing;
using toolbox::Load_Res_By_Id;
using toolbox::Load_Res_By_Index;
using toolbox::Mem_Handle;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Use_Res_File;

namespace fishgen {

namespace {

// Fields of the species record that the generator reads.
constexpr std::size_t kUnhealthyAt = 158;
constexpr std::size_t kAdultStartAt = 190;
constexpr std::size_t kLifeSpanAt = 196;
// The last field read is the four-byte life span at 196, so 200 bytes hold all the fields.
constexpr std::size_t kSpeciesFieldsEnd = 200;
// Each pair is two i16 values, 4 bytes, which makes 20 bytes for the five pairs.
constexpr std::size_t kTraitRangesSize = 4 * kTraitPairCount;

// The span only points into the handle's memory, so callers must copy what they need before they
// release the handle.
std::span<const u8> data_of(Mem_Handle h) {
    return {*h, Get_Handle_Size(h)};
}

// Whether the list in `data` holds at least its count of names, and the count is 1..100.
bool names_complete(std::span<const u8> data) {
    // The count is judged as a signed word: a stored 65535 becomes -1 and is refused by the lower
    // limit.
    const auto stored = bytes::read_u16_le(data, 0);
    if (!stored || static_cast<i16>(*stored) < 1 || static_cast<i16>(*stored) > kMaxNames)
        return false;
    // The names follow the two-byte count, each as a length byte and its text. Two names of 3 and
    // 5 characters move the position from 2 to 6 to 12, so the list needs 12 bytes.
    size_t at = 2;
    for (int i = 0; i < static_cast<i16>(*stored); ++i) {
        if (at >= data.size()) return false;
        at += size_t{data[at]} + 1;
    }
    // The loop checks only that each length byte lies in the data; this catches a last name whose
    // text runs past the end.
    return at <= data.size();
}

// The number of names of 'STR#' `id` into `count`: 0, or an error code.
i16 name_count(i16 id, i16& count) {
    Mem_Handle list = nullptr;
    if (const i16 code = Load_Res_By_Id(&list, Four_CC("STR#"), id); code != 0) return code;
    const auto data = data_of(list);
    const bool complete = names_complete(data);
    // The count is written only for a complete list, and before the release ends the life of the
    // data.
    if (complete) count = bytes::load_i16_le(data.data());
    Release_Res(list);
    return complete ? 0 : kUnusableTypeData;
}

// One copy from the fish-type file to the fish file. When `range` is false only `first` is used;
// otherwise both ends are copied too.
struct Copy_Step {
    Res_Type type;
    int first;  // offsets from the species id
    int last;
    bool range;
    bool missing_is_fine;
};

// Carries out the steps in order and stops at the first failure. An empty list gives 0, which
// species without extra objects rely on.
i16 run_steps(std::span<const Copy_Step> steps, i16 s, i16 src, i16 dst) {
    for (const Copy_Step& step : steps) {
        const auto first = static_cast<i16>(s + step.first);
        const auto last = static_cast<i16>(s + step.last);
        i16 code = step.range ? Copy_Res_Range_By_Id(first, last, step.type, src, dst)
                              : Copy_Res_By_Id(first, step.type, src, dst);
        // Only a missing resource is forgiven, and only where the step allows it; any other code
        // still ends the copy.
        if (code == kMsgResMissing && step.missing_is_fine) code = 0;
        if (code != 0) return code;
    }
    return 0;
}

// The parameter type takes exactly four characters and the closing zero, so a type of another
// length does not compile.
constexpr Copy_Step one(const char (&type)[5], int offset, bool missing_is_fine = false) {
    return {Four_CC(type), offset, offset, false, missing_is_fine};
}
constexpr Copy_Step range(const char (&type)[5], int first, int last) {
    return {Four_CC(type), first, last, true, false};
}

// Offsets count from the species id: for species 3200 the range 0 to 3 means ids 3200 to 3203.
// 'FsT3' and 'FiFV' are the two resources that a species may lack.
constexpr Copy_Step kCommonAfterStamp[] = {
    range("BMV#", 0, 1), one("EGDP", 0),       one("FADP", 0), range("ELRA", 0, 3), one("FBDP", 0),
    range("ELRB", 0, 3), one("FsTH", 0),       one("FsTI", 0), one("PrF#", 0),      one("SuS#", 0),
    one("FsT2", 0),      one("FsT3", 0, true), one("FiVe", 0), one("FiFV", 0, true)};
constexpr Copy_Step kEggRecords[] = {one("EggI", 0), one("EggH", 0), one("EGPP", 0)};
constexpr Copy_Step kSpecies10400[] = {
    range("AMV#", 4, 5), range("ELRA", 4, 5), range("EGPC", 1, 2), one("FO_H", 0),
    one("FO_I", 0),      one("FOPC", 0),      range("FODP", 0, 1)};
constexpr Copy_Step kSpecies10600[] = {one("FO_H", 0), one("FO_I", 0), range("FOPC", 0, 8),
                                       range("FODP", 0, 1)};
// Six sets of objects lie ten ids apart, from 10800 to 10850. The first four have one 'FOPC' each
// and the last two have ten, 10840 to 10849 and 10850 to 10859; each set has two 'FODP'.
constexpr Copy_Step kSpecies10800[] = {
    one("FO_H", 0),        one("FO_H", 10),       one("FO_H", 20),       one("FO_H", 30),
    one("FO_H", 40),       one("FO_H", 50),       one("FO_I", 0),        one("FO_I", 10),
    one("FO_I", 20),       one("FO_I", 30),       one("FO_I", 40),       one("FO_I", 50),
    one("FOPC", 0),        one("FOPC", 10),       one("FOPC", 20),       one("FOPC", 30),
    range("FOPC", 40, 49), range("FOPC", 50, 59), range("FODP", 0, 1),   range("FODP", 10, 11),
    range("FODP", 20, 21), range("FODP", 30, 31), range("FODP", 40, 41), range("FODP", 50, 51)};
constexpr Copy_Step kSpecies11000[] = {range("AMV#", 4, 5), range("ELRA", 4, 5)};

}  // namespace

i16 Init_Generate_Globals(Generate_State& state) {
    state.male_used.fill(0);
    state.female_used.fill(0);
    Mem_Handle type_info = nullptr;
    // Fetched by index because the species id is not known yet: the id of this resource is the
    // species id, and the lookups below depend on it.
    if (const i16 code = Load_Res_By_Index(&type_info, Four_CC("FsTI"), 1); code != 0) return code;
    u8 name[256] = {};
    Get_Res_Id(&state.species_id, type_info);
    Get_Res_Name(name, type_info);
    state.species_name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    const auto species = data_of(type_info);
    // The size is tested before any field is read, but a short record is reported only after the
    // handle has been released.
    const bool whole = species.size() >= kSpeciesFieldsEnd;
    if (whole) {
        state.unhealthy_value = bytes::load_i16_le(&species[kUnhealthyAt]);
        state.adult_start = bytes::load_u32_le(&species[kAdultStartAt]);
        state.life_span = bytes::load_u32_le(&species[kLifeSpanAt]);
    }
    Release_Res(type_info);
    Get_Res_Error();
    if (!whole) return kUnusableTypeData;
    const i16 s = state.species_id;

    Mem_Handle place = Get_Res(Four_CC("STR "), static_cast<u16>(s));
    // Get_Res returns a handle and no code, so a null one is turned into the code for a missing
    // resource here.
    if (place == nullptr) return kMsgResMissing;
    const auto text = data_of(place);
    // The first byte is the text's length, so a text of 5 characters needs at least 6 bytes.
    const bool place_fits = !text.empty() && size_t{text[0]} + 1 <= text.size();
    if (place_fits) state.birth_place.assign(reinterpret_cast<const char*>(&text[1]), text[0]);
    Release_Res(place);
    if (!place_fits) return kUnusableTypeData;

    Mem_Handle ranges = nullptr;
    if (const i16 code = Load_Res_By_Id(&ranges, Four_CC("FTRg"), s); code != 0) return code;
    const auto pairs = data_of(ranges);
    const bool ranges_fit = pairs.size() >= kTraitRangesSize;
    // With `ranges_fit` in the condition a short record is not read at all. Pair 3 has its maximum
    // at byte 12 and its minimum at byte 14, the order of the fields in Trait_Range.
    for (size_t i = 0; ranges_fit && i < kTraitPairCount; ++i) {
        state.traits[i] = {bytes::load_i16_le(&pairs[4 * i]),
                           bytes::load_i16_le(&pairs[4 * i + 2])};
    }
    Release_Res(ranges);
    if (!ranges_fit) return kUnusableTypeData;

    if (const i16 code = name_count(s, state.male_count); code != 0) return code;
    return name_count(static_cast<i16>(s + 1), state.female_count);
}

i16 Copy_Fish_Type_Resources(i16 s, i16 src, i16 dst, i16 count) {
    if (const i16 code = run_steps(std::array{range("AMV#", 0, 1)}, s, src, dst); code != 0)
        return code;
    if (const i16 code = Copy_Res_By_Id_LMCh(src, dst); code != 0) return code;
    if (const i16 code = run_steps(kCommonAfterStamp, s, src, dst); code != 0) return code;
    if (count == 21) {
        if (const i16 code = run_steps(kEggRecords, s, src, dst); code != 0) return code;
    }
    // Stays empty for a species other than these four, and run_steps then copies nothing and
    // returns 0.
    std::span<const Copy_Step> special;
    if (s == 10400) special = kSpecies10400;
    if (s == 10600) special = kSpecies10600;
    if (s == 10800) special = kSpecies10800;
    if (s == 11000) special = kSpecies11000;
    if (const i16 code = run_steps(special, s, src, dst); code != 0) return code;

    // The egg's stage table, then its pictures: as many as the fish-type file holds.
    if (Copy_Res_By_Id(s, Four_CC("EgTI"), src, dst) != 0)
        return Copy_Res_By_Id(s, Four_CC("EGPC"), src, dst);
    // The count below applies to the current file, so the fish-type file is made current for it
    // and the earlier one is put back afterwards.
    const i16 remembered = Get_Cur_Res_File();
    Use_Res_File(src);
    const i16 pictures = Count_Cur_File_Res(Four_CC("EGPC"));
    Use_Res_File(remembered);
    // Relies on the pictures being numbered upwards from the species id: 5 pictures of species
    // 3200 are copied as 3200 to 3204.
    return Copy_Res_Range_By_Id(s, static_cast<i16>(s + pictures - 1), Four_CC("EGPC"), src, dst);
}

}  // namespace fishgen
