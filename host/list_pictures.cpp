// ListPicture: the display picture of a listed item, stretched over a caller's 32-bit pixel
// buffer; without one the default picture or white.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_protocol.h"
#include "host/naming_record.h"
#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/world.h"
#include "platform/cp932.h"
#include "presentation/bitmap_file.h"
#include "tank/aquarium_state.h"
#include "tank/import_picture.h"
#include "tank/item_headers.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/errors.h"
#include "toolbox/notify.h"
#include "toolbox/res/picture.h"

using toolbox::CurrentResFile;
using toolbox::Dispose_Picture;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Is_Picture_Res_Type;
using toolbox::kDibHeaderSize;
using toolbox::kDibPaletteBytes;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Picture_Rec;
using toolbox::Post_Status_Text;
using toolbox::Remap_Dib_To_Palette;
using toolbox::Report_Error;
using toolbox::Res_Type;
using toolbox::Use_Res_File;

using model::Drug_Record;
using model::Egg_Record;
using model::Fish_Record;
using model::Food_Record;
using model::kSicknessSlots;
using model::Plant_Record;
using model::World;
using model::world;
using toolbox::Dib_Height;
using toolbox::Dib_Row_Bytes;
using toolbox::Dib_Width;
using toolbox::Engine_Colours;
using toolbox::Get_Transparent_Index;

using tank::Aquarium_File;
using tank::Get_Import_Picture_Path;
using tank::kCodeRecordMissing;

using presentation::Bitmap_Not_Supported_Text;
using presentation::Load_Bitmap_File;
using presentation::kErrBitmapNotSupported;

