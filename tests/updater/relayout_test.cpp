// The old record layouts rebuilt in the current ones, checked at the fields' absolute offsets.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/toolbox/res_fixture.h"
#include "toolbox/bytes.h"
#include "updater/record_relayout.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

namespace {

using restest::Bytes;
using namespace updater;

// Returns a reference into the layout table, found by a linear search. An unknown type throws, so
// a mistyped code ends the test instead of checking the wrong layout.
const RecordLayout& layout(Res_Type type) {
    for (const auto& l : Old_Record_Layouts()) {
        if (l.type == type) return l;
    }
    throw std::logic_error("no layout");
}

// Copies the characters without a terminating zero and without a bounds check, so the caller must
// size the record first.
void put(Bytes& b, size_t at, std::string_view text) {
    std::memcpy(b.data() + at, text.data(), text.size());
}

std::string at(const Bytes& b, size_t offset, size_t n) {
    return std::string(reinterpret_cast<const char*>(b.data() + offset), n);
}

TEST(UpdaterRelayout, AccessoryHeader_DescriptionMovesBehindThePadding) {
    Bytes old(545, 0);
    put(old, 0, "\x04Rock");
    put(old, 33, "A rock");
    // The text fills 33 to 38 and its zero is at 39, so this byte is leftover data. Copied along,
    // it would land at 41 and break the zero count below.
    old[40] = 'x';  // behind the text's zero: not copied
    const auto rebuilt = Relayout_Record(layout(Four_CC("AccH")), old);
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(rebuilt->size(), 546u);
    EXPECT_EQ(at(*rebuilt, 0, 5), "\x04Rock");
    EXPECT_EQ((*rebuilt)[33], 0);
    EXPECT_EQ(at(*rebuilt, 34, 7), std::string("A rock\0", 7));
    EXPECT_EQ(std::count(rebuilt->begin() + 41, rebuilt->end(), 0), 546 - 41);
}

TEST(UpdaterRelayout, FoodHeader_PStringDescriptionBecomesText) {
    Bytes old(548, 0);
    // The literal is split because F is a hex digit: written as one piece, the escape would
    // swallow it.
    put(old, 0,
        "\x05"
        "Flake");
    put(old, 33,
        "\x06"
        "Flakes");
    old[545] = 0x55;  // the old padding: dropped
    bytes::store_u16_le(old.data() + 546, 0x1234);
    const auto rebuilt = Relayout_Record(layout(Four_CC("Fd_H")), old);
    ASSERT_TRUE(rebuilt);
    // The length byte at 33 goes and the characters stay at 34, now ended by a zero.
    EXPECT_EQ(at(*rebuilt, 34, 7), std::string("Flakes\0", 7));
    EXPECT_EQ((*rebuilt)[545], 0);
    EXPECT_EQ(bytes::load_u16_le(rebuilt->data() + 546), 0x1234);
}

TEST(UpdaterRelayout, SpeciesHeaderPages_EachMovesOneByteFurther) {
    Bytes old(582 + 545 * 3, 0);
    put(old, 0, "\x05Guppy");
    put(old, 66, "Livebearers");
    bytes::store_i16_le(old.data() + 580, 3);
    // Old pages are 545 bytes and new ones 546, so title k moves by k bytes: 582, 1127, 1672
    // become 582, 1128, 1674.
    for (size_t title : {582u, 1127u, 1672u}) put(old, title, "\x03Old");
    put(old, 582 + 545 + 33, "Second page");
    const auto rebuilt = Relayout_Record(layout(Four_CC("FsTH")), old);
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(rebuilt->size(), 582u + 1638);
    for (size_t title : {582u, 1128u, 1674u}) EXPECT_EQ(at(*rebuilt, title, 4), "\x03Old") << title;
    // Text inside a page moves one byte more than its title, here from 1127 + 33 to 1128 + 34.
    EXPECT_EQ(at(*rebuilt, 1128 + 34, 11), "Second page");
    EXPECT_EQ(at(*rebuilt, 66, 11), "Livebearers");
    // A count of 0 or below gives the header alone, the count copied as it was.
    bytes::store_i16_le(old.data() + 580, -2);
    const auto alone = Relayout_Record(layout(Four_CC("FsTH")), old);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->size(), 582u);
    EXPECT_EQ(bytes::load_i16_le(alone->data() + 580), -2);
}

TEST(UpdaterRelayout, PaddingBytesOfRecords_ComeOutZero) {
    Bytes fish(388, 0x11);
    // Both length bytes must be plausible, as they decide how much of each name field survives: 5
    // keeps bytes 0 to 5, 4 keeps 328 to 332.
    fish[0] = 5;
    fish[328] = 4;
    const auto f = Relayout_Record(layout(Four_CC("FshI")), fish);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[261], 0);
    EXPECT_EQ((*f)[361], 0);
    Bytes expected = fish;
    expected[261] = 0;
    expected[361] = 0;
    std::fill(expected.begin() + 6, expected.begin() + 256, 0);    // behind the 5-byte species
    std::fill(expected.begin() + 333, expected.begin() + 361, 0);  // behind the 4-byte name
    EXPECT_EQ(*f, expected);
    const auto s = Relayout_Record(layout(Four_CC("SicI")), Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(*s, (Bytes{1, 0, 3, 4, 5, 6, 7, 8}));
}

TEST(UpdaterRelayout, CutRecords_AreRefused) {
    for (const auto& l : Old_Record_Layouts()) {
        EXPECT_FALSE(Relayout_Record(l, Bytes(l.old_size - 1u, 0))) << l.type;
        // All zeros also means a count of 0, so the header alone is complete even for paged
        // records.
        EXPECT_TRUE(Relayout_Record(l, Bytes(l.old_size, 0))) << l.type;
    }
    // The count says two pages, which needs 70 + 2 * 545 = 1160 bytes, but there are 615.
    Bytes pages(70 + 545, 0);
    bytes::store_i16_le(pages.data() + 68, 2);
    EXPECT_FALSE(Relayout_Record(layout(Four_CC("SicH")), pages));
}

}  // namespace
