// Fish type, plant, accessory, food and medicine records: layouts, corrupt counts and write-back.
#include "model/disk/item_records.h"

#include <gtest/gtest.h>

#include "tests/model/disk/layout_check.h"

namespace {

using disk_test::Image;
using disk_test::round_trip;
using disk_test::same_bytes;

TEST(ItemRecords, LayoutsCoverEveryByteOnce) {
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::FishTypeDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::FishTypeExtraDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::PlantTypeDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::PlantClassDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::PlantOriginDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::PlantDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::AccessoryDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::FoodDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::FoodSinkDisk>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::DrugDisk>());
}

Image fish_type_image() {
    // The record has 210 bytes, and the literal offsets are the reference that the layout is
    // tested against.
    Image image(210);
    image.i16_at(0, 180).i16_at(2, 2).i16_at(4, 1).i16_at(6, 4).i16_at(8, 60).u32_at(10,
                                                                                     0x00012345);
    // Eight rows of 18 bytes start at 14 and end at 158: four values of four bytes, then the rate.
    // Every number contains its row, so the mineral row, the last one, reads 7001, 7002, 7003,
    // -7004 and 60007.
    for (int row = 0; row < 8; ++row) {
        const std::size_t at = 14 + 18 * row;
        image.i32_at(at, 1000 * row + 1).i32_at(at + 4, 1000 * row + 2);
        image.i32_at(at + 8, 1000 * row + 3).i32_at(at + 12, -(1000 * row + 4));
        // Rates from 60000 do not fit a signed word, so reading them as signed would show.
        image.u16_at(at + 16, static_cast<u16>(60000 + row));
    }
    // The four bytes from 160 get values of their own, so that the round trip does not pass merely
    // because they were zero.
    image.i16_at(158, 35).u8_at(160, 0xA1).u8_at(161, 0xA2).u8_at(162, 0xA3).u8_at(163, 0xA4);
    image.i16_at(164, 2400).i16_at(166, 1).i16_at(168, 2).i16_at(170, 3);
    image.i16_at(172, 4).i16_at(174, 5).i16_at(176, 6).i16_at(178, 70).i16_at(180, 80);
    image.i16_at(182, 50).i16_at(184, 45).u32_at(186, 0x0B0B0B0B).u32_at(190, 0x0A0A0A0A);
    image.i16_at(194, 7).u32_at(196, 0x0F0F0F0F).i16_at(200, 30).i32_at(202, 1500);
    image.i32_at(206, 500);
    return image;
}

TEST(ItemRecords, FishType_RoundTripsAtItsOffsets) {
    const auto type = round_trip<disk::FishTypeDisk>(fish_type_image());
    EXPECT_EQ(type.breedAge, 180);
    EXPECT_EQ(type.babyType, 2);
    EXPECT_EQ(type.eggType, 1);
    EXPECT_EQ(type.birthrate, 4);
    EXPECT_EQ(type.livingChance, 60);
    EXPECT_EQ(type.eggOutTime, 0x00012345u);
    EXPECT_EQ(type.live_rates[disk::kLiveTemp].ideal.max.stored, 1);
    // Within a row the maximum comes before the minimum, for the ideal and the live range alike.
    EXPECT_EQ(type.live_rates[disk::kLiveMineral].ideal.min.stored, 7002);
    EXPECT_EQ(type.live_rates[disk::kLiveMineral].live.max.stored, 7003);
    EXPECT_EQ(type.live_rates[disk::kLiveMineral].live.min.stored, -7004);
    EXPECT_EQ(type.live_rates[disk::kLiveMineral].rateOfChange, 60007);
    EXPECT_EQ(type.unhealthyValRes, 35);
    EXPECT_EQ(type.startId, 2400);
    EXPECT_EQ(type.baby_swim_area, (std::array<i16, 3>{1, 2, 3}));
    EXPECT_EQ(type.adult_swim_area, (std::array<i16, 3>{4, 5, 6}));
    EXPECT_EQ(type.babySwimPerc, 70);
    EXPECT_EQ(type.adultSwimPerc, 80);
    EXPECT_EQ(type.grow.babyShrinkV, 50);
    EXPECT_EQ(type.grow.babyShrinkH, 45);
    EXPECT_EQ(type.grow.babyStart, 0x0B0B0B0Bu);
    EXPECT_EQ(type.grow.adultStart, 0x0A0A0A0Au);
    EXPECT_EQ(type.grow.growthSpeed, 7);
    EXPECT_EQ(type.grow.lifeSpan, 0x0F0F0F0Fu);
    EXPECT_EQ(type.angle, 30);
    EXPECT_EQ(type.speed_factor_max.stored, 1500);
    EXPECT_EQ(type.speed_factor_min.stored, 500);
    EXPECT_TRUE(disk_test::refuses_short<disk::FishTypeDisk>(fish_type_image()));

    // A resource may be longer than its record. The extra bytes are not an error and must not
    // change what is read.
    Image longer = fish_type_image();
    longer.bytes().resize(260, 0x77);  // only the first 210 bytes are read
    EXPECT_EQ(disk::unpack<disk::FishTypeDisk>(longer.span()), type);
}

