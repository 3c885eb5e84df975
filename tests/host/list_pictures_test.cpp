// ListPicture on a tank held in the engine's own process: each item kind finds its own picture,
// drawn stretched into a small buffer (golden pixels), the default picture or white otherwise.
#include <map>
#include <tuple>

#include "host/naming_record.h"
#include "list_files.h"
#include "model/disk/item_records.h"
#include "model/world.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"

using namespace model;
using namespace toolbox;

namespace {

using namespace lumarind_api;
using host_test::kSpecies;
using host_test::ListFiles;

// Stores small two-coloured pictures as resources, puts items that lead to them into the world or
// an import file, and compares every pixel ListPicture leaves in a buffer. two_pixel_bmp makes the
// bytes, add_picture stores them, draw calls ListPicture and copies the buffer with its padding,
// and halves builds the pixels to expect. Different pictures get different colour indices, so one
// taken from a wrong type or id shows up as wrong pixels. take_alerts also forgets what it
// returns, so each check of the alerts covers only the draws since the one before.
constexpr u32 kWhite = 0xFFFFFFFFu;
// A picture of 2 by 1 stretched to 4 by 2 turns each of its pixels into a block of 2 by 2, so the
// colour edge falls between whole pixels and the expected values are exact.
constexpr i32 kWidth = 4;
constexpr i32 kHeight = 2;
constexpr i32 kStride = 6 * 4;  // two pixels of padding after each line

// The pixel ListPicture should write for a palette index: opaque alpha in the top byte, then red,
// green and blue. Red 1, green 2, blue 3 give 0xFF010203.
u32 colour(u8 index) {
    const plat::Rgb& c = Engine_Colours()[index];
    return 0xFF000000u | u32{c.r} << 16 | u32{c.g} << 8 | c.b;
}

// A picture of two pixels side by side, `left` and `right`, in the engine's colours.
std::vector<u8> two_pixel_bmp(u8 left, u8 right) {
    // File header 14, info header 40, colour table 256 * 4 = 1024, and one line of pixels: two
    // bytes, padded to 4 as bitmap lines must be. That makes 1082 bytes.
    std::vector<u8> bmp(14 + 40 + 1024 + 4, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bytes::store_u32_le(bmp.data() + 2, static_cast<u32>(bmp.size()));
    // The pixels start right after the colour table, at byte 1078.
    bytes::store_u32_le(bmp.data() + 10, 14 + 40 + 1024);
    u8* info = bmp.data() + 14;
    bytes::store_u32_le(info, 40);
    bytes::store_i32_le(info + 4, 2);
    bytes::store_i32_le(info + 8, 1);
    bytes::store_u16_le(info + 12, 1);
    bytes::store_u16_le(info + 14, 8);
    bytes::store_u32_le(info + 20, 4);
    for (int i = 0; i < 256; ++i) {
        const plat::Rgb& c = Engine_Colours()[i];
        // Table entries are blue, green, red and a zero. The table repeats the engine's palette in
        // its own order, so a pixel's index means the same colour in the bitmap and in colour().
        u8* entry = info + 40 + 4 * i;
        entry[0] = c.b;
        entry[1] = c.g;
        entry[2] = c.r;
    }
    bmp[14 + 40 + 1024] = left;
    bmp[14 + 40 + 1024 + 1] = right;
    return bmp;
}

// Adds an open tank file to ListFiles, with helpers to store pictures and headers and to draw into
// a checked buffer.
class ListPictures : public ListFiles {
  protected:
    void SetUp() override {
        ListFiles::SetUp();
        // Needs the folder and the resource manager that ListFiles::SetUp has just prepared.
        tank_ = open_tank();
    }
    void TearDown() override {
        // ListFiles::TearDown empties the species and the other tables but not the fish, so they
        // are removed here, or they would stay in the global world for the next test.
        World& w = world();
        while (w.fish.count() > 0) w.fish.remove(0);
        ListFiles::TearDown();
    }

    void add_picture(i16 file, Res_Type type, i16 id, u8 left, u8 right) {
        // Add_Res is given no file; the picture goes to the current one, which this object sets
        // for the rest of the scope.
        CurrentResFile current(file);
        Mem_Handle h = New_Handle(sizeof(Picture_Rec));
        ASSERT_EQ(Load_Picture_Data(two_pixel_bmp(left, right), h), 0);
        // All zero means a length byte of 0, so the picture has no name and is found by type and
        // id.
        std::array<u8, 256> name{};
        Add_Res(h, type, static_cast<u16>(id), name.data());
        ASSERT_EQ(Get_Res_Error(), 0);
    }
    void add_species_header(i16 file, i16 id) {
        disk::SpeciesHeaderDisk species;
        species.name = *disk::HeaderName::from(kSpecies);
        species.picture_id = id;
        add(file, disk::SpeciesHeaderDisk::kType, id, disk::pack(species), kSpecies);
    }
    // `id` and `picture` are separate so that a test can give them different values; a lookup that
    // confuses the two then draws the wrong picture or none.
    void add_paged(i16 file, Res_Type type, i16 id, i16 picture, const std::string& name = "") {
        disk::PagedHeaderDisk head;
        head.picture_id = picture;
        add(file, type, id, disk::pack(head), name);
    }

    // The result and the pixels of a drawing into a buffer first filled with a marker colour.
    std::pair<int32_t, std::vector<u32>> draw(int32_t source, int32_t kind, int32_t index,
                                              int32_t picture_kind) {
        // Twelve pixels: two lines of six, of which only the first four may be drawn. The marker
        // colour shows any write into the padding.
        std::vector<u32> buffer(kStride / 4 * kHeight, 0x12345678u);
        const int32_t result = ListPicture(0, source, kind, index, picture_kind, buffer.data(),
                                           kWidth, kHeight, kStride);
        std::vector<u32> pixels;
        for (i32 y = 0; y < kHeight; ++y) {
            for (i32 x = 0; x < kStride / 4; ++x) pixels.push_back(buffer[y * kStride / 4 + x]);
        }
        return {result, pixels};
    }
    // Left half `left`, right half `right`, the padding untouched.
    static std::vector<u32> halves(u32 left, u32 right) {
        const std::vector<u32> line = {left, left, right, right, 0x12345678u, 0x12345678u};
        // The picture has a single line, so stretching it makes both lines of the buffer equal.
        std::vector<u32> pixels(line);
        pixels.insert(pixels.end(), line.begin(), line.end());
        return pixels;
    }

    i16 tank_ = -1;
};

// The items go into the world first, then one picture for each type and id, then the draws. Later
// parts build on earlier ones: the default picture 264 is added only after the checks that need it
// missing.
TEST_F(ListPictures, EachKindOfTheTank_DrawsItsOwnPicture) {
    World& w = world();
    i16 index = 0;
    Species_Record species;
    species.name[0] = static_cast<u8>(std::strlen(kSpecies));
    std::memcpy(species.name.data() + 1, kSpecies, species.name[0]);
    ASSERT_EQ(w.species.append(species, index), 0);
    add_species_header(tank_, 1400);
    Fish_Record fish;
    fish.id = 500;
    fish.species = 0;
    // Stage 3 leads to the adult picture FADP; the second fish, of stage 2, leads to FBDP of the
    // same species.
    fish.life_stage = 3;
    ASSERT_EQ(w.fish.append(fish, index), 0);
    fish.life_stage = 2;
    // Any time but 0 makes this fish dead, which matters only for the export preview further down.
    fish.death_time = 77;
    ASSERT_EQ(w.fish.append(fish, index), 0);
    Egg_Record egg;
    egg.species = 0;
    egg.laid_time = 9;
    ASSERT_EQ(w.eggs.append(egg, index), 0);
    Plant_Type_Record type;
    type.name[0] = 4;
    std::memcpy(type.name.data() + 1, "Fern", 4);
    ASSERT_EQ(w.plant_types.append(type, index), 0);
    Plant_Record plant;
    plant.type = 0;
    ASSERT_EQ(w.plants.append(plant, index), 0);
    // The plant and its type share this header but not the picture: the plant is drawn from 620,
    // the header's picture id, and the type from 610, the header's own id.
    add_paged(tank_, disk::PagedHeaderDisk::kPlantTypeType, 610, 620, "Fern");
    Accessory_Record accessory;
    // No header is added for the accessory; its picture is looked up by its own id.
    accessory.id = 700;
    ASSERT_EQ(w.accessories.append(accessory, index), 0);
    w.sicknesses[0].id = 400;
    // Unlike the tables with append, the sicknesses are a plain array, so the count has to be set
    // by hand.
    w.sickness_count = 1;
    add_paged(tank_, disk::PagedHeaderDisk::kSicknessType, 400, 410);
    Food_Record food;
    food.id = 200;
    food.type_code = 3;
    ASSERT_EQ(w.foods.append(food, index), 0);
    disk::FoodHeaderDisk food_header;
    food_header.picture_id = 210;
    add(tank_, disk::FoodHeaderDisk::kType, 200, disk::pack(food_header));
    Drug_Record drug;
    drug.id = 300;
    drug.kind = 1;
    ASSERT_EQ(w.drugs.append(drug, index), 0);
    // The two drugs differ only in kind, which selects picture 703 for 1 and 704 for 2.
    drug.kind = 2;
    ASSERT_EQ(w.drugs.append(drug, index), 0);
    disk::DrugHeaderDisk drug_header;
    drug_header.picture_id = 310;
    add(tank_, disk::DrugHeaderDisk::kType, 300, disk::pack(drug_header));

    // (kind, index, picture kind, picture type, id): each picture of its own colours.
    const std::vector<std::tuple<int32_t, int32_t, int32_t, Res_Type, i16>> cases = {
        {kListFish, 0, kPictureDisplay, Four_CC("FADP"), 1400},
        {kListFish, 1, kPictureDisplay, Four_CC("FBDP"), 1400},
        {kListFishType, 0, kPictureDisplay, Four_CC("FADP"), 1400},
        {kListEgg, 0, kPictureDisplay, Four_CC("EGDP"), 1400},
        {kListPlant, 0, kPictureDisplay, Four_CC("PLDP"), 620},
        {kListPlantType, 0, kPictureDisplay, Four_CC("PLDP"), 610},
        {kListAccessory, 0, kPictureDisplay, Four_CC("ACDP"), 700},
        {kListPathogen, 0, kPictureDisplay, Four_CC("BADP"), 410},
        {kListFood, 0, kPictureDisplay, Four_CC("FDDP"), 210},
        {kListFood, 0, kPictureFoodType, Four_CC("PICT"), 502},
        {kListDrug, 0, kPictureDisplay, Four_CC("DRDP"), 310},
        {kListDrug, 0, kPictureDrugKind, Four_CC("PICT"), 703},
        {kListDrug, 1, kPictureDrugKind, Four_CC("PICT"), 704},
    };
    // The fish and its species share their adult picture.
    u8 next = 20;
    std::vector<std::pair<u8, u8>> colours;
    std::map<std::pair<Res_Type, i16>, std::pair<u8, u8>> added;
    for (const auto& [kind, item, picture_kind, type, id] : cases) {
        // A type and id met before keeps its first colours and is not stored twice. The fish type
        // in the third row gets 20 and 120 again from the first, while `next` moves on regardless,
        // so the egg after it gets 41 and 141.
        auto [at, fresh] = added.try_emplace({type, id}, next, static_cast<u8>(next + 100));
        if (fresh) add_picture(tank_, type, id, at->second.first, at->second.second);
        colours.push_back(at->second);
        next = static_cast<u8>(next + 7);
    }
    // Drawing waits until all pictures are stored, so a wrong choice finds another picture's
    // colours and not just a gap.
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [kind, item, picture_kind, type, id] = cases[i];
        SCOPED_TRACE("kind " + std::to_string(kind) + " item " + std::to_string(item) +
                     " picture kind " + std::to_string(picture_kind));
        EXPECT_EQ(draw(0, kind, item, picture_kind),
                  std::make_pair(1, halves(colour(colours[i].first), colour(colours[i].second))));
    }
    EXPECT_TRUE(take_alerts().empty());

    // A dead fish shows the marker in the export preview only; its transparent colour lets the
    // picture through.
    add_picture(tank_, Four_CC("PICT"), 10000, Get_Transparent_Index(), 5);
    const u32 young_left = colour(colours[1].first);
    const u32 young_right = colour(colours[1].second);
    EXPECT_EQ(draw(0, kListFish, 1, kPictureDisplay),
              std::make_pair(1, halves(young_left, young_right)));
    // The marker's left pixel is transparent and keeps the young picture's colour; its right pixel
    // covers the other half with colour 5.
    EXPECT_EQ(draw(0, kListFish, 1, kPictureExportPreview),
              std::make_pair(1, halves(young_left, colour(5))));
    EXPECT_EQ(draw(0, kListFish, 0, kPictureExportPreview).first, 1);
    // Pixel 3 is the last drawn one of the first line, in the right half, where the marker would
    // show: a living fish keeps its own colour there.
    EXPECT_EQ(draw(0, kListFish, 0, kPictureExportPreview).second[3], colour(colours[0].second));

    // No picture of its own: the default picture for the display and the preview, else white;
    // white too while the default picture is missing.
    const std::pair<int32_t, std::vector<u32>> white = {0, halves(kWhite, kWhite)};
    for (const auto& [kind, item, picture_kind] :
         std::vector<std::tuple<int32_t, int32_t, int32_t>>{{kListTank, 0, kPictureDisplay},
                                                            {kListFood, 0, kPictureDrugKind},
                                                            {kListWater, 0, kPictureDisplay},
                                                            {kListFish, 5, kPictureDisplay},
                                                            {kListFish, -1, kPictureDisplay}}) {
        EXPECT_EQ(draw(0, kind, item, picture_kind), white) << kind << " " << item;
    }
    add_picture(tank_, Four_CC("PICT"), 264, 3, 4);
    // The result stays 0 although something is drawn: 1 is kept for an item's own picture.
    EXPECT_EQ(draw(0, kListTank, 0, kPictureDisplay),
              std::make_pair(0, halves(colour(3), colour(4))));
    EXPECT_EQ(draw(0, kListTank, 0, kPictureExportPreview).first, 0);
    // The small pictures of a kind do not fall back to the default, so these stay white even now
    // that it exists.
    EXPECT_EQ(draw(0, kListFood, 0, kPictureDrugKind), white);
    EXPECT_EQ(draw(0, kListTank, 0, 1104), white);
    EXPECT_TRUE(take_alerts().empty());

    // A picture that is missing is announced, and the default drawn.
    w.foods[0].type_code = 9;
    // No picture is stored for food type 9. The buffer turns white, not to the default, because
    // this is a type picture.
    EXPECT_EQ(draw(0, kListFood, 0, kPictureFoodType), white);
    EXPECT_EQ(draw(0, kListFood, 0, kPictureDisplay).first, 1);
    // Picture 210 is still in the file, but without its header nothing leads from the food to it.
    Remove_Res_By_Id(200, disk::FoodHeaderDisk::kType, tank_);
    EXPECT_EQ(draw(0, kListFood, 0, kPictureDisplay),
              std::make_pair(0, halves(colour(3), colour(4))));
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6000.22]", "[6000.21]"}));

