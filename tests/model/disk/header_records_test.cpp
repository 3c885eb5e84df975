// The texts of species and plant headers: stored length-prefixed or, by an older writer,
// zero-terminated, both read right; written length-prefixed.
#include "model/disk/header_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct StoredText {
    const char* what;
    std::vector<u8> field;  // the field's first bytes; the rest is zero
    std::string text;
};

std::vector<u8> chars(const std::string& text) {
    return {text.begin(), text.end()};
}

// The length has to fit one byte, so the text may have at most 255 characters.
std::vector<u8> length_prefixed(const std::string& text) {
    std::vector<u8> out{static_cast<u8>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// This must stay above kStored, whose entries copy it: objects in one source file are initialised
// in the order of their definitions.
const std::string kLong(255, 'x');

// The reader has to tell the two forms apart from the bytes alone. The code page 932 text begins
// with 0x93, which as a length would be 147, far more than the ten bytes stored.
const StoredText kStored[] = {
    {"length-prefixed", length_prefixed("Clear streams"), "Clear streams"},
    {"length-prefixed, as long as the field allows", length_prefixed(kLong), kLong},
    {"zero-terminated", chars("Clear streams"), "Clear streams"},
    // 'A' (65) as a length would take in the zero after "Amazon".
    {"zero-terminated, its first character a possible length", chars("Amazon basin"),
     "Amazon basin"},
    {"zero-terminated, code page 932", chars("\x93\xEC\x83\x41\x83\x81\x83\x8A\x83\x4A"),
     "\x93\xEC\x83\x41\x83\x81\x83\x8A\x83\x4A"},
    {"empty", {}, ""},
};

TEST(HeaderRecords, HabitatGenreAndMemo_ReadBothWaysTheyAreStored) {
    for (const StoredText& c : kStored) {
        SCOPED_TRACE(c.what);
        // The zero fill supplies the terminator for the texts stored without a length.
        std::vector<u8> species(disk::SpeciesHeaderDisk::kSize, 0);
        // The genre starts at 66 and the origin at 322, exactly 256 bytes apart, so the longest
        // text fills the genre without touching the origin.
        std::copy(c.field.begin(), c.field.end(), species.begin() + 66);
        std::copy(c.field.begin(), c.field.end(), species.begin() + 322);
        const auto header = disk::unpack<disk::SpeciesHeaderDisk>(species);
        ASSERT_TRUE(header);
        EXPECT_EQ(disk::text_of(header->genre), c.text);
        EXPECT_EQ(disk::text_of(header->origin), c.text);

        std::vector<u8> plant(disk::PlantHeaderDisk::kSize, 0);
        std::copy(c.field.begin(), c.field.end(), plant.begin() + 34);
        const auto placed = disk::unpack<disk::PlantHeaderDisk>(plant);
        ASSERT_TRUE(placed);
        EXPECT_EQ(disk::text_of(placed->memo), c.text);
        // A text compares by what it reads, however it is stored.
        EXPECT_TRUE(placed->memo == *disk::HeaderText<256>::from(c.text));
        EXPECT_FALSE(placed->memo == *disk::HeaderText<256>::from("Still water"));
    }
}

// Writing uses one form only. The origin takes 14 bytes here, the length 13 and the characters.
TEST(HeaderRecords, HabitatAndMemo_AreWrittenLengthPrefixed) {
    disk::SpeciesHeaderDisk species;
    species.origin = *disk::HeaderText<256>::from("Clear streams");
    const std::vector<u8> bytes = disk::pack(species);
    EXPECT_EQ(std::vector<u8>(bytes.begin() + 322, bytes.begin() + 336),
              length_prefixed("Clear streams"));
    disk::PlantHeaderDisk plant;
    plant.memo = *disk::HeaderText<256>::from(kLong);
    EXPECT_EQ(disk::pack(plant)[34], 255);
    // 256 characters cannot be counted in the length byte, so from returns nothing instead of
    // cutting the text.
    EXPECT_FALSE(disk::HeaderText<256>::from(kLong + "x"));
}

}  // namespace
