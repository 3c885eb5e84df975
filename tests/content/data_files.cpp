// Readers of the generated data files used by the content tests.
#include "tests/content/data_files.h"

#include "fishgen/genes.h"
#include "toolbox/bytes.h"

#include <cstring>
#include <functional>
#include <map>

#include "model/disk/fish_records.h"
#include "model/disk/genes_record.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "sound/riff_wave.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "tools/rez/rez_lib.h"

using namespace toolbox;

namespace datatest {

// Opens generated data files through the resource manager and judges whether their resources read
// back. The fixture brings the manager up and down around each test, and lookups go to whichever
// file is current, so a file must be opened first. Bytes are copied out of the manager and handed
// to check_layout, which picks a check by resource type: a record layout, a picture check, or one
// of the decoders for frame sets and move tables. Checks answer with an empty string for success
// and a reason otherwise, so tests can compare against "" and print the reason.
void ResManagerTest::SetUp() {
    Init_Res_Manager();
}

// GoogleTest calls this even after a fatal failure in the test, so the next test starts with no
// file left open. The manager is closed before the memory pool is destroyed.
void ResManagerTest::TearDown() {
    Close_Res_Manager();
    Destroy_Memory_Pool();
}

// The function returns a value, so it can only use EXPECT, not ASSERT. The test keeps running
// after a failure, and a caller that needs the file must check for a negative number.
i16 ResManagerTest::open(const fs::path& path) {
    const i16 file = Open_Res_File(path.string());
    EXPECT_GE(file, 0) << path << " does not open as a resource file";
    return file;
}

std::string type_name(Res_Type type) {
    return rez::type_text(type);
}

// Text that is not a valid type gives 0 instead of an error, so a mistyped type shows up as a
// missing resource.
Res_Type four_cc(std::string_view text) {
    return rez::parse_type(text).value_or(0);
}

std::optional<std::vector<u8>> resource_bytes(Res_Type type, int id) {
    Mem_Handle h = Get_Cur_File_Res(type, static_cast<u16>(id));
    if (h == nullptr) return std::nullopt;
    // The handle of a picture holds a Picture_Rec, not the stored image, so the image is built
    // from it. check_picture relies on this form, with the BMP file header in front.
    if (Is_Picture_Res_Type(type))
        return Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*h));
    return std::vector<u8>(*h, *h + Get_Handle_Size(h));
}

bool has_resource(Res_Type type, int id) {
    return Get_Cur_File_Res(type, static_cast<u16>(id)) != nullptr;
}

namespace {

// The low byte comes first, and the cast makes values from 0x8000 up negative: FF FF reads as -1.
// Run counts in frame sets depend on that sign.
i16 load_i16(const u8* p) {
    return static_cast<i16>(p[0] | (p[1] << 8));
}
// The top byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int.
u32 load_u32(const u8* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24);
}

// A picture image: 8 bits, the engine palette, a plausible size.
std::string check_picture(const std::vector<u8>& image) {
    // This length check lets the reads of the header and the 256 palette entries below use fixed
    // offsets. The pixel data itself is not measured.
    if (image.size() < kBmpFileHeaderSize + kDibHeaderSize + kDibPaletteBytes)
        return "picture too short";
    const u8* dib = image.data() + kBmpFileHeaderSize;
    const auto width = static_cast<i32>(load_u32(dib + 4));
    const auto height = static_cast<i32>(load_u32(dib + 8));
    if (load_i16(dib + 14) != 8) return "picture is not 8-bit";
    // The height is read as signed, so a BMP stored top row first, which has a negative height, is
    // refused here.
    if (width < 1 || width > 640 || height < 1 || height > 480)
        return "picture size " + std::to_string(width) + " x " + std::to_string(height);
    const auto colours = Make_Engine_Colour_Table();
    for (int i = 0; i < 256; ++i) {
        // A palette entry is four bytes in the order blue, green, red, reserved. The fourth is not
        // compared.
        const u8* e = dib + kDibHeaderSize + 4 * i;
        if (e[0] != colours[i].b || e[1] != colours[i].g || e[2] != colours[i].r) {
            return "colour " + std::to_string(i) + " is not the engine palette's";
        }
    }
    return "";
}

