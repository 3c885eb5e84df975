// A whole tank at full size (1920 x 1035): its picture composed from the aquarium file's backdrop,
// gravel, heater and filter, then plants and accessories made like the generated content and a
// school of fish frames drawn from the scene list, written as a PNG.
#include <algorithm>
#include <cstring>
#include <random>

#include "model/scene_list.h"
#include "presentation/compositing.h"
#include "presentation/scene_objects.h"
#include "presentation/tank_picture.h"
#include "tests/common/aquarium_file_in.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/picture_offscreen.h"
#include "tools/contentgen/shapes.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

// Builds one crowded tank end to end and checks the result by its pixels. The fixture installs the
// source for the aquarium file, the test fills that file with decor and composes the backdrop from
// it, then adds plants, rocks and fish to the scene list. The composed picture is copied to a
// blank port and the sprites are drawn over it. The decor file has to be open before composing,
// and the copy has to come before the sprites.
constexpr i16 kWidth = 1920, kHeight = 1035;

OffscreenRef blank(i16 w, i16 h) {
    Offscreen_Port* o = nullptr;
    // Rect16 is ordered top, left, bottom, right, so the height comes before the width.
    const Rect16 r{0, 0, h, w};
    EXPECT_EQ(New_Offscreen(&o, 8, &r), 0);
    return OffscreenRef(o, &Dispose_Offscreen);
}

// The picture's rows as the frame sets store them: transparent (white) spans as repeat runs,
// the rest as literal runs.
Packed_Sprite packed_from(Offscreen_Port* picture) {
    const plat::Surface s = Pixel_Map_Surface(*Port_Pixel_Map(picture));
    Bytes stream;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width();) {
            // Palette index 255 counts as transparent. A row of 80 with 10 clear pixels at either
            // end becomes -10, 255, then 60 and its 60 bytes, then -10, 255. Runs never cross a
            // row's end, so the lengths in each row add up to the width.
            const bool clear = s.at(x, y) == 255;
            int end = x;
            while (end < s.width() && (s.at(end, y) == 255) == clear) ++end;
            put16(stream, clear ? -(end - x) : end - x);
            if (clear) {
                stream.push_back(255);
            } else {
                for (int i = x; i < end; ++i) stream.push_back(s.at(i, y));
            }
            x = end;
        }
    }
    // A zero length ends the stream; no run can have that length, since each covers at least one
    // pixel.
    put16(stream, 0);
    Packed_Sprite sprite;
    sprite.frame = {0, 0, static_cast<i16>(s.height()), static_cast<i16>(s.width())};
    // The caller owns this handle and has to dispose of it after the last draw that uses the
    // sprite.
    sprite.stream = New_Handle(static_cast<i32>(stream.size()));
    sprite.stream_size = static_cast<u32>(stream.size());
    std::memcpy(*sprite.stream, stream.data(), stream.size());
    return sprite;
}

class FullTank : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // Built once, while aquarium_file is still -1; the test stores the real file number there
        // later.
        static AquariumFileIn source(aquarium_file);
        Set_Open_Aquarium_File_Source(&source);
    }
    void TearDown() override {
        Set_Open_Aquarium_File_Source(nullptr);
        aquarium_file = -1;
        PresentationTest::TearDown();
    }
    static inline i16 aquarium_file = -1;
};