    // An unusable buffer is not touched.
    std::vector<u32> buffer(8, 7);
    // Four pixels of 4 bytes need 16 bytes a line, so a stride of 12 is too short. The calls below
    // fail on a null buffer and on a width of 0.
    EXPECT_EQ(ListPicture(0, 0, kListFish, 0, kPictureDisplay, buffer.data(), 4, 2, 12), 0);
    EXPECT_EQ(ListPicture(0, 0, kListFish, 0, kPictureDisplay, nullptr, 4, 2, 16), 0);
    EXPECT_EQ(ListPicture(0, 0, kListFish, 0, kPictureDisplay, buffer.data(), 0, 2, 16), 0);
    EXPECT_EQ(buffer, std::vector<u32>(8, 7));
}

// An import file has no world records behind it, so fish are judged by age and species, and
// several other kinds simply get the first picture of their type.
TEST_F(ListPictures, ImportFile_FirstPicturesOfTheFile) {
    const i16 import = new_file("import.fsh");
    add_species_header(import, 1400);
    disk::FishTypeDisk type;
    // The boundary counts as adult: the fish aged 999 is drawn from FBDP, the one aged 1000 from
    // FADP.
    type.grow.adultStart = 1000;
    add(import, disk::FishTypeDisk::kType, 1400, disk::pack(type), kSpecies);
    disk::Fish_Info_Record fish;
    fish.species_name = *disk::Name256::from(kSpecies);
    fish.age = 999;
    add(import, disk::Fish_Info_Record::kType, 500, disk::pack(fish));
    fish.age = 1000;
    add(import, disk::Fish_Info_Record::kType, 501, disk::pack(fish));
    add_paged(import, disk::PagedHeaderDisk::kPlantTypeType, 610, 620, "Fern");
    add(import, disk::AccessoryDisk::kType, 700, disk::pack(disk::AccessoryDisk{}));
    add_picture(import, Four_CC("FBDP"), 1400, 20, 21);
    add_picture(import, Four_CC("FADP"), 1400, 22, 23);
    // Neither this id nor those of the food and drug pictures matches a header in the file; they
    // are found by type alone.
    add_picture(import, Four_CC("EGDP"), 1500, 24, 25);
    add_picture(import, Four_CC("PLDP"), 620, 26, 27);
    add_picture(import, Four_CC("ACDP"), 700, 28, 29);
    add_picture(import, Four_CC("FDDP"), 800, 30, 31);
    add_picture(import, Four_CC("DRDP"), 900, 32, 33);
    add_picture(import, Four_CC("BADP"), 950, 34, 35);
    const int32_t source = import + 1;
    // (kind, index, colours)
    const std::vector<std::tuple<int32_t, int32_t, u8>> cases = {
        {kListFish, 0, 20},  {kListFish, 1, 22},      {kListFishType, 0, 22},  {kListEgg, 3, 24},
        {kListPlant, 0, 26}, {kListPlantType, 2, 26}, {kListAccessory, 0, 28}, {kListFood, 0, 30},
        {kListDrug, 0, 32},  {kListGravel, 0, 34},
    };
    for (const auto& [kind, item, left] : cases) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " item " + std::to_string(item));
        // Each pair of colours is `left` and the next index, as stored above. The egg with index 3
        // and the plant type with index 2 are drawn too, although the file has no such items.
        EXPECT_EQ(draw(source, kind, item, kPictureDisplay),
                  std::make_pair(1, halves(colour(left), colour(static_cast<u8>(left + 1)))));
    }
    EXPECT_TRUE(take_alerts().empty());
    // This test never adds picture 264, so whatever cannot be drawn comes out white.
    const std::pair<int32_t, std::vector<u32>> white = {0, halves(kWhite, kWhite)};
    // For fish the index does count: the file holds two, so index 2 gives nothing.
    EXPECT_EQ(draw(source, kListFish, 2, kPictureDisplay), white);
    EXPECT_EQ(draw(source, kListBackdrop, 0, kPictureDisplay), white);
    EXPECT_EQ(draw(source + 1, kListFish, 0, kPictureDisplay), white);
    EXPECT_TRUE(take_alerts().empty());
}

}  // namespace