template <class R>
std::string layout_of(const std::vector<u8>& bytes) {
    return disk::unpack<R>(bytes) ? "" : "does not read as its layout";
}

template <class R>
std::string paged_layout(const std::vector<u8>& bytes) {
    // The pages start where the fixed part ends, at R::kSize, and their number comes from the
    // header, so the header has to unpack first.
    const auto head = disk::unpack<R>(bytes);
    if (!head) return "header does not read";
    if (!disk::unpack_header_pages(bytes, R::kSize, head->page_count)) return "pages do not read";
    return "";
}

std::string word_list(const std::vector<u8>& bytes) {
    return disk::unpack_word_list(bytes) ? "" : "word list does not read";
}

}  // namespace

std::optional<FrameSet> decode_frame_set(const std::vector<u8>& bytes, std::string& error) {
    std::size_t pos = 0;
    // pos stays at or below the size, so the subtraction cannot wrap. Adding a length read from
    // the file to pos could.
    auto need = [&](std::size_t n) { return bytes.size() - pos >= n; };
    // The comma operator stores the message and then returns nothing. The failing exits of this
    // decoder all work this way, so error is left untouched on success.
    if (!need(2)) return error = "no sequence count", std::nullopt;
    const int sequences = load_i16(&bytes[pos]);
    pos += 2;
    if (sequences < 1 || sequences > 8)
        return error = "sequence count " + std::to_string(sequences), std::nullopt;
    FrameSet set;
    for (int s = 0; s < sequences; ++s) {
        if (!need(2)) return error = "sequence cut short", std::nullopt;
        const int frames = load_i16(&bytes[pos]);
        pos += 2;
        if (frames < 1 || frames > 10)
            return error = "frame count " + std::to_string(frames), std::nullopt;
        set.emplace_back();
        for (int f = 0; f < frames; ++f) {
            if (!need(14)) return error = "frame cut short", std::nullopt;
            const int top = load_i16(&bytes[pos]), left = load_i16(&bytes[pos + 2]);
            const int bottom = load_i16(&bytes[pos + 4]), right = load_i16(&bytes[pos + 6]);
            const int runs = load_i16(&bytes[pos + 8]);
            const u32 length = load_u32(&bytes[pos + 10]);
            pos += 14;
            // The rectangle is stored as top, left, bottom, right. With 2, 3, 12, 23 the frame is
            // 23 - 3 = 20 wide and 12 - 2 = 10 high. An inverted rectangle gives a size below 1
            // and fails the next check.
            Frame frame{right - left, bottom - top, {}};
            if (frame.width < 1 || frame.width > 200 || frame.height < 1 || frame.height > 200) {
                return error = "frame size out of 1..200", std::nullopt;
            }
            if (!need(length)) return error = "run stream longer than the resource", std::nullopt;
            // Walk the runs as the drawing does: at most `runs` runs, a zero count ends.
            std::size_t p = pos;
            const std::size_t end = pos + length;
            bool ended = false;
            for (int r = 0; r < runs && p + 2 <= end; ++r) {
                const int count = load_i16(&bytes[p]);
                p += 2;
                if (count == 0) {
                    ended = true;
                    break;
                }
                if (count > 0) {
                    // Leaving the loop early keeps ended false, so a run that is cut short is
                    // reported by the check after the loop.
                    if (end - p < static_cast<std::size_t>(count)) break;
                    frame.pixels.insert(frame.pixels.end(), bytes.begin() + static_cast<long>(p),
                                        bytes.begin() + static_cast<long>(p) + count);
                    p += static_cast<std::size_t>(count);
                } else {
                    // A negative count repeats one byte: -4 followed by 7 gives four pixels of 7.
                    // A positive count of 3 is followed by three separate pixels.
                    if (p >= end) break;
                    frame.pixels.insert(frame.pixels.end(), static_cast<std::size_t>(-count),
                                        bytes[p]);
                    p += 1;
                }
            }
            // The zero count must come within the stated number of runs and be the last two bytes
            // of the stream. A stream of one copy, one repeat and the zero therefore needs a run
            // number of at least 3.
            if (!ended || p != end)
                return error = "run stream not ended by its last run", std::nullopt;
            if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height) {
                return error = "run stream does not fill its frame", std::nullopt;
            }
            pos = end;
            set.back().push_back(std::move(frame));
        }
    }
    if (pos != bytes.size()) return error = "bytes after the last frame", std::nullopt;
    return set;
}

