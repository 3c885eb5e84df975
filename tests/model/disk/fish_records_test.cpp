// Fish, clutch and header records: layouts, corrupt names, write-back and links by object id.
#include "model/disk/fish_records.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/model/disk/layout_check.h"

namespace {

using disk_test::Image;
using disk_test::round_trip;
using disk_test::same_bytes;

// A fish with every field set to a value of its own; the links are given.
Image fish_image(i16 carried_egg_id, i16 mate_id, i16 sickness_id) {
    // The offsets are written out by hand rather than taken from the record type, so a field that
    // moves in the layout makes the tests fail. The last field starts at 460 and takes four bytes,
    // which gives 464.
    Image image(464);
    image.text_at(0, "Neon Tetra").i16_at(256, 80).i16_at(258, 90).u8_at(260, 'F').u8_at(261, 0x61);
    image.u32_at(262, 0x10000001).u32_at(266, 0x10000002).u16_at(270, 12).u32_at(272, 43210);
    // Ten condition words in a row, 100 to 109: health is the first and courage the last.
    for (int w = 0; w < 10; ++w) image.i16_at(276 + 2 * w, static_cast<i16>(100 + w));
    image.i16_at(296, sickness_id).i16_at(298, 55).u32_at(300, 0x20000003);
    // Eight inherited words, -10 to -17; being negative, they also show that the sign survives.
    for (int w = 0; w < 8; ++w) image.i16_at(304 + 2 * w, static_cast<i16>(-10 - w));
    // A true flag is stored as the word 256, not 1, and bool_word_to_flag turns it into 1.
    image.i16_at(320, 256).u32_at(322, 0x30000004).i16_at(326, carried_egg_id);
    // The name takes 34 bytes, a length byte and 33 characters, so this one fills its field right
    // up to the id at 362.
    image.text_at(328, std::string(33, 'a')).u32_at(362, 0x40000005).i16_at(366, 0x3636);
    image.i16_at(368, 256).i16_at(370, mate_id).u32_at(372, 0x50000006);
    // Acceleration and deceleration are in thousandths: 1500 stands for 1.5 and -250 for -0.25.
    image.u16_at(376, 3).u16_at(378, 9).i32_at(380, 1500).i32_at(384, -250);
    image.text_at(388, "Mum").u32_at(422, 0x60000007).text_at(426, "Dad").u32_at(460, 0x70000008);
    return image;
}

// Bytes the engine has no use for still have fields, such as unused_261 and unused_366, so that
// the layout can account for the whole record.
TEST(FishRecords, LayoutsCoverEveryByteOnce) {
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Fish_Info_Record>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Egg_Info_Record>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Fish_Header_Record>());
}

TEST(FishRecords, FishInfo_RoundTripsAtItsOffsets) {
    const auto fish = round_trip<disk::Fish_Info_Record>(fish_image(1300, 1290, 402));
    EXPECT_EQ(fish.species_name.view(), "Neon Tetra");
    EXPECT_EQ(fish.size_v, 80);
    EXPECT_EQ(fish.size_h, 90);
    EXPECT_EQ(fish.sex, 'F');
    EXPECT_EQ(fish.unused_261, 0x61);
    EXPECT_EQ(fish.birth_time, 0x10000001u);
    EXPECT_EQ(fish.death_time, 0x10000002u);
    EXPECT_EQ(fish.death_cause, 12);
    EXPECT_EQ(fish.age, 43210u);
    EXPECT_EQ(fish.condition.health, 100);
    EXPECT_EQ(fish.condition.courage, 109);
    EXPECT_EQ(fish.condition.sickness_id, 402);
    EXPECT_EQ(fish.condition.sick_level, 55);
    EXPECT_EQ(fish.condition.sick_since, 0x20000003u);
    EXPECT_EQ(fish.inherited[0], -10);
    EXPECT_EQ(fish.inherited[7], -17);
    EXPECT_EQ(disk::bool_word_to_flag(fish.pregnant), 1);
    EXPECT_EQ(fish.conception_time, 0x30000004u);
    EXPECT_EQ(fish.carried_egg_id, 1300);
    EXPECT_EQ(fish.name.view(), std::string(33, 'a'));
    EXPECT_EQ(fish.own_id, 0x40000005u);
    EXPECT_EQ(fish.unused_366, 0x3636);
    EXPECT_EQ(disk::bool_word_to_flag(fish.mating_state), 1);
    EXPECT_EQ(fish.mate_id, 1290);
    EXPECT_EQ(fish.mating_time, 0x50000006u);
    EXPECT_EQ(fish.lowest_speed, 3);
    EXPECT_EQ(fish.highest_speed, 9);
    EXPECT_DOUBLE_EQ(disk::milli_to_real(fish.acceleration), 1.5);
    EXPECT_DOUBLE_EQ(disk::milli_to_real(fish.deceleration), -0.25);
    EXPECT_EQ(fish.mother.name.view(), "Mum");
    EXPECT_EQ(fish.mother.own_id, 0x60000007u);
    EXPECT_EQ(fish.father.name.view(), "Dad");
    EXPECT_EQ(fish.father.own_id, 0x70000008u);
}

