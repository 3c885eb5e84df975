// Size variants of plant types and the records that keep them.
#include "presentation/plant_pictures.h"
#include "toolbox/result_codes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/lifecycle.h"
#include "presentation/tank_file.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Name;
using toolbox::kCodeOutOfMemory;
using toolbox::kMsgResMissing;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Picture_Rec;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Res_Type;

using model::Free_Picture_List;
using model::kPictureListSize;
using model::OffscreenRef;
using model::Picture_List;
using toolbox::Dispose_Offscreen;
using toolbox::Get_Offscreen_Center;
using toolbox::kMsgEmptyPicture;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Picture_To_New_Offscreen;
using toolbox::Spin_Busy_Cursor;

namespace presentation {

namespace {

constexpr Res_Type kSizeType = Four_CC("PlPS");
constexpr Res_Type kCountType = Four_CC("PTSN");
constexpr Res_Type kOriginType = Four_CC("PlPO");
constexpr Res_Type kPlantRecordType = Four_CC("PlPI");
constexpr u32 kSizeRecord = 8;
// Byte offset of the picture rectangle inside a 'PlPI' record; Write_Plant_Segment_Res reads
// kSizeRecord bytes from there.
constexpr u32 kPlantRectOffset = 256;
// A stored variant may scale the picture up this many times at most.
constexpr i32 kMaxVariantScale = 8;
// Two plants share type code 3200 and are told apart by name; the one called kSharedName takes its
// default size from key 3250.
constexpr i16 kSharedCode = 3200;
constexpr i16 kSharedOwnCode = 3250;
// A length-prefixed name: the first byte, 10, counts the letters that follow.
constexpr std::array<u8, 11> kSharedName{10, 'B', 'o', 'i', 'v', 'i', 'n', 'i', 'B', 'I', 'G'};

// The key is a plain sum, so 302 is variant 2 of type 300. Width comes before height here, while a
// Rect16 takes them the other way round.
struct VariantSize {
    i16 key;  // type code + variant
    i16 width;
    i16 height;
};

// clang-format off
constexpr VariantSize kDefaultSizes[] = {
    {200, 220, 314}, {201, 293, 418},
    {300, 383, 112}, {301, 288, 84}, {302, 288, 114}, {303, 384, 152},
    {400, 429, 324}, {401, 322, 243},
    {500, 188, 223}, {501, 251, 297},
    {600, 121, 327}, {601, 131, 312}, {602, 112, 279},
    {700, 160, 53}, {701, 120, 40},
    {800, 90, 37}, {801, 55, 27},
    {900, 219, 60}, {901, 175, 48},
    {1000, 302, 195}, {1001, 230, 150},
    {1100, 300, 371}, {1101, 225, 278},
    {1300, 88, 34}, {1400, 117, 34}, {1500, 157, 44},
    {1600, 129, 364}, {1601, 128, 335}, {1602, 105, 275},
    {1800, 275, 205}, {1801, 334, 265}, {1802, 216, 226},
    {2000, 296, 489}, {2001, 146, 339},
    {2200, 223, 176}, {2201, 157, 124},
    {2400, 312, 240}, {2401, 218, 168},
    {2600, 248, 217}, {2601, 174, 152},
    {2800, 267, 305}, {2801, 187, 213},
    {3000, 361, 504}, {3001, 253, 353},
    {3100, 274, 456},
    {3200, 227, 370}, {3201, 159, 259},
    {3250, 290, 565},
    {3400, 357, 345}, {3401, 250, 241},
    {3600, 347, 223}, {3601, 243, 156},
    {3800, 190, 310}, {3801, 133, 220},
    {5300, 239, 43}, {5400, 366, 48}, {5500, 799, 70}, {5600, 299, 50}, {5700, 226, 40},
    {6100, 289, 55}, {6200, 423, 56}, {6300, 491, 68}, {6400, 805, 66},
};

struct ShapeSize {
    i16 width;
    i16 height;
    i16 variant;
};

// Only variants 1 to 3 are listed; a base size is not found and so counts as variant 0.
constexpr ShapeSize kShapeSizes[] = {
    {384, 152, 3},
    {112, 279, 2}, {105, 275, 2}, {288, 114, 2}, {216, 226, 2},
    {293, 418, 1}, {288, 84, 1}, {322, 243, 1}, {251, 297, 1}, {131, 312, 1}, {120, 40, 1},
    {67, 27, 1}, {175, 48, 1}, {230, 150, 1}, {225, 278, 1}, {128, 335, 1}, {334, 265, 1},
    {146, 339, 1}, {157, 124, 1}, {218, 168, 1}, {174, 152, 1}, {187, 213, 1}, {253, 353, 1},
    {159, 259, 1}, {250, 241, 1}, {243, 156, 1}, {133, 220, 1},
};
// clang-format on

i16 width_of(const Rect16& r) {
    return static_cast<i16>(r.right - r.left);
}
i16 height_of(const Rect16& r) {
    return static_cast<i16>(r.bottom - r.top);
}

// The length byte is compared first, so memcmp reads all 11 bytes only of a name long enough to
// have them.
bool is_shared_type(i16 code, const u8* name) {
    return code == kSharedCode && name != nullptr && name[0] == kSharedName[0] &&
           std::memcmp(name, kSharedName.data(), kSharedName.size()) == 0;
}

// Whether a stored variant size can be built from a picture of `picture` size.
bool usable_size(const Rect16& size, const Rect16& picture) {
    // A picture of 100 by 200 allows variants up to 800 by 1600. Raising each side to at least 1
    // keeps the limit above zero for an empty picture.
    const i32 w = width_of(size), h = height_of(size);
    return w > 0 && h > 0 && w <= kMaxVariantScale * std::max<i32>(1, width_of(picture)) &&
           h <= kMaxVariantScale * std::max<i32>(1, height_of(picture));
}

// The stored size of variant `id`: true with `out` set when one exists and is usable; `code`
// gets the load's result (3 when there is none).
bool stored_size(i16 id, const Rect16& picture, Rect16& out, i16& code) {
    // False has two meanings that Build_Plant tells apart by `code`: nonzero means the record
    // could not be loaded, 0 means it is there but too short or of an unusable size.
    Mem_Handle h = nullptr;
    code = Load_Res_By_Id(&h, kSizeType, id);
    if (code != 0) return false;
    const bool whole = Get_Handle_Size(h) >= kSizeRecord;
    Rect16 r;
    if (whole) {
        // Four little-endian values in the order top, left, bottom, right, as
        // Write_Plant_Segment_Point stores them. They are copied out before the release because
        // `p` points into the resource.
        const u8* p = *h;
        r = {bytes::load_i16_le(p), bytes::load_i16_le(p + 2), bytes::load_i16_le(p + 4),
             bytes::load_i16_le(p + 6)};
    }
    Release_Res(h);
    if (!whole || !usable_size(r, picture)) return false;
    out = r;
    return true;
}

// While Build_Plant works the list's count is 0, so the number of entries made so far is set first
// for Free_Picture_List to work from.
void free_list(Picture_List& list, i16 built) {
    list.count = built;
    Free_Picture_List(list);
    list.count = 0;
}

// A handle too small for the record's fixed part gives null, so callers can read its fields
// without passing the end of the data. The pointer holds only while the resource is loaded.
const Picture_Rec* picture_rec(Mem_Handle h) {
    if (h == nullptr || *h == nullptr || Get_Handle_Size(h) < sizeof(Picture_Rec)) return nullptr;
    return reinterpret_cast<const Picture_Rec*>(*h);
}

}  // namespace

// These counts match the runs of keys in kDefaultSizes: 300 to 303 makes 4, 600 to 602 makes 3. A
// type added to one needs its entry in the other.
i16 Plant_Class_For_Type(i16 type_code) {
    switch (type_code) {
        case 300:
            return 4;
        case 600:
        case 1600:
        case 1800:
            return 3;
        case 200:
        case 400:
        case 500:
        case 700:
        case 800:
        case 900:
        case 1000:
        case 1100:
        case 2000:
        case 2200:
        case 2400:
        case 2600:
        case 2800:
        case 3000:
        case 3200:
        case 3400:
        case 3600:
        case 3800:
            return 2;
        default:
            return 1;
    }
}

void Plant_Segment_Default_Size(i16 type_code, i16 variant, Rect16& out) {
    const i32 key = type_code + variant;
    // Cleared first, so a key that is not in the table gives the empty rectangle Build_Plant tests
    // for.
    out = Rect16{};
    for (const VariantSize& s : kDefaultSizes) {
        if (s.key == key) {
            out = Rect16{0, 0, s.height, s.width};
            return;
        }
    }
}

// Both sides must match exactly: 288 by 84 is variant 1, 288 by 114 variant 2. Where the rectangle
// lies does not matter.
i16 Plant_Shape_For_Size(const Rect16& rect) {
    const i16 w = width_of(rect), h = height_of(rect);
    for (const ShapeSize& s : kShapeSizes) {
        if (s.width == w && s.height == h) return s.variant;
    }
    return 0;
}

i16 Build_Plant(i16 type_code, i16 count, Res_Type picture_type, Picture_List& list,
                const u8* name) {
    // Set before the first return, so a negative count or a failed load also leaves a list that
    // counts as empty.
    list.count = 0;
    if (count < 0) return kErrNoPlantVariant;
    // A count of 0 first becomes the full list size and is then cut, giving 4; a count of 3 stays
    // 3.
    const i16 n = std::min<i16>(count == 0 ? kPictureListSize : count, kMaxPlantVariants);
    Spin_Busy_Cursor();
    Mem_Handle source = nullptr;
    if (const i16 e = Load_Res_By_Id(&source, picture_type, type_code)) return e;
    // `rec` points into `source`, so the resource has to stay loaded until the loop is done.
    const Picture_Rec* rec = picture_rec(source);
    const Rect16 picture = rec ? Offset_Rect_To_Origin(rec->frame) : Rect16{};
    i16 result = 0;
    i16 built = 0;
    for (; built < n; ++built) {
        const i16 id = static_cast<i16>(type_code + built);
        Rect16 size;
        i16 code = 0;
        if (!stored_size(id, picture, size, code)) {
            // A missing or unusable record falls through to a default size; any other load error
            // ends the build.
            if (code != 0 && code != kMsgResMissing) {
                result = code;
                break;
            }
            if (is_shared_type(type_code, name)) {
                // The variant is fixed at 0, so each variant of this plant without a usable stored
                // size gets 290 by 565.
                Plant_Segment_Default_Size(kSharedOwnCode, 0, size);
            } else {
                Plant_Segment_Default_Size(type_code, built, size);
            }
            // A code without a default keeps its picture's own size.
            if (width_of(size) <= 0 || height_of(size) <= 0) size = picture;
            // Writing the size makes the next build find it stored. A record that exists but was
            // unusable has code 0 and is not overwritten.
            if (code == kMsgResMissing) {
                if (const i16 e = Write_Plant_Segment_Point(id, size, name)) {
                    result = e;
                    break;
                }
            }
        }
        // Without a usable record, or one with no `dib`, there is nothing to scale, so the
        // conversion below is not tried.
        if (rec == nullptr || rec->dib == nullptr) {
            result = kMsgEmptyPicture;
            break;
        }
        Offscreen_Port* offscreen = nullptr;
        // Whatever the conversion's own error was, the caller is told that memory ran out.
        if (Picture_To_New_Offscreen(source, nullptr, &size, &offscreen) != 0) {
            result = kCodeOutOfMemory;
            break;
        }
        // The entry owns the offscreen from here on, so free_list can dispose of it if a later
        // variant fails.
        auto& entry = list.entries[static_cast<size_t>(built)];
        entry.picture = OffscreenRef(offscreen, &Dispose_Offscreen);
        entry.centre = Get_Offscreen_Center(offscreen);
    }
    // Every way out of the loop passes here, which releases the source exactly once.
    Release_Res(source);
    if (result != 0) {
        // `built` counts finished entries only; the variant that failed has stored nothing in the
        // list.
        free_list(list, built);
        return result;
    }
    list.count = built;
    return built == 0 ? kErrNoPlantVariant : 0;
}

// Field order and byte order must stay in step with stored_size, which reads this record back.
i16 Write_Plant_Segment_Point(i16 id, const Rect16& rect, const u8* name) {
    u8 data[kSizeRecord];
    bytes::store_u16_le(data, static_cast<u16>(rect.top));
    bytes::store_u16_le(data + 2, static_cast<u16>(rect.left));
    bytes::store_u16_le(data + 4, static_cast<u16>(rect.bottom));
    bytes::store_u16_le(data + 6, static_cast<u16>(rect.right));
    return Add_Record_To_Tank_File(data, kSizeRecord, kSizeType, id, name);
}

i16 Write_Plant_Picture_Name_Res(i16 type_code, i16 count, const u8* name) {
    u8 data[2];
    bytes::store_u16_le(data, static_cast<u16>(count));
    return Add_Record_To_Tank_File(data, 2, kCountType, type_code, name);
}

// The record is filed under the plant's own id, not its type code, and its name is empty.
i16 Write_Plant_Origin_Res(i16 variant, i16 plant_id) {
    u8 data[2];
    bytes::store_u16_le(data, static_cast<u16>(variant));
    const u8 no_name[1] = {0};
    return Add_Record_To_Tank_File(data, 2, kOriginType, plant_id, no_name);
}

// Starts with the given plant and goes round the others. With type 300, plant 129 and count 3, it
// writes 301 from the given handle, 302 from 'PlPI' 130, then wraps to write 300 from 128. The
// plant's id must therefore lie within its run of `count` ids.
i16 Write_Plant_Segment_Res(i16 type_code, i16 plant_id, i16 count, Mem_Handle plant_resource) {
    if (count < 1) return 0;
    // Ids below 200 are numbered from 128, all others from the type code; `j` is the variant's
    // distance from that base.
    const bool low_ids = plant_id < 200;
    i32 j = low_ids ? plant_id - 128 : plant_id - type_code;
    // `j` is captured by reference, so each call writes under the variant the loop has reached.
    auto write_from = [&](Mem_Handle h) -> i16 {
        // At least 264 bytes are needed for the rectangle to be whole; a shorter record is
        // reported like a missing one.
        if (h == nullptr || *h == nullptr || Get_Handle_Size(h) < kPlantRectOffset + kSizeRecord)
            return kMsgResMissing;
        const u8* p = *h + kPlantRectOffset;
        const Rect16 rect{bytes::load_i16_le(p), bytes::load_i16_le(p + 2),
                          bytes::load_i16_le(p + 4), bytes::load_i16_le(p + 6)};
        u8 res_name[256] = {};
        Get_Res_Name(res_name, h);
        return Write_Plant_Segment_Point(static_cast<i16>(type_code + j), rect, res_name);
    };
    // The given handle is only read and stays the caller's to release, unlike those loaded in the
    // loop.
    if (const i16 e = write_from(plant_resource)) return e;
    for (i16 k = 1; k < count; ++k) {
        j = (j + 1) % count;
        const i16 id = static_cast<i16>(low_ids ? j + 128 : j + type_code);
        Mem_Handle h = nullptr;
        if (const i16 e = Load_Res_By_Id(&h, kPlantRecordType, id)) return e;
        const i16 e = write_from(h);
        // Released before the error is looked at, so a failed write does not leave the record
        // loaded. Size records written before the failure stay in the file.
        Release_Res(h);
        if (e != 0) return e;
    }
    return 0;
}

}  // namespace presentation
