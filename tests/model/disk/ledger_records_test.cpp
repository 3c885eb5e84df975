// Ledger entries and whole ledgers, the preferences record and the import checks.
#include "model/disk/ledger_records.h"

#include <gtest/gtest.h>

#include "model/disk/codes.h"
#include "tests/model/disk/layout_check.h"

namespace {

using disk_test::Image;
using disk_test::round_trip;
using disk_test::same_bytes;

// A round trip can miss a gap that lies over bytes the image leaves at zero, so this walks the
// layouts themselves: a byte claimed twice or not at all fails, as does a field reaching past
// kSize.
TEST(LedgerRecords, LayoutsCoverEveryByteOnce) {
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Ledger_Key>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Fish_Ledger_Entry>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Egg_Ledger_Entry>());
    EXPECT_TRUE(disk_test::covers_every_byte_once<disk::Preferences_Record>());
}

// Name fields take 34 bytes, a length byte and up to 33 characters: the name at 2 ends where
// own_id starts at 36, and the one at 40 ends at 74. Bytes not written here stay zero. The caller
// varies the three key parts, while later tests count on health 87, age 14400 and exported 1 as
// set here.
Image fish_entry_image(i16 species, const char* name, u32 own_id) {
    Image image(422);
    image.i16_at(0, species).text_at(2, name).u32_at(36, own_id).text_at(40, "Header");
    image.u8_at(74, 'F').u8_at(75, 0).text_at(76, "Mum").u32_at(110, 0x11111111);
    image.text_at(114, "Dad").u32_at(148, 0x22222222).i16_at(152, 87).u32_at(154, 14400);
    image.i16_at(158, 1).text_at(160, "Home.lmn");
    return image;
}

// There are no bytes for sex here, so from the mother's name on, each offset is two lower than in
// the fish entry (74 against 76) and the whole is 420 bytes instead of 422. The count at 150
// stands where a fish entry has its health.
Image egg_entry_image() {
    Image image(420);
    image.i16_at(0, 2400).text_at(2, "Clutch").u32_at(36, 0x01020304).text_at(40, "Head");
    image.text_at(74, "Mum").u32_at(108, 0x0A0A0A0A).text_at(112, "Dad").u32_at(146, 0x0B0B0B0B);
    image.i16_at(150, 31).u32_at(152, 720).i16_at(156, 0).text_at(158, "E:\\Tanks\\Home.lmn");
    return image;
}

// Equal bytes after a round trip don't prove the fields are right, since two swapped fields of one
// size would still match. The named expectations pin each value to its offset, which is why the
// parents' ids differ.
TEST(LedgerRecords, Entries_RoundTripAtTheirOffsets) {
    const auto fish = round_trip<disk::Fish_Ledger_Entry>(fish_entry_image(2400, "Nemo", 77));
    EXPECT_EQ(fish.key.species, 2400);
    EXPECT_EQ(fish.key.name.view(), "Nemo");
    EXPECT_EQ(fish.key.own_id, 77u);
    EXPECT_EQ(fish.header_name.view(), "Header");
    EXPECT_EQ(fish.sex, 'F');
    EXPECT_EQ(fish.mother_name.view(), "Mum");
    EXPECT_EQ(fish.mother_id, 0x11111111u);
    EXPECT_EQ(fish.father_name.view(), "Dad");
    EXPECT_EQ(fish.father_id, 0x22222222u);
    EXPECT_EQ(fish.health, 87);
    EXPECT_EQ(fish.age, 14400u);
    EXPECT_EQ(fish.exported, 1);
    EXPECT_EQ(fish.place.view(), "Home.lmn");

    const auto egg = round_trip<disk::Egg_Ledger_Entry>(egg_entry_image());
    EXPECT_EQ(egg.key.name.view(), "Clutch");
    EXPECT_EQ(egg.key.own_id, 0x01020304u);
    EXPECT_EQ(egg.header_name.view(), "Head");
    EXPECT_EQ(egg.mother_id, 0x0A0A0A0Au);
    EXPECT_EQ(egg.father_name.view(), "Dad");
    EXPECT_EQ(egg.father_id, 0x0B0B0B0Bu);
    EXPECT_EQ(egg.count, 31);
    EXPECT_EQ(egg.age, 720u);
    EXPECT_EQ(egg.exported, 0);
    EXPECT_EQ(egg.place.view(), "E:\\Tanks\\Home.lmn");

    // Five words are set and the other eight bytes stay zero. True is stored as 256, not 1.
    Image preferences(18);
    preferences.i16_at(0, 256).i16_at(2, 0).i16_at(4, 256).i16_at(6, 256).i16_at(8, 0);
    const auto prefs = round_trip<disk::Preferences_Record>(preferences);
    EXPECT_EQ(disk::bool_word_to_flag(prefs.full_screen), 1);
    EXPECT_EQ(disk::bool_word_to_flag(prefs.normal_window), 0);
    EXPECT_EQ(disk::bool_word_to_flag(prefs.sounds_enabled), 1);
}