TEST(ItemRecords, FishTypeExtra_RoundTrips) {
    Image image(102);
    // Seven words fill the first 14 bytes. Two blocks of eleven four-byte values follow, the live
    // effects from 14 and the dead effects from 58, which ends at 102.
    for (int i = 0; i < 7; ++i) image.i16_at(2 * i, static_cast<i16>(10 + i));
    for (int i = 0; i < 11; ++i) image.i32_at(14 + 4 * i, -96 - i).i32_at(58 + 4 * i, 96 + i);
    const auto extra = round_trip<disk::FishTypeExtraDisk>(image);
    EXPECT_EQ(extra.move_percent, 10);
    EXPECT_EQ(extra.floor_egg_width, 11);
    EXPECT_EQ(extra.floor_egg_height, 12);
    EXPECT_EQ(extra.spawn_egg_width, 13);
    EXPECT_EQ(extra.spawn_egg_height, 14);
    EXPECT_EQ(extra.min_clutch, 15);
    EXPECT_EQ(extra.max_clutch, 16);
    // Oxygen is entry 0 and vitamin entry 10, so the live effects run from -96 to -106; ammonia is
    // entry 3, which gives 96 + 3 = 99 among the dead effects.
    EXPECT_EQ(extra.live_effect[disk::kOxygen].stored, -96);
    EXPECT_EQ(extra.live_effect[disk::kVitamin].stored, -106);
    EXPECT_EQ(extra.dead_effect[disk::kAmmonia].stored, 99);
}

// A word list is a signed count followed by that many words. The count is checked against the data
// before the values are read, so a damaged one refuses the list.
TEST(ItemRecords, WordLists_RefuseCountsLargerThanTheData) {
    Image image(8);
    // A count of 3 needs 2 + 3 * 2 = 8 bytes, exactly the size of the image.
    image.i16_at(0, 3).i16_at(2, 3).i16_at(4, -9).i16_at(6, 8);
    const auto list = disk::unpack_word_list(image.span());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->values, (std::vector<i16>{3, -9, 8}));
    EXPECT_EQ(disk::pack_word_list(*list), image.bytes());

    EXPECT_FALSE(disk::unpack_word_list(image.span().first(7)));  // count 3, room for 2.5
    // A negative count must be refused by itself; turned into an unsigned size it would be huge.
    image.i16_at(0, -1);
    EXPECT_FALSE(disk::unpack_word_list(image.span()));
    image.i16_at(0, 32767);
    EXPECT_FALSE(disk::unpack_word_list(image.span()));
    // One byte cannot even hold the count.
    EXPECT_FALSE(disk::unpack_word_list(image.span().first(1)));

    // A count of zero is a valid, empty list, not a failure.
    Image empty(2);
    ASSERT_TRUE(disk::unpack_word_list(empty.span()));
    EXPECT_TRUE(disk::unpack_word_list(empty.span())->values.empty());
    disk::WordListDisk too_long;
    // The largest count a signed word can hold is 32767, so one more value cannot be packed.
    too_long.values.resize(32768);
    EXPECT_FALSE(disk::pack_word_list(too_long));
}