namespace host {
namespace {

using namespace lumarind_api;

// Turns a list address (source, kind, item and picture kind) first into a PictureAt record and
// then into pixels. ListPicture takes the engine's read lock, makes the aquarium or import file
// current, and asks aquarium_picture or import_picture where the picture is; draw_picture then
// loads it, remaps it and stretches it into the caller's buffer. The finders and loaders work on
// the current resource file, so that file must be set before they run. An import backdrop skips
// the look-up and is drawn straight from its bitmap file. When nothing was drawn the buffer still
// gets the default picture or white, but the result stays 0.
constexpr Res_Type kGeneralPicture = Four_CC("PICT");
constexpr i16 kDefaultPicture = 264;
constexpr i16 kDeadMarker = 10000;
constexpr i16 kCurePicture = 703;
constexpr i16 kMedicinePicture = 704;
// Food type codes count from 1 upwards onto this base: code 1 gives picture 500, code 2 gives 501.
constexpr i16 kFoodTypePictureBase = 499;

constexpr i16 kAlertFishPicture = 1015;
constexpr i16 kAlertSpeciesPicture = 1014;
constexpr i16 kAlertClutchPicture = 1066;
constexpr i16 kAlertPlantType = 1017;
constexpr i16 kAlertSicknessPicture = 1030;
constexpr i16 kAlertFoodHeader = 1021;
constexpr i16 kAlertFoodPicture = 1022;
constexpr i16 kAlertDrugHeader = 1023;
constexpr i16 kAlertDrugPicture = 1024;
constexpr i16 kAlertImportPicture = 1085;
constexpr i16 kCodeImportPicture = 18;
constexpr i16 kAlertBitmapNotRead = 1077;

// Where an item's picture is: a resource by id, or the first of its type in the current file.
struct PictureAt {
    Res_Type type = 0;
    // Ignored when first_of_file is set; draw_picture then asks for entry 1 of the type.
    i16 id = 0;
    bool first_of_file = false;
    bool dead_marker = false;  // the marker is laid over it
    // 0 keeps a failed load silent, as for plants, accessories and the default picture.
    i16 alert = 0;             // raised when it does not load
};

// The caller's pixels: `height` lines of `width` 0xFFRRGGBB values, `stride` bytes apart.
struct PixelTarget {
    u32* pixels;
    i32 width;
    i32 height;
    // Counted in bytes, not pixels, so the line address is computed on a byte pointer. Bytes
    // beyond 4 * width are left alone: with width 10 and stride 48 the last 8 bytes of each line
    // keep their content.
    i32 stride;
};

// The species id that an 'FsTH' named `name` gives as its picture id; 0 and the load's code.
i16 species_picture_id(std::string_view name, i16& id) {
    tank::SpeciesHeader header;
    const i16 e = tank::Load_Species_Header(name, header);
    // The id is set on failure too, so a caller's PictureAt never keeps a stale id next to an
    // error code.
    id = e == 0 ? header.record.picture_id : 0;
    return e;
}

// The life stage picks the resource type, and the species header gives the id within that type, so
// the pictures of one species share an id across the types. A stage other than 1 to 3 keeps the
// general picture type with that same id. Nullopt means no such fish, which is silent, or a
// species header that did not load, which has already raised its alert.
std::optional<PictureAt> fish_picture(i32 index, i32 picture_kind) {
    const World& w = world();
    // The index is compared as 32 bits before it is narrowed. Cast first, 65536 would become 0 and
    // show the wrong fish. Negative indices are stopped earlier, in ListPicture.
    const Fish_Record* fish =
        index < w.fish.count() ? w.fish.get(static_cast<i16>(index)) : nullptr;
    if (fish == nullptr) return std::nullopt;
    PictureAt at{kGeneralPicture, 0, false, false, kAlertFishPicture};
    switch (fish->life_stage) {
        case 1:
            at.type = Four_CC("EGDP");
            break;
        case 2:
            at.type = Four_CC("FBDP");
            break;
        case 3:
            at.type = Four_CC("FADP");
            break;
        default:
            break;
    }
    if (const i16 e = species_picture_id(Species_Table_Name(fish->species), at.id); e != 0) {
        Report_Error(kAlertFishPicture, e, 0);
        return std::nullopt;
    }
    // A death time of 0 stands for a living fish. The marker is asked for in the export preview
    // alone; the other picture kinds show a dead fish unmarked.
    at.dead_marker = picture_kind == kPictureExportPreview && fish->death_time != 0;
    return at;
}

// The picture of an item of the open aquarium.
std::optional<PictureAt> aquarium_picture(i32 kind, i32 index, i32 picture_kind) {
    const World& w = world();
    switch (kind) {
        case kListFish:
            return fish_picture(index, picture_kind);
        case kListFishType: {
            if (index >= w.species.count()) return std::nullopt;
            PictureAt at{Four_CC("FADP"), 0, false, false, kAlertSpeciesPicture};
            if (const i16 e =
                    species_picture_id(Species_Table_Name(static_cast<i16>(index)), at.id);
                e != 0) {
                // Two alerts separate the two failures: this one for the species header, and the
                // one stored in `at` for a picture that the header names but draw_picture cannot
                // load.
                Report_Error(kAlertSpeciesHeader, e, 0);
                return std::nullopt;
            }
            return at;
        }
        case kListEgg: {
            // The index counts laid clutches only, so it is not an index into the egg table and
            // has to go through this look-up.
            const Egg_Record* egg = Laid_Clutch_At(index);
            if (egg == nullptr) return std::nullopt;
            PictureAt at{Four_CC("EGDP"), 0, false, false, kAlertClutchPicture};
            if (const i16 e = species_picture_id(Species_Table_Name(egg->species), at.id); e != 0) {
                Report_Error(kAlertClutchPicture, e, 0);
                return std::nullopt;
            }
            return at;
        }
        case kListPlant:
        case kListPlantType: {
            const Plant_Record* plant = kind == kListPlant && index < w.plants.count()
                                            ? w.plants.get(static_cast<i16>(index))
                                            : nullptr;
            // Both kinds are reduced to an index into the plant type table: a plant gives its own
            // type, a plant type is its own index. A missing plant becomes -1 and leaves through
            // the same range check as a bad type.
            const i32 type = kind == kListPlant ? (plant != nullptr ? plant->type : -1) : index;
            if (type < 0 || type >= w.plant_types.count()) return std::nullopt;
            PagedHeader header;
            HeaderSource source;
            if (const i16 e =
                    Load_Header_By_Name(disk::PagedHeaderDisk::kPlantTypeType,
                                        Plant_Type_Name(static_cast<i16>(type)), header, &source);
                e != 0) {
                // Only a listed plant type raises the alert; a plant whose type header does not
                // load falls back silently.
                if (kind == kListPlantType) Report_Error(kAlertPlantType, e, 0);
                return std::nullopt;
            }
            // A plant uses the picture id written in its type's header, while a plant type uses
            // the id of the header resource itself, which is why the load above also returns its
            // source. With no alert given, a failed picture load stays silent.
            return PictureAt{Four_CC("PLDP"),
                             kind == kListPlant ? header.head.picture_id : source.id};
        }
        case kListAccessory: {
            if (index >= w.accessories.count()) return std::nullopt;
            const i16 id = w.accessories[static_cast<i16>(index)].id;
            // An accessory slot with id 0 has no picture to look for.
            if (id == 0) return std::nullopt;
            return PictureAt{Four_CC("ACDP"), id};
        }
        case kListPathogen: {
            // The second test keeps the index inside the fixed array of slots even if the count
            // were larger than that array.
            if (index >= w.sickness_count || index >= kSicknessSlots) return std::nullopt;
            PagedHeader header;
            if (const i16 e = Load_Header(disk::PagedHeaderDisk::kSicknessType,
                                          static_cast<i16>(w.sicknesses[index].id), header);
                e != 0) {
                Report_Error(kAlertSicknessHeader, e, 0);
                return std::nullopt;
            }
            return PictureAt{Four_CC("BADP"), header.head.picture_id, false, false,
                             kAlertSicknessPicture};
        }
        case kListFood: {
            if (index >= w.foods.count()) return std::nullopt;
            const Food_Record& food = w.foods[static_cast<i16>(index)];
            // The food type picture depends on the type code alone, so it needs no header and is
            // answered before the header is read.
            if (picture_kind == kPictureFoodType) {
                return PictureAt{kGeneralPicture,
                                 static_cast<i16>(kFoodTypePictureBase + food.type_code), false,
                                 false, kAlertFoodPicture};
            }
            // Other picture kinds, the export preview included, have no food picture. ListPicture
            // then draws the default picture for the preview and white for the rest.
            if (picture_kind != kPictureDisplay) return std::nullopt;
            disk::FoodHeaderDisk header;
            if (const i16 e = Load_Header(disk::FoodHeaderDisk::kType, food.id, header); e != 0) {
                Report_Error(kAlertFoodHeader, e, 0);
                return std::nullopt;
            }
            return PictureAt{Four_CC("FDDP"), header.picture_id, false, false, kAlertFoodPicture};
        }
        case kListDrug: {
            if (index >= w.drugs.count()) return std::nullopt;
            const Drug_Record& drug = w.drugs[static_cast<i16>(index)];
            // Kind 1 gets the cure picture and every other kind the medicine picture. Unlike a
            // food, a drug answers all remaining picture kinds with its display picture from the
            // header.
            if (picture_kind == kPictureDrugKind) {
                return PictureAt{kGeneralPicture, drug.kind == 1 ? kCurePicture : kMedicinePicture,
                                 false, false, kAlertDrugPicture};
            }
            disk::DrugHeaderDisk header;
            if (const i16 e = Load_Header(disk::DrugHeaderDisk::kType, drug.id, header); e != 0) {
                Report_Error(kAlertDrugHeader, e, 0);
                return std::nullopt;
            }
            return PictureAt{Four_CC("DRDP"), header.picture_id, false, false, kAlertDrugPicture};
        }
        case kListNaming: {
            // The item index plays no part here: the selected name's value serves directly as the
            // picture id, and 0 means that nothing is selected.
            const i16 species = Get_Selected_Name();
            if (species == 0) return std::nullopt;
            return PictureAt{Four_CC("FBDP"), species, false, false, kAlertFishPicture};
        }
        default:
            return std::nullopt;
    }
}

// Counterpart of fish_picture for an import file. It has no life stage to go by, so it compares
// the fish's age with the adult start in the file's first fish type header. A fish header that
// does not load gives nullopt without an alert; a species header that does not load raises the
// list resource alert.
std::optional<PictureAt> import_fish_picture(i32 index, i32 picture_kind) {
    disk::Fish_Info_Record fish;
    disk::FishTypeDisk type;
    // List items count from 0 and headers in the file from 1, so item 0 is header 1.
    if (Load_Header_At(disk::Fish_Info_Record::kType, static_cast<i16>(index + 1), fish) != 0) {
        return std::nullopt;
    }
    // The load is tested first because `type` holds usable values only after it succeeds. If it
    // fails, the fish is shown as an adult. With an adult start of 30, age 29 is young and age 30
    // is adult.
    const bool young =
        Load_Header_At(disk::FishTypeDisk::kType, 1, type) == 0 && fish.age < type.grow.adultStart;
    PictureAt at{young ? Four_CC("FBDP") : Four_CC("FADP")};
    if (species_picture_id(fish.species_name.view(), at.id) != 0) {
        Report_Error(kAlertListResource, kCodeMissing, 0);
        return std::nullopt;
    }
    at.dead_marker = picture_kind == kPictureExportPreview && fish.death_time != 0;
    return at;
}

// The picture of an item of the import file that is the current resource file.
std::optional<PictureAt> import_picture(i32 kind, i32 index, i32 picture_kind) {
    // For these kinds the item index is not used: whichever item is asked for, the file's first
    // picture of the type is shown.
    const auto first = [](Res_Type type) { return PictureAt{type, 0, true}; };
    switch (kind) {
        case kListFish:
            // The fish header is loaded by index + 1 as an i16, so 32766 is the last index that
            // fits: it becomes 32767, and one more would overflow.
            return index < 0x7FFF ? import_fish_picture(index, picture_kind) : std::nullopt;
        case kListFishType:
            return first(Four_CC("FADP"));
        case kListEgg:
            return first(Four_CC("EGDP"));
        case kListPlant:
        case kListPlantType: {
            PagedHeader header;
            if (Load_Header_At(disk::PagedHeaderDisk::kPlantTypeType, 1, header) != 0) {
                Report_Error(kAlertImportPicture, kCodeImportPicture, 0);
                return std::nullopt;
            }
            return PictureAt{Four_CC("PLDP"), header.head.picture_id};
        }
        case kListAccessory: {
            disk::AccessoryDisk accessory;
            HeaderSource source;
            // An accessory's picture has the same id as its header resource, so the source is what
            // is needed here and not the header's fields.
            if (Load_Header_At(disk::AccessoryDisk::kType, 1, accessory, &source) != 0) {
                Report_Error(kAlertImportPicture, kCodeImportPicture, 0);
                return std::nullopt;
            }
            return PictureAt{Four_CC("ACDP"), source.id};
        }
        case kListFood:
            return first(Four_CC("FDDP"));
        case kListDrug:
            return first(Four_CC("DRDP"));
        case kListGravel:
            return first(Four_CC("BADP"));
        default:
            return std::nullopt;
    }
}

// The picture's colour indices remapped to the engine palette, which becomes its colour table.
void remap_to_engine_palette(Picture_Rec& picture) {
    std::vector<u32> palette(256);
    const plat::Palette& colours = Engine_Colours();
    for (int i = 0; i < 256; ++i) {
        // Packs each colour as 0x00RRGGBB: red 255, green 128, blue 0 becomes 0x00FF8000.
        palette[i] = (u32{colours[i].r} << 16) | (u32{colours[i].g} << 8) | colours[i].b;
    }
    // A null result leaves the picture as it was, with its own colour table, and it can still be
    // drawn. Otherwise `dib` and `bits` must change together, since stretch_picture takes the
    // colours from one and the pixels from the other.
    if (u8* moved = Remap_Dib_To_Palette(picture.dib, palette)) {
        picture.dib = moved;
        picture.bits = moved + kDibHeaderSize + kDibPaletteBytes;
    }
}

// The whole picture stretched over the whole target, the nearest source pixel for each target
// pixel (lines and columns that do not fit are dropped); with `skip_transparent` the transparent
// colour leaves what is below.
void stretch_picture(const Picture_Rec& picture, const PixelTarget& target, bool skip_transparent) {
    const i32 width = Dib_Width(picture.dib);
    const i32 height = Dib_Height(picture.dib);
    // An empty picture draws nothing, and the caller still counts it as drawn.
    if (width <= 0 || height <= 0) return;
    const u32 row_bytes = Dib_Row_Bytes(width);
    const u8* table = picture.dib + kDibHeaderSize;
    const u8 transparent = Get_Transparent_Index();
    for (i32 y = 0; y < target.height; ++y) {
        const i64 sy = static_cast<i64>(y) * height / target.height;
        const u8* row = picture.bits + static_cast<size_t>(height - 1 - sy) * row_bytes;
        auto* out = reinterpret_cast<u32*>(reinterpret_cast<u8*>(target.pixels) +
                                           static_cast<size_t>(y) * target.stride);
        for (i32 x = 0; x < target.width; ++x) {
            const u8 index = row[static_cast<i64>(x) * width / target.width];
            // The test is on the index, not on the colour, so the picture must already use the
            // engine palette, as draw_picture sees to before this call.
            if (skip_transparent && index == transparent) continue;
            const u8* c = table + 4 * index;  // blue, green, red, unused
            // The table holds blue first, so the bytes are put in reverse order, and the top byte
            // is set to make the pixel opaque.
            out[x] = 0xFF000000u | u32{c[2]} << 16 | u32{c[1]} << 8 | c[0];
        }
    }
}

// Loads the picture and draws it (the marker over it when asked): 1, or 0 with nothing drawn
// after its alert when it does not load. Only the loaded copy is remapped; the file keeps its own.
i32 draw_picture(const PictureAt& at, const PixelTarget& target) {
    files::LoadedRes res;
    // The type is checked first because the loaded data is read as a Picture_Rec below; a type
    // that is not a picture type counts as missing and is never loaded.
    i16 e = !Is_Picture_Res_Type(at.type) ? kCodeRecordMissing
            : at.first_of_file            ? Load_Cur_File_Res_By_Index(res.out(), at.type, 1)
                                          : Load_Res_By_Id(res.out(), at.type, at.id);
    auto* picture = e == 0 && res.get() != nullptr && *res.get() != nullptr
                        ? reinterpret_cast<Picture_Rec*>(*res.get())
                        : nullptr;
    // A load can report success and still give no pixel data; that is turned into an error here so
    // that nothing below meets a null pointer.
    if (e == 0 && (picture == nullptr || picture->dib == nullptr)) e = kCodeRecordMissing;
    if (e != 0) {
        if (at.alert != 0) Report_Error(at.alert, e, 0);
        return 0;
    }
    remap_to_engine_palette(*picture);
    stretch_picture(*picture, target, false);
    if (at.dead_marker) {
        files::LoadedRes marker;
        // The marker is an addition: if it does not load, the picture already drawn stands, no
        // alert is raised and the result is still 1. It is stretched over the whole target like
        // the picture, so its own size does not matter.
        if (Load_Res_By_Id(marker.out(), kGeneralPicture, kDeadMarker) == 0) {
            auto* rec = reinterpret_cast<Picture_Rec*>(*marker.get());
            if (rec->dib != nullptr) {
                remap_to_engine_palette(*rec);
                stretch_picture(*rec, target, true);
            }
        }
    }
    return 1;
}

// The bitmap file remembered for import as a backdrop, read as its import reads it (already in
// the engine palette) and freed after drawing: 1 when drawn. Nothing is remembered: 0, no alert.
i32 draw_import_bitmap(const PixelTarget& target) {
    const std::string& path = Get_Import_Picture_Path();
    if (path.empty()) return 0;
    Mem_Handle handle = nullptr;
    if (const i16 e = Load_Bitmap_File(path, &handle); e != 0) {
        if (e == kErrBitmapNotSupported) {
            const std::string text = plat::utf8_to_cp932_lossy(Bitmap_Not_Supported_Text());
            // The text is passed as an argument and not as the format, so a percent sign in it is
            // printed as it stands.
            Post_Status_Text("", "%s", text.c_str());
        } else {
            Report_Error(kAlertBitmapNotRead, e, 0);
        }
        return 0;
    }
    stretch_picture(*reinterpret_cast<Picture_Rec*>(*handle), target, false);
    // This handle is not held by a LoadedRes, so it must be freed by hand once the pixels are
    // copied.
    Dispose_Picture(handle);
    return 1;
}

// Last resort of ListPicture. It fills each line separately so that the padding between lines is
// not touched.
void fill_white(const PixelTarget& target) {
    for (i32 y = 0; y < target.height; ++y) {
        auto* out = reinterpret_cast<u32*>(reinterpret_cast<u8*>(target.pixels) +
                                           static_cast<size_t>(y) * target.stride);
        std::fill(out, out + target.width, 0xFFFFFFFFu);
    }
}

}  // namespace
}  // namespace host