// A ledger is a two-byte count, low byte first, then the entries with nothing between them. The
// count is passed apart from the entries so that a test can make the two disagree; -1 becomes the
// bytes 0xFF 0xFF.
std::vector<u8> ledger_bytes(i16 count, const std::vector<Image>& entries) {
    std::vector<u8> bytes{static_cast<u8>(count), static_cast<u8>(count >> 8)};
    for (const Image& entry : entries) {
        bytes.insert(bytes.end(), entry.bytes().begin(), entry.bytes().end());
    }
    return bytes;
}

TEST(Ledgers, WholeLedgerRoundTrips_AndAnEmptyOneIsTwoBytes) {
    // The two entries share name and own_id and differ in species, so reading 600 from the second
    // shows that the stored order is kept.
    const auto bytes =
        ledger_bytes(2, {fish_entry_image(2400, "Nemo", 77), fish_entry_image(600, "Nemo", 77)});
    const auto ledger = disk::unpack_fish_ledger(bytes);
    ASSERT_TRUE(ledger);
    ASSERT_EQ(ledger->size(), 2u);
    EXPECT_EQ((*ledger)[1].key.species, 600);
    EXPECT_TRUE(same_bytes(bytes, *disk::pack_fish_ledger(*ledger)));

    // A count of zero with nothing after it is a valid ledger, so the reader must return an empty
    // list, not a refusal.
    const auto empty = disk::unpack_egg_ledger(ledger_bytes(0, {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    std::vector<disk::Egg_Ledger_Entry> one{
        *disk::unpack<disk::Egg_Ledger_Entry>(egg_entry_image().span())};
    // Packing writes the count word before the entries, so one egg entry gives 2 + 420 bytes and
    // one fish entry 2 + 422.
    EXPECT_EQ(disk::pack_egg_ledger(one)->size(), 2u + 420u);
    EXPECT_EQ(disk::pack_fish_ledger({disk::Fish_Ledger_Entry{}})->size(), 2u + 422u);
}

TEST(Ledgers, CorruptLedgers_AreRefused) {
    const Image entry = fish_entry_image(2400, "Nemo", 77);
    EXPECT_FALSE(disk::unpack_fish_ledger(ledger_bytes(2, {entry})));  // count beyond the data
    EXPECT_FALSE(disk::unpack_fish_ledger(ledger_bytes(-1, {entry})));
    // One byte is too short to hold even the count word.
    EXPECT_FALSE(disk::unpack_fish_ledger(std::vector<u8>{1}));
    Image bad_name = entry;
    // Offset 2 is the length byte of the name. A length of 34 would need 35 bytes in a 34-byte
    // field, so one bad name refuses the whole ledger.
    bad_name.u8_at(2, 34);
    EXPECT_FALSE(disk::unpack_fish_ledger(ledger_bytes(1, {bad_name})));
    EXPECT_FALSE(disk::unpack_egg_ledger(ledger_bytes(1, {})));
}

// Holds two entries alike but for species and the exported word: ledger[0] is 2400 and exported,
// ledger[1] is 600 and not. The tests rely on this order.
class LedgerCheck : public ::testing::Test {
  protected:
    LedgerCheck() {
        for (auto [species, exported] : {std::pair<i16, i16>{2400, 1}, {600, 0}}) {
            Image image = fish_entry_image(species, "Nemo", 77);
            image.i16_at(158, exported);
            ledger.push_back(*disk::unpack<disk::Fish_Ledger_Entry>(image.span()));
        }
    }
    static disk::Ledger_Key key(i16 species, const char* name, u32 own_id) {
        return disk::Ledger_Key{species, *disk::Name34::from(name), own_id};
    }
    // Lookups return pointers into this vector, so adding entries after a lookup could leave its
    // result dangling.
    std::vector<disk::Fish_Ledger_Entry> ledger;
};

// Each failing key differs from the first entry in one respect: letter case, own_id or name
// length. "Nem" must miss although its characters begin "Nemo".
TEST_F(LedgerCheck, KeyNeedsSpeciesNameAndOwnIdAlike) {
    EXPECT_EQ(disk::find_ledger_entry(ledger, key(600, "Nemo", 77)), &ledger[1]);
    EXPECT_EQ(disk::find_ledger_entry(ledger, key(2400, "Nemo", 77)), &ledger[0]);
    EXPECT_EQ(disk::find_ledger_entry(ledger, key(2400, "nemo", 77)), nullptr);
    EXPECT_EQ(disk::find_ledger_entry(ledger, key(2400, "Nemo", 78)), nullptr);
    EXPECT_EQ(disk::find_ledger_entry(ledger, key(2400, "Nem", 77)), nullptr);
    EXPECT_EQ(
        disk::find_ledger_entry(std::vector<disk::Fish_Ledger_Entry>{}, key(2400, "Nemo", 77)),
        nullptr);
}

TEST_F(LedgerCheck, ImportChecksAsATable) {
    struct Case {
        disk::Ledger_Key key;
        i16 health;
        u32 age;
        bool found;
        i16 status;
    };
    // The health and age comparison outranks the exported word: the 600 entry with health 1
    // reports a change, not that the fish is already in a tank. Status 0 comes back both for an
    // exported, unchanged fish and for an unknown key, so a caller needs found to tell them apart.
    const Case cases[] = {
        {key(2400, "Nemo", 77), 87, 14400, true, 0},  // exported and unchanged
        {key(2400, "Nemo", 77), 86, 14400, true, disk::kCodeFishChanged},
        {key(2400, "Nemo", 77), 87, 14401, true, disk::kCodeFishChanged},
        {key(600, "Nemo", 77), 87, 14400, true, disk::kCodeFishAlreadyInTank},
        {key(600, "Nemo", 77), 1, 14400, true, disk::kCodeFishChanged},
        {key(800, "Nemo", 77), 87, 14400, false, 0},
    };
    for (const Case& c : cases) {
        const auto check = disk::check_fish_in_ledger(ledger, c.key, c.health, c.age);
        EXPECT_EQ(check.found, c.found) << c.key.species << " " << c.health << " " << c.age;
        EXPECT_EQ(check.status, c.status) << c.key.species << " " << c.health << " " << c.age;
    }

    std::vector<disk::Egg_Ledger_Entry> eggs{
        *disk::unpack<disk::Egg_Ledger_Entry>(egg_entry_image().span())};
    // This clutch is stored with count 31, age 720 and exported 0, so identical values still
    // report that it is in a tank. Setting exported to 1 below turns the same call into status 0.
    const auto clutch = key(2400, "Clutch", 0x01020304);
    EXPECT_EQ(disk::check_egg_in_ledger(eggs, clutch, 31, 720).status,
              disk::kCodeEggsAlreadyInTank);
    EXPECT_EQ(disk::check_egg_in_ledger(eggs, clutch, 30, 720).status, disk::kCodeEggsChanged);
    eggs[0].exported = 1;
    EXPECT_EQ(disk::check_egg_in_ledger(eggs, clutch, 31, 720).status, 0);
    EXPECT_FALSE(disk::check_egg_in_ledger(eggs, key(2400, "Other", 1), 31, 720).found);
}

}  // namespace