// Minus one is the stored form of no link, for all three links alike.
TEST(FishRecords, FishInfo_MissingLinksRoundTripAsMinusOne) {
    const Image image = fish_image(-1, -1, -1);
    // Both bytes of -1 are 0xFF whatever the byte order. Checking the raw image makes sure the
    // test starts from a real -1.
    EXPECT_EQ(image.bytes()[326], 0xFF);
    EXPECT_EQ(image.bytes()[327], 0xFF);
    const auto fish = round_trip<disk::Fish_Info_Record>(image);
    EXPECT_EQ(fish.carried_egg_id, -1);
    EXPECT_EQ(fish.mate_id, -1);
    EXPECT_EQ(fish.condition.sickness_id, -1);
}

// A name's length byte is checked against its field before the record is accepted. One bad name
// makes unpack return nothing for the whole record, including a bad name in the parents' part near
// the end.
TEST(FishRecords, CorruptOrShortRecords_AreRefused) {
    Image long_name = fish_image(-1, -1, -1);
    long_name.u8_at(328, 34);  // the name field holds 33 characters at most
    EXPECT_FALSE(disk::unpack<disk::Fish_Info_Record>(long_name.span()));
    Image long_parent = fish_image(-1, -1, -1);
    // Offset 426 is the length byte of the father's name, which has the same limit of 33
    // characters.
    long_parent.u8_at(426, 255);
    EXPECT_FALSE(disk::unpack<disk::Fish_Info_Record>(long_parent.span()));
    // The species name has 256 bytes, so even the largest value of a length byte fits and no
    // length can be refused there.
    Image longest_species = fish_image(-1, -1, -1);
    longest_species.text_at(0, std::string(255, 's'));
    EXPECT_TRUE(disk::unpack<disk::Fish_Info_Record>(longest_species.span()));
    EXPECT_TRUE(disk_test::refuses_short<disk::Fish_Info_Record>(fish_image(-1, -1, -1)));
    EXPECT_FALSE(disk::unpack<disk::Fish_Info_Record>(std::span<const u8>()));
}

// write_back does not store the whole record. The species name and the two unused fields are
// changed here and must not reach the data; the age and the mate id must.
TEST(FishRecords, FishWriteBack_KeepsSpeciesNameAndUnusedBytes) {
    const Image stored = fish_image(1300, 1290, 402);
    auto fish = *disk::unpack<disk::Fish_Info_Record>(stored.span());
    fish.species_name = *disk::Name256::from("Other");
    fish.unused_261 = 0;
    fish.unused_366 = 0;
    fish.age = 50000;
    fish.mate_id = -1;

    std::vector<u8> data = stored.bytes();
    data.push_back(0x99);  // a longer resource keeps its tail
    ASSERT_TRUE(disk::write_back(fish, std::span<u8>(data)));

    // The expected bytes are the stored image with the new mate id, the new age at 272 and the
    // extra byte; any other difference is a failure.
    Image expected = fish_image(1300, -1, 402);
    expected.u32_at(272, 50000);
    expected.bytes().push_back(0x99);
    EXPECT_TRUE(same_bytes(expected.bytes(), data));
}

Image egg_image() {
    // The two blocks of eight words have the father first, at 266, and the mother second, at 282.
    // The names at the end come the other way round, mother at 342 and father at 380. The signs
    // differ so that exchanged blocks show.
    Image image(418);
    image.text_at(0, "Guppy").i16_at(256, 24).u32_at(258, 0x01000001).u32_at(262, 2880);
    for (int w = 0; w < 8; ++w) image.i16_at(266 + 2 * w, static_cast<i16>(w + 1));
    for (int w = 0; w < 8; ++w) image.i16_at(282 + 2 * w, static_cast<i16>(-w - 1));
    image.text_at(298, "Clutch").u32_at(332, 0x02000002).i16_at(336, 320).i16_at(338, 410);
    image.i16_at(340, 400).text_at(342, "Mother").u32_at(376, 0x03000003);
    image.text_at(380, "Father").u32_at(414, 0x04000004);
    return image;
}