std::optional<std::vector<int>> decode_move_table(const std::vector<u8>& bytes) {
    if (bytes.size() < 2) return std::nullopt;
    // The count is the second byte, read as signed: above 64 it is cut to 64, and below zero the
    // table is refused.
    const int count = std::min<int>(static_cast<i8>(bytes[1]), 64);
    if (count < 0 || bytes.size() < 2 + 2 * static_cast<std::size_t>(count)) return std::nullopt;
    std::vector<int> entries;
    // Each entry takes two bytes, of which the second is used. A count of 2 needs 2 + 4 = 6 bytes
    // and reads bytes 3 and 5, so the length check above covers the last read.
    for (int i = 0; i < count; ++i) entries.push_back(static_cast<i8>(bytes[3 + 2 * i]));
    return entries;
}

std::string check_layout(Res_Type type, const std::vector<u8>& bytes) {
    using Check = std::function<std::string(const std::vector<u8>&)>;
    static const std::map<Res_Type, Check> kChecks = {
        {Four_CC("LmVe"), layout_of<disk::Version_Record>},
        {Four_CC("FiVe"), layout_of<disk::Version_Record>},
        {Four_CC("PlVe"), layout_of<disk::Version_Record>},
        {Four_CC("AcVe"), layout_of<disk::Version_Record>},
        {Four_CC("FdVe"), layout_of<disk::Version_Record>},
        {Four_CC("DrVe"), layout_of<disk::Version_Record>},
        {Four_CC("LMCh"), layout_of<disk::Version_Record>},
        {Four_CC("STR#"),
         [](const std::vector<u8>& b) {
             return rez::parse_string_list(b) ? "" : "string list does not read";
         }},
        {Four_CC("AQUH"), layout_of<disk::AquariumHeaderDisk>},
        {Four_CC("FdHd"), layout_of<disk::ItemHeaderDisk>},
        {Four_CC("FltH"), layout_of<disk::ItemHeaderDisk>},
        {Four_CC("HtrH"), layout_of<disk::ItemHeaderDisk>},
        {Four_CC("LigH"), layout_of<disk::ItemHeaderDisk>},
        {Four_CC("AccH"), layout_of<disk::ItemHeaderDisk>},
        {Four_CC("AcH*"), layout_of<disk::ItemHeaderDisk>},
        {Four_CC("FO_H"), layout_of<disk::ItemHeaderDisk>},
        {Four_CC("FdFd"), layout_of<disk::FoodTimerDisk>},
        {Four_CC("FltI"), layout_of<disk::FilterDisk>},
        {Four_CC("HtrI"),
         [](const std::vector<u8>& b) {
             // The engine file test reads the heater's picture id from bytes 14 and 15, so a
             // record has to be at least 16 bytes long to carry one.
             return b.size() >= 16 ? layout_of<disk::HeaterDisk>(b)
                                   : "heater record without its picture id";
         }},
        {Four_CC("Lig2"), layout_of<disk::LightDisk>},
        {Four_CC("SicI"), layout_of<disk::SicknessDisk>},
        {Four_CC("SicH"), paged_layout<disk::PagedHeaderDisk>},
        {Four_CC("PlTH"), paged_layout<disk::PagedHeaderDisk>},
        {Four_CC("FsTI"), layout_of<disk::FishTypeDisk>},
        {Four_CC("FsTH"), paged_layout<disk::SpeciesHeaderDisk>},
        {Four_CC("PrF#"), word_list},
        {Four_CC("SuS#"), word_list},
        {Four_CC("EgTI"), word_list},
        {Four_CC("FsT2"), layout_of<disk::FishTypeExtraDisk>},
        {Four_CC("FsT3"), layout_of<disk::SwimZoneDisk>},
        {Four_CC("PlTI"), layout_of<disk::PlantTypeDisk>},
        {disk::Fish_Info_Record::kType, layout_of<disk::Fish_Info_Record>},
        {disk::Fish_Header_Record::kFishType, layout_of<disk::Fish_Header_Record>},
        {disk::Genes_Record::kType, layout_of<disk::Genes_Record>},
        {Four_CC("PlPI"), layout_of<disk::PlantDisk>},
        {Four_CC("PlPH"), layout_of<disk::PlantHeaderDisk>},
        {Four_CC("AccI"), layout_of<disk::AccessoryDisk>},
        {Four_CC("FO_I"), layout_of<disk::AccessoryDisk>},
        {disk::Egg_Info_Record::kType, layout_of<disk::Egg_Info_Record>},
        {disk::Fish_Header_Record::kEggType, layout_of<disk::Fish_Header_Record>},
        {Four_CC("Fd_I"), layout_of<disk::FoodDisk>},
        {Four_CC("Fd_H"), layout_of<disk::FoodHeaderDisk>},
        {Four_CC("Fd_2"), layout_of<disk::FoodSinkDisk>},
        {Four_CC("DrgI"), layout_of<disk::DrugDisk>},
        {Four_CC("DrgH"), layout_of<disk::DrugHeaderDisk>},
        {Four_CC("Grvl"), layout_of<disk::GravelInfoDisk>},
        {Four_CC("ELRA"),
         [](const std::vector<u8>& b) {
             std::string e;
             // The decoded frames are dropped; only the message matters, and it stays empty when
             // decoding succeeds.
             decode_frame_set(b, e);
             return e;
         }},
        {Four_CC("ELRB"),
         [](const std::vector<u8>& b) {
             std::string e;
             decode_frame_set(b, e);
             return e;
         }},
        {Four_CC("AMV#"),
         [](const std::vector<u8>& b) {
             return decode_move_table(b) ? "" : "move table does not read";
         }},
        {Four_CC("BMV#"),
         [](const std::vector<u8>& b) {
             return decode_move_table(b) ? "" : "move table does not read";
         }},
        {Four_CC("BMV*"),
         [](const std::vector<u8>& b) {
             return decode_move_table(b) ? "" : "move table does not read";
         }},
        {Four_CC("snd "),
         [](const std::vector<u8>& b) {
             return sound::Parse_Riff_Wave(b) ? "" : "no RIFF WAVE image with 'fmt ' and 'data'";
         }},
        {Four_CC("STR "),
         [](const std::vector<u8>& b) {
             // The first byte is the length of the text after it. A length of 5 needs at least 6
             // bytes, and further bytes are allowed.
             return !b.empty() && size_t{b[0]} + 1 <= b.size() ? "" : "string does not read";
         }},
        {Four_CC("FTRg"),
         [](const std::vector<u8>& b) -> std::string {
             if (b.size() != 20) return "trait ranges are five pairs of words";
             for (size_t i = 0; i < 20; i += 4) {
                 // Each four-byte pair holds the maximum first and then the minimum. Equal values
                 // pass, which gives a range of a single value.
                 if (bytes::load_i16_le(&b[i]) < bytes::load_i16_le(&b[i + 2]))
                     return "a trait range's maximum lies below its minimum";
             }
             return "";
         }},
        {fishgen::kGeneWeightsType,
         [](const std::vector<u8>& b) {
             return fishgen::Read_Gene_Weights(b) ? "" : "gene weights cannot be drawn from";
         }},
    };
    // Pictures are recognised by a function and have no entries in the table, so they must be
    // taken out before the lookup.
    if (Is_Picture_Res_Type(type)) return check_picture(bytes);
    const auto it = kChecks.find(type);
    // An unknown type counts as an error, so a new resource type in the engine file needs an entry
    // above before EveryResourceReadsThroughItsLayout passes.
    if (it == kChecks.end()) return "no layout known for " + type_name(type);
    return it->second(bytes);
}

std::optional<PictureSize> picture_size(Res_Type type, int id) {
    const auto image = resource_bytes(type, id);
    // A picture with a wrong palette or depth is reported as absent, just like a missing one.
    // Passing the check also proves the image long enough for the two reads below.
    if (!image || !check_picture(*image).empty()) return std::nullopt;
    const u8* dib = image->data() + kBmpFileHeaderSize;
    return PictureSize{static_cast<int>(load_u32(dib + 4)), static_cast<int>(load_u32(dib + 8))};
}

}  // namespace datatest