using namespace host;

// Returns 1 only when the item's own picture was drawn. On 0 the buffer holds the default picture
// or white, except when the arguments were refused or the lock was not held: then the pixels are
// untouched.
int32_t ListPicture(int32_t, int32_t source, int32_t list_kind, int32_t item_index,
                    int32_t picture_kind, uint32_t* pixels, int32_t width, int32_t height,
                    int32_t stride) {
    // A buffer the picture cannot be drawn into safely gets nothing.
    if (pixels == nullptr || width <= 0 || height <= 0 || stride / 4 < width) return 0;
    const ReadLockGuard lock;
    if (!lock.held()) return 0;
    const PixelTarget target{pixels, width, height, stride};
    i32 drawn = 0;
    // Declared before the branches that switch files, so it spans the whole look-up, the drawing
    // and the fallback.
    const CurrentResFile keep(Get_Cur_Res_File());
    if (source >= 0 && list_kind >= 0 && item_index >= 0 && picture_kind >= 0) {
        std::optional<PictureAt> at;
        if (source == 0) {
            if (Aquarium_File() > 0) {
                Use_Res_File(Aquarium_File());
                at = aquarium_picture(list_kind, item_index, picture_kind);
            }
        } else if (list_kind == kListBackdrop) {
            // The bitmap is no resource file: no file is made current for it.
            drawn = draw_import_bitmap(target);
        } else if (const auto file = Import_File_Of(source)) {
            Use_Res_File(*file);
            at = import_picture(list_kind, item_index, picture_kind);
        }
        if (at) drawn = draw_picture(*at, target);
    }
    if (drawn == 0) {
        const bool has_default =
            picture_kind == kPictureDisplay || picture_kind == kPictureExportPreview;
        // The default picture carries no alert, so its failure just leads to white. Picture kinds
        // without a default, such as the food type, go to white at once.
        if (!has_default ||
            draw_picture(PictureAt{kGeneralPicture, kDefaultPicture}, target) == 0) {
            fill_white(target);
        }
    }
    return drawn;
}