TEST_F(FullTank, EveryObjectDrawn_SnapshotAtFullSize) {
    using contentgen::Shape;
    const plat::Rgb leaf{0x2E, 0x8B, 0x3A}, vein{0x1B, 0x5E, 0x20}, stone{0x8A, 0x80, 0x70},
        crack{0x4A, 0x44, 0x3C}, orange{0xF0, 0x80, 0x20}, stripe{0x20, 0x30, 0x90};
    open_file(
        {entry("PLPC", 1000, contentgen::shape_picture(90, 260, Shape::kEllipse, leaf, vein)),
         entry("ACPC", 1000, contentgen::shape_picture(160, 90, Shape::kRectangle, stone, crack)),
         entry("EGPC", 1000, contentgen::shape_picture(80, 40, Shape::kFish, orange, stripe))});
    // The lambda returns a value, so it can't use ASSERT, which returns nothing; the check for
    // null pictures after the loads stops the test instead.
    auto load = [](Res_Type type, i16 id) {
        Offscreen_Port* o = nullptr;
        EXPECT_EQ(Load_Picture_Offscreen(id, type, &o, nullptr), 0);
        return OffscreenRef(o, &Dispose_Offscreen);
    };
    const OffscreenRef plant = load(Four_CC("PLPC"), 1000), rock = load(Four_CC("ACPC"), 1000),
                       fish = load(Four_CC("EGPC"), 1000);
    ASSERT_TRUE(plant && rock && fish);

    World& w = world();
    w.aquarium.tank_rect = {0, 0, kHeight, kWidth};
    w.light.lamp_on = 1;
    // The decor is composed from the aquarium file: water darkening towards the bottom, a sand
    // gravel with pebbles, a heater and the filter's glass box.
    const plat::Palette& palette = *Get_Engine_Palette();
    const plat::Rgb sand{0xC8, 0xB0, 0x80}, pebble{0x90, 0x84, 0x70};
    contentgen::Canvas backdrop(kWidth, kHeight);
    // The colour runs from {20, 120, 220} in the top row to {20, 17, 91} in row 1034, so both
    // casts stay within a byte.
    for (int y = 0; y < kHeight; ++y) {
        const u8 colour = palette.nearest(
            {20, static_cast<u8>(120 - y / 10), static_cast<u8>(std::max(220 - y / 8, 60))});
        for (int x = 0; x < kWidth; ++x) backdrop.at(x, y) = colour;
    }
    contentgen::Canvas gravel(320, 75);
    for (int y = 0; y < gravel.height(); ++y)
        for (int x = 0; x < gravel.width(); ++x)
            gravel.put(x, y, (x * 7 + y * 13) % 23 < 3 && y > 4 ? pebble : sand);
    // The first number, 75, equals the height of the gravel canvas.
    Bytes gravel_info(8, 0);
    bytes::store_i16_le(gravel_info.data(), 75);
    bytes::store_i16_le(gravel_info.data() + 2, 40);
    // Each equipment record is given the id of its BAPC picture in this same file, 4101 for the
    // heater and 4100 for the filter; the pairs have to change together.
    aquarium_file = open_file(
        {entry("BAPC", 4010, backdrop.bmp_image()), entry("BAPC", 4002, gravel.bmp_image()),
         entry("Grvl", 4002, gravel_info), entry("HtrI", 400, equipment_record(4101)),
         entry("BAPC", 4101,
               contentgen::shape_picture(24, 300, Shape::kRectangle, {0x60, 0x60, 0x68}, crack)),
         entry("FltI", 400, equipment_record(4100)),
         entry("BAPC", 4100,
               contentgen::shape_picture(240, 400, Shape::kFrame, stone, {0x40, 0x50, 0x60}))},
        "aquarium");
    OffscreenRef composed;
    ASSERT_EQ(Compose_Tank_Picture(composed), 0);
    ASSERT_EQ(New_Background_Scene_Object(composed), 0);

    // The fixed seed and plain remainders give the same layout on each run. Adding or reordering a
    // call to rng() moves everything placed after it and changes the snapshot.
    std::mt19937 rng(3);
    auto insert = [](Scene_Object o) {
        i16 at = -1;
        EXPECT_EQ(Insert_Sprite(o, at), 0);
    };
    for (int i = 0; i < 40; ++i) {
        Scene_Object o;
        // Every third object is a rock: 14 rocks and 26 plants out of 40.
        const bool is_plant = i % 3 != 0;
        const OffscreenRef& picture = is_plant ? plant : rock;
        o.type = is_plant ? kScenePlant : kSceneAccessory;
        o.depth = static_cast<i16>(1 + rng() % 400);
        // Left stays below 1720, so even a rock, 160 wide, ends inside the picture.
        const i16 left = static_cast<i16>(rng() % (kWidth - 200));
        const Rect16 size = picture->port_rect;
        const i16 bottom = kHeight;  // inserting lifts it by its depth into the band
        o.rect = {static_cast<i16>(bottom - size.bottom), left, bottom,
                  static_cast<i16>(left + size.right)};
        o.picture = picture;
        insert(o);
    }
    Species_Record species;
    species.id = 600;
    i16 s = -1;
    ASSERT_EQ(Add_Species_Record(species, s), 0);
    const Packed_Sprite frame = packed_from(fish.get());
    // All 256 fish use the one packed frame and differ only in depth and rectangle. The record
    // comes first because its index f links the scene object to the fish.
    for (int i = 0; i < 256; ++i) {
        Fish_Record record;
        record.species = s;
        i16 f = -1;
        ASSERT_EQ(Add_Fish_Record(record, f), 0);
        Scene_Object o;
        o.type = kSceneFish;
        o.index = f;
        o.depth = static_cast<i16>(1 + rng() % 400);
        // Nearer fish are drawn larger: 50 % at the back to 100 % at the front.
        const i16 fw = static_cast<i16>(40 + o.depth / 10), fh = static_cast<i16>(fw / 2);
        // A fish at depth 200 is 60 by 30, so its top is below 870 and its bottom never passes
        // 899.
        const i16 top = static_cast<i16>(rng() % (900 - fh)),
                  left = static_cast<i16>(rng() % (kWidth - fw));
        o.rect = {top, left, static_cast<i16>(top + fh), static_cast<i16>(left + fw)};
        o.sprite = frame;
        insert(o);
    }

    const OffscreenRef tank = blank(kWidth, kHeight);
    ASSERT_EQ(Attach_Port_To_Dib(tank.get()), 0);
    const Rect16 all = w.aquarium.tank_rect;
    // The copy is opaque and covers the whole tank, so it would wipe out sprites drawn earlier.
    Copy_Offscreen_Bits(composed->pixel_map, tank->pixel_map, &all, &all, kCopyOpaque, nullptr);
    Draw_Sprites_Above(0, all, nullptr, tank.get());
    // Every fish shows its body colour; the sand and the water both remain visible.
    const plat::Surface t = Pixel_Map_Surface(*Port_Pixel_Map(tank.get()));
    const u8 body = palette.nearest(orange);
    int body_pixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) body_pixels += t.at(x, y) == body ? 1 : 0;
    // This is a total over the picture, averaging more than 200 body pixels a fish, which leaves
    // room for fish that are partly hidden.
    EXPECT_GT(body_pixels, 256 * 200);
    EXPECT_EQ(t.at(5, 1030), palette.nearest(sand));
    snapshot(tank.get(), "full_tank_1920x1035");
    Dispose_Handle(frame.stream);
}

}  // namespace