TEST(ItemRecords, PlantRecords_RoundTrip) {
    Image type_image(14);
    // The picture count of 32 is the largest that is accepted; 33 is refused in a later test.
    type_image.u16_at(0, 11).u16_at(2, 12).u16_at(4, 13).i16_at(6, 256).u16_at(8, 32);
    type_image.u16_at(10, 3200).i16_at(12, 256);
    const auto type = round_trip<disk::PlantTypeDisk>(type_image);
    EXPECT_EQ(type.oxygen_factor, 11);
    EXPECT_EQ(type.carbon_dioxide_factor, 12);
    EXPECT_EQ(type.nitric_acid_factor, 13);
    EXPECT_EQ(disk::bool_word_to_flag(type.animated), 1);
    EXPECT_EQ(type.picture_count, 32);
    EXPECT_EQ(type.type_code, 3200);
    EXPECT_EQ(disk::bool_word_to_flag(type.spawning_place), 1);

    Image class_image(2);
    class_image.u16_at(0, 3250);
    EXPECT_EQ(round_trip<disk::PlantClassDisk>(class_image).picture_class, 3250);

    Image origin_image(2);
    // Picture entries count from zero, so 31 is the last one in a list of 32.
    origin_image.u16_at(0, 31);
    EXPECT_EQ(round_trip<disk::PlantOriginDisk>(origin_image).picture_entry, 31);

    Image plant_image(270);
    // The type name fills the first 256 bytes, and the seven words after it bring the record to
    // 270.
    plant_image.text_at(0, "BoiviniBIG").i16_at(256, 0).i16_at(258, 1).i16_at(260, 120);
    plant_image.i16_at(262, 80).i16_at(264, 500).i16_at(266, 250).i16_at(268, 399);
    const auto plant = round_trip<disk::PlantDisk>(plant_image);
    EXPECT_EQ(plant.type_name.view(), "BoiviniBIG");
    EXPECT_EQ(plant.picture_rect, (disk::Rect16Disk{0, 1, 120, 80}));
    EXPECT_EQ(plant.position_h, 500);
    EXPECT_EQ(plant.position_v, 250);
    EXPECT_EQ(plant.depth, 399);
}

Image accessory_image(u16 picture_count) {
    // The picture count is a parameter, so that the same image serves for the round trip and for a
    // count that must be refused.
    Image image(16);
    image.i16_at(0, 310).i16_at(2, 220).u16_at(4, 150).i16_at(6, 256).i16_at(8, 0);
    image.u16_at(10, picture_count).u16_at(12, 0x1234).i16_at(14, 256);
    return image;
}

Image food_image(u16 picture_count) {
    Image image(26);
    image.i16_at(0, 3).i16_at(2, 500).i16_at(4, 20);
    for (int i = 0; i < 6; ++i) image.i16_at(6 + 2 * i, static_cast<i16>(i + 1));
    // The bytes at 20 and 21 lie between the stored fields; their values let the write-back test
    // see whether they survive.
    image.i16_at(18, 2).u8_at(20, 0xC1).u8_at(21, 0xC2).u16_at(22, picture_count).i16_at(24, 77);
    return image;
}

Image drug_image() {
    Image image(60);
    image.i16_at(0, 1).i16_at(2, 40).u16_at(4, 0x0085);
    // The eleven effects run from -50 to 50 in steps of 10, so oxygen, the first, is -50 and
    // vitamin, the last, is 50.
    for (int i = 0; i < 11; ++i) image.i32_at(6 + 4 * i, (i - 5) * 10);
    // Two of the three colour words have their top bit set, so they must be read as unsigned.
    image.i16_at(50, 8).u16_at(52, 0xFF00).u16_at(54, 0x00FF).u16_at(56, 0x8000).i16_at(58, 12);
    return image;
}