// As the father's block counts up from 1 and the mother's down from -1, the last word of one is 8
// and the first of the other is -1.
TEST(FishRecords, EggInfo_RoundTripsAtItsOffsets) {
    const auto egg = round_trip<disk::Egg_Info_Record>(egg_image());
    EXPECT_EQ(egg.species_name.view(), "Guppy");
    EXPECT_EQ(egg.count, 24);
    EXPECT_EQ(egg.laid_time, 0x01000001u);
    EXPECT_EQ(egg.age, 2880u);
    EXPECT_EQ(egg.father_block[7], 8);
    EXPECT_EQ(egg.mother_block[0], -1);
    EXPECT_EQ(egg.name.view(), "Clutch");
    EXPECT_EQ(egg.own_id, 0x02000002u);
    EXPECT_EQ(egg.position_h, 320);
    EXPECT_EQ(egg.position_v, 410);
    EXPECT_EQ(egg.depth, 400);
    EXPECT_EQ(egg.mother.name.view(), "Mother");
    EXPECT_EQ(egg.mother.own_id, 0x03000003u);
    EXPECT_EQ(egg.father.name.view(), "Father");
    EXPECT_EQ(egg.father.own_id, 0x04000004u);
    EXPECT_TRUE(disk_test::refuses_short<disk::Egg_Info_Record>(egg_image()));

    Image bad = egg_image();
    // Offset 298 is the length byte of the clutch's name; 40 is more than the 33 characters it can
    // hold.
    bad.u8_at(298, 40);
    EXPECT_FALSE(disk::unpack<disk::Egg_Info_Record>(bad.span()));
}

// As with fish, the species name in the resource stays although the record's own is cleared. Only
// the count at 256 may change.
TEST(FishRecords, EggWriteBack_KeepsSpeciesName) {
    auto egg = *disk::unpack<disk::Egg_Info_Record>(egg_image().span());
    egg.species_name = disk::Name256{};
    egg.count = 3;
    std::vector<u8> data = egg_image().bytes();
    ASSERT_TRUE(disk::write_back(egg, std::span<u8>(data)));
    Image expected = egg_image();
    expected.i16_at(256, 3);
    EXPECT_TRUE(same_bytes(expected.bytes(), data));
}

Image header_image() {
    // The parents' part starts at 546 and holds two equal blocks of 294 bytes: a 34-byte name, a
    // 256-byte birth place and a four-byte birth date. 546 plus twice 294 gives the full 1134.
    Image image(1134);
    image.text_at(0, "Nemo").text_at(34, std::string(255, 'd')).text_at(290, "Home.lmn");
    // The birth dates have their top bit set, so a signed read would not compare equal.
    image.text_at(546, "Mum").text_at(580, "Reef.lmn").u32_at(836, 0xAAAA0001);
    image.text_at(840, "Dad").text_at(874, "Lagoon.lmn").u32_at(1130, 0xBBBB0002);
    return image;
}

TEST(FishRecords, Header_RoundTripsAndHandsOnTheParentsPart) {
    const auto header = round_trip<disk::Fish_Header_Record>(header_image());
    EXPECT_EQ(header.name.view(), "Nemo");
    EXPECT_EQ(header.description.size(), 255u);
    EXPECT_EQ(header.birthPlace.view(), "Home.lmn");
    EXPECT_EQ(header.momName.view(), "Mum");
    EXPECT_EQ(header.momBirthPlace.view(), "Reef.lmn");
    EXPECT_EQ(header.momBirthDate, 0xAAAA0001u);
    EXPECT_EQ(header.dadName.view(), "Dad");
    EXPECT_EQ(header.dadBirthPlace.view(), "Lagoon.lmn");
    EXPECT_EQ(header.dadBirthDate, 0xBBBB0002u);

    // A young fish takes over the parents' part of another header, while its own name must stay.
    disk::Fish_Header_Record young;
    young.name = *disk::Name34::from("Fry");
    disk::copy_parents_part(header, young);
    const auto bytes = disk::pack(young);
    const auto& part = disk::Fish_Header_Record::kParentsPart;
    EXPECT_TRUE(std::equal(bytes.begin() + part.offset, bytes.end(),
                           header_image().bytes().begin() + part.offset));
    // The part runs to the end of the record, which is what allows the comparison above to go on
    // to bytes.end().
    EXPECT_EQ(part.offset + part.size, disk::Fish_Header_Record::kSize);
    EXPECT_EQ(young.name.view(), "Fry");
}

