// The old record layouts of versions 1.0 and 1.1 and their rebuilding in the current layout.
#include "updater/record_relayout.h"

#include <algorithm>
#include <cstring>

#include "toolbox/bytes.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_Cur_File;
using toolbox::Count_Cur_File_Res;
using toolbox::CurrentResFile;
using toolbox::Dispose_Handle;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_File_Res_By_Index;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Id;
using toolbox::Get_Res_Info;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Write_Res;

namespace updater {

namespace {

using R = FieldRule;

// Accessory, filter and heater headers: the name gets its padding byte.
constexpr FieldMove kItemHeader[] = {{0, 0, 33, R::PString}, {33, 34, 512, R::Text}};
// Each row gives old offset, new offset, width and rule. The 33-byte name fills bytes 0 to 32, so
// the text moves from 33 to 34 and byte 33 stays zero. The record grows from 33 + 256 = 289 bytes
// to 290.
constexpr FieldMove kPlantHeader[] = {{0, 0, 33, R::PString}, {33, 34, 256, R::Text}};
// The second string ends at 545 + 256 = 801 in the old layout and at 802 in the new one. The shift
// uses up the old gap byte, so the last field stays at 802 and the size at 804.
constexpr FieldMove kDrugHeader[] = {{0, 0, 33, R::PString},
                                     {33, 34, 512, R::Text},
                                     {545, 546, 256, R::PString},
                                     {802, 802, 2, R::Plain}};
// Each shifted run ends in a gap byte of the old layout (545, 835 and 1129), so the fields from
// 546, 836 and 1130 on keep their offsets and the size stays 1134.
constexpr FieldMove kFishHeader[] = {
    {0, 0, 33, R::PString},     {33, 34, 256, R::PString},   {289, 290, 256, R::PString},
    {546, 546, 33, R::PString}, {579, 580, 256, R::PString}, {836, 836, 4, R::Plain},
    {840, 840, 33, R::PString}, {873, 874, 256, R::PString}, {1130, 1130, 4, R::Plain}};
constexpr FieldMove kFoodHeader[] = {
    {0, 0, 33, R::PString}, {33, 34, 512, R::TextNoLength}, {546, 546, 2, R::Plain}};
constexpr FieldMove kFeedingHeader[] = {{0, 0, 33, R::PString}, {33, 34, 512, R::TextNoLength}};
// No field moves here. Rebuilding still zeroes what no row covers (bytes 261 and 361) and whatever
// lies behind the end of each string.
constexpr FieldMove kFishRecord[] = {{0, 0, 256, R::PString},
                                     {256, 256, 5, R::Plain},
                                     {262, 262, 66, R::Plain},
                                     {328, 328, 33, R::PString},
                                     {362, 362, 26, R::Plain}};
constexpr FieldMove kEggRecord[] = {{0, 0, 256, R::PString},
                                    {256, 256, 42, R::Plain},
                                    {298, 298, 33, R::PString},
                                    {332, 332, 10, R::Plain}};
constexpr FieldMove kSicknessRecord[] = {{0, 0, 1, R::Plain}, {2, 2, 6, R::Plain}};
// The two names lie back to back without padding. The last two bytes, at 68, are the page count
// that `count_at` points to in kLayouts.
constexpr FieldMove kPagedHeader[] = {
    {0, 0, 33, R::PString}, {33, 33, 33, R::PString}, {66, 66, 2, R::Plain}, {68, 68, 2, R::Plain}};
constexpr FieldMove kSpeciesHeader[] = {{0, 0, 33, R::PString},  {33, 33, 33, R::PString},
                                        {66, 66, 256, R::Text},  {322, 322, 256, R::Text},
                                        {578, 578, 2, R::Plain}, {580, 580, 2, R::Plain}};
// One page of a paged header: a title and its text.
constexpr FieldMove kPage[] = {{0, 0, 33, R::PString}, {33, 34, 512, R::Text}};

// The sizes must agree with the field tables, because move_field does no bounds checks of its own:
// every row has to end within old_size and new_size, or within the item sizes for page rows.
constexpr RecordLayout kLayouts[] = {
    {Four_CC("AccH"), 545, 546, kItemHeader, {}},
    {Four_CC("FltH"), 545, 546, kItemHeader, {}},
    {Four_CC("HtrH"), 545, 546, kItemHeader, {}},
    {Four_CC("PlPH"), 289, 290, kPlantHeader, {}},
    {Four_CC("DrgH"), 804, 804, kDrugHeader, {}},
    {Four_CC("EggH"), 1134, 1134, kFishHeader, {}},
    {Four_CC("FshH"), 1134, 1134, kFishHeader, {}},
    {Four_CC("EggI"), 342, 342, kEggRecord, {}},
    {Four_CC("FshI"), 388, 388, kFishRecord, {}},
    {Four_CC("Fd_H"), 548, 548, kFoodHeader, {}},
    {Four_CC("FdHd"), 545, 546, kFeedingHeader, {}},
    {Four_CC("SicI"), 8, 8, kSicknessRecord, {}},
    {Four_CC("SicH"), 70, 70, kPagedHeader, 68, 545, 546, kPage},
    {Four_CC("PlTH"), 70, 70, kPagedHeader, 68, 545, 546, kPage},
    {Four_CC("FsTH"), 582, 582, kSpeciesHeader, 580, 545, 546, kPage},
};

// Moves one field from `from` (an old record) into `to` (a zero-filled new record).
void move_field(const FieldMove& f, const u8* from, u8* to) {
    const u8* src = from + f.old_at;
    u8* dst = to + f.new_at;
    switch (f.rule) {
        case R::PString: {
            // A 33-byte field holds at most 32 characters, so a stored length of 40 is cut to 32.
            // Bytes behind the string are not copied and stay zero.
            const size_t length = std::min<size_t>(src[0], f.width - 1u);
            dst[0] = static_cast<u8>(length);
            std::memcpy(dst + 1, src + 1, length);
            break;
        }
        case R::Text:
        case R::TextNoLength: {
            const u8* zero = static_cast<const u8*>(std::memchr(src, 0, f.width));
            const size_t count = zero != nullptr ? static_cast<size_t>(zero - src) + 1 : f.width;
            std::memcpy(dst, src, count);
            if (f.rule == R::TextNoLength) {
                // With the length byte gone the text moves down by one: 3, 'a', 'b', 'c', 0
                // becomes 'a', 'b', 'c', 0. An empty string starts with a zero, so only that byte
                // was copied and the result is empty text. The ranges overlap, hence memmove.
                std::memmove(dst, dst + 1, f.width - 1u);
                dst[f.width - 1] = 0;
            }
            break;
        }
        case R::Plain:
            std::memcpy(dst, src, f.width);
            break;
    }
}

}  // namespace

std::span<const RecordLayout> Old_Record_Layouts() {
    return kLayouts;
}

// The record must really be in the old layout, since size alone does not tell. A 546-byte item
// header that was already rebuilt passes the 545-byte check, and its text, read from the padding
// byte at 33, would come out empty.
std::optional<std::vector<u8>> Relayout_Record(const RecordLayout& layout,
                                               std::span<const u8> old_record) {
    // This check comes before the count is read, because the count lies inside the fixed part.
    if (old_record.size() < layout.old_size) return std::nullopt;
    // A missing or negative count means no items, which also keeps the conversion to size_t below
    // from producing a huge number.
    i16 count = 0;
    if (layout.count_at)
        count = std::max<i16>(0, bytes::load_i16_le(old_record.data() + *layout.count_at));
    const size_t items = static_cast<size_t>(count);
    // Two pages behind a 70-byte header need 70 + 2 * 545 = 1160 old bytes and give 70 + 2 * 546 =
    // 1162 new ones. A longer old record is accepted and its surplus is dropped.
    if (old_record.size() < layout.old_size + items * layout.old_item_size) return std::nullopt;
    // The zero fill supplies the padding bytes and string tails that move_field leaves untouched.
    std::vector<u8> record(layout.new_size + items * layout.new_item_size, 0);
    for (const FieldMove& f : layout.fields) move_field(f, old_record.data(), record.data());
    for (size_t k = 0; k < items; ++k) {
        const u8* from = old_record.data() + layout.old_size + k * layout.old_item_size;
        u8* to = record.data() + layout.new_size + k * layout.new_item_size;
        for (const FieldMove& f : layout.item_fields) move_field(f, from, to);
    }
    return record;
}

// Works in two passes: the ids are collected first, then each record is fetched by id and
// replaced, so adding records cannot disturb a walk by index. A failure stops at once and undoes
// nothing, so earlier records stay rebuilt.
i32 Relayout_Records(const RecordLayout& layout) {
    std::vector<i16> ids;
    const i16 count = Count_Cur_File_Res(layout.type);
    for (i16 i = 1; i <= count; ++i) {
        Mem_Handle h = Get_Cur_File_Res_By_Index(layout.type, i);
        i16 id = 0;
        if (h == nullptr || Get_Res_Id(&id, h) != 0) return 0;
        ids.push_back(id);
        Release_Res(h);
    }
    Get_Res_Error();
    for (const i16 id : ids) {
        Mem_Handle old = Get_Cur_File_Res(layout.type, static_cast<u16>(id));
        if (old == nullptr) return 0;
        u8 name[256] = {};
        u16 found_id = 0;
        Res_Type found_type = 0;
        Get_Res_Info(old, &found_id, &found_type, name);
        // The span points into the old record's block, so `old` has to stay allocated until the
        // rebuilt bytes are in their own vector.
        const auto rebuilt =
            Relayout_Record(layout, std::span<const u8>(*old, Get_Handle_Size(old)));
        if (!rebuilt) {
            Release_Res(old);
            return 0;
        }
        Mem_Handle record = New_Handle(static_cast<i32>(rebuilt->size()));
        if (record == nullptr) {
            Release_Res(old);
            return 0;
        }
        std::memcpy(*record, rebuilt->data(), rebuilt->size());
        // The new record takes the old one's place in the map before the old one is freed.
        if (Add_Res_To_Cur_File(record, layout.type, id, name) != 0) {
            // The add was refused, so the new block is still a plain handle to dispose of, while
            // the old one is still a resource to release.
            Dispose_Handle(record);
            Release_Res(old);
            return 0;
        }
        // Written before it is released, while its contents are still at hand.
        Write_Res(record);
        Release_Res(record);
        Get_Res_Error();
        Dispose_Handle(old);
    }
    return 1;
}

i32 Convert_Records(i16 file) {
    CurrentResFile remembered(file);
    for (const RecordLayout& layout : kLayouts) {
        // Types without records are skipped. The first type that fails ends the run, leaving later
        // types in their old layout.
        if (Count_Cur_File_Res(layout.type) > 0 && Relayout_Records(layout) == 0) return 0;
    }
    return 1;
}

}  // namespace updater