TEST(ItemRecords, AccessoryFoodAndMedicine_RoundTrip) {
    const auto accessory = round_trip<disk::AccessoryDisk>(accessory_image(4));
    EXPECT_EQ(accessory.position_h, 310);
    EXPECT_EQ(accessory.position_v, 220);
    EXPECT_EQ(accessory.depth, 150);
    EXPECT_EQ(disk::bool_word_to_flag(accessory.animated), 1);
    EXPECT_EQ(disk::bool_word_to_flag(accessory.has_process), 0);
    EXPECT_EQ(accessory.picture_count, 4);
    EXPECT_EQ(accessory.word, 0x1234);
    EXPECT_EQ(disk::bool_word_to_flag(accessory.spawning_place), 1);

    const auto food = round_trip<disk::FoodDisk>(food_image(2));
    EXPECT_EQ(food.type_code, 3);
    EXPECT_EQ(food.stock, 500);
    EXPECT_EQ(food.portion, 20);
    EXPECT_EQ(food.composition, (std::array<i16, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(food.piece_size, 2);
    EXPECT_EQ(food.picture_count, 2);
    EXPECT_EQ(food.amount_lying, 77);

    // The sink value is signed, and a negative one has to come back unchanged.
    Image sink(2);
    sink.i16_at(0, -5);
    EXPECT_EQ(round_trip<disk::FoodSinkDisk>(sink).sink_value, -5);

    const auto drug = round_trip<disk::DrugDisk>(drug_image());
    EXPECT_EQ(drug.kind, 1);
    EXPECT_EQ(drug.stock, 40);
    EXPECT_EQ(drug.cure_mask, 0x0085);
    EXPECT_EQ(drug.effects[disk::kOxygen].stored, -50);
    EXPECT_EQ(drug.effects[disk::kVitamin].stored, 50);
    EXPECT_EQ(drug.potency, 8);
    EXPECT_EQ(drug.colour, (std::array<u16, 3>{0xFF00, 0x00FF, 0x8000}));
    EXPECT_EQ(drug.dose, 12);
}

// The picture list has 32 entries. A count may reach 32, but an entry number must stay below it,
// so 33 is refused as a count and 32 as an entry.
TEST(ItemRecords, PictureNumbersPastTheList_AreRefused) {
    EXPECT_FALSE(disk::unpack<disk::AccessoryDisk>(accessory_image(33).span()));
    // As a signed word 40000 would be negative and pass a plain upper limit, so this also checks
    // that the count is compared as unsigned.
    EXPECT_FALSE(disk::unpack<disk::FoodDisk>(food_image(40000).span()));
    Image type_image(14);
    type_image.u16_at(8, 33);
    EXPECT_FALSE(disk::unpack<disk::PlantTypeDisk>(type_image.span()));
    Image origin_image(2);
    origin_image.u16_at(0, 32);
    EXPECT_FALSE(disk::unpack<disk::PlantOriginDisk>(origin_image.span()));

    // An entry must be below the number of pictures present: 3 of 4 is the last valid one, 4 of 4
    // is past the end, and with no pictures not even 0 is valid.
    EXPECT_TRUE(disk::plant_picture_entry_ok(3, 4));
    EXPECT_FALSE(disk::plant_picture_entry_ok(4, 4));
    EXPECT_FALSE(disk::plant_picture_entry_ok(0, 0));
}

TEST(ItemRecords, WriteBack_LeavesWhatTheEngineDoesNotStore) {
    // Accessory: everything but the picture count.
    auto accessory = *disk::unpack<disk::AccessoryDisk>(accessory_image(4).span());
    // The 9 must not reach the data. The expected image keeps its count of 4 and differs only in
    // the depth at offset 4.
    accessory.picture_count = 9;
    accessory.depth = 10;
    std::vector<u8> data = accessory_image(4).bytes();
    ASSERT_TRUE(disk::write_back(accessory, std::span<u8>(data)));
    EXPECT_TRUE(same_bytes(accessory_image(4).u16_at(4, 10).bytes(), data));

    // Food: offsets 0..19 and 24.
    disk::FoodDisk food;
    // All other fields keep their defaults, which are written over the values in the image.
    food.amount_lying = 5;
    data = food_image(2).bytes();
    ASSERT_TRUE(disk::write_back(food, std::span<u8>(data)));
    // Starting from zeros shows that offsets 0 to 19 were really overwritten, while the two bytes
    // at 20 and the picture count at 22 stay as they were.
    Image expected_food(26);
    expected_food.u8_at(20, 0xC1).u8_at(21, 0xC2).u16_at(22, 2).i16_at(24, 5);
    EXPECT_TRUE(same_bytes(expected_food.bytes(), data));

    // Medicine: not the cure mask and not the colour.
    disk::DrugDisk drug;
    // The record's own cure mask and colour are left at their defaults, so a write-back that
    // stored them would wipe the values in the image.
    drug.dose = 3;
    data = drug_image().bytes();
    ASSERT_TRUE(disk::write_back(drug, std::span<u8>(data)));
    // Just the mask at 4, the colour at 52 to 57 and the new dose at 58 are set; the kind, stock,
    // effects and potency have become zero.
    Image expected_drug(60);
    expected_drug.u16_at(4, 0x0085).u16_at(52, 0xFF00).u16_at(54, 0x00FF).u16_at(56, 0x8000);
    expected_drug.i16_at(58, 3);
    EXPECT_TRUE(same_bytes(expected_drug.bytes(), data));

    // Plant: not the type name.
    Image plant_image(270);
    plant_image.text_at(0, "Vallisneria");
    // The new record has no type name, yet the one in the resource must remain. The depth at 268
    // is the only other value that is not zero.
    disk::PlantDisk plant;
    plant.depth = 12;
    ASSERT_TRUE(disk::write_back(plant, std::span<u8>(plant_image.bytes())));
    Image expected_plant(270);
    expected_plant.text_at(0, "Vallisneria").i16_at(268, 12);
    EXPECT_TRUE(same_bytes(expected_plant.bytes(), plant_image.bytes()));
}

}  // namespace