// Stands in for the loaded eggs, fish and sicknesses with small maps from object id to index, so
// that links can be resolved without a tank.
class FishLinks : public ::testing::Test {
  protected:
    FishLinks() {
        // The lambdas keep a reference to a member map and to the fixture itself, so they are
        // valid only as long as the fixture lives. Each call is counted, which lets a test prove
        // that no lookup took place.
        auto find = [this](const std::map<i16, i16>& table) {
            return [this, &table](i16 id) -> i16 {
                ++lookups;
                auto it = table.find(id);
                return it == table.end() ? static_cast<i16>(-1) : it->second;
            };
        };
        // The way back searches the map for the index and returns the id, or -1 if no entry has
        // that index.
        auto get = [](const std::map<i16, i16>& table) {
            return [&table](i16 index) -> i16 {
                for (const auto& [id, i] : table) {
                    if (i == index) return id;
                }
                return -1;
            };
        };
        // The order is egg, mate, sickness in both directions; the mate is looked up among the
        // fish.
        to_index = {find(eggs), find(fish), find(sicknesses)};
        to_id = {get(eggs), get(fish), get(sicknesses)};
    }
    // Each map has an entry with index 0, since a valid first entry must not be taken for a
    // missing link.
    std::map<i16, i16> eggs{{1280, 0}, {1300, 4}};
    std::map<i16, i16> fish{{1290, 0}, {1310, 2}};
    std::map<i16, i16> sicknesses{{400, 0}, {402, 2}};
    disk::IdToIndex to_index;
    disk::IndexToId to_id;
    int lookups = 0;
};

TEST_F(FishLinks, StoredIdsBecomeIndexesAndBack) {
    const struct {
        const char* what;
        i16 egg, mate, sickness;
        disk::FishLinks links;
    } cases[] = {
        {"later entries", 1300, 1310, 402, {4, 2, 2}},
        {"the first entries: index 0 is a link, not none", 1280, 1290, 400, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record =
            *disk::unpack<disk::Fish_Info_Record>(fish_image(c.egg, c.mate, c.sickness).span());
        const disk::FishLinks links = disk::resolve_fish_links(record, to_index);
        EXPECT_EQ(links, c.links);

        // A new record is used, so the ids checked below can only come from store_fish_links.
        disk::Fish_Info_Record stored;
        disk::store_fish_links(stored, links, to_id);
        EXPECT_EQ(stored.carried_egg_id, c.egg);
        EXPECT_EQ(stored.mate_id, c.mate);
        EXPECT_EQ(stored.condition.sickness_id, c.sickness);
    }
}

// An id of -1 is settled before the lookup is called. The result equals a default FishLinks, which
// therefore means no links.
TEST_F(FishLinks, MinusOneNeedsNoLookup_AndAnUnknownIdBecomesMinusOne) {
    auto none = *disk::unpack<disk::Fish_Info_Record>(fish_image(-1, -1, -1).span());
    EXPECT_EQ(disk::resolve_fish_links(none, to_index), disk::FishLinks{});
    EXPECT_EQ(lookups, 0);

    // A mate that is not in the tank and a pathogen that was not loaded (the lookup answers 65535).
    to_index.sickness = [](i16) { return static_cast<i16>(u16{65535}); };
    // Egg 1300 is known and gives 4. Mate 2000 is not in the map, and 65535 as a signed word is
    // -1, so both come out as no link.
    auto strangers = *disk::unpack<disk::Fish_Info_Record>(fish_image(1300, 2000, 407).span());
    const disk::FishLinks links = disk::resolve_fish_links(strangers, to_index);
    EXPECT_EQ(links, (disk::FishLinks{4, -1, -1}));

    // The record still holds 2000 and 407, so this shows that storing overwrites an id that could
    // not be resolved with -1.
    disk::store_fish_links(strangers, links, to_id);
    EXPECT_EQ(strangers.mate_id, -1);
    EXPECT_EQ(strangers.condition.sickness_id, -1);
}

}  // namespace
